// The browser's blit held to the same table as SDL 1.2's on the desktop
// (tests/blit_cases.txt, BlitCasesTest.cpp): the blit check (BlitCheck.cpp,
// built by tools/web.sh test into build/web/blit) runs every case through the
// web layer, with its speed caches on and with each of them off.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { launchBrowser, poll, root, serve } = require('./support.js');

// The table's cases: name and fields (picture, source, clip, at, box, from),
// each a list of numbers.
function readTable(file) {
  const cases = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (line.trim() === '' || line.startsWith('#')) {
      continue;
    }
    const [name, ...fields] = line.trim().split(/\s+/);
    const blit = { name };
    for (const field of fields) {
      const [key, value] = field.split('=');
      blit[key] = value.split(/[x,]/).map(Number);
    }
    cases.push(blit);
  }
  return cases;
}

// What the check printed for each case, by name.
function readOutcomes(lines) {
  const outcomes = new Map();
  for (const line of lines) {
    const match = /^(\S+) result=(-?\d+) box=(\S+) from=(\S+) pixels:(.*)$/.exec(line);
    assert.ok(match, `the blit check printed ${JSON.stringify(line)}`);
    outcomes.set(match[1], {
      result: Number(match[2]), box: match[3].split(',').map(Number),
      from: match[4].split(',').map(Number), pixels: match[5],
    });
  }
  return outcomes;
}

const site = path.join(root, 'build', 'web', 'blit');
const cases = readTable(path.join(root, 'tests', 'blit_cases.txt'));
let server;
let browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'blit_check.js')),
    `no blit check in ${site}: bash tools/web.sh test builds it`);
  server = await serve(site);
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

async function runCheck(query) {
  const page = await browser.newPage();
  try {
    await page.goto(`${server.url}${query}`);
    const check = await poll(() => page.evaluate(
      () => (check.exitStatus === null ? null : { ...check, caches: Module.cacheNames })),
      'the blit check to end');
    assert.equal(check.exitStatus, 0, check.lines.join('\n'));
    return check;
  } finally {
    await page.close();
  }
}

function expectTable(outcomes) {
  assert.deepEqual([...outcomes.keys()], cases.map((blit) => blit.name));
  for (const blit of cases) {
    const outcome = outcomes.get(blit.name);
    const where = `case ${blit.name}`;
    assert.equal(outcome.result, 0, where);
    assert.deepEqual(outcome.box, blit.box, `${where}: the box written back`);
    if (blit.box[2] > 0 && blit.box[3] > 0) {
      assert.deepEqual(outcome.from, blit.from, `${where}: the part of the picture drawn`);
    }
    assert.equal(outcome.pixels, '', `${where}: the pixels drawn`);
  }
}

test('the browser\'s blit gives every box of the table, with every cache on and each off', async () => {
  const check = await runCheck('');
  expectTable(readOutcomes(check.lines));
  assert.ok(check.caches.includes('background'), `caches: ${check.caches}`);
  for (const name of check.caches) {
    expectTable(readOutcomes((await runCheck(`?cache-${name}=off`)).lines));
  }
});
