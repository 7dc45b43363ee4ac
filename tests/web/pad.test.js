// A gamepad in the page: navigator.getGamepads is replaced, before the
// page's scripts run, by a scripted pad of the browser's standard mapping.
// The browser shows a pad only once a button was pressed; emscripten's SDL
// reports a change only when the pad's timestamp changes.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');
const { GamePage, buildSites, launchBrowser, poll, serve, tempDir } = require('./support.js');

let dir;
let expected;
let server;
let browser;

before(async () => {
  dir = tempDir();
  expected = buildSites(dir);
  server = await serve(path.join(dir, 'sites'));
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

// Runs in the page before its scripts. The pad's first showing is announced
// as the browser announces it (gamepadconnected), and its leaving too.
function scriptedPad() {
  const pad = {
    id: 'Scripted pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
    timestamp: 0, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let shown = false;
  const changed = () => {
    pad.timestamp += 1;
    if (!shown) {
      shown = true;
      window.dispatchEvent(new Event('gamepadconnected'));
    }
  };
  window.scriptedPad = {
    button(index, down) {
      pad.buttons[index] = { pressed: down, touched: down, value: down ? 1 : 0 };
      changed();
    },
    axis(index, value) {
      pad.axes[index] = value;
      changed();
    },
    // A live pad's timestamp moves even when nothing changed.
    tick: () => { pad.timestamp += 1; },
    leave: () => {
      shown = false;
      window.dispatchEvent(new Event('gamepaddisconnected'));
    },
  };
  navigator.getGamepads = () => [shown ? pad : null, null, null, null];
}

const A = 0;
const X = 2;
const Y = 3;
const START = 9;
const DOWN = 13;
const LEFT = 14;
const RIGHT = 15;

async function play(body) {
  const game = await GamePage.open(browser, `${server.url}open/`, { inject: scriptedPad });
  try {
    await game.expectNext(expected.startup);
    await body(game);
  } finally {
    await game.close();
  }
}

const pad = (game, call, ...args) =>
  game.page.evaluate((call, args) => scriptedPad[call](...args), call, args);

// Shows the pad to the page as a player does: a press (of Start, which does
// nothing) and a release, each seen by a frame.
async function wake(game) {
  await pad(game, 'button', START, true);
  await game.waitForFrames(2);
  await pad(game, 'button', START, false);
  await game.waitForFrames(2);
}

async function tap(game, button) {
  await pad(game, 'button', button, true);
  await game.waitForFrames(2);
  await pad(game, 'button', button, false);
  await game.waitForFrames(2);
}

// The left edge of the player's picture on the row y 100, or -1.
async function playerX(game) {
  return game.page.evaluate((colour) => {
    const canvas = document.getElementById('canvas');
    const row = canvas.getContext('2d').getImageData(0, 100, canvas.width, 1).data;
    for (let x = 0; x < canvas.width; ++x) {
      if (row[x * 4] === colour[0] && row[x * 4 + 1] === colour[1] &&
          row[x * 4 + 2] === colour[2]) {
        return x;
      }
    }
    return -1;
  }, expected.colours.player);
}

const padInUse = (game) =>
  game.page.evaluate(() => document.documentElement.classList.contains('pad-in-use'));

describe('a gamepad', () => {
  test('the stick walks across an edge, and nothing inside its dead zone', async () => {
    await play(async (game) => {
      await wake(game);
      const start = await playerX(game);
      assert.ok(start > 0);
      await pad(game, 'axis', 0, 0.45);
      await game.waitForFrames(20);
      assert.equal(await playerX(game), start);
      await game.expectNothingMore();
      await pad(game, 'axis', 0, 1);
      await poll(async () => (await game.transcript()).length > game.cursor,
        'the player to leave the first area');
      await pad(game, 'axis', 0, 0);
      await game.expectNext(expected.movedRight);
    });
  });

  test('the d-pad walks, X arms and A fires', async () => {
    await play(async (game) => {
      await wake(game);
      await pad(game, 'button', LEFT, true);
      await poll(async () => (await game.countColour(expected.colours.player, [0, 60, 60, 130])) > 0,
        'the player to reach the left border');
      await pad(game, 'button', LEFT, false);
      await pad(game, 'button', DOWN, true);
      await poll(async () => (await game.countColour(expected.colours.player, [0, 200, 60, 40])) > 0,
        'the player to step down');
      await pad(game, 'button', DOWN, false);
      assert.equal(await game.countColour(expected.colours.projectile), 0);
      await tap(game, X);
      await tap(game, A);
      await poll(async () => (await game.countColour(expected.colours.projectile)) > 0,
        'the shot on the canvas');
    });
  });

  test('a held Y lists the inventories once', async () => {
    await play(async (game) => {
      await wake(game);
      await pad(game, 'button', Y, true);
      for (let frame = 0; frame < 40; ++frame) {
        await pad(game, 'tick');
        await game.waitForFrames(1);
      }
      await pad(game, 'button', Y, false);
      await game.waitForFrames(2);
      await game.press('Escape');
      await game.waitForEnd();
      await game.expectNext(expected.listingAtStart + expected.exited);
      await game.expectNothingMore();
    });
  });

  test('a pad that leaves stops its walk; the page is marked and the touch controls step aside while it is there', async () => {
    await play(async (game) => {
      assert.equal(await padInUse(game), false);
      const touchShown = () => game.page.evaluate(() => !document.getElementById('actions').hidden);
      await game.page.evaluate(() => document.getElementById('touch-toggle').click());
      assert.equal(await touchShown(), true);
      await wake(game);
      await poll(() => padInUse(game), 'the page to see the pad');
      await poll(async () => !(await touchShown()), 'the touch controls to hide');
      const start = await playerX(game);
      await pad(game, 'button', RIGHT, true);
      await poll(async () => (await playerX(game)) > start + 40, 'the player to walk right');
      await pad(game, 'leave');
      await game.waitForFrames(2);
      const stopped = await playerX(game);
      await game.waitForFrames(10);
      assert.equal(await playerX(game), stopped);
      await poll(async () => !(await padInUse(game)), 'the page to see the pad leave');
    });
  });
});

describe('F11 in the page', () => {
  test('is left to the browser: the game does nothing with it', async () => {
    await play(async (game) => {
      await game.press('F11');
      await game.waitForFrames(2);
      assert.equal(await game.page.evaluate(() => document.fullscreenElement), null);
      await game.expectNothingMore();
      await game.press('Escape');
      await game.waitForEnd();
      await game.expectNext(expected.exited);
      await game.expectNothingMore();
    });
  });
});
