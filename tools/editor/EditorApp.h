#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "EditorArt.h"
#include "EditorView.h"
#include "SDL.h"
#include "TextPainter.h"
#include "WorldEditor.h"
#include "WorldProof.h"
#include "WorldVerdict.h"
#include "common/Constants.h"
#include "world/BadGuyStarts.h"

// The editor's window: turns mouse and key events into edits, re-checks the
// world after every change with the validator, and draws it all.
class EditorApp {
  public:
    static constexpr const char* caption = "Ostravel world editor";
    static constexpr const char* playable =
        "playable: all six areas, every item and person reachable";
    // The verdict line while the proof of the world as it is now runs.
    static constexpr const char* checking = "checking...";
    // The help lines: every control.
    static constexpr const char* help =
        "Left click/drag: paint    Right click: pick the tile    Palette: select    "
        "Arrows: next area    Ctrl+Z/Ctrl+Y: undo/redo";
    static constexpr const char* moreHelp =
        "N: person to the pointer    T: his word    Shift+B/P/S: one more bad guy/person/item "
        "slot, B/P/S: one fewer    Ctrl+S: save    Ctrl+E: export    Esc: quit";

    EditorApp(const std::string& directory, const std::string& shippedDirectory,
              const std::string& fontPath);
    ~EditorApp();

    EditorApp(const EditorApp&) = delete;
    EditorApp& operator=(const EditorApp&) = delete;

    // False with the reason in error() when the window could not be opened.
    bool ready() const { return screen != nullptr; }
    const std::string& error() const { return why; }

    // One frame: every pending event, then the proof of the world as it is
    // now, then the drawing. The proof may take until proofBudget
    // milliseconds after the frame began (at least a slice of it is done);
    // one that takes longer goes on in the next frames, and meanwhile the
    // verdict line says "checking..." and the last verdict's tint and red
    // frames are drawn faintly. By default it is finished in the frame.
    // False once the editor should close.
    bool frame(Uint32 proofBudget = wholeProof);
    static constexpr Uint32 wholeProof = 0xffffffffu;
    // What run() gives the proof of each frame: about half of it, the rest
    // being for the events and the drawing.
    static constexpr Uint32 frameProofBudget = game::frameMilliseconds / 2;
    // Frames at the game's pace until the editor closes; the exit status:
    // 0, or endedByTermination after a SIGTERM.
    int run();

    // The exit status after a SIGTERM (128 + its number, as a shell shows a
    // program ended by it).
    static constexpr int endedByTermination = 128 + 15;
    // Makes SIGTERM end the editor at the next frame, whatever it is
    // doing or asking: a save under way finishes first, and unsaved changes
    // are reported on the error stream (there is no one to ask). Called by
    // main before anything else.
    static void endOnTermination();
    // Whether a SIGTERM has come.
    static bool terminationRequested();

    WorldEditor& editor() { return *world; }
    // The last finished verdict.
    const WorldVerdict& verdict() const { return lastVerdict; }
    // Whether the last verdict is the world's as it is now.
    bool proven() const { return everChecked && checkedRevision == world->revision(); }
    // The verdict's line: the first problem in the validator's words, or
    // that the world is playable; "checking..." while the world is proved.
    std::string status() const { return proven() ? statusLine : checking; }
    // What the editor tells the maker just now (save and export results,
    // questions).
    std::string message() const;
    // Shows a note of the editor's own until the next key or click.
    void tell(const std::string& note) { ownNote = note; }
    bool typing() const { return typingWord; }
    // The line that shows the word while it is typed.
    std::string wordLine() const;
    // Why a word given for the person would be refused, in the words the
    // word's line uses when such a key is typed ("" when it would not): its
    // first character that cannot be typed, or its length.
    static std::string wordProblem(const std::string& word);
    // The note on the area's bad guys shown where they start.
    static constexpr const char* badGuysNote =
        "faint: where the game starts them; they move once it runs";
    SDL_Surface* surface() const { return screen; }
    // The rows of text the last frame wrote under the palette.
    const std::vector<EditorView::TextRow>& textRows() const { return view->textRows(); }
    // Where the game starts the current area's bad guys.
    const std::vector<BadGuyStarts::Place>& badGuysHere() const {
        return badGuyStarts[static_cast<std::size_t>(world->areaIndex())];
    }

  private:
    void handle(const SDL_Event& event);
    void handleKey(const SDL_KeyboardEvent& key);
    void handleTyping(const SDL_KeyboardEvent& key);
    void requestQuit();
    // Ctrl+E: saves, then writes the world as a pack beside its folder.
    void exportWorld();
    void paintAt(int x, int y);
    // Proves the world as it is now, until `budget` milliseconds after
    // `since`; whole when the budget is wholeProof.
    void prove(Uint32 since, Uint32 budget);
    // Finishes the proof at once: for what acts on the verdict.
    void recheck() { prove(0, wholeProof); }
    static int cellAt(int x, int y);

    std::string why;
    SDL_Surface* screen = nullptr;
    std::unique_ptr<WorldEditor> world;
    std::unique_ptr<EditorArt> art;
    std::unique_ptr<TextPainter> text;
    std::unique_ptr<EditorView> view;
    WorldVerdict lastVerdict;
    std::string statusLine;
    unsigned checkedRevision = 0;
    bool everChecked = false;
    // The proof under way, and the revision of the world it proves.
    std::unique_ptr<WorldProof> proof;
    unsigned provingRevision = 0;

    bool quitting = false;
    bool terminated = false;
    bool askedToQuit = false;
    std::string ownNote;
    bool painting = false;
    int lastCell = -1;
    int pointerX = 0;
    int pointerY = 0;
    bool typingWord = false;
    // What the last key typed into the word was refused for.
    enum class Refused { Nothing, Control, Blank, NotAscii, TooLong, Empty };
    Refused refused = Refused::Nothing;
    // What a character typed after `length` others is refused for.
    static Refused refusalOf(unsigned character, std::size_t length);
    // Why, in words: what the word's line and wordProblem say.
    static std::string reason(Refused refusal);
    // Where the game starts each area's bad guys, for the world as it is.
    std::array<std::vector<BadGuyStarts::Place>, game::areaCount> badGuyStarts;
    std::string word;
};
