// The page on laptops and phones, in Chromium's device emulation: the
// canvas fitted to the viewport, the touch controls played with trusted
// multi-point touch events, and fullscreen.
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const { play, poll, useSites } = require('./support.js');

let expected;
let server;
let browser;
useSites({ only: ['open'] }, (shared) => ({ expected, server, browser } = shared));
const url = (site) => `${server.url}${site}/`;

const phone = { width: 844, height: 390, deviceScaleFactor: 3, mobile: true };

// A tap on the page's caption: the first touch, which brings the controls.
async function showControls(game) {
  const caption = await game.centre('#caption');
  await game.touch('touchStart', [{ id: 9, ...caption }]);
  await game.touch('touchEnd', []);
  await poll(() => game.page.$eval('#dpad', (dpad) => !dpad.hidden && dpad.offsetWidth > 0),
             'the touch controls');
}

// A point of the d-pad towards `direction`.
async function dpadPoint(game, direction) {
  const box = await game.page.$eval('#dpad', (dpad) => {
    const { left, top, width, height } = dpad.getBoundingClientRect();
    return { left, top, width, height };
  });
  const [dx, dy] = { up: [0, -1], down: [0, 1], left: [-1, 0], right: [1, 0] }[direction];
  return { x: box.left + box.width * (0.5 + 0.35 * dx), y: box.top + box.height * (0.5 + 0.35 * dy) };
}

async function button(game, key) {
  return game.centre(`#actions [data-key="${key}"]`);
}

async function tap(game, point, id = 1) {
  await game.touch('touchStart', [{ id, ...point }]);
  await game.touch('touchEnd', []);
}

// How many of the player's pixels are in the rectangle.
function playerIn(game, rect) {
  return game.countColour(expected.colours.player, rect);
}

// The picture stays the same over a few frames: nothing is walking.
async function expectStill(game) {
  const before = await game.page.evaluate(() => Array.from(
    document.getElementById('canvas').getContext('2d').getImageData(0, 0, 1024, 768).data));
  await game.waitForFrames(4);
  const after = await game.page.evaluate(() => Array.from(
    document.getElementById('canvas').getContext('2d').getImageData(0, 0, 1024, 768).data));
  assert.ok(before.every((value, i) => value === after[i]), 'the picture changed: still walking');
}

describe('the canvas fits the screen', () => {
  // Each viewport at device scales 1, 1.25 and 2, one after the other on the
  // same page, so each step is also a change of size, rotation or pixel ratio
  // that the page must fit again. `lines`: the console lines that must be in
  // sight; `controls`: where the touch controls stand.
  const screens = [
    { width: 1366, height: 657, mobile: false, lines: 15, controls: null, console: 'beside' },
    { width: 1920, height: 1080, mobile: false, lines: 15, controls: null, console: 'beside',
      larger: true },
    { width: 844, height: 390, mobile: true, lines: 0, controls: 'beside' },
    { width: 390, height: 844, mobile: true, lines: 10, controls: 'under', console: 'under' },
  ];

  // Where everything is, in CSS pixels of the viewport.
  const measure = (game) => game.page.evaluate(() => {
    const box = (element) => {
      const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
      return { left, top, right, bottom, width, height };
    };
    const consoleBox = box(document.getElementById('console'));
    const inSight = (line) => line.top >= Math.max(consoleBox.top, 0) - 0.5 &&
      line.bottom <= Math.min(consoleBox.bottom, innerHeight) + 0.5;
    const dpad = document.getElementById('dpad');
    return {
      viewport: { width: innerWidth, height: innerHeight },
      canvas: box(document.getElementById('canvas')),
      canvasPixels: [document.getElementById('canvas').width,
        document.getElementById('canvas').height],
      console: consoleBox,
      lines: Array.from(document.querySelectorAll('#console .line'))
        .map(box).filter(inSight).length,
      dpad: dpad.hidden ? null : box(dpad),
      actions: dpad.hidden ? null : box(document.getElementById('actions')),
      scroll: [scrollX, scrollY, visualViewport.scale],
    };
  });

  const inside = (box, viewport) => box.left >= -0.5 && box.top >= -0.5 &&
    box.right <= viewport.width + 0.5 && box.bottom <= viewport.height + 0.5;

  function check(screen, at) {
    const where = `${screen.width}x${screen.height} at ${screen.deviceScaleFactor}`;
    assert.deepEqual(at.viewport, { width: screen.width, height: screen.height }, where);
    assert.deepEqual(at.canvasPixels, [1024, 768], where);
    assert.ok(inside(at.canvas, at.viewport), `${where}: the canvas ${JSON.stringify(at.canvas)}`);
    assert.ok(Math.abs(at.canvas.width * 3 - at.canvas.height * 4) < 2, `${where}: aspect`);
    if (screen.larger) {
      assert.ok(at.canvas.width > 1024, `${where}: the canvas grows past 1x`);
    }
    assert.ok(at.lines >= screen.lines, `${where}: ${at.lines} console lines in sight`);
    if (screen.console === 'beside') {
      assert.ok(at.console.left >= at.canvas.right, `${where}: the console beside the canvas`);
    } else if (screen.console === 'under') {
      assert.ok(at.console.top >= at.canvas.bottom, `${where}: the console under the canvas`);
    }
    if (!screen.controls) {
      assert.equal(at.dpad, null, `${where}: no touch controls before a touch`);
      return;
    }
    for (const control of [at.dpad, at.actions]) {
      assert.ok(inside(control, at.viewport), `${where}: a control ${JSON.stringify(control)}`);
      if (screen.controls === 'beside') {
        assert.ok(control.right <= at.canvas.left || control.left >= at.canvas.right, where);
      } else {
        assert.ok(control.top >= at.canvas.bottom, `${where}: the controls under the canvas`);
        assert.ok(at.console.top >= control.bottom, `${where}: the console under the controls`);
      }
    }
  }

  // Holds the arrows and, on a phone, the d-pad for a few frames each.
  async function holdEverything(game, touch) {
    for (const key of ['ArrowDown', 'ArrowRight', 'Space']) {
      await game.page.keyboard.down(key);
      await game.waitForFrames(3);
      await game.page.keyboard.up(key);
    }
    if (touch) {
      for (const direction of ['down', 'up']) {
        await game.touch('touchStart', [{ id: 1, ...(await dpadPoint(game, direction)) }]);
        await game.waitForFrames(3);
        await game.touch('touchEnd', []);
      }
      await tap(game, await button(game, 'I'));
    }
  }

  for (const group of [screens.slice(0, 2), screens.slice(2)]) {
    const names = group.map(({ width, height }) => `${width}x${height}`).join(', then ');
    test(`${names}, at device scales 1, 1.25 and 2`, async () => {
      const first = { ...group[0], deviceScaleFactor: 1 };
      await play(browser, url('open'), { device: first }, async (game) => {
        await game.expectNext(expected.startup);
        if (group[0].controls) {
          await showControls(game);
        }
        for (const screen of group) {
          for (const deviceScaleFactor of [1, 1.25, 2]) {
            const emulated = { ...screen, deviceScaleFactor };
            await game.emulate(emulated);
            await poll(async () => {
              try {
                check(emulated, await measure(game));
                return true;
              } catch (error) {
                return false;
              }
            }, `the page to fit ${screen.width}x${screen.height}`).catch(async () => {
              check(emulated, await measure(game));  // fails with the reason
            });
            await holdEverything(game, !!screen.controls);
            const at = await measure(game);
            assert.deepEqual(at.scroll, [0, 0, 1], 'the page scrolled or zoomed');
            check(emulated, at);
          }
        }
      });
    });
  }
});

describe('touch controls', () => {
  test('holding right on the d-pad walks over the edge into the next area', async () => {
    await play(browser, url('open'), { device: phone }, async (game) => {
      await game.expectNext(expected.startup);
      await showControls(game);
      await game.touch('touchStart', [{ id: 1, ...(await dpadPoint(game, 'right')) }]);
      try {
        await poll(async () => (await game.transcript()).length > game.cursor,
                   'the player to leave the first area');
      } finally {
        await game.touch('touchEnd', []);
      }
      await game.expectNext(expected.movedRight);
    });
  });

  // Left, then the thumb slides down: the walk turns; then the walk stops
  // when the finger lifts, is cancelled, or the window loses the focus.
  for (const stop of ['touchEnd', 'touchCancel', 'blur']) {
    test(`the walk follows the thumb from left to down, and stops on ${stop}`, async () => {
      await play(browser, url('open'), { device: phone }, async (game) => {
        await game.expectNext(expected.startup);
        await showControls(game);
        const [, y] = expected.playerStart;
        const [, h] = expected.playerSize;
        // Left first: that way lies no edge and no one to meet.
        await game.touch('touchStart', [{ id: 1, ...(await dpadPoint(game, 'left')) }]);
        await poll(async () => (await playerIn(game, [0, y, 600, h])) > 0, 'a walk left');
        assert.equal(await playerIn(game, [0, y + h, 1024, 60]), 0);
        await game.touch('touchMove', [{ id: 1, ...(await dpadPoint(game, 'down')) }]);
        await poll(async () => (await playerIn(game, [0, y + h, 1024, 60])) > 0, 'a walk down');
        if (stop === 'blur') {
          await game.page.evaluate(() => window.dispatchEvent(new Event('blur')));
        } else {
          await game.touch(stop, []);
        }
        await game.waitForFrames(1);
        await expectStill(game);
        if (stop === 'blur') {
          await game.touch('touchEnd', []);
        }
        await game.expectNothingMore();
      });
    });
  }

  test('a second finger fires while the first holds a direction', async () => {
    await play(browser, url('open'), { device: phone }, async (game) => {
      await game.expectNext(expected.startup);
      await showControls(game);
      await game.holdUntil('ArrowLeft', async () => (await playerIn(game, [0, 60, 60, 130])) > 0,
                           'the player to reach the left border');
      await tap(game, await button(game, 'W'));
      const thumb = { id: 1, ...(await dpadPoint(game, 'down')) };
      await game.touch('touchStart', [thumb]);
      try {
        await poll(async () => (await playerIn(game, [0, 200, 60, 40])) > 0, 'a step down');
        assert.equal(await game.countColour(expected.colours.projectile), 0);
        const fire = { id: 2, ...(await button(game, 'Space')) };
        await game.touch('touchStart', [thumb, fire]);
        await game.touch('touchEnd', [thumb]);
        await poll(async () => (await game.countColour(expected.colours.projectile)) > 0,
                   'the shot on the canvas');
      } finally {
        await game.touch('touchEnd', []);
      }
    });
  });

  test('a quick tap on Items lists once; no control takes the focus', async () => {
    await play(browser, url('open'), { device: phone }, async (game) => {
      await game.expectNext(expected.startup);
      await showControls(game);
      await tap(game, await button(game, 'I'));
      await game.expectNext(expected.listingAtStart);
      await game.waitForFrames(5);
      await game.expectNothingMore();
      assert.equal(await game.page.evaluate(() => document.activeElement === document.body), true);
      // A later Space goes to the game alone: nothing is pressed again.
      await game.press('Space');
      await game.press('Space');
      await game.waitForFrames(2);
      await game.expectNothingMore();
    });
  });

  test('a stray tap on Restart restarts nothing; holding it restarts once', async () => {
    await play(browser, url('open'), { device: phone }, async (game) => {
      await game.expectNext(expected.startup);
      await showControls(game);
      await game.holdUntil('ArrowRight', async () => (await game.transcript()).length > game.cursor,
                           'the player to leave the first area');
      await game.expectNext(expected.movedRight);
      await tap(game, await button(game, 'R'));
      // Longer than the hold a restart needs.
      await game.waitForFrames(30);
      await game.expectNothingMore();
      await game.touch('touchStart', [{ id: 1, ...(await button(game, 'R')) }]);
      try {
        await game.expectNext(expected.restarted);
        await game.waitForFrames(30);
      } finally {
        await game.touch('touchEnd', []);
      }
      await game.waitForFrames(2);
      await game.expectNothingMore();
    });
  });
});

describe('fullscreen', () => {
  test('Escape and the button leave fullscreen without quitting; outside, Escape quits', async () => {
    await play(browser, url('open'), {}, async (game) => {
      await game.expectNext(expected.startup);
      const isFull = () => game.page.evaluate(() => document.fullscreenElement?.id === 'play');
      for (const leave of ['Escape', 'button']) {
        await game.page.click('#fullscreen');
        await poll(isFull, 'fullscreen');
        // The canvas fills the screen one way, its aspect kept.
        await poll(() => game.page.evaluate(() => {
          const box = document.getElementById('canvas').getBoundingClientRect();
          return Math.max(box.width / innerWidth, box.height / innerHeight) > 0.95 &&
            box.right <= innerWidth && box.bottom <= innerHeight;
        }), 'the canvas to fill the screen');
        if (leave === 'Escape') {
          await game.press('Escape');
        } else {
          await game.page.click('#fullscreen-leave');
        }
        await poll(async () => !(await isFull()), 'fullscreen to end');
        await game.waitForFrames(5);
        assert.equal((await game.state()).state, 'running');
        await game.expectNothingMore();
      }
      // A moment later Escape is the game's again.
      await new Promise((resolve) => setTimeout(resolve, 600));
      await game.press('Escape');
      await game.waitForEnd();
      await game.expectNext(expected.exited);
    });
  });

  test('where the browser has no fullscreen, there is no button', async () => {
    const noFullscreen = (page) => page.evaluateOnNewDocument(() => {
      for (const name of ['fullscreenEnabled', 'webkitFullscreenEnabled']) {
        Object.defineProperty(Document.prototype, name, { get: () => false });
      }
    });
    await play(browser, url('open'), { beforeLoad: noFullscreen }, async (game) => {
      assert.equal(await game.page.$eval('#fullscreen', (button) => button.hidden), true);
    });
  });
});

// The player's mode in the page: "Status in the game", on by default where
// the console is out of view, and "New game", which does Ctrl+N's work.
describe('status in the game', () => {
  test('the band shows in fullscreen, with the console folded, or when asked; New game starts afresh',
       async () => {
    const { GamePage } = require('./support.js');
    const game = await GamePage.open(browser, url('open'));
    try {
      await game.expectNext(expected.startup);
      const status = () => game.page.evaluate(() => Module.statusInGame);
      // The band's background, under the play field.
      const banded = async () => (await game.countColour([22, 24, 30], [0, 650, 1024, 118])) > 0;
      const [x, y] = expected.playerStart;
      const [w, h] = expected.playerSize;
      const atStart = () => game.countColour(expected.colours.player, [x, y, w, h]);

      // The console in view: the band as the plain game leaves it.
      assert.equal(await status(), false);
      await game.waitForFrames(2);
      assert.equal(await banded(), false);
      // Fullscreen: the status shows, and New game is over the game.
      await game.page.click('#fullscreen');
      await poll(status, 'the status on in fullscreen');
      await poll(banded, 'the band drawn');
      await game.holdUntil('ArrowLeft', async () => (await atStart()) === 0, 'a walk left');
      await game.page.click('#new-game-full');
      await game.expectNext(expected.startup);
      await poll(async () => (await atStart()) > 0, 'the player back at the start');
      await game.page.click('#fullscreen-leave');
      await poll(async () => !(await status()), 'the status off out of fullscreen');
      // The console folded away: on; the player's own choice then holds.
      await game.page.click('#console-toggle');
      await poll(status, 'the status on while the console is folded');
      await game.page.click('#status-in-game');
      assert.equal(await status(), false);
      await poll(async () => !(await banded()), 'the band gone');
      await game.page.click('#console-toggle');
      assert.equal(await status(), false);

      // New game from the header, as Ctrl+N on the desktop.
      await game.holdUntil('ArrowLeft', async () => (await atStart()) === 0, 'a walk left');
      await game.page.click('#new-game');
      await game.expectNext(expected.startup);
      await poll(async () => (await atStart()) > 0, 'the player back at the start');
      assert.equal((await game.state()).state, 'running');
      await game.expectNothingMore();
    } finally {
      await game.close();
    }
  });
});
