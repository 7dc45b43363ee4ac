// Worlds opened in the page: every hostile pack of the desktop's table,
// dropped onto a running game and behind a ?world= link, refused in the
// desktop's own words while the game goes on as it was; links that cannot
// be fetched, each with its reason; and a round trip: a pack chosen with
// Open world, played, kept through a reload offline, the built-in world back,
// the same pack from a link, a folder, and a pack zipped by zip -r.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const { GamePage, poll, root, serve, useSites } = require('./support.js');

let dir;
let expected;
let server;
let browser;
let made;
useSites({ only: ['shipped'], served: 'sites' }, (shared) => {
  ({ dir, expected, server, browser } = shared);
  made = JSON.parse(execFileSync('python3', [path.join(__dirname, 'make_packs.py'), packsDir(),
    path.join(root, 'data'), expected.worlds.open],
  { encoding: 'utf8', env: { ...process.env, PYTHONPATH: path.join(root, 'tests') } }));
});

const packsDir = () => path.join(dir, 'sites', 'packs');
const site = () => `${server.url}shipped/`;
const link = (file) => `${site()}?world=${encodeURIComponent(`../packs/${file}`)}`;

// A point of the first area where only the floor shows, in the small world
// the good packs hold; the shipped world has something else there.
const FLOOR_AT = [300, 500];

// Drops the pack FILE of the packs folder onto the page, as a file named
// NAME.
function drop(game, file, name) {
  const base64 = fs.readFileSync(path.join(packsDir(), file)).toString('base64');
  return game.page.evaluate((base64, name) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([bytes], name));
    document.dispatchEvent(new DragEvent('drop',
      { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, base64, name);
}

// What became of the pack opened last, once it is decided.
function verdict(game) {
  return poll(() => game.page.evaluate(
    () => packs.last !== null && packs.last.state !== 'opening' && packs.last), 'a verdict');
}

async function statusLine(game) {
  return game.page.$eval('#world-status', (line) => (line.hidden ? null : line.textContent));
}

function keptWorld(game) {
  return game.page.evaluate(() => keptWorlds.read().then((world) => world && world.name));
}

// Marks the page, so that the page it starts over as is known apart.
function mark(game) {
  return game.page.evaluate(() => {
    window.packsTestMark = true;
  });
}

// The page has started over and its game drawn a frame.
async function startedOver(game) {
  await poll(() => game.page.evaluate(
    () => !window.packsTestMark && window.ostravel !== undefined && ostravel.frames > 0)
    .catch(() => false), 'the page to start over');
  game.cursor = 0;
}

async function consoleWorldLines(game) {
  return game.page.$$eval('#console .line.world', (lines) => lines.map((line) => line.textContent));
}

async function expectWorld(game, lines, floor) {
  await game.expectNext(expected.startup);
  assert.deepEqual(await consoleWorldLines(game), lines);
  const [pixel] = await game.pixels([FLOOR_AT]);
  if (floor) {
    assert.deepEqual(pixel, expected.colours.floor00);
  } else {
    assert.notDeepEqual(pixel, expected.colours.floor00);
  }
}

describe('hostile packs', () => {
  test('each one dropped onto a running game is refused in its words; the game goes on as it was', async () => {
    const game = await GamePage.open(browser, site());
    try {
      await game.expectNext(expected.startup);
      await mark(game);
      for (const row of made.hostile) {
        const transcript = await game.transcript();
        await drop(game, row.file, 'w.ostravel');
        const line = `w.ostravel: refused: ${row.refusal}`;
        assert.deepEqual(await verdict(game), { state: 'refused', line }, row.what);
        assert.equal(await statusLine(game), line, row.what);
        // The same page, its game running on, nothing printed, nothing kept.
        assert.equal(await game.page.evaluate(() => window.packsTestMark), true, row.what);
        await game.waitForFrames(2);
        assert.equal((await game.state()).state, 'running', row.what);
        assert.equal(await game.transcript(), transcript, row.what);
        assert.equal(await keptWorld(game), null, row.what);
      }
      assert.deepEqual(await consoleWorldLines(game), []);
    } finally {
      await game.close();
    }
  });

  test('each one behind a link is refused in its words, and the built-in world plays', async () => {
    const game = await GamePage.open(browser, site(), { waitForStart: false });
    try {
      for (const row of made.hostile) {
        await game.page.goto(link(row.file));
        game.cursor = 0;
        await expectWorld(game, [], false);
        assert.equal(await statusLine(game), `../packs/${row.file}: refused: ${row.refusal}`,
                     row.what);
        assert.equal(await keptWorld(game), null, row.what);
        // The link stays, to be tried again.
        assert.equal(new URL(game.page.url()).searchParams.get('world'), `../packs/${row.file}`);
      }
    } finally {
      await game.close();
    }
  });
});

describe('links that cannot be fetched', () => {
  test('name the HTTP status, or a host that refuses; the built-in world plays', async () => {
    // Another host, which allows no page of another origin to read its packs.
    const elsewhere = await serve(packsDir());
    const game = await GamePage.open(browser, site(), { waitForStart: false });
    try {
      const rows = [
        ['../packs/none.ostravel', '../packs/none.ostravel: cannot be fetched: HTTP 404 Not Found'],
        [`${elsewhere.url}${made.packed}`,
          `${elsewhere.url}${made.packed}: cannot be fetched: network failure, or the host refuses`],
        ['file:///etc/passwd', 'file:///etc/passwd: cannot be fetched: not an http or https address'],
      ];
      for (const [target, line] of rows) {
        await game.page.goto(`${site()}?world=${encodeURIComponent(target)}`);
        game.cursor = 0;
        await expectWorld(game, [], false);
        assert.equal(await statusLine(game), line);
        assert.deepEqual(await game.page.evaluate(() => packs.last), { state: 'failed', line });
      }
    } finally {
      await game.close();
      await elsewhere.close();
    }
  });
});

describe('a round trip', () => {
  test('a pack chosen with Open world plays, and again after a reload offline; the built-in world returns', async () => {
    const game = await GamePage.open(browser, site());
    try {
      await game.expectNext(expected.startup);
      const packed = path.join(packsDir(), made.packed);
      const [chooser] = await Promise.all([game.page.waitForFileChooser(),
        game.page.click('#open-world')]);
      assert.equal(await game.page.$eval('#world-file', (input) => input.accept),
                   '.ostravel,.zip');
      await mark(game);
      await chooser.accept([packed]);
      await startedOver(game);
      await expectWorld(game, [`World: ${made.packed}`], true);
      assert.equal(await keptWorld(game), made.packed);
      assert.equal(await statusLine(game), null);
      assert.equal(await game.page.$eval('#builtin-world', (button) => button.hidden), false);

      // Offline: the page and the kept world come from the browser.
      await poll(() => game.page.evaluate(() => navigator.serviceWorker.controller !== null),
                 'the service worker to take the page');
      server.setDown(true);
      await game.page.setOfflineMode(true);
      await game.page.reload();
      game.cursor = 0;
      await expectWorld(game, [`World: ${made.packed}`], true);
      // A link cannot be fetched offline: its line says so, the kept world plays.
      await game.page.goto(link('none.ostravel'));
      game.cursor = 0;
      await expectWorld(game, [`World: ${made.packed}`], true);
      assert.equal(await statusLine(game), '../packs/none.ostravel: cannot be fetched: offline');
      // The pack reader was kept too: a pack opens offline.
      await mark(game);
      await drop(game, made.zipped, made.zipped);
      await startedOver(game);
      await expectWorld(game, [`World: ${made.zipped}`,
        `ignored, not among the world's files: "${made.world}/README.txt"`], true);
      await game.page.setOfflineMode(false);
      server.setDown(false);

      await mark(game);
      await game.page.click('#builtin-world');
      await startedOver(game);
      await expectWorld(game, ['World: built-in'], false);
      assert.equal(await keptWorld(game), null);
      assert.equal(await game.page.$eval('#builtin-world', (button) => button.hidden), true);
    } finally {
      server.setDown(false);
      await game.page.setOfflineMode(false);
      await game.close();
    }
  });

  test('the same pack plays from a link, and the address then drops the link', async () => {
    const game = await GamePage.open(browser, link(made.packed), { waitForStart: false });
    try {
      await expectWorld(game, [`World: ../packs/${made.packed}`], true);
      assert.equal(game.page.url(), site());
      assert.equal(await keptWorld(game), `../packs/${made.packed}`);
      await game.page.reload();
      game.cursor = 0;
      await expectWorld(game, [`World: ../packs/${made.packed}`], true);
    } finally {
      await game.close();
    }
  });

  test('a world\'s folder plays, picked with Open folder', async () => {
    const game = await GamePage.open(browser, site());
    try {
      await game.expectNext(expected.startup);
      const [chooser] = await Promise.all([game.page.waitForFileChooser(),
        game.page.click('#open-folder')]);
      await mark(game);
      await chooser.accept([expected.worlds.open]);
      await startedOver(game);
      await expectWorld(game, [`World: ${made.world}/`], true);
    } finally {
      await game.close();
    }
  });
});
