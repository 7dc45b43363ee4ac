// The world editor's page, in one tab walked through a maker's session: the
// shipped world loads with the validator's verdict as text; a wall painted
// in one stroke cuts the area off in the validator's words and one Undo
// brings back "playable"; a finger's tap paints, its drag is one stroke, its
// long press picks the tile; the person's word typed
// into the text field is kept in this browser (a full storage is said and
// loses no edit) and there after a reload, online and offline;
// the world exported as a pack is opened again as a new world; and Play
// carries it to the game page, which starts on it as the desktop game does.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { poll, useSites } = require('./support.js');

let dir;
let expected;
let server;
let browser;
useSites({ only: ['shipped'], served: 'sites' }, (shared) => {
  ({ dir, expected, server, browser } = shared);
});

const PLAYABLE = 'playable: all six areas, every item and person reachable';

function state(page) {
  return page.evaluate(() => editorPage.state);
}

// Waits until the editor has drawn a frame after `frames`.
async function nextFrame(page) {
  const frames = await page.evaluate(() => editorPage.frames);
  await poll(() => page.evaluate((n) => editorPage.frames > n + 1, frames), 'a frame');
}

async function loaded(page, world) {
  // A page on its way to another world has no answer yet.
  await poll(() => page.evaluate((world) => typeof editorPage !== 'undefined' &&
    editorPage.frames > 1 && editorPage.name === world, world).catch(() => false),
  `the editor on ${world}`);
}

// A point of the editor's 1024x768 screen in the page's CSS pixels.
function at(page, x, y) {
  return page.$eval('#canvas', (canvas, x, y) => {
    const box = canvas.getBoundingClientRect();
    return { x: box.left + x * box.width / 1024, y: box.top + y * box.height / 768 };
  }, x, y);
}

// A digest of the play field's pixels.
function field(page) {
  return page.$eval('#canvas', (canvas) => {
    const pixels = canvas.getContext('2d').getImageData(0, 0, 1000, 650).data;
    let hash = 0;
    for (let i = 0; i < pixels.length; i += 7) {
      hash = (hash * 31 + pixels[i]) | 0;
    }
    return hash;
  });
}

async function control(page, id) {
  await page.click(`#${id}`);
}

test('a maker edits, keeps, exports, opens and plays a world in the page', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1366, height: 657 });
  const cdp = await page.target().createCDPSession();
  const downloads = path.join(dir, 'downloads');
  fs.mkdirSync(downloads);
  await cdp.send('Browser.setDownloadBehavior',
    { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 2 });
  await page.goto(`${server.url}shipped/editor.html`);
  await loaded(page, 'village');

  // The verdict, as text beside the canvas.
  await poll(async () => (await page.$eval('#verdict', (p) => p.textContent)) === PLAYABLE,
    'the verdict line');

  // Escape, which closes the desktop's window, leaves the page's editor open.
  await page.keyboard.press('Escape');
  await nextFrame(page);
  assert.equal(await page.evaluate(() => editorPage.exited), false);

  // A wall of tile 1 across the area, in one stroke: the validator's words;
  // one Undo brings the area and "playable" back.
  const before = await field(page);
  const palette = await at(page, 1 * 25 + 12, 655 + 12);
  await page.mouse.click(palette.x, palette.y);
  const from = await at(page, 5, 325);
  const to = await at(page, 995, 325);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 8 });
  await page.mouse.up();
  const cut = await poll(async () => {
    const now = await state(page);
    return now.verdict !== PLAYABLE && now.verdict !== 'checking...' && now;
  }, 'a verdict on the wall');
  assert.equal(await page.$eval('#verdict', (p) => p.textContent), cut.verdict);
  assert.ok(cut.unsaved);
  await control(page, 'ctl-undo');
  await poll(async () => (await state(page)).verdict === PLAYABLE, 'playable after one undo');
  await nextFrame(page);
  assert.equal(await field(page), before, 'one undo takes back the whole stroke');
  await control(page, 'ctl-redo');
  await poll(async () => (await state(page)).verdict === cut.verdict, 'the wall again by redo');
  await control(page, 'ctl-undo');
  await poll(async () => (await state(page)).verdict === PLAYABLE, 'playable again');

  // The controls never take the focus.
  assert.equal(await page.evaluate(() => document.activeElement === document.body), true);

  // A tap of a finger paints (trusted touch through the DevTools protocol).
  const revision = (await state(page)).revision;
  const spot = await at(page, 475, 575);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [spot] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await poll(async () => (await state(page)).revision > revision, 'a tap painting');
  const tapped = (await state(page)).revision;
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  await poll(async () => (await state(page)).revision > tapped, 'the tap undone by Ctrl+Z');

  // A drag of a finger paints one stroke: one Undo takes all of it back.
  const undragged = await field(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
  for (let step = 1; step <= 8; ++step) {
    const x = from.x + (to.x - from.x) * step / 8;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: from.y }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await poll(async () => (await state(page)).verdict === cut.verdict, 'the wall by touch');
  await control(page, 'ctl-undo');
  await poll(async () => (await state(page)).verdict === PLAYABLE, 'playable after one undo');
  await nextFrame(page);
  assert.equal(await field(page), undragged, 'one undo takes back the whole drag');

  // A long press picks the tile under the finger (a tree) and paints nothing.
  const unpressed = (await state(page)).revision;
  const tree = await at(page, 25, 25);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [tree] });
  await poll(async () => (await state(page)).selectedTile === 23, 'the tree picked');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await nextFrame(page);
  assert.equal((await state(page)).revision, unpressed);

  // His word through the text field, which starts with his current word.
  const oldWord = (await state(page)).word;
  await control(page, 'ctl-word');
  assert.equal(await page.$eval('#word', (input) => input.value), oldWord);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'word');
  // Refused in the desktop editor's words (its word line's).
  for (const [word, problem] of [
    ['two words', 'a blank cannot be typed: the game reads one word'],
    ['caf\u00e9', 'only ASCII letters, digits and punctuation (33 to 126) can be typed'],
    ['x'.repeat(255), 'at most 254 characters: the game reads no more'],
  ]) {
    await page.$eval('#word', (input, typed) => { input.value = typed; }, word);
    await page.click('#word-keep');
    assert.equal(await page.$eval('#word-problem', (p) => p.textContent), problem);
  }
  await page.$eval('#word', (input) => { input.value = ''; });
  await page.type('#word', 'Hello_maker!');
  await page.click('#word-keep');
  await poll(async () => (await state(page)).word === 'Hello_maker!', 'the new word');

  // A full storage: the page says so, and every edit stays in the window.
  const origin = server.url.replace(/\/$/, '');
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  await control(page, 'ctl-save');
  await poll(async () => (await page.$eval('#store', (p) => p.textContent)).startsWith(
    'Not kept in this browser: the browser\'s storage for this site is full ' +
    '(QuotaExceededError). Every edit is still here in the window'), 'the full storage said');
  assert.equal((await state(page)).word, 'Hello_maker!');
  assert.equal(await page.evaluate(() => editorWorlds.names()).then((names) => names.length), 0);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin });

  // Saved in this browser; there after a reload, in the saved person file.
  await control(page, 'ctl-save');
  await poll(async () => (await page.$eval('#store', (p) => p.textContent)) ===
    'Kept in this browser as "village".', 'the world kept');
  await page.reload();
  await loaded(page, 'village');
  assert.equal((await state(page)).word, 'Hello_maker!');
  const npc = await page.evaluate(() => editorWorlds.get('village').then((record) =>
    new TextDecoder().decode(record.files.find((file) => file.name === 'level00.npc').bytes)));
  assert.match(npc, /Hello_maker!/);

  // And without the network, from the offline copy.
  await poll(() => page.evaluate(() => !!navigator.serviceWorker.controller), 'the offline copy');
  server.setDown(true);
  try {
    await page.reload();
    await loaded(page, 'village');
    assert.equal((await state(page)).word, 'Hello_maker!');
  } finally {
    server.setDown(false);
  }

  // Exported as village.ostravel; opened again as a new world.
  await control(page, 'ctl-export');
  const pack = path.join(downloads, 'village.ostravel');
  await poll(async () => /^Saved and exported to village\.ostravel\. Verdict: playable/
    .test((await state(page)).message), 'the export message');
  await poll(() => fs.existsSync(pack) && fs.statSync(pack).size > 0, 'the exported pack');
  const [chooser] = await Promise.all([page.waitForFileChooser(), control(page, 'ctl-open')]);
  await chooser.accept([pack]);
  await loaded(page, 'village-2');
  assert.equal((await state(page)).word, 'Hello_maker!');
  assert.equal((await state(page)).verdict, PLAYABLE);
  assert.match(await page.$eval('#store', (p) => p.textContent),
    /^Opened village\.ostravel as the new world "village-2"; the pack is left as it is\./);

  // Play: the game page plays the world through its pack path.
  await control(page, 'ctl-play');
  await poll(() => page.evaluate(() => typeof ostravel !== 'undefined' && ostravel.frames > 0)
    .catch(() => false), 'the game page playing', 30000).catch(async (error) => {
    // What the page shows instead, to tell why.
    const shown = await page.evaluate(() => document.body.innerText.slice(0, 300)).catch(() => '');
    throw new Error(`${error.message} at ${page.url()}: ${shown}`);
  });
  assert.equal(await page.evaluate(() => packs.world && packs.world.name), 'village-2.ostravel');
  // It starts as the desktop game starts on the shipped world.
  const startup = await poll(async () => {
    const printed = await page.evaluate(() => ostravel.log.text());
    return printed.length >= expected.startup.length && printed;
  }, 'the start-up lines');
  assert.equal(startup.slice(0, expected.startup.length), expected.startup);
  assert.equal(await page.$eval('#to-editor', (link) => link.getAttribute('href')), 'editor.html');
  await context.close();
});

// Each viewport a maker's screen may have: the canvas and every control in
// view, every control at least 44 CSS pixels, working by touch and never
// taking the focus; a phone held upright is asked to turn.
test('the editor fits laptops, tablets and phones', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.target().createCDPSession();
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 2 });
  await page.goto(`${server.url}shipped/editor.html`);
  await loaded(page, 'village');
  const viewports = [[1366, 657, 1, false], [1920, 1080, 1, false], [1024, 768, 2, true],
    [768, 1024, 2, true], [844, 390, 3, true]];
  for (const [width, height, deviceScaleFactor, mobile] of viewports) {
    await cdp.send('Emulation.setDeviceMetricsOverride',
      { width, height, deviceScaleFactor, mobile, screenWidth: width, screenHeight: height });
    const shown = await poll(() => page.evaluate((width, height) => {
      if (innerWidth !== width || innerHeight !== height) {
        return null;
      }
      // The page lays itself out again at the resize, which may come later.
      window.dispatchEvent(new Event('resize'));
      const outside = (element) => {
        const box = element.getBoundingClientRect();
        return box.left < 0 || box.top < 0 || box.right > innerWidth + 0.5 ||
          box.bottom > innerHeight + 0.5;
      };
      const controls = Array.from(document.querySelectorAll('.ctl'));
      return {
        canvasOutside: outside(document.getElementById('canvas')),
        outside: controls.filter(outside).map((control) => control.id),
        small: controls.filter((control) => {
          const box = control.getBoundingClientRect();
          return box.width < 44 || box.height < 44;
        }).map((control) => control.id),
        turn: !document.getElementById('turn').hidden,
      };
    }, width, height), `the page at ${width}x${height}`);
    assert.deepEqual({ width, height, ...shown },
      { width, height, canvasOutside: false, outside: [], small: [], turn: false });
    const revision = (await state(page)).revision;
    for (const id of ['ctl-bad-more', 'ctl-bad-fewer']) {
      const centre = await page.$eval(`#${id}`, (control) => {
        const box = control.getBoundingClientRect();
        return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
      });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [centre] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
    await poll(async () => (await state(page)).revision === revision + 2, `taps at ${width}x${height}`);
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
  }
  await cdp.send('Emulation.setDeviceMetricsOverride',
    { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await poll(() => page.$eval('#turn', (turn) => !turn.hidden), 'the request to turn the phone');
  await context.close();
});
