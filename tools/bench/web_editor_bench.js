// Measures the editor's page (editor.html) in Debian's headless chromium on
// the shipped world's site (build/web/site, from bash tools/web.sh build) and
// on a site it builds with the shipped world at the limits (every count
// 10000, every person's word 254 characters), or on the sites named:
//   - the proof alone: the validator's check of the world in the window, as
//     the editor runs it after a change, 30 runs;
//   - frames standing still: the editor's frame (events, drawing);
//   - every frame of paint strokes of walls across area (0,0), a cell a
//     frame, each stroke taken back by Undo: the frame's time (the paint,
//     the proof's share, the drawing), the frames whose verdict line said
//     "checking...", and the time from a stroke's end to its verdict.
// Usage: node web_editor_bench.js [SITE_DIR ...]
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launchBrowser, poll, root, serve } = require('../../tests/web/support.js');

// The shipped world at the limits, and its site, in a temporary folder
// (removed at the end).
let made = null;
function limitsSite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ostravel-editor-bench-'));
  made = dir;
  const world = path.join(dir, 'limits');
  fs.cpSync(path.join(root, 'data'), world, { recursive: true });
  for (const name of fs.readdirSync(world)) {
    const file = path.join(world, name);
    if (name.endsWith('.dat')) {
      fs.writeFileSync(file, '10000 10000 10000\n');
    } else if (name.endsWith('.npc')) {
      const [x, y] = fs.readFileSync(file, 'latin1').split(/\s+/);
      fs.writeFileSync(file, `${x} ${y} ${'w'.repeat(254)}\n`);
    }
  }
  const site = path.join(dir, 'site');
  execFileSync('bash', [path.join(root, 'tools', 'web.sh'), 'build', world, site],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  return site;
}

const CHECKING = 'checking...';
const strokes = 6;

const sorted = (values) => [...values].sort((a, b) => a - b);
const quantile = (values, q) => {
  const s = sorted(values);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};
const ms = (value) => value.toFixed(1);
const summary = (values) => `fastest ${ms(sorted(values)[0])}, median ${ms(quantile(values, 0.5))}, ` +
  `95th percentile ${ms(quantile(values, 0.95))}, slowest ${ms(sorted(values).at(-1))} ms`;

async function frames(page) {
  return page.evaluate(() => editorPage.frames);
}

async function afterFrames(page, count) {
  const now = await frames(page);
  await poll(async () => (await frames(page)) >= now + count, `${count} frames`);
}

async function measure(browser, site) {
  const server = await serve(site);
  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 657 });
  await page.goto(`${server.url}editor.html`);
  await poll(() => page.evaluate(() => typeof editorPage !== 'undefined' && editorPage.frames > 1 &&
    editorPage.state.verdict !== 'checking...').catch(() => false), 'the editor and its verdict', 60000);
  await page.evaluate(() => {
    window.benchFrames = [];
    const shown = Module.onEditorState;
    Module.onEditorState = (state) => {
      benchFrames.push({ ms: state.frameMs, verdict: state.verdict, at: performance.now() });
      shown(state);
    };
  });
  const at = (x, y) => page.$eval('#canvas', (canvas, x, y) => {
    const box = canvas.getBoundingClientRect();
    return { x: box.left + x * box.width / 1024, y: box.top + y * box.height / 768 };
  }, x, y);

  const proof = await page.evaluate(() => {
    const runs = [];
    for (let i = 0; i < 30; ++i) {
      runs.push(Module._web_editor_proof_ms(1));
    }
    return runs;
  });
  await afterFrames(page, 40);
  const still = await page.evaluate(() => benchFrames.map((frame) => frame.ms));

  const wall = await at(1 * 25 + 12, 655 + 12);
  await page.mouse.click(wall.x, wall.y);
  await afterFrames(page, 2);
  const strokeFrames = [];
  const toVerdict = [];
  let checking = 0;
  for (let stroke = 0; stroke < strokes; ++stroke) {
    await page.evaluate(() => { benchFrames = []; });
    const row = 2 + stroke;
    const first = await at(2 * 50 + 25, row * 50 + 25);
    await page.mouse.move(first.x, first.y);
    await page.mouse.down();
    await afterFrames(page, 1);
    for (let column = 3; column <= 17; ++column) {
      const cell = await at(column * 50 + 25, row * 50 + 25);
      await page.mouse.move(cell.x, cell.y);
      await afterFrames(page, 1);
    }
    const upAt = await page.evaluate(() => performance.now());
    await page.mouse.up();
    await poll(() => page.evaluate((upAt) => benchFrames.some((frame) => frame.at > upAt &&
      frame.verdict !== 'checking...'), upAt), 'the verdict after the stroke');
    const seen = await page.evaluate(() => benchFrames);
    strokeFrames.push(...seen.map((frame) => frame.ms));
    checking += seen.filter((frame) => frame.verdict === CHECKING).length;
    toVerdict.push(seen.find((frame) => frame.at > upAt && frame.verdict !== CHECKING).at - upAt);
    await page.click('#ctl-undo');
    await afterFrames(page, 3);
    await poll(() => page.evaluate(() => editorPage.state.verdict !== 'checking...'), 'undone');
  }
  await page.close();
  await server.close();
  return { proof, still, strokeFrames, checking, toVerdict };
}

(async () => {
  const named = process.argv.slice(2);
  const sites = named.length > 0 ? named
    : [path.join(root, 'build', 'web', 'site'), limitsSite()];
  const browser = await launchBrowser();
  try {
    console.log(`load average ${os.loadavg().map((load) => load.toFixed(2)).join(' ')}`);
    for (const site of sites) {
      const result = await measure(browser, site);
      console.log(site);
      console.log(`  proof alone (30 runs): ${summary(result.proof)}`);
      console.log(`  frame standing still (${result.still.length}): ${summary(result.still)}`);
      console.log(`  frame during ${strokes} strokes and up to their verdicts ` +
        `(${result.strokeFrames.length}): ${summary(result.strokeFrames)}`);
      console.log(`  frames saying "checking...": ${result.checking} of ${result.strokeFrames.length}`);
      console.log(`  a stroke's end to its verdict: ${summary(result.toVerdict)}`);
    }
    console.log(`load average ${os.loadavg().map((load) => load.toFixed(2)).join(' ')}`);
  } finally {
    await browser.close();
    if (made) {
      fs.rmSync(made, { recursive: true, force: true });
    }
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
