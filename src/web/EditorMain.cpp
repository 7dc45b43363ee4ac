// The world editor in the page (editor.html): the desktop editor's window
// (tools/editor/EditorApp) on the world the page put into the file system,
// with the shipped world's files at the root for the bitmaps a world lacks.
// After every frame the page hears what the window shows in words, so that
// it can show them as text beside the canvas.
//
//   argv[1]  the world's folder (/worlds/NAME), filled by the page

#include <cstdio>
#include <memory>
#include <string>

#include "EditorApp.h"
#include "SDL.h"
#include "WorldValidator.h"
#include "common/Constants.h"
#include "emscripten.h"

extern "C" {
// editor_page.js: the window's text lines and state, after each frame.
void web_editor_state(const char* verdict, const char* message, const char* word, int hasNpc,
                      int selectedTile, int typing, int unsaved, unsigned revision,
                      double frameMilliseconds);
}

namespace {

// The font as the page declares it (@font-face in editor.html): the browser
// draws the editor's text, with the desktop editor's font file.
const char* const font = "DejaVuSansCondensed.ttf";
const char* const shipped = "/";

EditorApp* running = nullptr;
std::string runningDirectory;

}  // namespace

// For the page's measurements: the milliseconds of the proof (the
// validator's check, as the editor runs it after every change) of the world
// in the window, the mean of `runs` checks.
extern "C" EMSCRIPTEN_KEEPALIVE double web_editor_proof_ms(int runs) {
    if (running == nullptr || runs <= 0) {
        return -1;
    }
    static std::unique_ptr<EditorArt> art;
    if (!art) {
        art = std::make_unique<EditorArt>(runningDirectory, shipped);
    }
    const double start = emscripten_get_now();
    for (int i = 0; i < runs; ++i) {
        WorldValidator::check(running->editor().world(), art->sizes());
    }
    return (emscripten_get_now() - start) / runs;
}

// For the page's word field: why the editor would refuse `size` bytes as
// the person's word, in its own words ("" when it would not).
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_editor_word_problem(const char* bytes, int size) {
    static std::string problem;
    problem = EditorApp::wordProblem(size > 0 ? std::string(bytes, static_cast<std::size_t>(size))
                                              : std::string());
    return problem.c_str();
}

int main(int argc, char** argv) {
    const std::string directory = argc > 1 ? argv[1] : "/worlds/world";
    EditorApp app(directory, shipped, font);
    if (!app.ready()) {
        std::fprintf(stderr, "ostravel-editor: %s\n", app.error().c_str());
        return 1;
    }
    running = &app;
    runningDirectory = directory;
    for (;;) {
        const Uint32 start = SDL_GetTicks();
        const double before = emscripten_get_now();
        if (!app.frame(EditorApp::frameProofBudget)) {
            running = nullptr;
            return 0;
        }
        const double spent = emscripten_get_now() - before;
        const AreaPlan& area = app.editor().area();
        const std::string shown = app.typing() ? app.wordLine() : app.message();
        web_editor_state(app.status().c_str(), shown.c_str(),
                         area.hasNpc() ? area.npc.text.c_str() : "", area.hasNpc() ? 1 : 0,
                         app.editor().selectedTile(), app.typing() ? 1 : 0,
                         app.editor().unsaved() ? 1 : 0, app.editor().revision(), spent);
        const Uint32 took = SDL_GetTicks() - start;
        if (took < static_cast<Uint32>(game::frameMilliseconds)) {
            SDL_Delay(game::frameMilliseconds - took);
        }
    }
}
