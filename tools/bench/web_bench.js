// Measures the browser build in Debian's headless chromium, beside the
// desktop frame measured in the same run (bash tools/web.sh bench):
//   - page load to the end of the first frame;
//   - main-thread time per frame in the starting area with every speed cache
//     of the web layer on (src/web/caches/), with each of them off alone, and
//     with all of them off;
//   - what the page transfers, as served and gzip-compressed.
// Usage: node web_bench.js SITE_DIR DESKTOP_BENCH [FRAMES]
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { GamePage, launchBrowser, serve } = require('../../tests/web/support.js');

const [site, desktopBench, framesArg] = process.argv.slice(2);
const frames = Number(framesArg || 400);
const loads = 5;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function loadToFirstFrame(browser, url) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const game = await GamePage.open(browser, url);
    times.push(await game.page.evaluate(() => ostravel.firstFrameAt));
    await game.close();
  }
  return median(times);
}

// Main-thread time (every task: script, style, paint) and script time alone,
// per frame, over `frames` frames of the starting area.
async function frameCost(browser, url) {
  const game = await GamePage.open(browser, url);
  try {
    await game.waitForFrames(40);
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

async function transfer(browser, url) {
  const game = await GamePage.open(browser, url);
  try {
    return await game.page.evaluate(() => performance.getEntriesByType('navigation')
      .concat(performance.getEntriesByType('resource'))
      .map((entry) => [entry.name.split('/').pop() || 'index.html', entry.transferSize]));
  } finally {
    await game.close();
  }
}

// The desktop game's frame in the same area, from its own benchmark (the
// median of five runs; its "frame" counter is seconds per frame).
function desktopFrameMicroseconds() {
  const out = path.join(fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'bench-')), 'out.json');
  execFileSync(desktopBench, ['--benchmark_filter=^BM_ShippedFrameStartArea$',
    '--benchmark_repetitions=5', '--benchmark_report_aggregates_only=true',
    `--benchmark_out=${out}`, '--benchmark_out_format=json'], { stdio: 'ignore' });
  const result = JSON.parse(fs.readFileSync(out, 'utf8')).benchmarks
    .find((b) => b.aggregate_name === 'median');
  fs.rmSync(path.dirname(out), { recursive: true });
  return result.frame * 1e6;
}

(async () => {
  const server = await serve(path.resolve(site));
  const browser = await launchBrowser();
  try {
    const firstFrame = await loadToFirstFrame(browser, server.url);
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
    const files = await transfer(browser, server.url);
    const desktopUs = desktopFrameMicroseconds();

    const ms = (value) => value.toFixed(2) + ' ms';
    console.log(`page load to first frame (median of ${loads}): ${ms(firstFrame)}`);
    console.log(`main-thread time per frame, starting area, ${cached.frames} frames`);
    console.log('  (tasks: wall time of all main-thread tasks; CPU: the thread\'s CPU time)');
    const line = (what, cost) => console.log(`  ${what} tasks ${ms(cost.taskMs)}, ` +
      `CPU ${ms(cost.cpuMs)}, script ${ms(cost.scriptMs)}`);
    const width = Math.max(...rows.map(([what]) => what.length)) + 1;
    for (const [what, cost] of rows) {
      line(`${what}:`.padEnd(width), cost);
    }
    console.log(`desktop frame, same area (ostravel_bench median CPU): ${(desktopUs / 1000).toFixed(3)} ms`);
    console.log(`  browser CPU / desktop CPU: ${(cached.cpuMs * 1000 / desktopUs).toFixed(1)} x`);
    let served = 0;
    let gzipped = 0;
    console.log('transfer:');
    for (const [name, bytes] of files) {
      const file = path.join(site, name);
      const gz = fs.existsSync(file) ? zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length : 0;
      served += bytes;
      gzipped += gz;
      console.log(`  ${name.padEnd(12)} ${String(bytes).padStart(8)} B  gzip ${String(gz).padStart(8)} B`);
    }
    console.log(`  total        ${String(served).padStart(8)} B  gzip ${String(gzipped).padStart(8)} B`);
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
