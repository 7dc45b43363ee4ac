// The page's console over a long game: it keeps the most recent lines on
// the page and every line in its log, byte for byte, without growing; and
// what a screen reader hears of it.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const { play, poll, tempDir, useSites } = require('./support.js');

let expected;
let server;
let browser;
useSites({ only: ['open', 'crowd'] }, (shared) => ({ expected, server, browser } = shared));
const url = (site) => `${server.url}${site}/`;

// The n-th line of the simulated hour of talking, as the bytes of a line
// (two lines a frame, 40 frames a second, as one person talking). Some carry
// bytes that are not UTF-8, which the log must keep as they are. Runs in the
// page too.
function talkLine(n) {
  const text = n % 2 ? `NPC TEXT: line ${n}` : `NPC NUM : ${n}`;
  const bytes = Array.from(text, (c) => c.charCodeAt(0));
  if (n % 997 === 0) {
    bytes.push(0xe9, 0xff, 0x20, 0xc3, 0xa9);
  }
  bytes.push(10);
  return bytes;
}

// Hands lines `from` to `to` (not included) to the page's console as the web
// layer hands it the game's lines, `perTask` in each task of the page.
function talk(game, from, to, perTask) {
  return game.page.evaluate(async (source, from, to, perTask) => {
    const line = new Function(`return ${source}`)();
    for (let n = from; n < to;) {
      for (const end = Math.min(n + perTask, to); n < end; ++n) {
        Module.gameOutput(Uint8Array.from(line(n)), true);
      }
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
  }, talkLine.toString(), from, to, perTask);
}

// The page's script heap after a full collection, and its DOM's node count.
async function footprint(game) {
  const cdp = await game.cdp();
  await cdp.send('HeapProfiler.collectGarbage');
  const { metrics } = await cdp.send('Performance.getMetrics');
  const value = (name) => metrics.find((metric) => metric.name === name).value;
  return { heap: value('JSHeapUsedSize'), nodes: value('Nodes') };
}

// The text of every line the console shows, in order, read in one step of
// the page (an element handle a line costs a round trip each while the
// game keeps the page busy).
function shownLines(game) {
  return game.page.evaluate(() => Array.from(document.querySelectorAll('#console .line'),
    (line) => line.textContent));
}

// The console's newest line.
function newestLine(game) {
  return game.page.evaluate(() => {
    const lines = document.querySelectorAll('#console .line');
    return lines.length ? lines[lines.length - 1].textContent : null;
  });
}

// What the Save log button downloads.
async function saveLog(game) {
  const dir = tempDir();
  try {
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior',
      { behavior: 'allow', downloadPath: dir, browserContextId: game.context.id });
    await game.page.click('#save-log');
    const file = path.join(dir, 'ostravel-console.txt');
    await poll(() => fs.existsSync(file) && !fs.readdirSync(dir).some((name) => name.endsWith('.crdownload')),
               'the saved log');
    return fs.readFileSync(file);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

describe('an hour of talking', () => {
  test('keeps 5,000 lines on the page, every line in the saved log, and the page no larger', async () => {
    await play(browser, url('open'), {}, async (game) => {
      await game.expectNext(expected.startup);
      await game.cdp().then((cdp) => cdp.send('Performance.enable'));
      const minute = 40 * 60 * 2;
      const hour = 290000;
      const startup = Buffer.from(expected.startup);
      await talk(game, 0, minute, 80);
      const afterAMinute = await footprint(game);
      await talk(game, minute, hour, 2900);
      const afterAnHour = await footprint(game);
      assert.ok(afterAnHour.heap - afterAMinute.heap < 10e6,
        `the heap grew from ${afterAMinute.heap} to ${afterAnHour.heap} bytes`);
      assert.ok(afterAnHour.nodes - afterAMinute.nodes < 1000,
        `the DOM grew from ${afterAMinute.nodes} to ${afterAnHour.nodes} nodes`);

      const all = [startup];
      for (let n = 0; n < hour; ++n) {
        all.push(Buffer.from(talkLine(n)));
      }
      const everything = Buffer.concat(all);
      const saved = await saveLog(game);
      assert.equal(saved.length, everything.length);
      assert.ok(saved.equals(everything), 'the saved log is not the game\'s bytes');

      const total = expected.startup.split('\n').length - 1 + hour;
      const shown = await shownLines(game);
      assert.equal(shown.length, 5000);
      const newest = new TextDecoder().decode(everything).split('\n').slice(-5001, -1);
      assert.deepEqual(shown, newest);
      assert.equal(await game.page.$eval('#console-dropped', (line) => line.textContent),
        `${(total - 5000).toLocaleString('en')} earlier lines left the console: Save log has every line.`);
      // The game goes on printing after it all, on the page too.
      game.cursor = (await game.transcript()).length;
      await game.press('i');
      await game.expectNext(expected.listingAtStart);
      const last = expected.listingAtStart.split('\n').slice(-2)[0];
      await poll(async () => (await newestLine(game)) === last, 'the listing on the console');
    });
  });
});

// Test-only: every text the status region takes, in order.
function recordSpeech() {
  window.heard = [];
  document.addEventListener('DOMContentLoaded', () => {
    const region = document.getElementById('speech');
    new MutationObserver(() => window.heard.push(region.textContent))
      .observe(region, { childList: true, characterData: true, subtree: true });
  });
}

describe('screen readers', () => {
  test('a person\'s words are announced once as he starts talking, the console never', async () => {
    await play(browser, url('open'), { inject: recordSpeech }, async (game) => {
      await game.expectNext(expected.startup);
      assert.equal(await game.page.$eval('#console', (element) => element.getAttribute('aria-live')), 'off');
      assert.equal(await game.page.$eval('#speech', (element) => element.getAttribute('role')), 'status');
      const talks = async () => (await game.transcript()).split(expected.talk).length - 1;
      for (const meeting of [1, 2]) {
        // Down into him, and held there: he talks in every frame of it.
        await game.holdUntil('ArrowDown', async () => (await talks()) >= meeting * 10,
                             'the player to keep meeting the person');
        assert.deepEqual(await game.page.evaluate(() => window.heard.map((text) => text.trim())),
                         Array(meeting).fill(expected.word));
        // A step back: the talk ends.
        await game.press('ArrowUp');
        const said = await talks();
        await game.waitForFrames(3);
        assert.equal(await talks(), said);
      }
      assert.equal(await game.page.evaluate(() => window.heard.length), 2);
    });
  });
});

describe('ten thousand people talking in every frame', () => {
  test('the page keeps its console short, says who talks once, and answers Quit', async () => {
    await play(browser, url('crowd'), { waitForStart: false, inject: recordSpeech }, async (game) => {
      // Ten thousand people take a while to set up.
      await poll(() => game.page.evaluate(() => ostravel.frames >= 3), 'three frames', 120000);
      assert.deepEqual(await game.page.evaluate(() => window.heard),
        [`${expected.crowdTalk.slice(10, -1)} (${expected.crowdPeople.toLocaleString('en')} people)`]);
      const shown = await shownLines(game);
      assert.equal(shown.length, 5000);
      assert.equal(shown[shown.length - 1] + '\n', expected.crowdTalk);
      await game.page.click('#quit');
      assert.equal((await game.waitForEnd()).exitStatus, 0);
      await poll(async () => (await newestLine(game)) === 'Exited cleanly', 'the last line');
    });
  });
});
