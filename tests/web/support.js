// What the browser tests share: the sites they build, a static server on
// 127.0.0.1, Debian's headless chromium driven by puppeteer-core, and a game
// page read through its console and its canvas. Every wait is a bounded poll.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { after, before } = require('node:test');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const WAIT_MS = 15000;  // the bound of every wait for the game

async function poll(condition, what, timeout = WAIT_MS) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const result = await condition();
    if (result) {
      return result;
    }
    if (Date.now() >= deadline) {
      assert.fail(`waited ${timeout} ms for ${what}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The worlds of make_worlds.py, the shipped one, and a site for each (or
// for those named in `only`).
function buildSites(dir, only = null) {
  const expected = JSON.parse(execFileSync('python3',
    [path.join(__dirname, 'make_worlds.py'), path.join(dir, 'worlds')],
    { encoding: 'utf8', env: { ...process.env, PYTHONPATH: path.join(root, 'tests') } }));
  const worlds = { shipped: path.join(root, 'data'), ...expected.worlds };
  for (const [name, world] of Object.entries(worlds)) {
    if (only && !only.includes(name)) {
      continue;
    }
    execFileSync('bash', [path.join(root, 'tools', 'web.sh'), 'build', world,
      path.join(dir, 'sites', name)], { stdio: ['ignore', 'ignore', 'inherit'] });
  }
  return expected;
}

const contentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.ttf': 'font/ttf',
};

// Serves `dir` on 127.0.0.1. hold(name) keeps back every file of that name
// (only the requests `which(request)` picks, when given) until the function
// it returns is called; that function's `count()` tells how many it holds.
// setDown(true) drops every request as a lost network would.
async function serve(dir) {
  const held = new Map();
  let down = false;
  const server = http.createServer((request, response) => {
    if (down) {
      request.socket.destroy();
      return;
    }
    let file = path.join(dir, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (!file.startsWith(dir)) {
      response.writeHead(403).end();
      return;
    }
    if (file.endsWith('/')) {
      file += 'index.html';
    }
    const send = () => fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(body);
    });
    const gate = held.get(path.basename(file));
    if (gate && gate.which(request)) {
      gate.waiting.push(send);
    } else {
      send();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    hold(name, which = () => true) {
      const gate = { waiting: [], which };
      held.set(name, gate);
      const release = () => {
        held.delete(name);
        gate.waiting.splice(0).forEach((send) => send());
      };
      release.count = () => gate.waiting.length;
      return release;
    },
    setDown(value) {
      down = value;
    },
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

function launchBrowser() {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // Sound waits for the player's first act, as in a browser on the desktop
    // (headless chromium would otherwise let it start at once).
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
      '--autoplay-policy=document-user-activation-required'],
    defaultViewport: { width: 1440, height: 900 },
  });
}

// One game in one tab of a browser context of its own (so that no service
// worker or cache of one test reaches another): its console transcript read
// in order, its keys, its touch screen and its canvas.
class GamePage {
  constructor(page, context) {
    this.page = page;
    this.context = context;
    this.cursor = 0;
    this.logged = [];
    page.on('console', (message) => this.logged.push(message.text()));
  }

  // `device`: { width, height, deviceScaleFactor, mobile } emulated with a
  // touch screen before the page loads.
  // `beforeLoad(page)` runs before the page is loaded; `inject` is a
  // function run in the page before any of its scripts.
  static async open(browser, url, { waitForStart = true, device = null, beforeLoad = null, inject = null } = {}) {
    const context = await browser.createBrowserContext();
    const game = new GamePage(await context.newPage(), context);
    if (device) {
      await game.emulate(device);
    }
    if (beforeLoad) {
      await beforeLoad(game.page);
    }
    if (inject) {
      await game.page.evaluateOnNewDocument(inject);
    }
    // The frame count when the last key went down: the next frame sees it.
    await game.page.evaluateOnNewDocument(() => {
      window.addEventListener('keydown', () => {
        window.framesAtLastKey = window.ostravel ? ostravel.frames : 0;
      }, true);
    });
    await game.page.goto(url);
    if (waitForStart) {
      await game.waitForFrames(1);
    }
    return game;
  }

  close() {
    return this.context.close();
  }

  async cdp() {
    if (!this.session) {
      this.session = await this.page.target().createCDPSession();
    }
    return this.session;
  }

  // Chromium's device emulation: the viewport's size in CSS pixels, the
  // device scale, and a touch screen.
  async emulate({ width, height, deviceScaleFactor = 1, mobile = false }) {
    const cdp = await this.cdp();
    await cdp.send('Emulation.setDeviceMetricsOverride',
      { width, height, deviceScaleFactor, mobile, screenWidth: width, screenHeight: height });
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  // Trusted touch events: `points` is every finger on the screen after this
  // event, each { id, x, y }.
  async touch(type, points) {
    const cdp = await this.cdp();
    await cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: points.map(({ id, x, y }) => ({ id, x, y })) });
  }

  // The centre of an element of the page, in CSS pixels of the viewport.
  async centre(selector) {
    return this.page.$eval(selector, (element) => {
      const box = element.getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    });
  }

  // Everything the game printed, as the page's log keeps it.
  async transcript() {
    return this.page.evaluate(() => ostravel.log.text());
  }

  // The next text the game prints is exactly `text`.
  async expectNext(text) {
    const end = this.cursor + text.length;
    const printed = await poll(async () => {
      const all = await this.transcript();
      return all.length >= end ? all : null;
    }, `the game to print ${JSON.stringify(text)}`);
    assert.equal(printed.slice(this.cursor, end), text);
    this.cursor = end;
  }

  // Nothing was printed beyond what was expected so far.
  async expectNothingMore() {
    assert.equal((await this.transcript()).slice(this.cursor), '');
  }

  async state() {
    return this.page.evaluate(() => ({ ...ostravel, log: undefined }));
  }

  async frames() {
    return this.page.evaluate(() => ostravel.frames);
  }

  async waitForFrames(count) {
    const start = await this.frames();
    await poll(async () => (await this.frames()) >= start + count, `${count} frames`);
  }

  async waitForEnd() {
    return poll(async () => {
      const state = await this.state();
      return state.state === 'ended' ? state : null;
    }, 'the game to end');
  }

  // Presses a key long enough for the game to see it: down until a frame
  // has run since (or the game has ended), then up.
  async press(key) {
    await this.page.keyboard.down(key);
    await poll(() => this.page.evaluate(
      () => ostravel.frames > framesAtLastKey || ostravel.state === 'ended'), `a frame after ${key}`);
    await this.page.keyboard.up(key);
  }

  // Holds a key until check() is true, as a player would, then lets go.
  async holdUntil(key, check, what) {
    await this.page.keyboard.down(key);
    try {
      await poll(check, what);
    } finally {
      await this.page.keyboard.up(key);
    }
  }

  // [r, g, b] of each point of the canvas.
  async pixels(points) {
    return this.page.evaluate((points) => {
      const canvas = document.getElementById('canvas');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      return points.map(([x, y]) => {
        const i = (y * canvas.width + x) * 4;
        return [data[i], data[i + 1], data[i + 2]];
      });
    }, points);
  }

  // How many pixels of the rectangle have the colour.
  async countColour(colour, [x, y, w, h] = [0, 0, 1024, 768]) {
    return this.page.evaluate((colour, x, y, w, h) => {
      const data = document.getElementById('canvas').getContext('2d').getImageData(x, y, w, h).data;
      let count = 0;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] === colour[0] && data[i + 1] === colour[1] && data[i + 2] === colour[2]) {
          count += 1;
        }
      }
      return count;
    }, colour, x, y, w, h);
  }

  async waitForPixels(points, colour, what) {
    await poll(async () => (await this.pixels(points)).every(
      (pixel) => pixel.every((value, i) => value === colour[i])), what);
  }
}

// Plays `body(game)` in a game opened at `url` (GamePage.open's options),
// and closes it however the body ends.
async function play(browser, url, options, body) {
  const game = await GamePage.open(browser, url, options);
  try {
    await body(game);
  } finally {
    await game.close();
  }
}

// A 24-bit bottom-up BMP: pixel(x, y) gives [r, g, b].
function readBmp(file) {
  const bytes = fs.readFileSync(file);
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const height = bytes.readInt32LE(22);
  assert.equal(bytes.readUInt16LE(28), 24, `${file} is not a 24-bit BMP`);
  assert.ok(height > 0, `${file} is not stored bottom-up`);
  const rowSize = Math.ceil(width * 3 / 4) * 4;
  return {
    width,
    height,
    pixel(x, y) {
      const i = offset + (height - 1 - y) * rowSize + x * 3;
      return [bytes[i + 2], bytes[i + 1], bytes[i]];
    },
  };
}

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'ostravel-web-'));
}

// What a test file shares, set up before its tests and taken down after
// them: its sites (those named in `only`, or all) built in a temporary
// folder, a server of the folder `served` in it, and the browser, handed
// to `ready({ dir, expected, server, browser })` before the tests run.
function useSites({ only = null, served = 'sites' }, ready) {
  const shared = {};
  before(async () => {
    shared.dir = tempDir();
    shared.expected = buildSites(shared.dir, only);
    fs.mkdirSync(path.join(shared.dir, served), { recursive: true });
    shared.server = await serve(path.join(shared.dir, served));
    shared.browser = await launchBrowser();
    ready(shared);
  });
  after(async () => {
    if (shared.browser) await shared.browser.close();
    if (shared.server) await shared.server.close();
    if (shared.dir) fs.rmSync(shared.dir, { recursive: true, force: true });
  });
}

module.exports = {
  GamePage, WAIT_MS, buildSites, launchBrowser, play, poll, readBmp, root, serve, tempDir,
  useSites,
};
