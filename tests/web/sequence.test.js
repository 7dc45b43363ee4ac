// The page plays the desktop's game: the bad guys start and jump by the
// game's own random sequence, so a chase world prints, frame by frame, what
// the desktop game prints for it, a person's control characters in caret
// form.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { GamePage, poll, root, useSites } = require('./support.js');

let expected;
let server;
let browser;
useSites({ only: ['chase'] }, (shared) => ({ expected, server, browser } = shared));

const frames = 300;
const desktopGame = path.join(root, 'build', 'ostravel');

// The desktop game's standard output for the world, from its start until
// SIGTERM (which SDL turns into a quit) after `seconds`.
function playOnTheDesktop(world, seconds) {
  return new Promise((resolve, reject) => {
    const game = spawn(desktopGame, [], {
      cwd: world,
      env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    let output = '';
    game.stdout.on('data', (chunk) => { output += chunk; });
    game.on('error', reject);
    game.on('close', () => resolve(output));
    setTimeout(() => game.kill('SIGTERM'), seconds * 1000);
  });
}

// How many frames a transcript covers: the person beside the player talks
// in every frame.
const talks = (text) => text.split(expected.chaseTalk).length - 1;

test('a chase world prints on the page what it prints on the desktop, frame by frame', async () => {
  assert.ok(fs.existsSync(desktopGame), `${desktopGame} is built by tools/web.sh test`);
  const desktop = (await playOnTheDesktop(expected.worlds.chase, 12))
    .replace(/Exited cleanly\n$/, '');
  assert.ok(talks(desktop) >= frames, `the desktop game ran ${talks(desktop)} frames`);

  const game = await GamePage.open(browser, `${server.url}chase/`);
  try {
    await poll(async () => talks(await game.transcript()) >= frames, `${frames} frames`, 60000);
    const page = await game.transcript();
    // Cut both at the end of the same frame.
    const cut = (text) => text.split(expected.chaseTalk).slice(0, frames).join(expected.chaseTalk) +
      expected.chaseTalk;
    assert.equal(cut(page), cut(desktop));
    // The bad guys reached the player: the sequence shows in the transcript.
    assert.match(cut(desktop), /player_hurt\.bmp/);
    // The person's word reaches the page's console in caret form, as on the
    // desktop: nothing of it could drive a terminal.
    const shown = await game.page.$eval('#console', (console) => console.textContent);
    assert.ok(shown.includes(expected.chaseTalk.trim()), shown.slice(-200));
    assert.doesNotMatch(page, /[\x00-\x09\x0b-\x1f\x7f]/);
  } finally {
    await game.close();
  }
});
