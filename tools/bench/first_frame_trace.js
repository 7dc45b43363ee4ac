// Where the page's time to its first frame goes, in Debian's headless
// chromium: the moments of the page's start-up (the module compiled and
// instantiated, the world's loader started, the world's files in, main
// started, the first frame's end), each as ms after navigation, and a CPU
// profile of everything until the first frame, by function (self time) and
// for the web layer's start-up calls (inclusive time). The median of RUNS
// loads, each in a fresh browser context.
// First the game's first frame against the floor page's, as web_bench.js
// measures it (FLOOR=0 leaves it out).
// Usage: [PROFILE=0] [FLOOR=0] node first_frame_trace.js SITE_DIR [RUNS]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { GamePage, launchBrowser, poll, serve } = require('../../tests/web/support.js');
const { againstFloors, median } = require('./first_frame.js');

const [site, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 7);
// The profiler slows the page: PROFILE=0 gives the moments as they are.
const profiling = process.env.PROFILE !== '0';


// Run in the page before its scripts: the page's Module, when page.js makes
// it, gets hooks that note each moment in window.startMarks.
function hookModule() {
  window.startMarks = {};
  const note = (name) => {
    if (!(name in window.startMarks)) {
      window.startMarks[name] = performance.now();
    }
  };
  const later = (name) => {
    window.startMarks[name] = performance.now();
  };
  for (const name of ['compileStreaming', 'compile']) {
    const original = WebAssembly[name];
    WebAssembly[name] = function() {
      note(`${name} called`);
      return original.apply(WebAssembly, arguments).then((result) => {
        note('compiled');
        return result;
      });
    };
  }
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      // game.js sets it again to itself.
      if (value === module) {
        return;
      }
      module = value;
      const instantiate = value.instantiateWasm;
      if (instantiate) {
        value.instantiateWasm = (imports, receive) => note('game.js runs') || instantiate(imports, (instance, compiled) => {
          note('instantiated');
          receive(instance, compiled);
        });
      }
      value.monitorRunDependencies = (left) => {
        if ('loader started' in window.startMarks) {
          note(`world: ${left} to come`);
          later(left === 0 ? 'world in (last)' : 'world loading');
        }
      };
      const initialized = value.onRuntimeInitialized;
      value.onRuntimeInitialized = () => {
        note('main starts');
        initialized();
      };
      const frame = value.onFrame;
      value.onFrame = () => {
        note('first frame');
        frame();
      };
      // world.js counts itself here first.
      let downloads;
      Object.defineProperty(value, 'expectedDataFileDownloads', {
        configurable: true,
        get: () => downloads,
        set: (count) => {
          note('world.js runs');
          downloads = count;
        },
      });
      // packs.js adds the world's loader to preRun; ours goes first.
      let preRun = [];
      Object.defineProperty(value, 'preRun', {
        configurable: true,
        enumerable: true,
        get: () => preRun,
        set: (list) => {
          preRun = [].concat(() => note('loader started'), list || []);
        },
      });
    },
  });
}

// Self and inclusive time by function name, in ms, over a CPU profile.
function profileTimes(profile) {
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const parent = new Map();
  for (const node of profile.nodes) {
    for (const child of node.children || []) {
      parent.set(child, node.id);
    }
  }
  const name = (node) => node.callFrame.functionName ||
    `(anonymous ${path.basename(node.callFrame.url || '?')}:${node.callFrame.lineNumber})`;
  const self = new Map();
  const inclusive = new Map();
  for (let i = 0; i < profile.samples.length; ++i) {
    const ms = (profile.timeDeltas[i + 1] || 0) / 1000;
    let id = profile.samples[i];
    self.set(name(nodes.get(id)), (self.get(name(nodes.get(id))) || 0) + ms);
    const seen = new Set();
    while (id !== undefined) {
      const n = name(nodes.get(id));
      if (!seen.has(n)) {
        seen.add(n);
        inclusive.set(n, (inclusive.get(n) || 0) + ms);
      }
      id = parent.get(id);
    }
  }
  return { self, inclusive };
}

// The site, with the floor pages beside it.
const served = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'ostravel-first-'));

(async () => {
  fs.cpSync(path.resolve(site), served, { recursive: true });
  const server = await serve(served);
  const browser = await launchBrowser();
  const marks = [];
  const resources = [];
  const selves = [];
  const inclusives = [];
  let floor = null;
  try {
    if (process.env.FLOOR !== '0') {
      floor = await againstFloors(browser, server.url, served, runs);
    }
    for (let run = 0; run < runs; ++run) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      const game = new GamePage(page, context);
      await page.evaluateOnNewDocument(hookModule);
      const cdp = await page.target().createCDPSession();
      if (profiling) {
        await cdp.send('Profiler.enable');
        await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
        await cdp.send('Profiler.start');
      }
      await page.goto(server.url);
      await poll(() => page.evaluate(() => window.ostravel && ostravel.firstFrameAt !== null),
        'the first frame');
      const { profile } = profiling ? await cdp.send('Profiler.stop') :
        { profile: { nodes: [], samples: [], timeDeltas: [] } };
      marks.push(await page.evaluate(() => window.startMarks));
      resources.push(await page.evaluate(() => Object.fromEntries(
        performance.getEntriesByType('resource').filter((entry) => entry.startTime < ostravel.firstFrameAt)
          .map((entry) => [new URL(entry.name).pathname.split('/').pop(),
            [entry.startTime, entry.responseEnd]]))));
      const { self, inclusive } = profileTimes(profile);
      selves.push(self);
      inclusives.push(inclusive);
      await game.close();
    }
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(served, { recursive: true, force: true });
  }
  const fmt = (ms) => `${ms.toFixed(1).padStart(7)} ms`;
  if (floor) {
    console.log(`first frame, the pages taking turns (median of ${runs}): the game ${floor.game.toFixed(1)} ms, ` +
      `the floor page ${floor.floor.toFixed(1)} ms (${(floor.game / floor.floor).toFixed(2)} x), ` +
      `the page's own markup ${floor.page.toFixed(1)} ms (${(floor.page / floor.floor).toFixed(2)} x)`);
  }
  console.log(`moments after navigation (median of ${runs} loads):`);
  const names = Object.keys(marks[0]).sort((a, b) => marks[0][a] - marks[0][b]);
  let before = 0;
  for (const name of names) {
    const at = median(marks.map((m) => m[name]));
    console.log(`  ${name.padEnd(16)} ${fmt(at)}  (+${(at - before).toFixed(1)})`);
    before = at;
  }
  console.log('fetches before the first frame (start .. end, median):');
  for (const name of Object.keys(resources[0])) {
    const start = median(resources.map((r) => (r[name] || [0, 0])[0]));
    const end = median(resources.map((r) => (r[name] || [0, 0])[1]));
    console.log(`  ${name.padEnd(16)} ${fmt(start)} .. ${fmt(end)}`);
  }
  const table = (maps, title, filter, count) => {
    console.log(title);
    const keys = new Set(maps.flatMap((m) => [...m.keys()]));
    const rows = [...keys].filter(filter).map((k) => [k, median(maps.map((m) => m.get(k) || 0))])
      .sort((a, b) => b[1] - a[1]).slice(0, count);
    for (const [k, ms] of rows) {
      console.log(`  ${fmt(ms)}  ${k}`);
    }
  };
  table(selves, 'CPU profile until the first frame, self time by function (median):', () => true, 25);
  const layer = /^(_SDL_|_IMG_|_web_|_main$|callMain|run$|doRun|imagePlugin|Browser_|instantiate|receiveInstance|_Mix_|preRun|processPackageData|loadPackage|runWithFS|finish|__wasm_call_ctors|emscriptenSdl|\(program\)|\(garbage collector\)|\(idle\)|\(root\))/;
  table(inclusives, 'inclusive time of the start-up calls (median):', (k) => layer.test(k), 30);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
