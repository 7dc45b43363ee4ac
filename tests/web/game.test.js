// The browser build played in Debian's headless chromium: the same game as on
// the desktop, its console beside the canvas, driven by the page's keys.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const { GamePage, poll, readBmp, root, useSites } = require('./support.js');

let expected;
let server;
let browser;
useSites({}, (shared) => ({ expected, server, browser } = shared));
const url = (site) => `${server.url}${site}/`;

async function play(site, body) {
  const game = await GamePage.open(browser, url(site));
  try {
    await body(game);
  } finally {
    await game.close();
  }
}

// Points of the bottom tile row where no sprite of these tests stands.
const floorSamples = [[25, 645], [525, 645], [975, 645]];

// Holds Left from the start until the player stands at the world's left
// border: on the way he picks up two medkits, the pistol and the key.
async function walkLeftOverTheItems(game) {
  const { player } = expected.colours;
  await game.holdUntil('ArrowLeft', async () => {
    const band = await game.countColour(player, [0, 60, 60, 130]);
    return band > 0;
  }, 'the player to reach the left border');
}

describe('the shipped world', () => {
  test('starts with the same transcript as the desktop game, captioned the same', async () => {
    await play('shipped', async (game) => {
      await game.expectNext(expected.startup);
      assert.equal(await game.page.title(), 'Ostravel v0.085');
      assert.equal(await game.page.$eval('#caption', (caption) => caption.textContent),
                   'Ostravel v0.085');
      await game.waitForFrames(2);
      await game.expectNothingMore();
    });
  });

  test('draws the first area tile by tile from the tile sheet, in full colour', async () => {
    const sheet = readBmp(path.join(root, 'data', 'tile.bmp'));
    const map = fs.readFileSync(path.join(root, 'data', 'level00.map'), 'utf8').trim()
      .split(/\s+/).map(Number);
    // What stands on the tiles: the player, the starting items, the person.
    const size = (name) => {
      const bmp = readBmp(path.join(root, 'data', name));
      return [bmp.width, bmp.height];
    };
    const item = ['weapon.bmp', 'key.bmp', 'health_item.bmp'].map(size)
      .reduce(([w, h], [iw, ih]) => [Math.max(w, iw), Math.max(h, ih)]);
    const npc = fs.readFileSync(path.join(root, 'data', 'level00.npc'), 'utf8').split(/\s+/);
    const covered = [[655, 55, ...size('player.bmp')],
      [Number(npc[0]), Number(npc[1]), ...size('npc.bmp')],
      ...[[275, 75], [275, 180], [475, 280], [475, 180], [475, 230], [425, 380], [625, 280],
        [625, 180]].map(([x, y]) => [x, y, ...item])];
    const overlaps = (x, y, [bx, by, bw, bh]) => x < bx + bw && bx < x + 50 && y < by + bh &&
      by < y + 50;
    await play('shipped', async (game) => {
      await game.waitForFrames(2);
      const canvas = await game.page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        return Array.from(canvas.getContext('2d').getImageData(0, 0, 1000, 650).data);
      });
      let compared = 0;
      map.forEach((type, k) => {
        const x = (k % 20) * 50;
        const y = Math.floor(k / 20) * 50;
        if (covered.some((box) => overlaps(x, y, box))) {
          return;
        }
        const clipX = (type % 20) * 50;
        const clipY = Math.floor(type / 20) * 50;
        for (let dy = 0; dy < 50; ++dy) {
          for (let dx = 0; dx < 50; ++dx) {
            const i = ((y + dy) * 1000 + x + dx) * 4;
            const want = sheet.pixel(clipX + dx, clipY + dy);
            const got = canvas.slice(i, i + 3);
            if (got.some((value, c) => value !== want[c])) {
              assert.fail(`tile ${k} (type ${type}) at (${x + dx}, ${y + dy}) is ${got}, ` +
                          `its clip of tile.bmp is ${want}`);
            }
          }
        }
        compared += 1;
      });
      assert.ok(compared > 240, `only ${compared} tiles were free to compare`);
    });
  });

  test('shows no magenta around the player', async () => {
    await play('shipped', async (game) => {
      await game.waitForFrames(2);
      assert.equal(await game.countColour(expected.colours.magenta, [615, 15, 104, 108]), 0);
    });
  });
});

describe('an open world', () => {
  test('holding an arrow walks the player over the edge into the next area', async () => {
    await play('open', async (game) => {
      await game.expectNext(expected.startup);
      await game.waitForPixels(floorSamples, expected.colours.floor00, 'the first area');
      await game.holdUntil('ArrowRight', async () => {
        const printed = await game.transcript();
        return printed.length > game.cursor;
      }, 'the player to leave the first area');
      await game.expectNext(expected.movedRight);
      await game.waitForPixels(floorSamples, expected.colours.floor10, 'the next area\'s tiles');
    });
  });

  test('walking into items puts them in the inventory that I lists', async () => {
    await play('open', async (game) => {
      await game.expectNext(expected.startup);
      await walkLeftOverTheItems(game);
      await game.press('i');
      await game.expectNext(expected.listingAfterWalk);
    });
  });

  test('walking into a person prints their word, set apart on the console', async () => {
    await play('open', async (game) => {
      await game.expectNext(expected.startup);
      await game.holdUntil('ArrowDown', async () => {
        const printed = await game.transcript();
        return printed.length > game.cursor;
      }, 'the player to meet the person');
      await game.expectNext(expected.talk);
      const kinds = await game.page.$$eval('#console .line',
        (lines) => lines.map((line) => [line.textContent, line.className]));
      const talk = kinds.filter(([, kind]) => kind === 'line talk').map(([text]) => text);
      assert.deepEqual(talk.slice(0, 2), expected.talk.trim().split('\n'));
      assert.ok(kinds.filter(([, kind]) => kind === 'line progress').length >=
                expected.startup.split('\n').length - 1);
    });
  });

  test('holding I for a second lists the inventories once', async () => {
    await play('open', async (game) => {
      await game.expectNext(expected.startup);
      await game.page.keyboard.down('i');
      // The browser repeats the key-down while it is held, about once a frame.
      for (let frame = 0; frame < 40; ++frame) {
        await game.waitForFrames(1);
        await game.page.keyboard.down('i');
      }
      await game.page.keyboard.up('i');
      await game.press('i');
      await game.press('Escape');
      await game.waitForEnd();
      await game.expectNext(expected.listingAtStart + expected.listingAtStart + expected.exited);
      await game.expectNothingMore();
      // Every line is on the page's console, the listings' empty ones too.
      const shown = await game.page.$$eval('#console .line',
        (lines) => lines.map((line) => [line.textContent, line.offsetHeight]));
      assert.deepEqual(shown.map(([text]) => text + '\n').join(''), await game.transcript());
      assert.ok(shown.every(([, height]) => height > 0));
    });
  });

  test('W then Space fires a shot that crosses the canvas', async () => {
    await play('open', async (game) => {
      await game.expectNext(expected.startup);
      await walkLeftOverTheItems(game);
      // A step down turns him to face the open field below.
      await game.holdUntil('ArrowDown', async () => {
        return (await game.countColour(expected.colours.player, [0, 200, 60, 40])) > 0;
      }, 'the player to step down');
      assert.equal(await game.countColour(expected.colours.projectile), 0);
      await game.press('w');
      await game.press('Space');
      await poll(async () => (await game.countColour(expected.colours.projectile)) > 0,
                 'the shot on the canvas');
    });
  });

  test('R gives a fresh player in the first area', async () => {
    await play('open', async (game) => {
      await game.expectNext(expected.startup);
      await game.holdUntil('ArrowRight', async () => {
        return (await game.transcript()).length > game.cursor;
      }, 'the player to leave the first area');
      await game.expectNext(expected.movedRight);
      await game.press('r');
      await game.expectNext(expected.restarted);
      const [x, y] = expected.playerStart;
      await game.waitForPixels(floorSamples, expected.colours.floor00, 'the first area\'s tiles');
      await game.waitForPixels([[x + 10, y + 45], [x + 10, y + 130]], expected.colours.player,
                               'the player at his start');
      await game.press('i');
      await game.expectNext(expected.listingAtStart);
    });
  });

  test('no magenta shows around the player, whose picture is framed in it', async () => {
    await play('open', async (game) => {
      await game.waitForFrames(2);
      const [x, y] = expected.playerStart;
      const [w, h] = expected.playerSize;
      assert.equal(await game.countColour(expected.colours.magenta, [x - 10, y - 10, w + 20, h + 20]),
                   0);
      assert.ok((await game.countColour(expected.colours.player, [x, y, w, h])) > 0);
    });
  });
});

describe('a pile of people', () => {
  test('shows every sprite\'s painted pixels as the desktop draws them', async () => {
    const world = expected.worlds.pile;
    const layers = expected.pile.map(([bitmap, x, y]) => ({
      bmp: readBmp(path.join(world, bitmap)), x, y,
    }));
    const magenta = expected.colours.magenta;
    const isMagenta = (colour) => colour.every((value, c) => value === magenta[c]);
    // The picture the blits make, in their order, over the floor.
    const drawnAt = (x, y) => {
      let colour = expected.colours.floor00;
      for (const { bmp, x: left, y: top } of layers) {
        const inside = x >= left && x < left + bmp.width && y >= top && y < top + bmp.height;
        if (inside && !isMagenta(bmp.pixel(x - left, y - top))) {
          colour = bmp.pixel(x - left, y - top);
        }
      }
      return colour;
    };
    const [left, top, w, h] = [255, 55, 60, 60];
    const want = [];
    for (let y = top; y < top + h; ++y) {
      for (let x = left; x < left + w; ++x) {
        want.push(drawnAt(x, y));
      }
    }
    // Both the people and the pistol show through each other.
    const shown = new Set(want.map((colour) => colour.join()));
    assert.ok(shown.has(expected.colours.npc.join()) && shown.has(expected.colours.weapon.join()));
    await play('pile', async (game) => {
      await game.waitForFrames(2);
      const got = await game.page.evaluate((left, top, w, h) => {
        const canvas = document.getElementById('canvas');
        return Array.from(canvas.getContext('2d').getImageData(left, top, w, h).data);
      }, left, top, w, h);
      want.forEach((colour, i) => {
        const pixel = got.slice(i * 4, i * 4 + 3);
        if (pixel.some((value, c) => value !== colour[c])) {
          assert.fail(`(${left + i % w}, ${top + Math.floor(i / w)}) is ${pixel}, ` +
                      `the blits draw ${colour}`);
        }
      });
    });
  });
});

describe('the page', () => {
  test('Escape ends the game as on the desktop; Play again starts afresh', async () => {
    await play('open', async (game) => {
      await game.expectNext(expected.startup);
      await game.press('Escape');
      const end = await game.waitForEnd();
      assert.equal(end.exitStatus, 0);
      await game.expectNext(expected.exited);
      await game.expectNothingMore();
      // The runtime's own line went to the developer console, not the page's.
      assert.ok(game.logged.includes('[runtime] SDL_Quit called (and ignored)'));
      const consoleText = await game.page.$eval('#console', (console) => console.textContent);
      assert.ok(!consoleText.includes('SDL_Quit'));
      assert.ok(consoleText.endsWith('Exited cleanly'));

      assert.equal(await game.page.$eval('#again', (button) => button.hidden), false);
      await Promise.all([game.page.waitForNavigation(), game.page.click('#again')]);
      game.cursor = 0;
      await game.expectNext(expected.startup);
    });
  });

  test('the Quit button sends the quit event', async () => {
    await play('open', async (game) => {
      await game.expectNext(expected.startup);
      assert.equal(await game.page.$eval('#again', (button) => button.hidden), true);
      await game.page.click('#quit');
      assert.equal((await game.waitForEnd()).exitStatus, 0);
      await game.expectNext(expected.exited);
      assert.equal(await game.page.$eval('#quit', (button) => button.disabled), true);
    });
  });

  test('arrows and Space never scroll the page', async () => {
    await play('open', async (game) => {
      await game.page.setViewport({ width: 900, height: 500 });
      await game.expectNext(expected.startup);
      for (const key of ['ArrowDown', 'Space', 'ArrowRight']) {
        await game.press(key);
      }
      await game.press('Escape');
      await game.waitForEnd();
      await game.page.keyboard.press('ArrowDown');
      await game.page.keyboard.press('Space');
      await game.page.evaluate(() => new Promise(requestAnimationFrame));
      assert.deepEqual(await game.page.evaluate(() => [scrollX, scrollY]), [0, 0]);
    });
  });

  test('shows a loading indicator until the world is in', async () => {
    const release = server.hold('world.data');
    const game = await GamePage.open(browser, url('open'), { waitForStart: false });
    try {
      await poll(() => game.page.$eval('#loading', (loading) => !loading.hidden),
                 'the loading indicator');
      assert.equal(await game.frames(), 0);
      release();
      await game.expectNext(expected.startup);
      await poll(() => game.page.$eval('#loading', (loading) => loading.hidden),
                 'the loading indicator to go');
    } finally {
      release();
      await game.close();
    }
  });
});

describe('worlds that are not whole', () => {
  test('a world without the player\'s bitmap starts with the message', async () => {
    await play('no-player', async (game) => {
      await game.expectNext(expected.startupWithoutPlayer);
      await game.waitForFrames(5);
      assert.equal((await game.state()).state, 'running');
    });
  });

  test('a world without level files is refused as on the desktop', async () => {
    const game = await GamePage.open(browser, url('no-levels'), { waitForStart: false });
    try {
      const end = await game.waitForEnd();
      assert.equal(end.exitStatus, -1);
      await game.expectNext(expected.refusal);
      await game.expectNothingMore();
      assert.equal(end.frames, 0);
      // Why, in the game's own words on its standard error: on the console,
      // marked, and in the saved log among the whole lines of standard
      // output it came between; never in the log of standard output.
      const why = '[stderr] setUpTiles: level00.map: missing';
      const shown = await game.page.$$eval('#console .line',
        (lines) => lines.map((line) => [line.className, line.textContent]));
      const cut = expected.refusal.indexOf('Map filename: level00.mapEngine');
      const before = expected.refusal.slice(0, cut).split('\n').length - 1;
      assert.deepEqual(shown[before], ['line error', why]);
      assert.equal(shown.filter(([kind]) => kind === 'line error').length, 1);
      assert.equal(await game.page.evaluate(() => ostravel.log.savedBlob().text()),
        expected.refusal.slice(0, cut) + why + '\n' + expected.refusal.slice(cut));
    } finally {
      await game.close();
    }
  });
});

// Test-only: every Web Audio source started, with its length and whether it
// loops, and the trusted acts of the player before it.
function hookWebAudio() {
  window.soundStarts = [];
  window.trustedActs = 0;
  for (const type of ['keydown', 'mousedown', 'pointerup', 'touchend']) {
    window.addEventListener(type, (event) => {
      if (event.isTrusted) window.trustedActs += 1;
    }, true);
  }
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function(...args) {
    window.soundStarts.push({
      seconds: this.buffer ? this.buffer.duration : 0,
      loop: this.loop,
      afterActs: window.trustedActs,
    });
    return start.apply(this, args);
  };
}

describe('sound', () => {
  // Each effect's length tells it apart; the shot's is 0.12 s.
  const isShot = (start) => !start.loop && Math.abs(start.seconds - 0.12) < 0.003;

  test('a shot starts its sound once, nothing sounds before the first trusted act or after M',
    async () => {
      // page.evaluate hands the page a user activation (puppeteer evaluates
      // as a user gesture): until the player's first act the page is read
      // through the protocol, which does not.
      const game = await GamePage.open(browser, url('sounding'),
                                       { inject: hookWebAudio, waitForStart: false });
      const cdp = await game.page.target().createCDPSession();
      const look = async (expression) => (await cdp.send('Runtime.evaluate',
        { expression, returnByValue: true, awaitPromise: true })).result.value;
      const starts = () => game.page.evaluate(() => window.soundStarts);
      try {
        await poll(async () => (await look('ostravel.frames')) > 0 &&
                               (await look('ostravel.muted')) === false, 'the game and its sound');
        assert.equal(await look("document.getElementById('sound').textContent"), 'Sound on');

        // Untrusted key presses, as on-screen controls send them: the game
        // acts on them (I lists the inventories) but no sound starts.
        await look(`for (const type of ['keydown', 'keyup']) {
          document.dispatchEvent(new KeyboardEvent(type, { key: 'i', keyCode: 73, which: 73 }));
        }`);
        await poll(async () => (await look('ostravel.log.text()')).includes('INVENTORY'),
                   'the listing of the untrusted I');
        const frames = await look('ostravel.frames');
        await poll(async () => (await look('ostravel.frames')) > frames + 10, '10 frames');
        assert.deepEqual(await look('window.soundStarts'), []);
        assert.equal(await look('navigator.userActivation.hasBeenActive'), false);
        await game.expectNext(expected.startup + expected.listingAtStart);

        // Trusted keys: pick-ups on the walk, then the pistol armed and a shot.
        await walkLeftOverTheItems(game);
        await game.holdUntil('ArrowDown', async () => {
          return (await game.countColour(expected.colours.player, [0, 200, 60, 40])) > 0;
        }, 'the player to step down');
        await game.press('w');
        await game.press('Space');
        await poll(async () => (await starts()).some(isShot), 'the shot sound to start');
        await game.waitForFrames(10);
        const heard = await starts();
        assert.equal(heard.filter(isShot).length, 1, JSON.stringify(heard));
        assert.ok(heard.every((start) => start.afterActs > 0), JSON.stringify(heard));
        assert.equal(heard.filter((start) => start.loop).length, 1, 'the theme loops once');

        // M: the button says so, and a second shot is silent.
        await game.press('m');
        await poll(() => game.page.evaluate(() => ostravel.muted === true), 'the sound to stop');
        assert.equal(await game.page.$eval('#sound', (button) => button.textContent), 'Sound off');
        const before = (await starts()).length;
        await game.press('Space');
        await game.waitForFrames(10);
        assert.equal((await starts()).length, before);

        // The Sound button turns it on again, theme first.
        await game.page.click('#sound');
        await poll(() => game.page.evaluate(() => ostravel.muted === false), 'the sound back');
        await poll(async () => (await starts()).length > before, 'the theme again');
      } finally {
        await game.close();
      }
    });
});
