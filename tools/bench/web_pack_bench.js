// Measures opening a pack in the page (bash tools/web.sh bench), in
// Debian's headless chromium, each figure the median of a few runs taken in
// the same run as the others:
//   - the page's own load: from the start of its navigation to the end of
//     the first frame of the built-in world;
//   - a dropped pack: from the drop onto the running page to the end of the
//     first frame of the pack's world, once the page has started over on it;
//     and of that, the part before the page starts over (reading and
//     checking the pack, keeping it in IndexedDB) and the start itself.
// Usage: node web_pack_bench.js SITE_DIR PACK [RUNS]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { GamePage, launchBrowser, poll, serve } = require('../../tests/web/support.js');

const [site, pack, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 5);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function once(browser, url, base64, name) {
  const game = await GamePage.open(browser, url);
  try {
    const load = await game.page.evaluate(() => ostravel.firstFrameAt);
    const droppedAt = await game.page.evaluate((base64, name) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], name));
      window.benchMark = true;
      const at = performance.timeOrigin + performance.now();
      document.dispatchEvent(new DragEvent('drop',
        { dataTransfer: transfer, bubbles: true, cancelable: true }));
      return at;
    }, base64, name);
    const after = await poll(() => game.page.evaluate(() => (!window.benchMark &&
      window.ostravel !== undefined && ostravel.firstFrameAt !== null &&
      { origin: performance.timeOrigin, firstFrame: ostravel.firstFrameAt,
        world: document.querySelector('#console .line.world').textContent }))
      .catch(() => false), 'the pack\'s world to start', 60000);
    if (after.world !== `World: ${name}`) {
      throw new Error(`the page played ${after.world}`);
    }
    return { load, dropped: after.origin + after.firstFrame - droppedAt,
             check: after.origin - droppedAt, start: after.firstFrame };
  } finally {
    await game.close();
  }
}

async function main() {
  const server = await serve(path.resolve(site));
  const browser = await launchBrowser();
  try {
    const base64 = fs.readFileSync(pack).toString('base64');
    const name = path.basename(pack);
    const results = [];
    for (let i = 0; i < runs; ++i) {
      results.push(await once(browser, server.url, base64, name));
    }
    const figure = (key) => median(results.map((result) => result[key]));
    const rows = [
      ['page load to the first frame (built-in world)', figure('load')],
      [`dropped pack (${name}, ${fs.statSync(pack).size} bytes) to its world's first frame`,
        figure('dropped')],
      ['  of which reading, checking and keeping it, to the start over', figure('check')],
      ['  of which the start over to the first frame', figure('start')],
    ];
    console.log(`Opening a pack in the page, median of ${runs}:`);
    for (const [what, ms] of rows) {
      console.log(`  ${what}: ${ms.toFixed(0)} ms`);
    }
    console.log(`  dropped pack / page load: ${(figure('dropped') / figure('load')).toFixed(2)}` +
                ' (bound 1.5)');
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
