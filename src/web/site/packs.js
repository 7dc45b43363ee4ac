// Worlds from elsewhere: a pack (NAME.ostravel, or a plain .zip) or a
// world's folder, opened with the Open world control, dropped onto the page
// or named by a link (?world=URL). Each is checked by the game's own pack
// rules (src/world/PackRules and PackCount, built into pack_check.js and
// .wasm) while the zip library (zip-core.min.js, @zip.js/zip.js) reads the
// container; both are loaded only when a pack is opened. A refused pack
// leaves one line on the page and the running game untouched. A world that
// passes is kept in this browser (IndexedDB) and the page starts over on
// it: its files go into the game's file system before the game's main
// runs, where the page's SDL decodes the bitmaps as it does the built-in
// world's (world.js, world.data), which is run only when no world is kept
// (index.html fetches both from the start, beside the game, so that the
// built-in world never waits for the look into IndexedDB). Loaded after
// page.js (Module) and before game.js.
'use strict';

var packs = {
  // The world that plays once the page has started: null for the built-in
  // one, else { name, from, files: [{ name, bytes }], ignored }.
  world: null,
  // What became of the last pack opened, for the player and the tests:
  // { state: 'opening' | 'refused' | 'failed' | 'kept', line }.
  last: null,
  opening: false,

  // The largest download a ?world= link may bring: more than any pack of
  // the rules' bounds needs (256 MB of files, names and headers).
  maxDownload: 512 * 1024 * 1024,
  // Packs up to this size are read into memory at once.
  readWhole: 64 * 1024 * 1024,

  // The line of the page that tells what became of a pack.
  say: function(state, line) {
    packs.last = { state: state, line: line };
    var status = document.getElementById('world-status');
    status.textContent = line;
    status.hidden = line === '';
    status.className = state;
  },

  // A line on the game's console, set apart from the game's own.
  note: function(text) {
    var line = document.createElement('div');
    line.className = 'line world';
    line.textContent = text;
    document.getElementById('console').appendChild(line);
  },
};

// Why a pack is not played: the one line the player is shown after its
// name, in the rules' words.
function PackRefusal(text) {
  this.text = text;
}

// -------------------------------------------------------------------------
// The world kept in this browser: one record for each site (its folder on
// the server), written in one transaction.

var keptWorlds = {
  database: 'ostravel-worlds',
  store: 'worlds',
  key: location.pathname.slice(0, location.pathname.lastIndexOf('/') + 1),

  open: function() {
    return new Promise(function(resolve, reject) {
      var request = indexedDB.open(keptWorlds.database, 1);
      request.onupgradeneeded = function() {
        request.result.createObjectStore(keptWorlds.store);
      };
      request.onsuccess = function() {
        resolve(request.result);
      };
      request.onerror = function() {
        reject(request.error);
      };
      request.onblocked = function() {
        reject(new Error('the browser keeps the storage closed'));
      };
    });
  },

  // mode 'readonly' or 'readwrite'; act(store) makes the request whose
  // result is wanted. Resolves once the transaction has committed.
  run: function(mode, act) {
    return keptWorlds.open().then(function(db) {
      return new Promise(function(resolve, reject) {
        var transaction = db.transaction(keptWorlds.store, mode);
        var request = act(transaction.objectStore(keptWorlds.store));
        transaction.oncomplete = function() {
          db.close();
          resolve(request.result);
        };
        var failed = function() {
          db.close();
          reject(transaction.error || request.error || new Error('aborted'));
        };
        transaction.onerror = function(event) {
          event.preventDefault();
        };
        transaction.onabort = failed;
      });
    });
  },

  // Whether the database is there to be read: a browser that never kept a
  // world has none, and opening it would make it, a slow first write the
  // game's start would wait for.
  exists: function() {
    if (typeof indexedDB.databases !== 'function') {
      return Promise.resolve(true);
    }
    return indexedDB.databases().then(function(list) {
      return list.some(function(database) {
        return database.name === keptWorlds.database;
      });
    }, function() {
      return true;
    });
  },

  read: function() {
    return keptWorlds.exists().then(function(exists) {
      return exists ? keptWorlds.run('readonly', function(store) {
        return store.get(keptWorlds.key);
      }) : null;
    }).then(function(world) {
      return world || null;
    });
  },

  keep: function(world) {
    return keptWorlds.run('readwrite', function(store) {
      return store.put(world, keptWorlds.key);
    });
  },

  forget: function() {
    return keptWorlds.run('readwrite', function(store) {
      return store.delete(keptWorlds.key);
    });
  },
};

// -------------------------------------------------------------------------
// The zip library and the pack rules, loaded on first use.

var packReader = {
  loading: null,

  script: function(src) {
    return new Promise(function(resolve, reject) {
      var script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = function() {
        reject(new Error(src + ' could not be loaded'));
      };
      document.head.appendChild(script);
    });
  },

  // { zip, rules }: the zip library and the rules' module.
  load: function() {
    if (!packReader.loading) {
      packReader.loading = Promise.all([
        packReader.script('zip-core.min.js').then(function() {
          // Entries are read on the page's own thread, inflated by the
          // browser's DecompressionStream below.
          zip.configure({ useWebWorkers: false });
          return zip;
        }),
        packReader.script('pack_check.js').then(function() {
          return OstravelPackCheck();
        }),
      ]).then(function(both) {
        return { zip: both[0], rules: both[1] };
      }, function(error) {
        packReader.loading = null;  // offline before the page was kept: try again later
        throw error;
      });
    }
    return packReader.loading;
  },
};

// CRC-32 (the zip format's), for the bytes as they are inflated.
var crc32Table = (function() {
  var table = new Uint32Array(256);
  for (var n = 0; n < 256; ++n) {
    var c = n;
    for (var k = 0; k < 8; ++k) {
      c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    }
    table[n] = c;
  }
  return table;
})();

function crc32(crc, bytes) {
  var c = ~crc;
  for (var i = 0; i < bytes.length; ++i) {
    c = crc32Table[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  }
  return ~c >>> 0;
}

// The rules' module, as the page calls it: each entry handed over, the
// verdict, the count while inflating.
function PackRules(module) {
  this.m = module;
  module._pack_start();
}

PackRules.prototype = {
  text: function(pointer) {
    return this.m.UTF8ToString(pointer);
  },
  withBytes: function(bytes, use) {
    var at = this.m._malloc(bytes.length + 1);
    this.m.HEAPU8.set(bytes, at);
    this.m.HEAPU8[at + bytes.length] = 0;
    try {
      return use(at, bytes.length);
    } finally {
      this.m._free(at);
    }
  },
  refuseIf: function(text) {
    if (text !== '') {
      throw new PackRefusal(text);
    }
  },
  count: function(entries) {
    this.refuseIf(this.text(this.m._pack_count_refusal(entries)));
  },
  // name: the bytes as stored.
  entry: function(name, attributes, flags, method, size, crc) {
    var m = this.m;
    this.withBytes(name, function(at, length) {
      m._pack_entry(at, length, attributes >>> 0, flags, method, size, crc >>> 0);
    });
  },
  // The world's files: [{ entry, name }], once the pack passes.
  plan: function() {
    this.refuseIf(this.text(this.m._pack_plan()));
    var files = [];
    for (var i = 0; i < this.m._pack_files(); ++i) {
      files.push({ entry: this.m._pack_file_entry(i), name: this.text(this.m._pack_file_name(i)) });
    }
    return files;
  },
  ignored: function() {
    return this.text(this.m._pack_ignored());
  },
  begin: function(entry) {
    this.m._pack_begin(entry);
  },
  add: function(bytes) {
    if (!this.m._pack_add(bytes)) {
      throw new PackRefusal(this.text(this.m._pack_count_refusal_text()));
    }
  },
  end: function(crc) {
    if (!this.m._pack_end(crc >>> 0)) {
      throw new PackRefusal(this.text(this.m._pack_count_refusal_text()));
    }
  },
  notAZip: function() {
    return new PackRefusal(this.text(this.m._pack_not_a_zip()));
  },
  inconsistentHeaders: function() {
    return new PackRefusal(this.text(this.m._pack_inconsistent_headers()));
  },
  damagedData: function(entry) {
    return new PackRefusal(this.text(this.m._pack_damaged_data(entry)));
  },
};

// A writable stream that counts a world file's bytes by the rules and keeps
// them with their CRC: it fails (and the reading stops) as soon as the count
// refuses.
function countingSink(rules, kept) {
  kept.chunks = [];
  kept.crc = 0;
  kept.refusal = null;
  return new WritableStream({
    write: function(chunk) {
      try {
        rules.add(chunk.length);
      } catch (refusal) {
        kept.refusal = refusal;
        throw refusal;
      }
      kept.crc = crc32(kept.crc, chunk);
      kept.chunks.push(chunk);
    },
  });
}

function joined(chunks) {
  var size = chunks.reduce(function(sum, chunk) {
    return sum + chunk.length;
  }, 0);
  var bytes = new Uint8Array(size);
  var at = 0;
  chunks.forEach(function(chunk) {
    bytes.set(chunk, at);
    at += chunk.length;
  });
  return bytes;
}

var checkPack = {
  // A pack in a Blob: its world's files and the line of entries left alone,
  // or a PackRefusal thrown.
  zip: async function(blob) {
    var loaded = await packReader.load();
    var rules = new PackRules(loaded.rules);
    // A pack of a usual size is read once into memory: every read of a
    // file's Blob is a round trip through the browser.
    var source = blob.size <= packs.readWhole ?
      new loaded.zip.Uint8ArrayReader(new Uint8Array(await blob.arrayBuffer())) :
      new loaded.zip.BlobReader(blob);
    // Names are judged by the rules, byte for byte, not by the library.
    var reader = new loaded.zip.ZipReader(source, { filenameValidation: 'tolerant' });
    var entries = [];
    try {
      var total = 0;
      var options = {
        onprogress: function(index, count) {
          total = count;
        },
      };
      for await (var entry of reader.getEntriesGenerator(options)) {
        if (entries.length === 0) {
          rules.count(total);
        }
        entries.push(entry);
      }
    } catch (error) {
      throw error instanceof PackRefusal ? error : rules.notAZip();
    }
    entries.forEach(function(entry) {
      rules.entry(entry.rawFilename, entry.externalFileAttributes, entry.rawBitFlag,
                  entry.compressionMethod, entry.uncompressedSize, entry.signature);
    });
    var files = rules.plan();
    var world = [];
    for (var file of files) {
      world.push({ name: file.name,
                   bytes: await checkPack.inflate(loaded.zip, rules, entries[file.entry], file.entry) });
    }
    await reader.close();
    return { files: world, ignored: rules.ignored() };
  },

  // One world file of a pack: the library reads the entry's data as stored
  // (after checking its local header against the central directory), the
  // browser inflates it, the rules count it.
  inflate: async function(zipLibrary, rules, entry, index) {
    rules.begin(index);
    var kept = {};
    var sink = countingSink(rules, kept);
    var reading;
    var writing;
    var options = { passThrough: true, checkLocalDirectory: true, checkLocalFilename: true };
    if (entry.compressionMethod === 8) {
      var inflater = new DecompressionStream('deflate-raw');
      reading = entry.getData(inflater.writable, options).catch(function(error) {
        // Refused before the library took the inflater up: end it here.
        return inflater.writable.abort(error).catch(function() {}).then(function() {
          throw error;
        });
      });
      writing = inflater.readable.pipeTo(sink);
    } else {
      reading = entry.getData(sink, options);
      writing = reading;
    }
    var outcome = await Promise.allSettled([reading, writing]);
    if (kept.refusal) {
      throw kept.refusal;
    }
    if (outcome[0].status === 'rejected') {
      var error = outcome[0].reason;
      var message = error && error.message || '';
      if (message.startsWith(zipLibrary.ERR_AMBIGUOUS_ARCHIVE) ||
          message === zipLibrary.ERR_LOCAL_FILE_HEADER_NOT_FOUND) {
        throw rules.inconsistentHeaders();
      }
      if (message === zipLibrary.ERR_ENTRY_DATA_OUT_OF_BOUNDS) {
        throw rules.notAZip();
      }
      // The inflater failed first, and the library could not hand it more.
      if (outcome[1].status === 'rejected') {
        throw rules.damagedData(index);
      }
      throw error;
    }
    if (outcome[1].status === 'rejected') {
      throw rules.damagedData(index);
    }
    rules.end(kept.crc);
    return joined(kept.chunks);
  },

  // A world's folder: [{ path, file }] with each path as the folder gives it
  // ("mine/level00.map"). Checked as a pack of stored files would be.
  folder: async function(listed) {
    var loaded = await packReader.load();
    var rules = new PackRules(loaded.rules);
    rules.count(listed.length);
    var encoder = new TextEncoder();
    var regularFile = 0o100644 * 0x10000;
    listed.forEach(function(item) {
      // A folder's files have no CRC: the declared one is 0, and so is the
      // one handed over at the end. The count still holds each file to the
      // size the folder listed.
      rules.entry(encoder.encode(item.path), regularFile, 0, 0, item.file.size, 0);
    });
    var files = rules.plan();
    var world = [];
    for (var file of files) {
      rules.begin(file.entry);
      var kept = {};
      var sink = countingSink(rules, kept);
      try {
        await listed[file.entry].file.stream().pipeTo(sink);
      } catch (error) {
        throw kept.refusal || new PackRefusal('"' + listed[file.entry].path +
                                              '" cannot be read: ' + error.message);
      }
      rules.end(0);
      world.push({ name: file.name, bytes: joined(kept.chunks) });
    }
    return { files: world, ignored: rules.ignored() };
  },
};

// -------------------------------------------------------------------------
// Opening a world.

// A pack from a ?world= link, as a Blob; the line's reason (after "cannot
// be fetched: ") thrown when it cannot be had.
async function fetchPack(url) {
  var response;
  try {
    response = await fetch(url, { credentials: 'omit' });
  } catch (error) {
    throw new Error(navigator.onLine === false ? 'offline' :
      'network failure, or the host refuses');
  }
  if (!response.ok) {
    throw new Error('HTTP ' + response.status + (response.statusText ? ' ' + response.statusText : ''));
  }
  var tooLarge = 'larger than ' + packs.maxDownload / (1024 * 1024) + ' MB, more than any pack needs';
  if (Number(response.headers.get('Content-Length')) > packs.maxDownload) {
    throw new Error(tooLarge);
  }
  var chunks = [];
  var size = 0;
  var body = response.body.getReader();
  try {
    for (;;) {
      var piece = await body.read();
      if (piece.done) {
        break;
      }
      size += piece.value.length;
      if (size > packs.maxDownload) {
        body.cancel();
        throw new Error(tooLarge);
      }
      chunks.push(piece.value);
    }
  } catch (error) {
    if (error.message === tooLarge) {
      throw error;
    }
    throw new Error(navigator.onLine === false ? 'offline' :
      'network failure, or the host refuses');
  }
  return new Blob(chunks);
}

// Checks a world and keeps it: the world, or null when it was refused or
// could not be had (the line on the page says why). `source`: { name, from,
// pack } with pack a Blob, { name, from, folder } with folder a list of
// { path, file }, or { name, from, url }.
async function checkAndKeep(source) {
  packs.say('opening', 'Opening ' + source.name + '\u2026');
  var checked;
  try {
    if (source.url) {
      var address = new URL(source.url, location.href);
      if (address.protocol !== 'https:' && address.protocol !== 'http:') {
        throw new Error('not an http or https address');
      }
      source.pack = await fetchPack(address.href);
    }
  } catch (error) {
    packs.say('failed', source.name + ': cannot be fetched: ' + error.message);
    return null;
  }
  try {
    checked = source.folder ? await checkPack.folder(source.folder) : await checkPack.zip(source.pack);
  } catch (error) {
    if (error instanceof PackRefusal) {
      packs.say('refused', source.name + ': refused: ' + error.text);
    } else {
      packs.say('failed', source.name + ': cannot be read: ' + (error && error.message || error));
    }
    return null;
  }
  var world = { name: source.name, from: source.from, files: checked.files,
                ignored: checked.ignored };
  try {
    await keptWorlds.keep(world);
  } catch (error) {
    packs.say('failed', source.name + ': cannot be kept in this browser: ' +
              (error && (error.name + (error.message ? ' (' + error.message + ')' : '')) || error));
    return null;
  }
  packs.say('kept', '');
  return world;
}

// The page's address without ?world=.
function addressWithoutLink() {
  var address = new URL(location.href);
  address.searchParams.delete('world');
  return address.href;
}

// Starts the page over on what is kept now (never on a ?world= link in its
// address).
function startOver() {
  if (new URLSearchParams(location.search).has('world')) {
    location.replace(addressWithoutLink());
  } else {
    location.reload();
  }
}

// A world opened while the page runs: checked while the game goes on, then
// the page starts over on it.
async function openWorld(source) {
  if (packs.opening) {
    return;
  }
  packs.opening = true;
  try {
    if (await checkAndKeep(source)) {
      startOver();
    }
  } finally {
    packs.opening = false;
  }
}

function openFile(file) {
  openWorld({ name: file.name, from: 'a file', pack: file });
}

// Files picked or dropped as a folder: [{ path, file }].
function openFolder(listed) {
  if (listed.length === 0) {
    return;
  }
  var top = listed[0].path.split('/')[0];
  var name = listed.every(function(item) {
    return item.path.startsWith(top + '/');
  }) ? top + '/' : 'the files dropped';
  openWorld({ name: name, from: 'a folder', folder: listed });
}

// A dropped folder, walked through the browser's file system entries:
// [{ path, file }], stopping a little past the rules' bound on entries.
async function walkFolder(top) {
  var listed = [];
  var bound = 1001;
  async function walk(entry) {
    if (listed.length >= bound) {
      return;
    }
    if (entry.isFile) {
      var file = await new Promise(function(resolve, reject) {
        entry.file(resolve, reject);
      });
      listed.push({ path: entry.fullPath.replace(/^\/+/, ''), file: file });
      return;
    }
    var reader = entry.createReader();
    for (;;) {
      var batch = await new Promise(function(resolve, reject) {
        reader.readEntries(resolve, reject);
      });
      if (batch.length === 0 || listed.length >= bound) {
        return;
      }
      for (var child of batch) {
        await walk(child);
      }
    }
  }
  await walk(top);
  return listed;
}

function dropped(event) {
  var transfer = event.dataTransfer;
  var items = Array.from(transfer.items || []).filter(function(item) {
    return item.kind === 'file';
  });
  var entries = items.map(function(item) {
    return item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
  });
  if (entries.length === 1 && entries[0] && entries[0].isDirectory) {
    walkFolder(entries[0]).then(openFolder, function(error) {
      packs.say('failed', entries[0].name + '/: cannot be read: ' + error.message);
    });
    return;
  }
  var files = Array.from(transfer.files || []);
  if (files.length === 1) {
    openFile(files[0]);
  } else if (files.length > 1) {
    openFolder(files.map(function(file) {
      return { path: file.name, file: file };
    }));
  }
}

// -------------------------------------------------------------------------
// Starting the page: the world of a ?world= link, else the one kept, else
// the built-in one. The game's run waits (a run dependency) until its
// files are in.

var worldNote = 'ostravel-world-note';

// The world editor's page (editor.html) loads this file for the pack rules
// only: it starts nothing here.
var packsForEditor = typeof ostravelEditor !== 'undefined';

// A world the editor hands over to be played (its Play): a pack, checked
// and kept as any other.
async function worldFromEditor() {
  var key = keptWorlds.key + 'from-editor';
  var handed = await keptWorlds.run('readonly', function(store) {
    return store.get(key);
  });
  if (!handed) {
    return null;
  }
  var world = await checkAndKeep({ name: handed.name, from: 'the editor',
                                   pack: new Blob([handed.bytes]) });
  await keptWorlds.run('readwrite', function(store) {
    return store.delete(key);
  }).catch(function() {});
  return world;
}

// The built-in world's package as the page fetched it (index.html preloads
// it): asked for at once, while the page looks for a world kept in the
// browser, and handed to world.js (getPreloadedPackage) when that world is
// played, instead of its own request once the look is done. Null when the
// fetch failed: world.js then asks itself, and says what went wrong.
var builtinPackage = packsForEditor ? null : fetch('world.data', { credentials: 'same-origin' })
  .then(function(response) {
    return response.ok ? response.arrayBuffer() : null;
  }).catch(function() {
    return null;
  });

packs.starting = packsForEditor ? null : (async function() {
  var link = new URLSearchParams(location.search).get('world');
  var world = null;
  if (new URLSearchParams(location.search).has('from-editor')) {
    world = await worldFromEditor();
    var address = new URL(location.href);
    address.searchParams.delete('from-editor');
    history.replaceState(history.state, '', address.href);
  }
  if (!world && link) {
    world = await checkAndKeep({ name: link, from: 'a link', url: link });
    if (world) {
      history.replaceState(history.state, '', addressWithoutLink());
    }
  }
  if (!world && 'indexedDB' in window) {
    try {
      world = await keptWorlds.read();
    } catch (error) {
      window.console.warn('No world kept in this browser: ' + error);
    }
  }
  if (world) {
    packs.world = world;
    return;
  }
  var fetched = await builtinPackage;
  Module.getPreloadedPackage = function(name) {
    var bytes = name === 'world.data' ? fetched : null;
    fetched = null;
    return bytes;
  };
  await packReader.script('world.js');
})();

// The game's files go in before its main runs.
function installWorld() {
  var world = packs.world;
  if (sessionStorage.getItem(worldNote) !== null) {
    packs.note(sessionStorage.getItem(worldNote));
    sessionStorage.removeItem(worldNote);
  }
  if (!world) {
    return;
  }
  world.files.forEach(function(file) {
    if (file.name.indexOf('/') < 0) {
      Module.FS_createPreloadedFile('/', file.name, new Uint8Array(file.bytes), true, true);
    }
  });
  packs.note('World: ' + world.name);
  if (world.ignored) {
    packs.note(world.ignored);
  }
  document.getElementById('builtin-world').hidden = false;
}

// The game starts once the document is complete (DOMContentLoaded), as it
// always did when its world came later: whatever is set up then, on the page
// or by what watches it, is there before the first frame.
var documentComplete = new Promise(function(resolve) {
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', resolve, { once: true });
  } else {
    resolve();
  }
});

Module.preRun = packsForEditor ? Module.preRun : [].concat(Module.preRun || [], function() {
  Module.addRunDependency('world');
  Promise.all([packs.starting, documentComplete]).then(installWorld, function(error) {
    window.console.warn('The world could not be put in: ' + error);
  }).then(function() {
    Module.removeRunDependency('world');
  });
});

// -------------------------------------------------------------------------
// The controls.

(function() {
  if (packsForEditor) {
    return;
  }
  var fileInput = document.getElementById('world-file');
  var folderInput = document.getElementById('world-folder');
  document.getElementById('open-world').addEventListener('click', function() {
    fileInput.click();
  });
  fileInput.addEventListener('change', function() {
    if (fileInput.files.length === 1) {
      openFile(fileInput.files[0]);
    }
    fileInput.value = '';
  });
  // Phones and tablets pick files, not folders.
  if ('webkitdirectory' in folderInput && !matchMedia('(pointer: coarse)').matches) {
    document.getElementById('open-folder').hidden = false;
    document.getElementById('open-folder').addEventListener('click', function() {
      folderInput.click();
    });
    folderInput.addEventListener('change', function() {
      openFolder(Array.from(folderInput.files, function(file) {
        return { path: file.webkitRelativePath || file.name, file: file };
      }));
      folderInput.value = '';
    });
  }
  document.getElementById('builtin-world').addEventListener('click', function() {
    keptWorlds.forget().then(function() {
      sessionStorage.setItem(worldNote, 'World: built-in');
      startOver();
    }, function(error) {
      packs.say('failed', 'The kept world cannot be removed: ' + error);
    });
  });

  var carriesFiles = function(event) {
    return event.dataTransfer && Array.from(event.dataTransfer.types || []).indexOf('Files') >= 0;
  };
  document.addEventListener('dragover', function(event) {
    if (carriesFiles(event)) {
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    }
  });
  document.addEventListener('drop', function(event) {
    if (carriesFiles(event)) {
      event.preventDefault();
      dropped(event);
    }
  });
})();
