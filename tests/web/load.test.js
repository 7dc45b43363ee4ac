// The page's start: nothing but the game, its world and the page's own files
// is fetched before the first frame; the sounds come after it, and a cue
// whose sound has not come yet passes in silence.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { GamePage, poll, root, useSites } = require('./support.js');

let expected;
let server;
let browser;
useSites({ only: ['sounding'] }, (shared) => ({ expected, server, browser } = shared));
const url = () => `${server.url}sounding/`;

// What the first frame may need: the page's own files (those of
// src/web/site), the game and its world.
const pageFiles = fs.readdirSync(path.join(root, 'src', 'web', 'site'))
  .filter((name) => name !== 'icon-512.png' && name !== 'manifest.webmanifest');
const allowed = new Set([...pageFiles, 'game.js', 'game.wasm', 'world.js', 'world.data']);

// Every file the page asked for, with when it asked, and the first frame's end.
function fetches(game) {
  return game.page.evaluate(() => ({
    firstFrameAt: ostravel.firstFrameAt,
    files: performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
      .map((entry) => ({ name: new URL(entry.name).pathname.split('/').pop() || 'index.html',
                         at: entry.startTime })),
  }));
}

// Test-only: every Web Audio source started, with its length and whether it
// loops.
function hookWebAudio() {
  window.soundStarts = [];
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function(...args) {
    window.soundStarts.push({ seconds: this.buffer ? this.buffer.duration : 0, loop: this.loop });
    return start.apply(this, args);
  };
}

test('the first frame needs only the game, its world and the page; the sounds come after it', async () => {
  const game = await GamePage.open(browser, url());
  try {
    await poll(async () => (await fetches(game)).files.some((file) => file.name === 'sounds.data'),
               'the sounds to be fetched');
    const { firstFrameAt, files } = await fetches(game);
    const before = files.filter((file) => file.at < firstFrameAt).map((file) => file.name);
    assert.deepEqual(before.filter((name) => !allowed.has(name)), [], `fetched first: ${before}`);
    assert.ok(before.includes('game.wasm') && before.includes('world.data'), `${before}`);
    for (const name of ['sounds.json', 'sounds.data', 'sw.js']) {
      const fetched = files.filter((file) => file.name === name);
      assert.ok(fetched.every((file) => file.at >= firstFrameAt), `${name} before the first frame`);
    }
  } finally {
    await game.close();
  }
});

test('the game plays while its sounds are on their way; a cue before they come is never heard', async () => {
  const release = server.hold('sounds.data');
  const game = await GamePage.open(browser, url(), { inject: hookWebAudio });
  try {
    await game.expectNext(expected.startup);
    // The player acts (the browser lets sound start) and picks up the items
    // on his way: each pick-up is a cue, and no sound of theirs is in yet.
    const { player } = expected.colours;
    await game.holdUntil('ArrowLeft', async () => (await game.countColour(player, [0, 60, 60, 130])) > 0,
                         'the player to reach the left border');
    await game.holdUntil('ArrowDown', async () => (await game.countColour(player, [0, 200, 60, 40])) > 0,
                         'the player to step down');
    await game.waitForFrames(10);
    assert.deepEqual(await game.page.evaluate(() => window.soundStarts), []);

    release();
    // The theme starts once it is in: the page plays on.
    await poll(() => game.page.evaluate(() => window.soundStarts.some((start) => start.loop)),
               'the theme');
    await game.press('w');
    await game.press('Space');
    const isShot = (start) => !start.loop && Math.abs(start.seconds - 0.12) < 0.003;
    await poll(async () => (await game.page.evaluate(() => window.soundStarts)).some(isShot),
               'the shot\'s sound');
    await game.waitForFrames(10);
    const heard = await game.page.evaluate(() => window.soundStarts);
    // The theme, the arming and the shot: none of the pick-ups, late.
    assert.equal(heard.filter((start) => start.loop).length, 1, JSON.stringify(heard));
    assert.equal(heard.filter(isShot).length, 1, JSON.stringify(heard));
    assert.ok(heard.filter((start) => !start.loop).length <= 2, JSON.stringify(heard));
  } finally {
    release();
    await game.close();
  }
});
