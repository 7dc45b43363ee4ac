// What the editor in the page (EditorMain.cpp, WebPackWriter.cpp) needs from
// its page, and the one piece of SDL_ttf that emscripten's SDL layer lacks.

var LibraryEditorPage = {
  // Emscripten draws text with the browser's canvas, in the font family
  // named by the font file's path; it has the Solid renderer only, which
  // draws with the canvas's own smoothing: Blended's look.
  TTF_RenderUTF8_Blended__deps: ['TTF_RenderText_Solid'],
  TTF_RenderUTF8_Blended: function(font, text, colour) {
    return _TTF_RenderText_Solid(font, text, colour);
  },

  web_editor_state: function(verdict, message, word, hasNpc, selectedTile, typing, unsaved,
                             revision, frameMs) {
    if (Module['onEditorState']) {
      Module['onEditorState']({
        verdict: UTF8ToString(verdict),
        message: UTF8ToString(message),
        word: UTF8ToString(word),
        hasNpc: hasNpc !== 0,
        selectedTile: selectedTile,
        typing: typing !== 0,
        unsaved: unsaved !== 0,
        revision: revision >>> 0,
        frameMs: frameMs,
      });
    }
  },

  web_editor_take_pack: function(name, bytes, size) {
    if (!Module['onEditorPack']) {
      return 0;
    }
    Module['onEditorPack'](UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
    return 1;
  },
};

mergeInto(LibraryManager.library, LibraryEditorPage);
