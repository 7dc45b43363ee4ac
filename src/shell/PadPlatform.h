#pragma once

// What pads are like where the game runs. Each build brings its own
// answers: the desktop's are in src/shell/PadPlatform.cpp, the browser's in
// the web layer (src/web/WebPadPlatform.cpp).
namespace padplatform {

// Whether a pad may appear and leave while the game runs, so that the game
// must look for it every frame (the browser shows a pad only once one of its
// buttons was pressed). SDL 1.2 on the desktop tells nothing of either.
bool padsComeAndGo();

// Whether every pad arrives in the browser's standard numbering, whatever
// the library's version says.
bool standardNumbering();

}  // namespace padplatform
