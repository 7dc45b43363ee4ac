// The page's first frame beside the floor pages' (tools/bench/floor/first.html),
// for web_bench.js and first_frame_trace.js.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { GamePage, poll } = require('../../tests/web/support.js');

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The game's first picture, as PNG, and the files its page fetched before
// the first frame was drawn (the page itself as index.html).
async function firstFrame(browser, url) {
  const game = await GamePage.open(browser, url, {
    beforeLoad: (page) => page.evaluateOnNewDocument(() => {
      document.addEventListener('DOMContentLoaded', () => {
        const onFrame = Module.onFrame;
        Module.onFrame = () => {
          if (ostravel.frames === 0) {
            window.firstPicture = document.getElementById('canvas').toDataURL('image/png');
          }
          onFrame();
        };
      });
    }),
  });
  try {
    return await game.page.evaluate(() => ({
      png: window.firstPicture,
      before: performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
        .filter((entry) => entry.startTime < ostravel.firstFrameAt)
        .map((entry) => new URL(entry.name).pathname.split('/').pop() || 'index.html'),
    }));
  } finally {
    await game.close();
  }
}

// The end of the first frame after navigation, in ms, for each page: the
// median of `loads`, the pages taking turns.
async function loadToFirstFrame(browser, urls, loads) {
  const times = urls.map(() => []);
  for (let i = 0; i < loads; ++i) {
    for (const [k, url] of urls.entries()) {
      // The floor page draws once: its frame may be over before the load is.
      const game = await GamePage.open(browser, url, { waitForStart: false });
      times[k].push(await poll(() => game.page.evaluate(() => ostravel.firstFrameAt),
        'the first frame'));
      // The game's offline copy is made after its first frame: a context
      // closed while its service worker starts can take the browser's
      // session with it, and the copy would be made during the next load.
      await poll(() => game.page.evaluate(() => typeof offline === 'undefined' ||
        navigator.serviceWorker.controller !== null), 'the offline copy');
      await game.close();
    }
  }
  return times.map(median);
}

// The floor pages written into `served` (a copy of the site, served at
// `url`): first.html, which fetches the bytes the game's page fetched
// before its first frame and draws the game's first picture, and the page's
// own markup and style with that same script in place of the page's
// scripts (how much of the first frame is the page around the canvas, with
// no game). Then the three pages taking turns: medians in ms, and the files
// fetched before the game's first frame.
async function againstFloors(browser, url, served, loads) {
  const first = await firstFrame(browser, url);
  fs.writeFileSync(path.join(served, 'first.png'),
    Buffer.from(first.png.slice(first.png.indexOf(',') + 1), 'base64'));
  const floor = fs.readFileSync(path.join(__dirname, 'floor', 'first.html'), 'utf8');
  fs.writeFileSync(path.join(served, 'floor-first.html'), floor);
  const script = floor.slice(floor.indexOf('<script>'), floor.indexOf('</script>') + '</script>'.length);
  const page = fs.readFileSync(path.join(served, 'index.html'), 'utf8')
    .replace(/<script src="[^"]*"><\/script>\n/g, '').replace('</body>', `${script}\n</body>`);
  fs.writeFileSync(path.join(served, 'floor-page.html'), page);
  const fetched = first.before.filter((name) => name !== 'index.html');
  const files = `?files=${['index.html', ...fetched].join(',')}`;
  const [game, plain, markup] = await loadToFirstFrame(browser,
    [url, `${url}floor-first.html${files}`, `${url}floor-page.html${files}`], loads);
  return { game, floor: plain, page: markup, fetched };
}

module.exports = { againstFloors, median };
