/*
 * Runs the world editor's window on SDL: input events become edits on a WorldEditor, and the world
 * is then proved and redrawn together with its verdict. Control goes from run to frame, which
 * first drains the event queue through handle, then lets prove work within a time budget, and last
 * builds the text lines and draws. The world's revision number ties edits to proofs, so a verdict
 * is known to speak of one state of the world. Typing a word, painting a stroke and waiting for a
 * second quit request are modes kept in flags that outlast a frame.
 */
#include "EditorApp.h"

#include <csignal>
#include <cstdio>
#include <iostream>

#include "PackWriter.h"
#include "WorldValidator.h"
#include "common/Constants.h"
#include "common/GameCodes.h"
#include "common/VisibleText.h"
#include "engine/Engine.h"

namespace {

// A signal handler may portably write only an object of this type; volatile makes the main loop
// read it afresh.
volatile std::sig_atomic_t terminationCame = 0;

// Only stores the flag, because little else is allowed inside a signal handler; frame polls it and
// does the actual ending. C linkage matches the C interface that calls it.
extern "C" void noteTermination(int) {
    terminationCame = 1;
}

bool inPlayField(int x, int y) {
    return x >= 0 && y >= 0 && x < game::tileColumns * game::tileSize &&
           y < game::tileRows * game::tileSize;
}

std::string at(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// A long word, cut to what fits the line.
std::string shortened(const std::string& text) {
    // Counted in bytes without the dots: a text of 40 stays whole, one of 41 becomes 40 bytes and
    // "...", 43 in all.
    constexpr std::size_t shown = 40;
    return text.size() > shown ? text.substr(0, shown) + "..." : text;
}

}  // namespace

// The braces zero the structure, so no flags are set and the handler stays installed after the
// first signal.
void EditorApp::endOnTermination() {
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

bool EditorApp::terminationRequested() {
    return terminationCame != 0;
}

// On a failure that leaves no window, why is set and the constructor returns early with world,
// art, text and view still null. frame uses them unchecked, so it must not be called then. A
// missing font is not such a failure.
EditorApp::EditorApp(const std::string& directory, const std::string& shippedDirectory,
                     const std::string& fontPath) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        why = std::string("cannot start SDL: ") + SDL_GetError();
        return;
    }
    SDL_WM_SetCaption(caption, caption);
    screen = setGameVideoMode(game::screenWidth, game::screenHeight, false);
    if (screen == nullptr) {
        why = std::string("cannot open the window: ") + SDL_GetError();
        return;
    }
    // SDL 1.2 fills keysym.unicode only after this call, and handleTyping takes its characters
    // from there.
    SDL_EnableUNICODE(1);
    world = std::make_unique<WorldEditor>(directory, shippedDirectory);
    art = std::make_unique<EditorArt>(directory, shippedDirectory);
    text = std::make_unique<TextPainter>(fontPath, 12);
    if (!text->ready()) {
        std::fprintf(stderr, "ostravel-editor: %s; the editor runs without its text\n",
                     text->error().c_str());
    }
    view = std::make_unique<EditorView>(screen, *art, *text);
    // Standard output carries the verdicts; what was wrong with the files
    // goes beside it.
    for (const std::string& problem : world->openingProblems()) {
        std::fprintf(stderr, "ostravel-editor: %s\n", problem.c_str());
    }
}

// Left to the members' own destructors, these would go only after SDL_Quit had run. They are
// released here first, in the reverse of the order they were made, the view ahead of the text and
// art it was built on.
EditorApp::~EditorApp() {
    view.reset();
    text.reset();
    art.reset();
    // If SDL_Init failed there is no video to shut down.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_Quit();
    }
}

// Gives the index of the tile cell under a pixel, counted row by row, or -1 outside the play
// field.
int EditorApp::cellAt(int x, int y) {
    if (!inPlayField(x, y)) {
        return -1;
    }
    // The first division must round down to a whole row before the multiplication. With 20
    // columns, a pixel in row 2 and column 3 would give 2 * 20 + 3 = 43.
    return y / game::tileSize * game::tileColumns + x / game::tileSize;
}

// Carries the proof on from where the last call left it, until it is finished or budget
// milliseconds have passed since the tick count in since. The unfinished proof is kept in proof
// between calls.
void EditorApp::prove(Uint32 since, Uint32 budget) {
    if (proven()) {
        return;
    }
    if (!proof || provingRevision != world->revision()) {
        // The world changed since: the proof starts again on it as it is.
        provingRevision = world->revision();
        proof = std::make_unique<WorldProof>(world->world(), art->sizes());
        badGuyStarts = BadGuyStarts::forWorld(world->world());
    }
    // A slice of the walk takes well under a millisecond.
    constexpr std::size_t slice = 512;
    // The clock is read only after a slice, so a call makes some progress even when the events
    // have already used up the budget. The unsigned subtraction stays right when the tick counter
    // wraps round.
    while (!proof->advance(slice)) {
        if (budget != wholeProof && SDL_GetTicks() - since >= budget) {
            return;
        }
    }
    lastVerdict = proof->verdict();
    proof.reset();
    everChecked = true;
    // The verdict belongs to the revision the proof was started on, which is why that number is
    // recorded here.
    checkedRevision = provingRevision;
    std::string line = playable;
    if (!lastVerdict.problems.empty()) {
        line = lastVerdict.problems.front();
        // With three problems the line is the first one followed by "(and 2 more)".
        if (lastVerdict.problems.size() > 1) {
            line += " (and " + std::to_string(lastVerdict.problems.size() - 1) + " more)";
        }
    }
    // A new proof that ends in the same line prints nothing, so standard output shows only changes
    // of verdict.
    if (line != statusLine) {
        statusLine = line;
        std::cout << "verdict: " << statusLine << std::endl;
    }
}

// The quit question outranks the editor's own note, and that note outranks the world's message.
std::string EditorApp::message() const {
    if (askedToQuit) {
        return "Unsaved changes: Escape or close again quits without saving; Ctrl+S saves.";
    }
    return ownNote.empty() ? world->message() : ownNote;
}

// Judges one character, where length is the size of the word before it is added. The order of the
// tests matters: a tab (9) is also below the blank (32), so it must be caught as a blank before
// the control test. At length npcTextLength - 1 a character still fits; at npcTextLength it is too
// long.
EditorApp::Refused EditorApp::refusalOf(unsigned c, std::size_t length) {
    // A control character (Ctrl and a letter types one) could drive the
    // terminal of whoever plays the world, and the game's reader would end
    // the word at a blank.
    return c == ' ' || c == '\t'     ? Refused::Blank
           : c < ' ' || c == 127     ? Refused::Control
           : c > 127                 ? Refused::NotAscii
           : length >= npcTextLength ? Refused::TooLong
                                     : Refused::Nothing;
}

std::string EditorApp::reason(Refused refusal) {
    switch (refusal) {
        case Refused::Control:
            return "no control characters in a word; blanks cannot be typed: the game reads one "
                   "word";
        case Refused::Blank:
            return "a blank cannot be typed: the game reads one word";
        case Refused::NotAscii:
            return "only ASCII letters, digits and punctuation (33 to 126) can be typed";
        case Refused::TooLong:
            return "at most " + std::to_string(npcTextLength) +
                   " characters: the game reads no more";
        case Refused::Empty:
            return "an empty word is not kept: he keeps the one he has";
        case Refused::Nothing:
            break;
    }
    // Reached for Refused::Nothing, so the typing line carries this general hint while no key has
    // been refused.
    return "blanks cannot be typed: the game reads one word";
}

// Puts a whole word to the same test as typing and returns the first problem, or an empty string.
// The index k stands for the length typed so far, so a word of exactly npcTextLength characters
// passes.
std::string EditorApp::wordProblem(const std::string& word) {
    if (word.empty()) {
        return reason(Refused::Empty);
    }
    for (std::size_t k = 0; k < word.size(); ++k) {
        const Refused refusal = refusalOf(static_cast<unsigned char>(word[k]), k);
        if (refusal != Refused::Nothing) {
            return reason(refusal);
        }
    }
    return "";
}

std::string EditorApp::wordLine() const {
    return "Word: " + visibleText(word) + "_   (" + reason(refused) +
           "; Enter keeps it, Escape cancels)";
}

// Paints the cell under the pointer and those between it and the stroke's last cell. Outside the
// field nothing changes, lastCell included, so a drag that leaves and comes back is joined by a
// line.
void EditorApp::paintAt(int x, int y) {
    const int cell = cellAt(x, y);
    if (cell < 0) {
        return;
    }
    // A fast drag skips pixels: paint every cell on the way.
    if (lastCell >= 0 && lastCell != cell) {
        const int fromColumn = lastCell % game::tileColumns;
        const int fromRow = lastCell / game::tileColumns;
        const int toColumn = cell % game::tileColumns;
        const int toRow = cell / game::tileColumns;
        const int steps = std::max(std::abs(toColumn - fromColumn), std::abs(toRow - fromRow));
        // Walks the longer of the two distances, leaving both ends out. From column 2, row 1 to
        // column 6, row 3 there are 4 steps, and the cells between are (3, 1), (4, 2) and (5, 2),
        // given as column and row; the end is painted after the loop.
        for (int i = 1; i < steps; ++i) {
            const int column = fromColumn + (toColumn - fromColumn) * i / steps;
            const int row = fromRow + (toRow - fromRow) * i / steps;
            world->paint(row * game::tileColumns + column);
        }
    }
    world->paint(cell);
    lastCell = cell;
}

// With unsaved changes the first request only raises the question and the second one quits. Other
// keys outside typing, and mouse presses, withdraw the question.
void EditorApp::requestQuit() {
    if (!world->unsaved() || askedToQuit) {
        quitting = true;
        return;
    }
    askedToQuit = true;
}

void EditorApp::handleTyping(const SDL_KeyboardEvent& key) {
    const SDLKey sym = key.keysym.sym;
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
        typingWord = false;
        if (word.empty()) {
            ownNote = "Word: " + reason(Refused::Empty) + ".";
        }
        world->setNpcWord(word);
        return;
    }
    if (sym == SDLK_ESCAPE) {
        typingWord = false;
        return;
    }
    if (sym == SDLK_BACKSPACE) {
        if (!word.empty()) {
            word.pop_back();
        }
        return;
    }
    // Letters, digits and punctuation: what the game's reader takes as one word.
    Uint16 c = key.keysym.unicode;
    // Without a translated character the key's own code serves, since SDL 1.2 key codes from the
    // blank to z equal ASCII. A lone Shift lies beyond that range, so c stays 0 and nothing is
    // typed.
    if (c == 0 && sym >= SDLK_SPACE && sym <= SDLK_z) {
        c = static_cast<Uint16>(sym);
    }
    // What cannot be typed is refused, and said so.
    refused = c == 0 ? Refused::Nothing : refusalOf(c, word.size());
    if (c != 0 && refused == Refused::Nothing) {
        word.push_back(static_cast<char>(c));
    }
}

void EditorApp::handleKey(const SDL_KeyboardEvent& key) {
    // While a word is typed all keys go to it, so the shortcuts below do not act.
    if (typingWord) {
        handleTyping(key);
        return;
    }
    const SDLKey sym = key.keysym.sym;
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    const bool control = (key.keysym.mod & KMOD_CTRL) != 0;
    // Escape is left out because a second Escape is what confirms quitting.
    if (sym != SDLK_ESCAPE) {
        askedToQuit = false;
    }
    if (control) {
        if (sym == SDLK_z) {
            world->undo();
        } else if (sym == SDLK_y) {
            world->redo();
        } else if (sym == SDLK_s) {
            // What was saved is shown with its verdict at once.
            world->save();
            recheck();
        } else if (sym == SDLK_e) {
            exportWorld();
        }
        // Control combinations must end here: Ctrl+S would otherwise go on to the plain S below
        // and change the item slots.
        return;
    }
    switch (sym) {
        case SDLK_ESCAPE:
            requestQuit();
            break;
        case SDLK_UP:
            world->goTo(UP);
            break;
        case SDLK_DOWN:
            world->goTo(DOWN);
            break;
        case SDLK_LEFT:
            world->goTo(LEFT);
            break;
        case SDLK_RIGHT:
            world->goTo(RIGHT);
            break;
        case SDLK_n:
            if (inPlayField(pointerX, pointerY)) {
                // Has to be read before placeNpc, which may add the person.
                const bool nobody = !world->area().hasNpc();
                world->placeNpc(pointerX, pointerY);
                if (nobody) {
                    ownNote = "The area had no one: added a person who says " +
                              shortened(visibleText(world->area().npc.text)) +
                              " (T: his word; P: one person fewer).";
                }
            }
            break;
        case SDLK_t:
            // There must be a person before his record is read for the word to start from.
            world->ensureNpc();
            typingWord = true;
            refused = Refused::Nothing;
            // He says the first word of his record, never more than the game reads.
            word = world->area().npc.text.substr(0, npcTextLength);
            break;
        case SDLK_b:
            world->changeCount(WorldEditor::Count::BadGuys, shift ? 1 : -1);
            break;
        case SDLK_p:
            world->changeCount(WorldEditor::Count::Npcs, shift ? 1 : -1);
            break;
        case SDLK_s:
            world->changeCount(WorldEditor::Count::ItemSlots, shift ? 1 : -1);
            break;
        default:
            break;
    }
}

void EditorApp::exportWorld() {
    // The pack is made from the folder: what is in the window is saved
    // there first, in full, or nothing is exported.
    if (world->save() != WorldEditor::SaveResult::Saved) {
        ownNote = world->message() + " Not exported until the world is saved in full.";
        return;
    }
    // Comes before the messages below, which quote statusLine as the verdict.
    recheck();
    PackWriter pack(world->directory());
    if (!pack.write()) {
        ownNote = "Saved, but not exported: " + pack.error() + ".";
        // Flushed first so that earlier verdicts come ahead of the error where both streams end up
        // in one place.
        std::fflush(stdout);
        std::fprintf(stderr, "ostravel-editor: not exported: %s\n", pack.error().c_str());
        return;
    }
    ownNote = "Saved and exported to " + visibleText(pack.written()) + ". Verdict: " + statusLine;
    std::cout << "exported: " << visibleText(pack.written()) << " (verdict: " << statusLine << ")"
              << std::endl;
}

void EditorApp::handle(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) {
        // Only a press clears the note; moving the pointer or releasing a button leaves it to be
        // read.
        ownNote.clear();
    }
    switch (event.type) {
        case SDL_QUIT:
            // The typing line takes the place of the message, so typing must end for the quit
            // question to be seen.
            typingWord = false;
            requestQuit();
            break;
        case SDL_KEYDOWN:
            handleKey(event.key);
            break;
        case SDL_MOUSEMOTION:
            pointerX = event.motion.x;
            pointerY = event.motion.y;
            if (painting) {
                paintAt(pointerX, pointerY);
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            pointerX = event.button.x;
            pointerY = event.button.y;
            askedToQuit = false;
            const int cell = cellAt(pointerX, pointerY);
            if (event.button.button == SDL_BUTTON_LEFT) {
                if (cell >= 0) {
                    painting = true;
                    // Forgets the previous stroke's end; otherwise paintAt would draw a line from
                    // there to the new cell.
                    lastCell = -1;
                    world->beginStroke();
                    paintAt(pointerX, pointerY);
                } else if (pointerY >= EditorView::paletteY &&
                           pointerY < EditorView::paletteY + EditorView::paletteCell) {
                    world->selectTile(pointerX / EditorView::paletteCell);
                }
            } else if (event.button.button == SDL_BUTTON_RIGHT && cell >= 0) {
                world->pickTile(cell);
            }
            break;
        }
        case SDL_MOUSEBUTTONUP:
            // A release counts only if the press began a stroke in the field, so endStroke is
            // paired with beginStroke.
            if (event.button.button == SDL_BUTTON_LEFT && painting) {
                painting = false;
                world->endStroke();
            }
            break;
        default:
            break;
    }
}

// Does one round of the loop and returns false when the editor is to end, with terminated telling
// a signal from an ordinary quit.
bool EditorApp::frame(Uint32 proofBudget) {
    const Uint32 start = SDL_GetTicks();
    if (terminationRequested()) {
        terminated = true;
        return false;
    }
    SDL_Event event;
    while (!quitting && SDL_PollEvent(&event)) {
        handle(event);
    }
    if (quitting) {
        return false;
    }
    // The budget runs from the frame's start, so time spent on events counts against it. This also
    // has to come before the lines are built, since it fills badGuyStarts, which they index by
    // area.
    prove(start, proofBudget);

    const AreaPlan& area = world->area();
    const int tile = world->selectedTile();
    std::vector<std::string> lines;
    lines.push_back(
        "Tile " + std::to_string(tile) + (game::isSolidTileType(tile) ? ": blocks" : ": walkable") +
        "      Area (" + std::to_string(world->column()) + "," + std::to_string(world->row()) +
        "): " + std::to_string(area.counts.badGuys) + " bad guys" +
        (badGuyStarts[world->areaIndex()].empty() ? "" : std::string(" (") + badGuysNote + ")") +
        ", " + std::to_string(area.counts.npcs) + " people, " +
        std::to_string(area.counts.itemSlots) + " item slots" +
        (area.hasNpc() ? "      person at " + at(area.npc.x, area.npc.y) + " says " +
                             shortened(visibleText(area.npc.text))
                       : ""));
    lines.push_back(typingWord ? wordLine() : message());
    lines.push_back(status());
    view->draw(*world, lastVerdict, proven(), badGuyStarts[world->areaIndex()], lines,
               {help, moreHelp});
    SDL_Flip(screen);
    return true;
}

// Returns 0 after an ordinary quit and endedByTermination after SIGTERM.
int EditorApp::run() {
    while (true) {
        const Uint32 start = SDL_GetTicks();
        if (!frame(frameProofBudget)) {
            if (!terminated) {
                return 0;
            }
            if (world->unsaved()) {
                std::fprintf(stderr,
                             "ostravel-editor: ended by SIGTERM; the unsaved changes to %s "
                             "are lost\n",
                             world->directory().c_str());
                std::fflush(stderr);
            }
            return endedByTermination;
        }
        const Uint32 spent = SDL_GetTicks() - start;
        // Tested before subtracting, since the unsigned difference would wrap to an enormous delay
        // after a slow frame. If a frame were 25 ms, 10 ms of work would be followed by 15 ms of
        // sleep.
        if (spent < static_cast<Uint32>(game::frameMilliseconds)) {
            SDL_Delay(game::frameMilliseconds - spent);
        }
    }
}
