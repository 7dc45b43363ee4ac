// The world editor's page (editor.html): the desktop editor's window
// (world_editor.js, the same sources over the web layer) on a world kept in
// this browser. The page keeps the worlds (IndexedDB, each save in one
// transaction), shows the editor's verdict and messages as text, turns touch
// into the editor's mouse, gives every keyboard-only command a control, and
// hands packs to the download, to a new world and to the game page.
// Loaded after offline.js and before packs.js (the pack rules), world.js
// (the shipped world, whose bitmaps fill what a world lacks) and the editor.
'use strict';

// Everything here is the page's own; the tests and the scripts after it see
// only editorPage, editorWorlds and Module.
(function() {

  var editorPage = {
    name: null,        // the world being edited
    state: null,       // the editor's last words: { verdict, message, word, hasNpc, unsaved, ... }
    frames: 0,
    firstFrameAt: null,
    pending: null,     // after the next frame: null, 'save', 'export' or 'play'
    pack: null,        // { name, bytes } handed over by the editor in that frame
    stored: true,      // the last save reached this browser's storage
    kept: false,       // this browser holds the world (else it is the shipped one's first copy)
    placing: false,    // the next tap or click places the person
    exited: false,
    timings: [],       // the frames' milliseconds after a change (for the measurements)
  };

  // World names: what a maker types, kept to what every file system takes.
  var worldNamePattern = /^[A-Za-z0-9][A-Za-z0-9 _.-]{0,39}$/;
  var lastWorldKey = 'ostravel-editor-world';
  var pageNoteKey = 'ostravel-editor-note';

  function worldNameProblem(name) {
    if (!worldNamePattern.test(name) || name.endsWith('.') || name.endsWith(' ')) {
      return 'A world\'s name is 1 to 40 letters, digits, spaces, dots, dashes or underscores, ' +
        'beginning with a letter or digit and ending with neither a dot nor a space.';
    }
    return '';
  }

  // -------------------------------------------------------------------------
  // The worlds kept in this browser: one record per world, { name, files:
  // [{ name, bytes }], saved }, each written in one transaction.

  var editorWorlds = {
    database: 'ostravel-editor',
    store: 'worlds',

    open: function() {
      return new Promise(function(resolve, reject) {
        var request = indexedDB.open(editorWorlds.database, 1);
        request.onupgradeneeded = function() {
          request.result.createObjectStore(editorWorlds.store);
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

    // act(store) makes the requests; resolves with the last one's result once
    // the transaction has committed, rejects with its error when it aborts.
    run: function(mode, act) {
      return editorWorlds.open().then(function(db) {
        return new Promise(function(resolve, reject) {
          var transaction;
          try {
            transaction = db.transaction(editorWorlds.store, mode);
          } catch (error) {
            db.close();
            reject(error);
            return;
          }
          var request = act(transaction.objectStore(editorWorlds.store));
          transaction.oncomplete = function() {
            db.close();
            resolve(request ? request.result : undefined);
          };
          transaction.onerror = function(event) {
            event.preventDefault();
          };
          transaction.onabort = function() {
            db.close();
            reject(transaction.error || (request && request.error) || new Error('aborted'));
          };
        });
      });
    },

    names: function() {
      return editorWorlds.run('readonly', function(store) {
        return store.getAllKeys();
      });
    },
    get: function(name) {
      return editorWorlds.run('readonly', function(store) {
        return store.get(name);
      });
    },
    put: function(record) {
      return editorWorlds.run('readwrite', function(store) {
        return store.put(record, record.name);
      });
    },
    remove: function(name) {
      return editorWorlds.run('readwrite', function(store) {
        return store.delete(name);
      });
    },
    // A copy under another name (the old one removed when moving), all or
    // nothing; refused when the new name is taken.
    copy: function(from, to, move) {
      return editorWorlds.run('readwrite', function(store) {
        var last = null;
        var read = store.get(from);
        read.onsuccess = function() {
          if (!read.result) {
            return;
          }
          var record = read.result;
          record.name = to;
          last = store.add(record, to);
          if (move) {
            store.delete(from);
          }
        };
        return { get result() { return last ? last.result : undefined; } };
      });
    },
  };

  function storageProblem(error) {
    var name = error && error.name || '';
    if (name === 'QuotaExceededError') {
      return 'the browser\'s storage for this site is full (QuotaExceededError)';
    }
    if (name === 'ConstraintError') {
      return 'a world of that name exists';
    }
    return (name || 'error') + (error && error.message ? ' (' + error.message + ')' : '');
  }

  // -------------------------------------------------------------------------
  // The page's text beside the canvas.

  function show(id, text) {
    var element = document.getElementById(id);
    if (element.textContent !== text) {
      element.textContent = text;
    }
  }

  function storeLine(text) {
    show('store', text);
  }

  // The world's files in the editor's file system, as a record.
  function worldRecord() {
    var folder = '/worlds/' + editorPage.name;
    var files = [];
    FS.readdir(folder).forEach(function(name) {
      if (name.startsWith('.')) {
        return;
      }
      var path = folder + '/' + name;
      if (FS.isFile(FS.stat(path).mode)) {
        files.push({ name: name, bytes: FS.readFile(path) });
      }
    });
    return { name: editorPage.name, files: files, saved: Date.now() };
  }

  // The editor has saved into its file system: the world goes into this
  // browser's storage in one transaction. A failure keeps every edit in the
  // window and says so.
  function keepWorld() {
    var record = worldRecord();
    return editorWorlds.put(record).then(function() {
      editorPage.stored = true;
      editorPage.kept = true;
      storeLine('Kept in this browser as "' + editorPage.name + '".');
      return true;
    }, function(error) {
      editorPage.stored = false;
      storeLine('Not kept in this browser: ' + storageProblem(error) + '. Every edit is still ' +
                'here in the window: export the world to keep it, or free some space and save again.');
      return false;
    });
  }

  function download(name, bytes) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/zip' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() {
      URL.revokeObjectURL(url);
    }, 60000);
  }

  // The pack goes to the game page through its own pack path (packs.js: the
  // rules, then the world kept for the game page).
  function playPack(pack) {
    return keptWorlds.run('readwrite', function(store) {
      return store.put({ name: pack.name, editorWorld: editorPage.name, bytes: pack.bytes },
                       keptWorlds.key + 'from-editor');
    }).then(function() {
      location.href = 'index.html?from-editor=1';
    }, function(error) {
      storeLine('Cannot hand the world to the game page: ' + storageProblem(error) + '.');
    });
  }

  // After each frame of the editor.
  function editorState(state) {
    editorPage.state = state;
    editorPage.frames += 1;
    if (editorPage.firstFrameAt === null) {
      editorPage.firstFrameAt = performance.now();
      document.getElementById('loading').hidden = true;
      document.dispatchEvent(new Event('ostravel-first-frame'));
    }
    if (editorPage.lastRevision !== undefined && editorPage.lastRevision !== state.revision) {
      editorPage.timings.push(state.frameMs);
      if (editorPage.timings.length > 200) {
        editorPage.timings.shift();
      }
    }
    editorPage.lastRevision = state.revision;
    show('verdict', state.verdict);
    show('message', state.message);
    var pending = editorPage.pending;
    var pack = editorPage.pack;
    editorPage.pending = null;
    editorPage.pack = null;
    var after = editorPage.afterKeep;
    editorPage.afterKeep = null;
    if (pending && !state.unsaved) {
      keepWorld().then(function(kept) {
        if (pending === 'export' && pack) {
          download(pack.name, pack.bytes);
        } else if (pending === 'play' && pack && kept) {
          playPack(pack);
        }
        if (after && (kept || window.confirm('The world could not be kept in this browser. ' +
                                              'Go on, and lose the edits in the window?'))) {
          editorPage.leaving = true;
          after();
        }
      });
    }
  }

  // -------------------------------------------------------------------------
  // Keys and mouse events for the editor, as emscripten's SDL reads them.

  var keyCodes = {
    Control: 17, Shift: 16, Enter: 13, Escape: 27, Backspace: 8,
    ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40,
  };

  function sendKey(type, keyCode, character) {
    var event = new KeyboardEvent(type, { keyCode: keyCode, bubbles: true, cancelable: true });
    if (character) {
      // What the browser's keypress would have told SDL: the character typed.
      event.keypressCharCode = character;
    }
    document.dispatchEvent(event);
  }

  // A key pressed and let go, with Ctrl or Shift held around it.
  function pressKey(keyCode, modifiers) {
    modifiers = modifiers || [];
    modifiers.forEach(function(name) {
      sendKey('keydown', keyCodes[name]);
    });
    sendKey('keydown', keyCode);
    sendKey('keyup', keyCode);
    modifiers.slice().reverse().forEach(function(name) {
      sendKey('keyup', keyCodes[name]);
    });
  }

  function canvas() {
    return document.getElementById('canvas');
  }

  function sendMouse(type, x, y, button) {
    canvas().dispatchEvent(new MouseEvent(type, {
      clientX: x, clientY: y, button: button || 0, buttons: type === 'mouseup' ? 0 : 1,
      bubbles: true, cancelable: true,
    }));
  }

  function letter(c) {
    return c.toUpperCase().charCodeAt(0);
  }

  var commands = {
    undo: function() { pressKey(letter('z'), ['Control']); },
    redo: function() { pressKey(letter('y'), ['Control']); },
    up: function() { pressKey(keyCodes.ArrowUp); },
    down: function() { pressKey(keyCodes.ArrowDown); },
    left: function() { pressKey(keyCodes.ArrowLeft); },
    right: function() { pressKey(keyCodes.ArrowRight); },
    'bad+': function() { pressKey(letter('b'), ['Shift']); },
    'bad-': function() { pressKey(letter('b')); },
    'person+': function() { pressKey(letter('p'), ['Shift']); },
    'person-': function() { pressKey(letter('p')); },
    'item+': function() { pressKey(letter('s'), ['Shift']); },
    'item-': function() { pressKey(letter('s')); },
    save: function() {
      editorPage.pending = 'save';
      pressKey(letter('s'), ['Control']);
    },
    export: function() {
      editorPage.pending = 'export';
      pressKey(letter('e'), ['Control']);
    },
    play: function() {
      editorPage.pending = 'play';
      pressKey(letter('e'), ['Control']);
    },
    open: function() {
      document.getElementById('pack-file').click();
    },
    place: function() {
      setPlacing(!editorPage.placing);
    },
    word: function() {
      wordForm.open();
    },
  };

  function setPlacing(on) {
    editorPage.placing = on;
    document.getElementById('ctl-place').setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  // The person goes where the pointer is (the editor's N).
  function placePersonAt(x, y) {
    setPlacing(false);
    sendMouse('mousemove', x, y);
    pressKey(letter('n'));
  }

  // -------------------------------------------------------------------------
  // The person's word, typed into a real text field: the editor's own rules
  // (printable characters 33 to 126, at most 254 of them) and words, asked
  // of the editor before the word goes to it, as if typed after its T, then
  // Enter.

  var wordMaxLength = 254;

  var wordForm = {
    form: function() {
      return document.getElementById('word-form');
    },
    input: function() {
      return document.getElementById('word');
    },
    open: function() {
      var state = editorPage.state;
      wordForm.input().value = state && state.hasNpc ? state.word : '';
      show('word-problem', '');
      wordForm.form().hidden = false;
      wordForm.input().focus();
    },
    close: function() {
      wordForm.form().hidden = true;
      wordForm.input().blur();
    },
    // Why the word cannot be his, in the editor's own words, or ''.
    problem: function(word) {
      var size = Module.lengthBytesUTF8(word);
      var bytes = Module._malloc(size + 1);
      Module.stringToUTF8(word, bytes, size + 1);
      var problem = Module.UTF8ToString(Module._web_editor_word_problem(bytes, size));
      Module._free(bytes);
      return problem;
    },
    keep: function() {
      var word = wordForm.input().value;
      var problem = wordForm.problem(word);
      show('word-problem', problem);
      if (problem) {
        return;
      }
      wordForm.close();
      sendKey('keydown', letter('t'));
      sendKey('keyup', letter('t'));
      // T starts from his current word (at most wordMaxLength bytes): clear
      // it first, so the field's word replaces it.
      for (var j = 0; j < wordMaxLength; ++j) {
        pressKey(keyCodes.Backspace);
      }
      for (var i = 0; i < word.length; ++i) {
        sendKey('keydown', 0, word.charCodeAt(i));
      }
      pressKey(keyCodes.Enter);
    },
  };

  // -------------------------------------------------------------------------
  // Touch: a tap paints, a drag paints one stroke, a long press picks the
  // tile (the right click); the page neither scrolls nor zooms meanwhile.

  var longPress = 500;
  var dragStart = 10;  // CSS pixels a finger moves before it paints a stroke

  var finger = null;  // { id, x0, y0, x, y, mode: 'waiting' | 'stroke' | 'done', timer }

  function onCanvas(event) {
    return event.target === canvas();
  }

  function touchStart(event) {
    if (!onCanvas(event)) {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    if (finger) {
      return;  // one finger paints; others are ignored
    }
    var touch = event.changedTouches[0];
    if (editorPage.placing) {
      placePersonAt(touch.clientX, touch.clientY);
      finger = { id: touch.identifier, mode: 'done' };
      return;
    }
    finger = { id: touch.identifier, x0: touch.clientX, y0: touch.clientY, x: touch.clientX,
               y: touch.clientY, mode: 'waiting' };
    finger.timer = setTimeout(function() {
      if (finger && finger.mode === 'waiting') {
        finger.mode = 'done';
        sendMouse('mousedown', finger.x0, finger.y0, 2);
        sendMouse('mouseup', finger.x0, finger.y0, 2);
      }
    }, longPress);
  }

  function ourTouch(event) {
    if (!finger) {
      return null;
    }
    return Array.from(event.changedTouches).find(function(touch) {
      return touch.identifier === finger.id;
    }) || null;
  }

  function touchMove(event) {
    if (!finger && !onCanvas(event)) {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    var touch = ourTouch(event);
    if (!touch) {
      return;
    }
    finger.x = touch.clientX;
    finger.y = touch.clientY;
    if (finger.mode === 'waiting' &&
        Math.hypot(finger.x - finger.x0, finger.y - finger.y0) >= dragStart) {
      clearTimeout(finger.timer);
      finger.mode = 'stroke';
      sendMouse('mousedown', finger.x0, finger.y0, 0);
    }
    if (finger.mode === 'stroke') {
      sendMouse('mousemove', finger.x, finger.y, 0);
    }
  }

  function touchEnd(event) {
    if (!finger && !onCanvas(event)) {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    var touch = ourTouch(event);
    if (!touch) {
      return;
    }
    clearTimeout(finger.timer);
    if (finger.mode === 'waiting' && event.type === 'touchend') {
      sendMouse('mousedown', finger.x0, finger.y0, 0);
      sendMouse('mouseup', finger.x0, finger.y0, 0);
    } else if (finger.mode === 'stroke') {
      sendMouse('mouseup', finger.x, finger.y, 0);
    }
    finger = null;
  }

  // -------------------------------------------------------------------------
  // Worlds: the list, new, rename, duplicate, delete, open a pack.

  function address(name) {
    return 'editor.html?world=' + encodeURIComponent(name);
  }

  function goToWorld(name, note) {
    if (note) {
      sessionStorage.setItem(pageNoteKey, note);
    }
    localStorage.setItem(lastWorldKey, name);
    location.href = address(name);
  }

  // A free name like `wanted`: wanted, wanted-2, wanted-3, ...
  function freeName(wanted, taken) {
    var base = wanted.replace(/[^A-Za-z0-9 _.-]/g, '-').replace(/^[^A-Za-z0-9]+/, '')
      .slice(0, 32).replace(/[. ]+$/, '') || 'world';
    var name = base;
    for (var n = 2; taken.indexOf(name) >= 0; ++n) {
      name = base + '-' + n;
    }
    return name;
  }

  // Runs then() once what is in the window is saved and kept; unsaved edits
  // that cannot be kept are not thrown away without asking.
  function afterSaving(then) {
    var state = editorPage.state;
    if (!state || editorPage.exited || (!state.unsaved && editorPage.stored && editorPage.kept)) {
      then();
      return;
    }
    editorPage.afterKeep = then;
    commands.save();
  }

  function askName(question, suggestion) {
    var name = window.prompt(question, suggestion);
    if (name === null) {
      return null;
    }
    name = name.trim();
    var problem = worldNameProblem(name);
    if (problem) {
      storeLine(problem);
      return null;
    }
    return name;
  }

  var worldControls = {
    new: function() {
      editorWorlds.names().then(function(names) {
        var name = askName('Name of the new world:', freeName('world', names));
        if (name === null) {
          return;
        }
        if (names.indexOf(name) >= 0) {
          storeLine('A world named "' + name + '" exists.');
          return;
        }
        afterSaving(function() {
          editorWorlds.put({ name: name, files: [], saved: Date.now() }).then(function() {
            goToWorld(name);
          }, function(error) {
            storeLine('No new world: ' + storageProblem(error) + '.');
          });
        });
      });
    },
    rename: function() {
      var name = askName('New name of "' + editorPage.name + '":', editorPage.name);
      if (name === null || name === editorPage.name) {
        return;
      }
      afterSaving(function() {
        editorWorlds.copy(editorPage.name, name, true).then(function() {
          goToWorld(name, 'Renamed "' + editorPage.name + '" to "' + name + '".');
        }, function(error) {
          storeLine('Not renamed: ' + storageProblem(error) + '.');
        });
      });
    },
    duplicate: function() {
      editorWorlds.names().then(function(names) {
        var name = askName('Name of the copy of "' + editorPage.name + '":',
                           freeName(editorPage.name + ' copy', names));
        if (name === null) {
          return;
        }
        afterSaving(function() {
          editorWorlds.copy(editorPage.name, name, false).then(function() {
            goToWorld(name, 'Made "' + name + '", a copy of "' + editorPage.name + '".');
          }, function(error) {
            storeLine('No copy made: ' + storageProblem(error) + '.');
          });
        });
      });
    },
    delete: function() {
      if (!window.confirm('Delete the world "' + editorPage.name + '" from this browser?')) {
        return;
      }
      editorWorlds.remove(editorPage.name).then(function() {
        localStorage.removeItem(lastWorldKey);
        sessionStorage.setItem(pageNoteKey, 'Deleted "' + editorPage.name + '".');
        location.href = 'editor.html';
      }, function(error) {
        storeLine('Not deleted: ' + storageProblem(error) + '.');
      });
    },
  };

  // A pack opened by the pack rules into a new world; the file is only read.
  async function openPack(file) {
    storeLine('Opening ' + file.name + '\u2026');
    var checked;
    try {
      checked = await checkPack.zip(file);
    } catch (error) {
      storeLine(file.name + ': ' + (error instanceof PackRefusal ? 'refused: ' + error.text :
        'cannot be read: ' + (error && error.message || error)));
      return;
    }
    var names = await editorWorlds.names();
    var name = freeName(file.name.replace(/\.(ostravel|zip)$/i, ''), names);
    var files = checked.files.filter(function(item) {
      return item.name.indexOf('/') < 0;
    });
    afterSaving(function() {
      editorWorlds.put({ name: name, files: files, saved: Date.now() }).then(function() {
        goToWorld(name, 'Opened ' + file.name + ' as the new world "' + name +
                  '"; the pack is left as it is.' + (checked.ignored ? ' ' + checked.ignored : ''));
      }, function(error) {
        storeLine(file.name + ': not kept in this browser: ' + storageProblem(error) + '.');
      });
    });
  }

  // -------------------------------------------------------------------------
  // Starting: the world named in the address, else the last one edited, else
  // the first kept; on the first visit, a copy of the shipped world.

  var shippedWorldName = 'village';

  editorPage.starting = (async function() {
    var names = [];
    try {
      names = await editorWorlds.names();
    } catch (error) {
      storeLine('This browser keeps no worlds here: ' + storageProblem(error) + '.');
    }
    var wanted = new URLSearchParams(location.search).get('world') ||
      localStorage.getItem(lastWorldKey);
    var name = names.indexOf(wanted) >= 0 ? wanted : names[0];
    var record = null;
    if (name !== undefined) {
      record = await editorWorlds.get(name);
    } else {
      name = shippedWorldName;
      names = [name];
    }
    editorPage.name = name;
    editorPage.fromShipped = record === null;
    editorPage.kept = record !== null;
    localStorage.setItem(lastWorldKey, name);
    history.replaceState(history.state, '', address(name));
    var list = document.getElementById('world-list');
    names.slice().sort().forEach(function(each) {
      var option = document.createElement('option');
      option.value = each;
      option.textContent = each;
      option.selected = each === name;
      list.appendChild(option);
    });
    return record;
  })();

  // The world's files go in before the editor starts; the font is loaded
  // first, or the editor's first lines are drawn in another.
  function installEditorWorld(record) {
    var folder = '/worlds/' + editorPage.name;
    FS.mkdirTree(folder);
    (record ? record.files : []).forEach(function(file) {
      if (file.name.indexOf('/') >= 0 || file.name.startsWith('.')) {
        return;
      }
      if (/\.bmp$/i.test(file.name)) {
        Module.FS_createPreloadedFile(folder, file.name, new Uint8Array(file.bytes), true, true);
      } else {
        FS.writeFile(folder + '/' + file.name, new Uint8Array(file.bytes));
      }
    });
    Module.arguments.push(folder);  // emscripten holds this very list
  }

  // The shipped world's level files, copied into a first world once the
  // shipped world is in; its bitmaps are taken from the shipped ones until
  // the first save writes them.
  function copyShippedWorld() {
    if (!editorPage.fromShipped) {
      return;
    }
    var folder = '/worlds/' + editorPage.name;
    FS.readdir('/').forEach(function(name) {
      var path = '/' + name;
      if (!/\.bmp$/i.test(name) && FS.isFile(FS.stat(path).mode)) {
        FS.writeFile(folder + '/' + name, FS.readFile(path));
      }
    });
  }

  var Module = window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: [],
    noAudioDecoding: true,
    print: function(text) {
      window.console.log(text);
    },
    printErr: function(text) {
      window.console.warn(text);
    },
    onEditorState: editorState,
    onEditorPack: function(name, bytes) {
      editorPage.pack = { name: name, bytes: bytes };
    },
    preRun: [function() {
      Module.addRunDependency('editor world');
      var font = document.fonts ? document.fonts.load('12px "DejaVuSansCondensed.ttf"') :
        Promise.resolve();
      Promise.all([editorPage.starting, font]).then(function(both) {
        installEditorWorld(both[0]);
      }, function(error) {
        storeLine('The world could not be read: ' + error);
        installEditorWorld(null);
      }).then(function() {
        Module.removeRunDependency('editor world');
      });
    }],
    onRuntimeInitialized: copyShippedWorld,
    onExit: function() {
      editorPage.exited = true;
      show('message', 'The editor has closed. Reload the page to edit again.');
    },
  };

  // -------------------------------------------------------------------------
  // The layout: the canvas scaled to what the window leaves beside (or above)
  // the controls, crisp where the scale is whole.

  function fit() {
    var body = document.body;
    var header = document.querySelector('header');
    var side = document.getElementById('side');
    var portraitPhone = innerHeight > innerWidth && innerWidth < 600;
    document.getElementById('turn').hidden = !portraitPhone;
    var width = document.documentElement.clientWidth - 16;
    var height = innerHeight - header.offsetHeight - 8;
    var beside = width >= height * 1.15;
    body.classList.toggle('beside', beside);
    body.classList.toggle('below', !beside);
    var canvasWidth;
    if (beside) {
      var sideWidth = width >= 1200 ? 340 : width >= 900 ? 300 : 260;
      body.style.setProperty('--side-width', sideWidth + 'px');
      canvasWidth = Math.min(width - sideWidth - 8, height * 4 / 3);
    } else {
      body.style.setProperty('--side-width', width + 'px');
      canvasWidth = Math.min(width, (height - side.offsetHeight - 8) * 4 / 3);
    }
    canvasWidth = Math.max(160, Math.floor(canvasWidth));
    var scale = canvasWidth / 1024;
    var devicePixels = scale * (window.devicePixelRatio || 1);
    body.classList.toggle('crisp', Math.abs(devicePixels - Math.round(devicePixels)) < 1e-6);
    body.style.setProperty('--canvas-width', canvasWidth + 'px');
    body.style.setProperty('--canvas-height', Math.floor(canvasWidth * 3 / 4) + 'px');
  }

  // -------------------------------------------------------------------------
  // The controls.

  (function() {
    var note = sessionStorage.getItem(pageNoteKey);
    if (note !== null) {
      sessionStorage.removeItem(pageNoteKey);
      storeLine(note);
    }
    Array.from(document.querySelectorAll('#controls .ctl')).forEach(function(control) {
      // Never the focus: the keys stay with the editor.
      control.addEventListener('mousedown', function(event) {
        event.preventDefault();
      });
      control.addEventListener('click', function(event) {
        event.preventDefault();
        if (!editorPage.exited) {
          commands[control.dataset.command]();
        }
      });
    });
    var input = wordForm.input();
    // What is typed into the field is the field's, not the editor's keys.
    ['keydown', 'keyup', 'keypress'].forEach(function(type) {
      input.addEventListener(type, function(event) {
        event.stopPropagation();
        if (type === 'keydown' && event.key === 'Escape') {
          event.preventDefault();
          wordForm.close();
        }
      });
    });
    wordForm.form().addEventListener('submit', function(event) {
      event.preventDefault();
      wordForm.keep();
    });
    document.getElementById('word-cancel').addEventListener('click', wordForm.close);

    var packFile = document.getElementById('pack-file');
    packFile.addEventListener('change', function() {
      if (packFile.files.length === 1) {
        openPack(packFile.files[0]);
      }
      packFile.value = '';
    });
    document.getElementById('world-list').addEventListener('change', function(event) {
      var name = event.target.value;
      event.target.value = editorPage.name;
      afterSaving(function() {
        goToWorld(name);
      });
    });
    Object.keys(worldControls).forEach(function(what) {
      document.getElementById('world-' + what).addEventListener('click', function(event) {
        event.currentTarget.blur();
        worldControls[what]();
      });
    });

    // Escape closes the desktop's window; a page is closed as a tab is, so
    // here Escape only ends the typing of a word.
    window.addEventListener('keydown', function(event) {
      var state = editorPage.state;
      if (event.key === 'Escape' && event.target !== wordForm.input() && state && !state.typing) {
        event.stopPropagation();
        event.preventDefault();
      }
    }, true);
    // The keys the browser would take for itself: the editor's.
    document.addEventListener('keydown', function(event) {
      if (!event.isTrusted || !event.ctrlKey) {
        return;
      }
      var key = event.key.toLowerCase();
      if (['s', 'e', 'z', 'y'].indexOf(key) >= 0) {
        event.preventDefault();
        if (key === 's' || key === 'e') {
          editorPage.pending = key === 's' ? 'save' : 'export';
        }
      }
    });
    window.addEventListener('touchstart', touchStart, { capture: true, passive: false });
    window.addEventListener('touchmove', touchMove, { capture: true, passive: false });
    window.addEventListener('touchend', touchEnd, { capture: true, passive: false });
    window.addEventListener('touchcancel', touchEnd, { capture: true, passive: false });
    // A click places the person while Place person is on.
    window.addEventListener('mousedown', function(event) {
      if (event.isTrusted && editorPage.placing && onCanvas(event) && event.button === 0) {
        event.preventDefault();
        event.stopPropagation();
        placePersonAt(event.clientX, event.clientY);
      }
    }, true);
    canvas().addEventListener('contextmenu', function(event) {
      event.preventDefault();
    });
    window.addEventListener('beforeunload', function(event) {
      var state = editorPage.state;
      if (state && !editorPage.exited && (state.unsaved || !editorPage.stored) &&
          !editorPage.leaving) {
        event.preventDefault();
        event.returnValue = '';
      }
    });
    window.addEventListener('resize', fit);
    fit();
  })();

  window.editorPage = editorPage;
  window.editorWorlds = editorWorlds;
})();
