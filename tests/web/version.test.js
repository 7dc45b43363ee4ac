// The adapter to emscripten's internals refuses, at build time, an emscripten
// other than the one it was written for.
'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { root, tempDir } = require('./support.js');

test('linking with the adapter stops with a clear message on another emscripten', () => {
  const dir = tempDir();
  try {
    const adapter = fs.readFileSync(path.join(root, 'src', 'web', 'emscripten_sdl.js'), 'utf8');
    const pin = /var emscriptenSdlWrittenFor = '([0-9.]+)';/;
    const written = pin.exec(adapter)[1];
    // The same adapter, as if written for a version this machine does not have.
    fs.writeFileSync(path.join(dir, 'emscripten_sdl.js'),
      adapter.replace(pin, "var emscriptenSdlWrittenFor = '0.0.1';"));
    fs.writeFileSync(path.join(dir, 'main.c'), 'int main(void) { return 0; }\n');
    const link = spawnSync('emcc', ['main.c', '-o', 'main.js', '--js-library', 'emscripten_sdl.js'],
      { cwd: dir, encoding: 'utf8', env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } });
    assert.notEqual(link.status, 0);
    assert.match(link.stderr, new RegExp('src/web/emscripten_sdl\\.js was written for emscripten ' +
      `0\\.0\\.1 and this is emscripten ${written.replace(/\./g, '\\.')}: check every name`));
    assert.ok(!fs.existsSync(path.join(dir, 'main.js')));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
