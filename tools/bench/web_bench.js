// Measures the browser build in Debian's headless chromium, beside the
// desktop frame measured in the same run (bash tools/web.sh bench):
//   - page load to the end of the first frame, beside a floor page that
//     fetches the same bytes and draws the same first picture
//     (tools/bench/floor/first.html), and beside the page's own markup and
//     style drawing it the same way;
//   - what the page transfers before its first frame and in all, as served
//     and gzip-compressed;
//   - main-thread time per frame standing still, at 1366x657 and 1920x1080,
//     beside a floor page that leaves the same picture alone at the same
//     pace (tools/bench/floor/idle.html), several runs;
//   - main-thread time per frame in the starting area with every speed cache
//     of the web layer on (src/web/caches/), with each of them off alone, and
//     with all of them off;
//   - the unchanged-frame skip on and off alone, at 1366x657 and 1920x1080,
//     standing still and walking (a step every frame);
//   - one person talking in every frame, with a short console and a full one;
//   - ten thousand people talking in every frame: frames a second, and how
//     long the Quit button takes to end the game.
// Usage: node web_bench.js SITE_DIR DESKTOP_BENCH [FRAMES]
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { GamePage, launchBrowser, poll, root, serve } = require('../../tests/web/support.js');
const { againstFloors, median } = require('./first_frame.js');

const [site, desktopBench, framesArg] = process.argv.slice(2);
const frames = Number(framesArg || 400);
const loads = 7;
const idleRuns = 5;

// Walks the player a step right, then a step left, every frame: every frame
// changes.
function walkEveryFrame(page) {
  return page.evaluateOnNewDocument(() => {
    document.addEventListener('DOMContentLoaded', () => {
      const onFrame = Module.onFrame;
      Module.onFrame = () => {
        onFrame();
        const [from, to] = ostravel.frames % 2 ? [39, 37] : [37, 39];
        document.dispatchEvent(new KeyboardEvent('keyup', { keyCode: from, bubbles: true }));
        document.dispatchEvent(new KeyboardEvent('keydown', { keyCode: to, bubbles: true }));
      };
    });
  });
}

// Main-thread time (every task: script, style, paint) and script time alone,
// per frame, over `frames` frames of the starting area.
async function frameCost(browser, url, { device = null, walking = false, prepare = null } = {}) {
  const game = await GamePage.open(browser, url,
    { device, beforeLoad: walking ? walkEveryFrame : null });
  try {
    await game.waitForFrames(40);
    if (prepare) {
      await prepare(game);
      await game.waitForFrames(40);
    }
    const cdp = await game.page.target().createCDPSession();
    await cdp.send('Performance.enable');
    const read = async () => {
      const { metrics } = await cdp.send('Performance.getMetrics');
      const value = (name) => metrics.find((metric) => metric.name === name).value;
      return { task: value('TaskDuration'), script: value('ScriptDuration'),
               cpu: value('ThreadTime'), frames: await game.frames() };
    };
    const start = await read();
    // Waited for inside the page, so that no DevTools polling is counted.
    await game.page.evaluate((target, bound) => new Promise((resolve, reject) => {
      const deadline = performance.now() + bound;
      const check = () => {
        if (ostravel.frames >= target) {
          resolve();
        } else if (performance.now() > deadline) {
          reject(new Error(`no ${target} frames in ${bound} ms`));
        } else {
          setTimeout(check, 250);
        }
      };
      check();
    }), start.frames + frames, frames * 25 * 4);
    const end = await read();
    const count = end.frames - start.frames;
    const perFrame = (name) => (end[name] - start[name]) * 1000 / count;
    return { taskMs: perFrame('task'), scriptMs: perFrame('script'), cpuMs: perFrame('cpu'),
             frames: count };
  } finally {
    await game.close();
  }
}

// The names of the web layer's speed caches, as the page lists them.
async function cacheNames(browser, url) {
  const game = await GamePage.open(browser, url);
  try {
    return await game.page.evaluate(() => Module.cacheNames);
  } finally {
    await game.close();
  }
}

// Every file the page fetched, once the sounds are in too.
async function transfer(browser, url) {
  const game = await GamePage.open(browser, url);
  try {
    await poll(() => game.page.evaluate(() => performance.getEntriesByType('resource')
      .some((entry) => entry.name.endsWith('/sounds.data') && entry.responseEnd > 0)), 'the sounds');
    return await game.page.evaluate(() => performance.getEntriesByType('navigation')
      .concat(performance.getEntriesByType('resource'))
      .map((entry) => [entry.name.split('/').pop() || 'index.html', entry.transferSize]));
  } finally {
    await game.close();
  }
}

// One person talking in every frame of a still picture: the frame's cost
// with the console as it is after a few hundred lines, and once it holds its
// 5,000 (lines handed to it as the game hands it its own).
async function talkingCost(browser, url) {
  const short = await frameCost(browser, url);
  const full = await frameCost(browser, url, {
    prepare: (game) => game.page.evaluate(() => {
      const line = new TextEncoder().encode('NPC TEXT: filling the console\n');
      for (let i = 0; i < 6000; ++i) {
        Module.gameOutput(line, true);
      }
    }),
  });
  return { short, full };
}

// Ten thousand people talking in every frame: frames a second over five
// seconds, then the time from a click of Quit to the game's end.
async function crowd(browser, url) {
  const game = await GamePage.open(browser, url, { waitForStart: false });
  try {
    await poll(() => game.page.evaluate(() => ostravel.frames >= 3), 'the crowd\'s frames', 180000);
    const start = await game.page.evaluate(() => [ostravel.frames, performance.now()]);
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const end = await game.page.evaluate(() => [ostravel.frames, performance.now()]);
    const quitMs = await game.page.evaluate(() => new Promise((resolve) => {
      const clicked = performance.now();
      const check = () => (ostravel.state === 'ended' ? resolve(performance.now() - clicked) :
        setTimeout(check, 5));
      document.getElementById('quit').click();
      check();
    }));
    return { perSecond: (end[0] - start[0]) * 1000 / (end[1] - start[1]), quitMs };
  } finally {
    await game.close();
  }
}

// The sites of the test worlds the last rows play: the crowd of ten thousand
// and one person alone beside the player.
function talkingSites(dir) {
  const worlds = path.join(dir, 'worlds');
  execFileSync('python3', [path.join(root, 'tests', 'web', 'make_worlds.py'), worlds],
    { stdio: ['ignore', 'ignore', 'inherit'], env: { ...process.env, PYTHONPATH: path.join(root, 'tests') } });
  fs.cpSync(path.join(worlds, 'crowd'), path.join(worlds, 'one'), { recursive: true });
  const data = path.join(worlds, 'one', 'level00.dat');
  fs.writeFileSync(data, fs.readFileSync(data, 'utf8').replace(/^(\d+) \d+ /, '$1 1 '));
  for (const name of ['crowd', 'one']) {
    execFileSync('bash', [path.join(root, 'tools', 'web.sh'), 'build', path.join(worlds, name),
      path.join(dir, name)], { stdio: ['ignore', 'ignore', 'inherit'] });
  }
}

// The desktop game's frame in the same area, from its own benchmark (the
// median of five runs; its "frame" counter is seconds per frame).
function desktopFrameMicroseconds() {
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'bench-')), 'out.json');
  execFileSync(desktopBench, ['--benchmark_filter=^BM_ShippedFrameStartArea$',
    '--benchmark_repetitions=5', '--benchmark_report_aggregates_only=true',
    `--benchmark_out=${out}`, '--benchmark_out_format=json'], { stdio: 'ignore' });
  const result = JSON.parse(fs.readFileSync(out, 'utf8')).benchmarks
    .find((b) => b.aggregate_name === 'median');
  fs.rmSync(path.dirname(out), { recursive: true });
  return result.frame * 1e6;
}

const gzipSize = (file) => (fs.existsSync(file) ?
  zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length : 0);

(async () => {
  // The site, with the floor pages and the game's first picture beside it.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ostravel-bench-'));
  const served = path.join(dir, 'site');
  fs.cpSync(path.resolve(site), served, { recursive: true });
  fs.copyFileSync(path.join(__dirname, 'floor', 'idle.html'), path.join(served, 'floor-idle.html'));
  const server = await serve(served);
  const browser = await launchBrowser();
  try {
    const { game: gameFirst, floor: floorFirst, page: pageFirst, fetched: fetchedFirst } =
      await againstFloors(browser, server.url, served, loads);

    const screens = [[1366, 657], [1920, 1080]];
    const idle = screens.map(() => ({ game: [], floor: [] }));
    for (let run = 0; run < idleRuns; ++run) {
      for (const [k, [width, height]] of screens.entries()) {
        const device = { width, height };
        idle[k].game.push(await frameCost(browser, server.url, { device }));
        idle[k].floor.push(await frameCost(browser, `${server.url}floor-idle.html`, { device }));
      }
    }

    const names = await cacheNames(browser, server.url);
    const off = (list) => server.url + (list.length ? '?' : '') +
      list.map((name) => `cache-${name}=off`).join('&');
    const rows = [['every cache on', await frameCost(browser, server.url)]];
    for (const name of names) {
      rows.push([`${name} cache off`, await frameCost(browser, off([name]))]);
    }
    if (names.length > 1) {
      rows.push(['every cache off', await frameCost(browser, off(names))]);
    }
    const cached = rows[0][1];
    const skips = [];
    for (const [width, height] of screens) {
      const device = { width, height };
      for (const walking of [false, true]) {
        skips.push({ width, height, walking,
          on: await frameCost(browser, server.url, { device, walking }),
          off: await frameCost(browser, off(['alike']), { device, walking }) });
      }
    }
    const files = await transfer(browser, server.url);

    talkingSites(dir);
    const talkServer = await serve(dir);
    let talking;
    let crowded;
    try {
      talking = await talkingCost(browser, `${talkServer.url}one/`);
      crowded = await crowd(browser, `${talkServer.url}crowd/`);
    } finally {
      await talkServer.close();
    }
    const desktopUs = desktopFrameMicroseconds();

    const ms = (value) => value.toFixed(2) + ' ms';
    const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
    console.log(`page load to the end of the first frame (median of ${loads}): ${ms(gameFirst)}; ` +
      `the floor page: ${ms(floorFirst)} (${(gameFirst / floorFirst).toFixed(2)} x)`);
    console.log(`  the page's own markup and style, with the floor's script for its scripts: ` +
      `${ms(pageFirst)} (${(pageFirst / floorFirst).toFixed(2)} x the floor)`);
    const before = ['index.html', ...fetchedFirst];
    const firstGzip = before.reduce((sum, name) => sum + gzipSize(path.join(served, name)), 0);
    console.log(`fetched before the first frame: ${before.join(' ')}`);
    console.log(`  ${kb(before.reduce((sum, name) => sum + (fs.existsSync(path.join(served, name)) ?
      fs.statSync(path.join(served, name)).size : 0), 0))}, ${kb(firstGzip)} gzip-compressed`);
    console.log(`a frame standing still (main-thread tasks, median of ${idleRuns} runs of ` +
      `${frames} frames; the floor page in the same run):`);
    for (const [k, [width, height]] of screens.entries()) {
      const game = median(idle[k].game.map((cost) => cost.taskMs));
      const floor = median(idle[k].floor.map((cost) => cost.taskMs));
      console.log(`  ${width}x${height}: ${ms(game)} (CPU ${ms(median(idle[k].game.map((c) => c.cpuMs)))}, ` +
        `script ${ms(median(idle[k].game.map((c) => c.scriptMs)))}); floor ${ms(floor)} ` +
        `(CPU ${ms(median(idle[k].floor.map((c) => c.cpuMs)))}, ` +
        `script ${ms(median(idle[k].floor.map((c) => c.scriptMs)))})`);
    }
    console.log(`main-thread time per frame, starting area, ${cached.frames} frames`);
    console.log('  (tasks: wall time of all main-thread tasks; CPU: the thread\'s CPU time)');
    const line = (what, cost) => console.log(`  ${what} tasks ${ms(cost.taskMs)}, ` +
      `CPU ${ms(cost.cpuMs)}, script ${ms(cost.scriptMs)}`);
    const width = Math.max(...rows.map(([what]) => what.length)) + 1;
    for (const [what, cost] of rows) {
      line(`${what}:`.padEnd(width), cost);
    }
    console.log('the unchanged-frame skip (main-thread tasks per frame, with / without it):');
    for (const { width, height, walking, on, off: without } of skips) {
      console.log(`  ${width}x${height}, ${walking ? 'walking (every frame changes)' : 'standing still'}: ` +
        `${ms(on.taskMs)} / ${ms(without.taskMs)} (CPU ${ms(on.cpuMs)} / ${ms(without.cpuMs)})`);
    }
    console.log('one person talking in every frame, standing still (main-thread tasks per frame):');
    console.log(`  console short: ${ms(talking.short.taskMs)} (CPU ${ms(talking.short.cpuMs)}); ` +
      `console full (5,000 lines): ${ms(talking.full.taskMs)} (CPU ${ms(talking.full.cpuMs)})`);
    console.log(`ten thousand people talking in every frame: ${crowded.perSecond.toFixed(1)} frames a ` +
      `second; Quit ends the game in ${crowded.quitMs.toFixed(0)} ms`);
    console.log(`desktop frame, same area (ostravel_bench median CPU): ${(desktopUs / 1000).toFixed(3)} ms`);
    console.log(`  browser CPU / desktop CPU: ${(cached.cpuMs * 1000 / desktopUs).toFixed(1)} x`);
    let total = 0;
    let gzipped = 0;
    console.log('transfer, everything (the sounds after the first frame):');
    for (const [name, bytes] of files) {
      const gz = gzipSize(path.join(served, name));
      total += bytes;
      gzipped += gz;
      console.log(`  ${name.padEnd(12)} ${String(bytes).padStart(8)} B  gzip ${String(gz).padStart(8)} B`);
    }
    console.log(`  total        ${String(total).padStart(8)} B  gzip ${String(gzipped).padStart(8)} B`);
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
