// The player's mode in the page: the "Status in the game" control, on where
// the console is out of view, and the "New game" button, which does what
// Ctrl+N does on the desktop. One page load.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { GamePage, poll, useSites } = require('./support.js');

let expected;
let server;
let browser;
useSites({ only: ['open'] }, (shared) => ({ expected, server, browser } = shared));

// The band under the play field, and its background in the player's mode.
const band = [0, 650, 1024, 118];
const bandBackground = [22, 24, 30];

test('the band shows where the console is out of view or when asked; New game starts afresh',
     async () => {
  const game = await GamePage.open(browser, `${server.url}open/`);
  try {
    await game.expectNext(expected.startup);
    const status = () => game.page.evaluate(() => Module.statusInGame);
    const banded = async () => (await game.countColour(bandBackground, band)) > 0;

    // The console in view: the band as the plain game leaves it.
    assert.equal(await status(), false);
    await game.waitForFrames(2);
    assert.equal(await banded(), false);
    // The console folded away: the status shows.
    await game.page.click('#console-toggle');
    await poll(status, 'the status on while the console is folded');
    await poll(banded, 'the band drawn');
    // The player's own choice holds.
    await game.page.click('#status-in-game');
    assert.equal(await status(), false);
    await poll(async () => !(await banded()), 'the band gone');
    await game.page.click('#status-in-game');
    await poll(banded, 'the band drawn again');

    // A few steps left, then New game: the console of a first start, and
    // the player where he started.
    const [x, y] = expected.playerStart;
    const [w, h] = expected.playerSize;
    const atStart = () => game.countColour(expected.colours.player, [x, y, w, h]);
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
