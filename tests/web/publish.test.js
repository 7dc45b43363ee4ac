// Publishing a world (`bash tools/web.sh build WORLD SITE`): only the world's
// own files reach the site, a refused world leaves the site as it was, a
// publish swaps in one whole build, an unchanged world publishes the same
// build, and a page whose world cannot be loaded says so.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync, spawn, spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const { GamePage, poll, root, useSites } = require('./support.js');

let dir;
let expected;
let server;
let browser;
useSites({ only: ['open'], served: 'live' }, (shared) => ({ dir, expected, server, browser } = shared));
const live = (name) => path.join(dir, 'live', name);
const webSh = path.join(root, 'tools', 'web.sh');

// A private key beside the worlds, in the publisher's home: no site may ever hold it.
const SECRET = 'PRIVATE KEY OF THE PUBLISHER, NEVER ON THE WEB';
function writeHome() {
  const home = path.join(dir, 'home');
  fs.mkdirSync(path.join(home, '.ssh'), { recursive: true });
  fs.writeFileSync(path.join(home, '.ssh', 'id_rsa'), SECRET);
  return home;
}

function publish(world, site) {
  return spawnSync('bash', [webSh, 'build', world, site], { encoding: 'utf8' });
}

// Every file of a folder and its content.
function snapshot(folder) {
  return Object.fromEntries(fs.readdirSync(folder).sort()
    .map((name) => [name, fs.readFileSync(path.join(folder, name))]));
}

// The world's file list, as the build prints it.
function worldFileNames() {
  return execFileSync('node', [path.join(root, 'build', 'web', 'cmake', 'world_files.js')],
                      { encoding: 'utf8' }).trim().split('\n');
}

// What the site packs: each file's name and its bytes, out of world.data
// by world.js and out of sounds.data by sounds.json.
function packed(site) {
  const loader = fs.readFileSync(path.join(site, 'world.js'), 'utf8');
  const metadata = JSON.parse(/loadPackage\((\{.*\})\);/.exec(loader)[1]);
  const data = fs.readFileSync(path.join(site, 'world.data'));
  assert.equal(metadata.remote_package_size, data.length);
  const sounds = fs.readFileSync(path.join(site, 'sounds.data'));
  const table = JSON.parse(fs.readFileSync(path.join(site, 'sounds.json'), 'utf8')).files;
  assert.equal(table.length > 0 ? table[table.length - 1].end : 0, sounds.length);
  return Object.fromEntries(metadata.files.map(
    (file) => [file.filename.replace(/^\//, ''), data.subarray(file.start, file.end)]).concat(
    table.map((file) => [file.name, sounds.subarray(file.start, file.end)])));
}

// The world's own files as the game would read them: every name of the
// list that is a regular file in the folder (or a link to one there).
function ownFiles(world) {
  const files = {};
  for (const name of worldFileNames()) {
    const file = path.join(world, name);
    if (fs.existsSync(file) && fs.statSync(file).isFile()) {
      files[name] = fs.readFileSync(file);
    }
  }
  return files;
}

// The open world of make_worlds.py, copied to `at` and changed by `hostile`
// (given the world's folder and the publisher's home).
function hostileWorld(at, hostile) {
  fs.cpSync(expected.worlds.open, at, { recursive: true });
  hostile(at, path.join(dir, 'home'));
  return at;
}

function relink(world, name, target) {
  fs.rmSync(path.join(world, name), { force: true });
  fs.symlinkSync(target, path.join(world, name));
}

const refused = (...lines) => lines.map((line) => `Refused ${line}\n`).join('');

const hostileWorlds = [
  {
    what: 'a link to a file outside, a relative one and an absolute one',
    make: (world, home) => {
      relink(world, 'tile.bmp', path.relative(world, path.join(home, '.ssh', 'id_rsa')));
      relink(world, 'theme.wav', path.join(home, '.ssh', 'id_rsa'));
    },
    refused: refused('tile.bmp: it links outside the world folder.',
                     'theme.wav: it links outside the world folder.'),
  },
  {
    what: 'a link to the folder above',
    make: (world) => relink(world, 'level00.npc', '..'),
    refused: refused('level00.npc: it links outside the world folder.'),
  },
  {
    what: 'a link through a folder inside to a file outside',
    make: (world, home) => {
      fs.symlinkSync(home, path.join(world, 'art'));
      relink(world, 'player.bmp', path.join('art', '.ssh', 'id_rsa'));
    },
    refused: refused('player.bmp: it links outside the world folder.'),
  },
  {
    what: 'a folder and a named pipe in files\' places',
    make: (world) => {
      fs.rmSync(path.join(world, 'key.bmp'));
      fs.mkdirSync(path.join(world, 'key.bmp'));
      fs.rmSync(path.join(world, 'level21.map'));
      execFileSync('mkfifo', [path.join(world, 'level21.map')]);
    },
    refused: refused('level21.map: it is not a regular file.', 'key.bmp: it is not a regular file.'),
  },
  {
    what: '"@" in a file name beside a link to the folder above that holds the home',
    make: (world, home) => {
      fs.symlinkSync(path.relative(world, path.dirname(home)), path.join(world, 'h'));
      fs.writeFileSync(path.join(world, 'h@pic.bmp'), 'not a world file');
    },
  },
  {
    what: 'an extra *.wav that is no world file, linked to a file outside and as a file',
    make: (world, home) => {
      fs.symlinkSync(path.join(home, '.ssh', 'id_rsa'), path.join(world, 'zz.wav'));
      fs.writeFileSync(path.join(world, 'extra.wav'), SECRET);
    },
  },
  {
    what: 'a link to a file inside the world folder',
    make: (world) => {
      fs.mkdirSync(path.join(world, 'art'));
      fs.renameSync(path.join(world, 'player.bmp'), path.join(world, 'art', 'player.bmp'));
      fs.symlinkSync(path.join('art', 'player.bmp'), path.join(world, 'player.bmp'));
    },
  },
];

describe('publishing takes only the world\'s own files', () => {
  for (const [index, row] of hostileWorlds.entries()) {
    test(row.what, () => {
      writeHome();
      const world = hostileWorld(path.join(dir, 'hostile', String(index)), row.make);
      // The site a build made before, which must keep working if this one is refused.
      const site = path.join(dir, 'published', String(index), 'site');
      fs.cpSync(path.join(dir, 'sites', 'open'), site, { recursive: true });
      const before = snapshot(site);

      const run = publish(world, site);
      if (row.refused) {
        assert.equal(run.status, 1, run.stderr);
        assert.equal(run.stderr, `${row.refused}Nothing was published: ${site} is unchanged.\n`);
        assert.deepEqual(snapshot(site), before);
      } else {
        assert.equal(run.status, 0, run.stderr);
        assert.deepEqual(packed(site), ownFiles(world));
      }
      // Nothing of the publisher's home, and no unfinished build beside the site.
      for (const [name, content] of Object.entries(snapshot(site))) {
        assert.ok(!content.includes(SECRET), `${name} holds the secret`);
      }
      assert.deepEqual(fs.readdirSync(path.dirname(site)), ['site']);
    });
  }

  test('a refused world leaves the published page playing', async () => {
    writeHome();
    const site = live('kept');
    assert.equal(publish(expected.worlds.open, site).status, 0);
    const world = hostileWorld(path.join(dir, 'hostile', 'kept'),
                               (at, home) => relink(at, 'npc.bmp', path.join(home, '.ssh', 'id_rsa')));
    assert.equal(publish(world, site).status, 1);
    // A new visitor, with no offline copy of the page.
    const game = await GamePage.open(browser, `${server.url}kept/`);
    try {
      await game.expectNext(expected.startup);
    } finally {
      await game.close();
    }
  });

  test('"@", spaces and letters beyond ASCII in the world\'s and the site\'s paths', async () => {
    const world = path.join(dir, 'wörld @ home', 'my@world');
    fs.cpSync(expected.worlds.open, world, { recursive: true });
    const site = live('sité @ x');
    const run = publish(world, site);
    assert.equal(run.status, 0, run.stderr);
    assert.deepEqual(packed(site), ownFiles(world));
    const game = await GamePage.open(browser, `${server.url}${encodeURIComponent('sité @ x')}/`);
    try {
      await game.expectNext(expected.startup);
    } finally {
      await game.close();
    }
  });

  test('a folder holding other files is never replaced by a site', () => {
    const site = path.join(dir, 'www');
    fs.mkdirSync(site);
    fs.writeFileSync(path.join(site, 'notes.txt'), 'mine');
    const run = publish(expected.worlds.open, site);
    assert.equal(run.status, 1);
    assert.equal(run.stderr, `${site} holds 'notes.txt', which no build of the site writes: ` +
                 'publish into a new or empty folder, or into one a build made.\n');
    assert.deepEqual(fs.readdirSync(site), ['notes.txt']);
  });
});

describe('a publish swaps in one whole build', () => {
  // The site as one look at the folder finds it: the build sw.js names, and
  // whether every file it lists is there with its hash; null when the folder
  // was replaced during the look.
  function look(site) {
    const folder = fs.openSync(site, 'r');
    try {
      const at = `/proc/self/fd/${folder}`;
      const worker = fs.readFileSync(path.join(at, 'sw.js'), 'utf8');
      const build = JSON.parse(/const BUILD = ("[0-9a-f]+");/.exec(worker)[1]);
      const files = JSON.parse(/const FILES = (\{[^}]*\});/.exec(worker)[1]);
      const whole = Object.entries(files).every(([name, sha256]) => crypto.createHash('sha256')
        .update(fs.readFileSync(path.join(at, name))).digest('hex') === sha256);
      return { build, whole };
    } catch (error) {
      if (error.code === 'ENOENT' && fs.statSync(site).ino !== fs.fstatSync(folder).ino) {
        return null;
      }
      throw error;
    } finally {
      fs.closeSync(folder);
    }
  }

  test('every look at the site during a publish finds the old build or the new one, whole', async () => {
    const site = live('swap');
    assert.equal(publish(expected.worlds.open, site).status, 0);
    const old = look(site).build;
    const child = spawn('bash', [webSh, 'build', expected.worlds.pile, site],
                        { stdio: ['ignore', 'ignore', 'pipe'] });
    let status = null;
    child.on('exit', (code) => { status = code; });
    const seen = [];
    while (status === null) {
      const seenNow = look(site);
      if (seenNow) {
        seen.push(seenNow);
      }
      await new Promise((resolve) => setImmediate(resolve));
    }
    assert.equal(status, 0);
    const now = look(site).build;
    assert.notEqual(now, old);
    assert.deepEqual(seen.filter(({ build, whole }) => !whole || (build !== old && build !== now)), []);
    assert.equal(seen[0].build, old);
  });
});

describe('republishing an unchanged world', () => {
  test('gives the same files, and the open page is offered no update', async () => {
    const site = live('same');
    assert.equal(publish(expected.worlds.open, site).status, 0);
    const first = snapshot(site);
    const game = await GamePage.open(browser, `${server.url}same/`);
    try {
      await game.expectNext(expected.startup);
      await poll(() => game.page.evaluate(() => navigator.serviceWorker.controller !== null),
                 'the service worker to take the page');
      assert.equal(publish(expected.worlds.open, site).status, 0);
      assert.deepEqual(snapshot(site), first);
      await game.page.evaluate(() => offline.checkForUpdate());
      assert.deepEqual(await game.page.evaluate(() => ({
        installing: offline.registration.installing !== null,
        waiting: offline.registration.waiting !== null,
        notice: !document.getElementById('update').hidden,
      })), { installing: false, waiting: false, notice: false });
    } finally {
      await game.close();
    }
  });
});

describe('a world that cannot be loaded', () => {
  const broken = [
    {
      what: 'an empty world.data',
      spoil: (site) => fs.truncateSync(path.join(site, 'world.data'), 0),
      says: (size) => `world.data holds 0 bytes, not ${size}`,
    },
    {
      what: 'a world.data cut short',
      spoil: (site) => fs.truncateSync(path.join(site, 'world.data'), 1000),
      says: (size) => `world.data holds 1000 bytes, not ${size}`,
    },
    {
      what: 'a world.data the server does not have',
      spoil: (site) => fs.rmSync(path.join(site, 'world.data')),
      says: () => 'world.data could not be fetched (404 Not Found)',
    },
  ];
  for (const [index, row] of broken.entries()) {
    test(`the page says so for ${row.what}`, async () => {
      const name = `broken-${index}`;
      assert.equal(publish(expected.worlds.open, live(name)).status, 0);
      const size = fs.statSync(path.join(live(name), 'world.data')).size;
      row.spoil(live(name));
      const game = await GamePage.open(browser, `${server.url}${name}/`, { waitForStart: false });
      try {
        const line = `The world could not be loaded: ${row.says(size)}. Reload the page to try again.`;
        await poll(() => game.page.$eval('#loading', (status, line) =>
          !status.hidden && status.textContent === line, line), `the status line "${line}"`);
        assert.equal((await game.state()).state, 'failed');
        assert.equal(await game.transcript(), '');
      } finally {
        await game.close();
      }
    });
  }

  test('a bitmap the browser cannot decode reaches the game, which says so', async () => {
    const world = hostileWorld(path.join(dir, 'hostile', 'picture'), (at) => {
      fs.writeFileSync(path.join(at, 'tile.bmp'), Buffer.alloc(500, 7));
    });
    assert.equal(publish(world, live('picture')).status, 0);
    const game = await GamePage.open(browser, `${server.url}picture/`);
    try {
      await poll(async () => (await game.transcript()).includes(
        'Sprite Constructor: Unable to load bitmap: Could not decode tile.bmp as a picture\n'),
                 'the game to name the picture');
    } finally {
      await game.close();
    }
  });
});
