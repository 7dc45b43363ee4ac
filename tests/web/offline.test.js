// The page installed and offline: its manifest and icons, the types the
// project's server gives its files, the offline copy kept by the service
// worker, and a newer build announced to a page that keeps running its own.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { describe, test } = require('node:test');
const { GamePage, poll, root, useSites } = require('./support.js');

let dir;
let expected;
let server;
let browser;
useSites({ only: ['open', 'pile'], served: 'live' },
         (shared) => ({ dir, expected, server, browser } = shared));
const live = () => path.join(dir, 'live');

const site = (name) => path.join(dir, 'sites', name);
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// Publishes a built site at live/AT/, over whatever was there.
function publish(name, at) {
  fs.cpSync(site(name), path.join(live(), at), { recursive: true });
}

// The SHA-256 of a file as the page gets it now.
function pageSha(game, file) {
  return game.page.evaluate(async (file) => {
    const bytes = await (await fetch(file)).arrayBuffer();
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
  }, file);
}

async function waitForOfflineCopy(game) {
  await poll(() => game.page.evaluate(() => navigator.serviceWorker.controller !== null),
             'the service worker to take the page');
}

describe('offline', () => {
  test('after one visit the page loads and plays with the network cut', async () => {
    publish('open', 'offline');
    const game = await GamePage.open(browser, `${server.url}offline/`);
    try {
      await game.expectNext(expected.startup);
      await waitForOfflineCopy(game);
      server.setDown(true);
      await game.page.setOfflineMode(true);
      await game.page.reload();
      game.cursor = 0;
      await game.expectNext(expected.startup);
      await game.holdUntil('ArrowRight', async () => (await game.transcript()).length > game.cursor,
                           'the player to leave the first area');
      await game.expectNext(expected.movedRight);
    } finally {
      server.setDown(false);
      await game.close();
    }
  });

  // The worker that becomes active takes the pages open then, but not one
  // still on its way from the network: a page reloaded while the copy is
  // being made (after opening a pack, say) must be taken all the same.
  test('a page that loads while the copy is made is taken once it is made', async () => {
    publish('open', 'during');
    const scope = `${server.url}during/`;
    const byWorker = (request) => request.headers['sec-fetch-dest'] === 'empty';
    const navigating = (request) => request.headers['sec-fetch-mode'] === 'navigate';
    const releaseCopy = server.hold('icon-512.png', byWorker);
    let releasePage = () => {};
    const game = await GamePage.open(browser, scope);
    // Outside the worker's scope: it watches without being taken.
    const watcher = await game.context.newPage();
    try {
      await game.expectNext(expected.startup);
      fs.writeFileSync(path.join(live(), 'watch.html'), '<!doctype html>');
      await watcher.goto(`${server.url}watch.html`);
      await poll(() => releaseCopy.count() > 0, 'the copy to be made');
      releasePage = server.hold('index.html', navigating);
      const reloaded = game.page.reload();
      await poll(() => releasePage.count() > 0, 'the reload to ask for the page');
      releaseCopy();
      await poll(() => watcher.evaluate(async (scope) => {
        const registration = await navigator.serviceWorker.getRegistration(scope);
        return registration && registration.active && registration.active.state === 'activated';
      }, scope), 'the worker to become active');
      releasePage();
      await reloaded;
      game.cursor = 0;
      await game.expectNext(expected.startup);
      await waitForOfflineCopy(game);

      // A reload past the worker (the player's hard reload) stays its own:
      // the worker that was active before it never takes it, nor does that
      // worker once the browser has stopped it and started it again.
      const cdp = await game.cdp();
      for (const stopped of [false, true]) {
        if (stopped) {
          await cdp.send('ServiceWorker.enable');
          await cdp.send('ServiceWorker.stopAllWorkers');
        }
        await Promise.all([game.page.waitForNavigation(),
          cdp.send('Page.reload', { ignoreCache: true })]);
        game.cursor = 0;
        await game.expectNext(expected.startup);
        await poll(() => game.page.evaluate(() => offline.registration !== null),
                   'the page to find its worker');
        await game.page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        await game.waitForFrames(40);
        assert.equal(await game.page.evaluate(() => navigator.serviceWorker.controller), null,
                     stopped ? 'taken by the worker started again' : 'taken past the worker');
      }
    } finally {
      releaseCopy();
      releasePage();
      await game.close();
    }
  });

  test('a newer build is announced; the open page keeps its own files until reloaded', async () => {
    publish('open', 'update');
    const game = await GamePage.open(browser, `${server.url}update/`);
    try {
      await game.expectNext(expected.startup);
      await waitForOfflineCopy(game);
      const older = sha256(fs.readFileSync(path.join(site('open'), 'world.data')));
      const newer = sha256(fs.readFileSync(path.join(site('pile'), 'world.data')));
      assert.notEqual(older, newer);
      assert.equal(await game.page.$eval('#update', (notice) => notice.hidden), true);

      publish('pile', 'update');
      await game.page.evaluate(() => offline.checkForUpdate());
      await poll(() => game.page.$eval('#update', (notice) => !notice.hidden),
                 'the notice of a newer build');
      assert.equal(await game.page.$eval('#update-reload', (button) => button.textContent),
                   'Reload to update');
      // Still the running build's files, every one of them.
      assert.equal(await pageSha(game, 'world.data'), older);
      await game.page.reload();
      game.cursor = 0;
      await game.expectNext(expected.startup);
      assert.equal(await pageSha(game, 'world.data'), older);

      await Promise.all([game.page.waitForNavigation(), game.page.click('#update-reload')]);
      game.cursor = 0;
      await game.expectNext(expected.startup);
      assert.equal(await pageSha(game, 'world.data'), newer);
      // The older build's copy is gone.
      const kept = await game.page.evaluate(async () => (await caches.keys())
        .filter((name) => name.includes(location.pathname)).length);
      assert.equal(kept, 1);
    } finally {
      await game.close();
    }
  });
});

describe('installing', () => {
  // The project's own server, on a free port.
  async function projectServer(dirToServe) {
    const child = spawn('python3', [path.join(root, 'tools', 'web_serve.py'), dirToServe, '0'],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    const port = await new Promise((resolve, reject) => {
      child.stdout.once('data', (line) => resolve(/127\.0\.0\.1:(\d+)/.exec(line)[1]));
      child.once('exit', reject);
    });
    return { port, stop: () => child.kill() };
  }

  const get = (port, file) => new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: `/${file}` }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ type: response.headers['content-type'],
                                         body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });

  test('the manifest names the game and its icons, all served with their types', async () => {
    const served = await projectServer(site('open'));
    try {
      const types = [['game.wasm', 'application/wasm'], ['sw.js', 'text/javascript'],
        ['manifest.webmanifest', 'application/manifest+json'], ['icon-192.png', 'image/png'],
        ['index.html', 'text/html']];
      for (const [file, type] of types) {
        assert.equal((await get(served.port, file)).type.split(';')[0], type, file);
      }
      const manifest = JSON.parse((await get(served.port, 'manifest.webmanifest')).body);
      assert.equal(manifest.short_name, 'Ostravel');
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.orientation, 'landscape');
      assert.equal(manifest.start_url, './');
      assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
      for (const icon of manifest.icons) {
        const png = (await get(served.port, icon.src)).body;
        assert.equal(png.toString('latin1', 1, 4), 'PNG', icon.src);
        const side = Number(icon.sizes.split('x')[0]);
        assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [side, side], icon.src);
      }
    } finally {
      served.stop();
    }
  });
});
