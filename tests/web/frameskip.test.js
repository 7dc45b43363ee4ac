// The web layer's unchanged-frame skip: the canvas shows, frame by frame,
// exactly what the uncached drawing shows, while the picture changes (a
// walk, a shot) and while it stands still.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage, poll, useSites } = require('./support.js');

let expected;
let server;
let browser;
useSites({ only: ['open'] }, (shared) => ({ expected, server, browser } = shared));

// The keys, each at the end of a given frame, so that every page sees them
// at the same frames: stand, walk right, walk left over the pistol to the
// border, arm, step down, fire, and stand while the shot crosses and after.
const keys = [
  [15, 'keydown', 39], [25, 'keyup', 39],
  [40, 'keydown', 37], [90, 'keyup', 37],
  [92, 'keydown', 87], [93, 'keyup', 87],
  [95, 'keydown', 40], [97, 'keyup', 40],
  [100, 'keydown', 32], [101, 'keyup', 32],
];
const frames = 150;

// The projectile's colour as the canvas's pixels read (RGBA, little-endian).
function shotPixel() {
  const [r, g, b] = expected.colours.projectile;
  return (0xff000000 | (b << 16) | (g << 8) | r) >>> 0;
}

// Plays the script and gives a digest of the canvas after every frame.
async function digests(query) {
  const game = await GamePage.open(browser, `${server.url}open/${query}`, {
    waitForStart: false,
    beforeLoad: (page) => page.evaluateOnNewDocument((keys, frames, shot) => {
      window.digests = [];
      window.shotFrames = 0;
      document.addEventListener('DOMContentLoaded', () => {
        const onFrame = Module.onFrame;
        Module.onFrame = () => {
          onFrame();
          const frame = ostravel.frames;
          if (frame > frames) {
            return;
          }
          const pixels = new Uint32Array(document.getElementById('canvas').getContext('2d')
            .getImageData(0, 0, 1024, 768).data.buffer);
          let hash = 2166136261;
          let shown = false;
          for (let i = 0; i < pixels.length; ++i) {
            hash = Math.imul(hash ^ pixels[i], 16777619);
            shown = shown || pixels[i] === shot;
          }
          window.digests.push(hash >>> 0);
          window.shotFrames += shown ? 1 : 0;
          if (frame === frames) {
            window.skipped = Module.framesSkipped || 0;
          }
          for (const [at, type, keyCode] of keys) {
            if (at === frame) {
              document.dispatchEvent(new KeyboardEvent(type, { keyCode, bubbles: true }));
            }
          }
        };
      });
    }, keys, frames, shotPixel()),
  });
  try {
    await game.expectNext(expected.startup);
    await poll(() => game.page.evaluate((frames) => window.digests.length >= frames, frames),
               `${frames} frames`, 30000);
    return await game.page.evaluate(() => ({
      digests: window.digests, skipped: window.skipped, shotFrames: window.shotFrames,
    }));
  } finally {
    await game.close();
  }
}

test('every frame is the uncached drawing\'s, pixel for pixel, skipped or not', async () => {
  const cached = await digests('');
  const uncached = await digests('?cache-alike=off&cache-background=off');
  assert.equal(uncached.skipped, 0);
  assert.ok(cached.shotFrames > 3, 'the shot crosses the canvas');
  // The script makes both kinds of frame: changed ones and repeated ones.
  const repeats = cached.digests.filter((hash, i) => i > 0 && hash === cached.digests[i - 1]);
  assert.ok(repeats.length > 40 && repeats.length < frames - 40,
            `${repeats.length} repeated frames`);
  assert.ok(cached.skipped >= repeats.length - 2, `only ${cached.skipped} frames skipped`);
  cached.digests.forEach((hash, i) => {
    assert.equal(hash, uncached.digests[i], `frame ${i + 1} differs from the uncached drawing`);
  });
});
