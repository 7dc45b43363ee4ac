// The page's first frame beside the floor page's (tools/bench/floor/first.html),
// for web_bench.js and first_frame_trace.js.
'use strict';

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
      await game.close();
    }
  }
  return times.map(median);
}

module.exports = { firstFrame, loadToFirstFrame, median };
