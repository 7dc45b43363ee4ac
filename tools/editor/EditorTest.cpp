// The editor driven as a maker drives it: mouse and key events pushed into
// SDL's queue, frames run, and then the world, the files, the screen and
// the console looked at.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "EditorApp.h"
#include "EditorView.h"
#include "TestSupport.h"
#include "WithoutOverride.h"
#include "WorldValidator.h"
#include "common/Constants.h"
#include "common/GameCodes.h"
#include "engine/Engine.h"
#include "world/BadGuyStarts.h"
#include "world/LevelFiles.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

constexpr int wall = 1;

int cell(int column, int row) {
    return row * game::tileColumns + column;
}

// The middle of a cell on screen.
int cellX(int column) {
    return column * game::tileSize + game::tileSize / 2;
}
int cellY(int row) {
    return row * game::tileSize + game::tileSize / 2;
}

// Six areas walled round, with a passage two tiles wide between every two
// neighbours. A wall inside area (1,1) cuts off its west end, so the only
// way from the start to the east of the world is the passage from (0,0)
// to (1,0), at rows 5 and 6.
WorldPlan passageWorld() {
    WorldPlan world = levelfiles::emptyWorld();
    const int last = game::tileColumns - 1;
    const int bottom = game::tileRows - 1;
    for (AreaPlan& area : world.areas) {
        for (int k = 0; k < game::tileCount; ++k) {
            const int c = k % game::tileColumns;
            const int r = k / game::tileColumns;
            const bool ring = c == 0 || r == 0 || c == last || r == bottom;
            area.tiles[static_cast<std::size_t>(k)] = ring ? wall : 0;
        }
    }
    const auto set = [&](int column, int row, int tileColumn, int tileRow, int type) {
        world.area(column, row).tiles[static_cast<std::size_t>(cell(tileColumn, tileRow))] = type;
    };
    for (int row = 0; row < game::worldRows; ++row) {
        for (int column = 0; column + 1 < game::worldColumns; ++column) {
            for (int r : {5, 6}) {
                set(column, row, last, r, 0);
                set(column + 1, row, 0, r, 0);
            }
        }
    }
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int c : {9, 10}) {
            set(column, 0, c, bottom, 0);
            set(column, 1, c, 0, 0);
        }
    }
    for (int r = 1; r < bottom; ++r) {
        set(1, 1, 4, r, wall);
    }
    return world;
}

void writeWorld(const std::string& directory, const WorldPlan& world) {
    std::string error;
    ASSERT_TRUE(levelfiles::writeWorld(directory, world, error)) << error;
}

// A test with the fixture bitmaps as the shipped world and a world
// directory of its own, "world".
class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeAllBitmaps();
        makeDirectory("world");
        shipped = dir.path();
        world = dir.path() + "/world";
    }
    void TearDown() override {
        app.reset();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }

    EditorApp& open() {
        app.reset();
        app = std::make_unique<EditorApp>(world, shipped, OSTRAVEL_EDITOR_FONT);
        EXPECT_TRUE(app->ready()) << app->error();
        EXPECT_TRUE(app->frame());
        return *app;
    }
    // Runs frames until the queue is drained; false once the editor closed.
    bool frames(int count = 2) {
        for (int i = 0; i < count; ++i) {
            if (!app->frame()) {
                return false;
            }
        }
        return true;
    }
    // Backspace as many times.
    static void eraseWord(int length) {
        for (int i = 0; i < length; ++i) {
            pressKey(SDLK_BACKSPACE);
        }
    }
    int tileAt(int column, int row) const {
        return app->editor().area().tiles[static_cast<std::size_t>(cell(column, row))];
    }

    TempDir dir;
    ConsoleCapture capture;
    std::string shipped;
    std::string world;
    std::unique_ptr<EditorApp> app;
};

}  // namespace

TEST_F(EditorTest, OpensOnTheFirstAreaDrawnAsTheGameDrawsIt) {
    writeWorld(world, passageWorld());
    EditorApp& editor = open();
    EXPECT_EQ(editor.editor().column(), 0);
    EXPECT_EQ(editor.editor().row(), 0);
    SDL_Surface* screen = editor.surface();
    // Tile k at 50 * (k mod 20), 50 * (k div 20): a wall cell of the border.
    EXPECT_TRUE(sameColour(screen, 2, 2, tileColour(wall)));
    EXPECT_TRUE(sameColour(screen, 19 * 50 + 2, 4 * 50 + 2, tileColour(wall)));
    // The starting items and the player where they stand.
    EXPECT_TRUE(sameColour(screen, 275 + 3, 75 + 3, art::weapon));
    EXPECT_TRUE(sameColour(screen, 655 + 3, 55 + 3, art::player));
    // The palette: tile k at x = 25 * k from (0, 655).
    for (int k : {0, 1, 20, 36}) {
        EXPECT_TRUE(sameColour(screen, 25 * k + 12, 655 + 12, tileColour(k))) << k;
    }
}

TEST_F(EditorTest, DrawsThePersonOverThePlayerAsTheGameDoes) {
    WorldPlan levels = passageWorld();
    levels.area(0, 0).counts.npcs = 1;
    levels.area(0, 0).npc = {game::playerStartX, game::playerStartY, "Hi", false};
    writeWorld(world, levels);
    EditorApp& editor = open();
    EXPECT_TRUE(
        sameColour(editor.surface(), game::playerStartX + 3, game::playerStartY + 3, art::npc));
}

TEST_F(EditorTest, APaintStrokeIsOneStepToUndoAndRedo) {
    writeWorld(world, passageWorld());
    open();
    click(SDL_BUTTON_LEFT, 25 * 23 + 5, 660);  // select tile 23 on the palette
    pushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, cellX(3), cellY(3));
    pushMouse(SDL_MOUSEMOTION, SDL_BUTTON_LEFT, cellX(7), cellY(3));  // a fast drag
    pushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, cellX(7), cellY(3));
    ASSERT_TRUE(frames());
    EXPECT_EQ(app->editor().selectedTile(), 23);
    for (int c = 3; c <= 7; ++c) {
        EXPECT_EQ(tileAt(c, 3), 23) << c;
    }
    EXPECT_TRUE(sameColour(app->surface(), 5 * 50 + 2, 3 * 50 + 2, tileColour(23)));

    pressKey(SDLK_z, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    for (int c = 3; c <= 7; ++c) {
        EXPECT_EQ(tileAt(c, 3), 0) << c;
    }
    pressKey(SDLK_y, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    EXPECT_EQ(tileAt(5, 3), 23);
}

TEST_F(EditorTest, RightClickPicksTheTileUnderThePointer) {
    writeWorld(world, passageWorld());
    open();
    click(SDL_BUTTON_RIGHT, cellX(0), cellY(4));
    ASSERT_TRUE(frames());
    EXPECT_EQ(app->editor().selectedTile(), wall);
    EXPECT_EQ(tileAt(0, 4), wall);
}

TEST_F(EditorTest, ArrowsGoToTheNeighbourAndStopAtTheBorder) {
    writeWorld(world, passageWorld());
    open();
    struct Move {
        SDLKey key;
        int column;
        int row;
    };
    const Move moves[] = {{SDLK_LEFT, 0, 0},  {SDLK_UP, 0, 0},    {SDLK_RIGHT, 1, 0},
                          {SDLK_RIGHT, 2, 0}, {SDLK_RIGHT, 2, 0}, {SDLK_DOWN, 2, 1},
                          {SDLK_DOWN, 2, 1},  {SDLK_LEFT, 1, 1}};
    for (const Move& move : moves) {
        pressKey(move.key);
        ASSERT_TRUE(frames(1));
        EXPECT_EQ(app->editor().column(), move.column);
        EXPECT_EQ(app->editor().row(), move.row);
    }
}

TEST_F(EditorTest, NPlacesThePersonAndTGivesHimHisWord) {
    writeWorld(world, passageWorld());
    open();
    pressKey(SDLK_RIGHT);
    pushMouse(SDL_MOUSEMOTION, 0, 400, 300);
    pressKey(SDLK_n);
    ASSERT_TRUE(frames());
    const AreaPlan& area = app->editor().area();
    EXPECT_EQ(area.counts.npcs, 1);
    EXPECT_EQ(area.npc.x, 400);
    EXPECT_EQ(area.npc.y, 300);
    EXPECT_TRUE(sameColour(app->surface(), 405, 305, art::npc));
    // The area had no one: adding him is said, with what he says.
    EXPECT_EQ(app->message(),
              "The area had no one: added a person who says Hello (T: his word; P: one person "
              "fewer).");
    // Moving him adds no one, and says nothing.
    pushMouse(SDL_MOUSEMOTION, 0, 450, 320);
    pressKey(SDLK_n);
    ASSERT_TRUE(frames());
    EXPECT_EQ(area.counts.npcs, 1);
    EXPECT_EQ(area.npc.x, 450);
    EXPECT_EQ(app->message(), "");

    // T starts from his word; a blank is not typed (the game's reader stops
    // at one), and the word line says so; Backspace takes a character back.
    pressKey(SDLK_t);
    ASSERT_TRUE(frames());
    EXPECT_EQ(app->wordLine(),
              "Word: Hello_   (blanks cannot be typed: the game reads one word; Enter keeps it, "
              "Escape cancels)");
    eraseWord(5);
    typeText("Go ");
    ASSERT_TRUE(frames());
    EXPECT_EQ(app->wordLine(),
              "Word: Go_   (a blank cannot be typed: the game reads one word; Enter keeps it, "
              "Escape cancels)");
    typeText("east!?");
    pressKey(SDLK_BACKSPACE);
    pressKey(SDLK_RETURN);
    ASSERT_TRUE(frames());
    EXPECT_EQ(area.npc.text, "Goeast!");

    // A control character (Ctrl+[ types escape, Ctrl+G the bell) is
    // refused, and the word line says so until the next key.
    pressKey(SDLK_t);
    eraseWord(7);
    typeText("No");
    for (const Uint16 control : {0x1B, 0x07, 0x01, 0x7F}) {
        pressKey(SDLK_LEFTBRACKET, KMOD_LCTRL, control);
        ASSERT_TRUE(frames());
        EXPECT_EQ(app->wordLine(),
                  "Word: No_   (no control characters in a word; blanks cannot be typed: the game "
                  "reads one word; Enter keeps it, Escape cancels)");
    }
    typeText("pe");
    ASSERT_TRUE(frames());
    EXPECT_EQ(app->wordLine(),
              "Word: Nope_   (blanks cannot be typed: the game reads one word; Enter keeps it, "
              "Escape cancels)");
    pressKey(SDLK_ESCAPE);
    ASSERT_TRUE(frames());
    EXPECT_EQ(area.npc.text, "Goeast!");
    EXPECT_FALSE(app->typing());
}

// What cannot be typed into the word is refused in the same words whether
// typed key by key or given whole (as the page's word field gives it).
TEST_F(EditorTest, AWordIsRefusedInTheSameWordsTypedOrGivenWhole) {
    struct Case {
        const char* name;
        std::string before;
        Uint16 typed;
        std::string bytes;  // the character as the page gives it, in UTF-8
        const char* reason;
    };
    const Case cases[] = {
        {"a character past what the game reads", std::string(npcTextLength, 'a'), 'b', "b",
         "at most 254 characters: the game reads no more"},
        {"a blank", "Go", ' ', " ", "a blank cannot be typed: the game reads one word"},
        {"a control character", "Go", 0x07, "\x07",
         "no control characters in a word; blanks cannot be typed: the game reads one word"},
        {"a letter outside ASCII", "Go", 0xE9, "\xC3\xA9",
         "only ASCII letters, digits and punctuation (33 to 126) can be typed"},
    };
    writeWorld(world, passageWorld());
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pressKey(SDLK_t);
        ASSERT_TRUE(frames(1));
        // SDL's queue holds 128 events: a frame after every 50 keys.
        for (std::size_t left = app->editor().area().npc.text.size(); left > 0;) {
            const std::size_t now = std::min<std::size_t>(left, 50);
            eraseWord(static_cast<int>(now));
            ASSERT_TRUE(frames(1));
            left -= now;
        }
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            pressKey(SDLK_a, KMOD_NONE, static_cast<Uint16>(c.before[i]));
            if (i % 100 == 99) {
                ASSERT_TRUE(frames(1));
            }
        }
        pressKey(SDLK_x, KMOD_NONE, c.typed);
        ASSERT_TRUE(frames(1));
        EXPECT_EQ(app->wordLine(),
                  "Word: " + c.before + "_   (" + c.reason + "; Enter keeps it, Escape cancels)");
        EXPECT_EQ(EditorApp::wordProblem(c.before), "");
        EXPECT_EQ(EditorApp::wordProblem(c.before + c.bytes), c.reason);
        EXPECT_EQ(EditorApp::wordProblem(c.bytes + c.before), c.reason);
        pressKey(SDLK_RETURN);
        ASSERT_TRUE(frames(1));
        EXPECT_EQ(app->editor().area().npc.text, c.before);
    }
    // An empty word: he keeps his, and both say so.
    pressKey(SDLK_t);
    ASSERT_TRUE(frames(1));
    eraseWord(2);
    pressKey(SDLK_RETURN);
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(app->editor().area().npc.text, "Go");
    const std::string empty = "an empty word is not kept: he keeps the one he has";
    EXPECT_EQ(app->message(), "Word: " + empty + ".");
    EXPECT_EQ(EditorApp::wordProblem(""), empty);
}

TEST_F(EditorTest, AWordStopsAtTheLengthTheGameReads) {
    writeWorld(world, passageWorld());
    open();
    pressKey(SDLK_t);
    // SDL's queue holds 128 events: a frame after every 100 keys.
    for (int i = 0; i < 300; ++i) {
        pressKey(SDLK_a, KMOD_NONE, 'a');
        if (i % 100 == 99) {
            ASSERT_TRUE(frames(1));
        }
    }
    pressKey(SDLK_RETURN);
    ASSERT_TRUE(frames());
    // Added to his word ("Hello"), up to what the game reads.
    EXPECT_EQ(app->editor().area().npc.text, "Hello" + std::string(npcTextLength - 5, 'a'));
    EXPECT_EQ(app->editor().area().counts.npcs, 1);
}

TEST_F(EditorTest, ShiftRaisesACountAndThePlainKeyLowersItWithinTheLimits) {
    WorldPlan fixture = passageWorld();
    fixture.area(1, 0).counts = {game::maxAreaCount, 0, 2, false};
    writeWorld(world, fixture);
    open();
    pressKey(SDLK_RIGHT);
    pressKey(SDLK_b, KMOD_LSHIFT);  // already at the limit
    pressKey(SDLK_p, KMOD_LSHIFT);
    pressKey(SDLK_p, KMOD_RSHIFT);
    pressKey(SDLK_s);
    pressKey(SDLK_s);
    pressKey(SDLK_s);  // not below 0
    ASSERT_TRUE(frames());
    const DataCounts& counts = app->editor().area().counts;
    EXPECT_EQ(counts.badGuys, game::maxAreaCount);
    EXPECT_EQ(counts.npcs, 2);
    EXPECT_EQ(counts.itemSlots, 0);
    pressKey(SDLK_b);
    ASSERT_TRUE(frames());
    EXPECT_EQ(counts.badGuys, game::maxAreaCount - 1);
}

TEST_F(EditorTest, UndoReachesAcrossAreasAndShowsWhereTheChangeWas) {
    writeWorld(world, passageWorld());
    open();
    pressKey(SDLK_b, KMOD_LSHIFT);
    pressKey(SDLK_RIGHT);
    pressKey(SDLK_RIGHT);
    click(SDL_BUTTON_RIGHT, cellX(0), cellY(0));
    click(SDL_BUTTON_LEFT, cellX(5), cellY(5));
    ASSERT_TRUE(frames());
    EXPECT_EQ(tileAt(5, 5), wall);
    pressKey(SDLK_z, KMOD_LCTRL);
    pressKey(SDLK_z, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    EXPECT_EQ(app->editor().column(), 0);
    EXPECT_EQ(app->editor().area().counts.badGuys, 0);
    EXPECT_EQ(app->editor().world().area(2, 0).tiles[cell(5, 5)], 0);
    pressKey(SDLK_y, KMOD_LCTRL);
    pressKey(SDLK_y, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    EXPECT_EQ(app->editor().column(), 2);
    EXPECT_EQ(tileAt(5, 5), wall);
    EXPECT_EQ(app->editor().world().area(0, 0).counts.badGuys, 1);
}

TEST_F(EditorTest, WallingOffThePassageShowsTheFarAreaUnreachableUntilUndone) {
    writeWorld(world, passageWorld());
    open();
    EXPECT_EQ(app->status(), EditorApp::playable);
    EXPECT_EQ(capture.take(), std::string("verdict: ") + EditorApp::playable + "\n");
    // A reached cell is tinted: no longer the plain grass colour.
    EXPECT_FALSE(sameColour(app->surface(), cellX(10), cellY(6), tileColour(0)));
    EXPECT_TRUE(app->verdict().reached[levelfiles::areaIndex(1, 0)][cell(10, 6)]);

    click(SDL_BUTTON_RIGHT, cellX(0), cellY(0));
    pushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, cellX(19), cellY(5));
    pushMouse(SDL_MOUSEMOTION, SDL_BUTTON_LEFT, cellX(19), cellY(6));
    pushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, cellX(19), cellY(6));
    ASSERT_TRUE(frames());
    const std::string verdictLine =
        "verdict: the edge between area (0,0) and area (1,0) is open on the east side only at "
        "row 5; passages must line up (and ";
    const std::string printed = capture.take();
    EXPECT_EQ(printed.rfind(verdictLine, 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_EQ(printed.substr(verdictLine.size() - 5),
              "(and " + std::to_string(app->verdict().problems.size() - 1) + " more)\n");
    const auto& problems = app->verdict().problems;
    EXPECT_NE(
        std::find(problems.begin(), problems.end(), "area (1,0) cannot be reached from the start"),
        problems.end());
    const auto& far = app->verdict().reached[levelfiles::areaIndex(1, 0)];
    EXPECT_EQ(std::count(far.begin(), far.end(), true), 0);
    // The passage's ends are framed in red.
    EXPECT_TRUE(sameColour(app->surface(), 19 * 50 + 1, 5 * 50 + 1, {255, 30, 30}));

    pressKey(SDLK_z, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    EXPECT_EQ(app->status(), EditorApp::playable);
    EXPECT_EQ(capture.take(), std::string("verdict: ") + EditorApp::playable + "\n");
}

// What the editor shows while the world is proved a slice at a time, as
// in a frame of a big world: "checking..." until the proof is done, then
// the verdict of a proof run at once, and nothing printed meanwhile.
TEST_F(EditorTest, AnEditShowsCheckingUntilItsProofIsDoneThenTheWholeProofsVerdict) {
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    const auto wallOffThePassage = [] {
        click(SDL_BUTTON_RIGHT, cellX(0), cellY(0));
        pushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, cellX(19), cellY(5));
        pushMouse(SDL_MOUSEMOTION, SDL_BUTTON_LEFT, cellX(19), cellY(6));
        pushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, cellX(19), cellY(6));
    };
    const Case cases[] = {
        {"walling off the passage", wallOffThePassage},
        {"walling it off, then undoing it while the proof runs",
         [&] {
             wallOffThePassage();
             ASSERT_TRUE(app->frame(0));
             EXPECT_EQ(app->status(), EditorApp::checking);
             pressKey(SDLK_z, KMOD_LCTRL);
         }},
        {"one item slot fewer", [] { pressKey(SDLK_s); }},
        {"the person put into a wall",
         [] {
             pushMouse(SDL_MOUSEMOTION, 0, cellX(0) - 20, cellY(3));
             pressKey(SDLK_n);
         }},
    };
    const SpriteSizes sizes = SpriteSizes::fromDirectory(shipped);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeWorld(world, passageWorld());
        open();
        const std::string before = app->status();
        capture.take();
        c.edit();
        ASSERT_TRUE(app->frame(0));
        EXPECT_EQ(app->status(), EditorApp::checking);
        EXPECT_FALSE(app->proven());
        // The lines under the play field say it too.
        const auto& rows = app->textRows();
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [](const auto& row) { return row.text == EditorApp::checking; }));
        int frameCount = 1;
        while (!app->proven() && frameCount < 100000) {
            ASSERT_TRUE(app->frame(0));
            ++frameCount;
        }
        ASSERT_TRUE(app->proven());
        const WorldVerdict whole = WorldValidator::check(app->editor().world(), sizes);
        EXPECT_EQ(app->verdict().problems, whole.problems);
        EXPECT_EQ(app->verdict().reached, whole.reached);
        EXPECT_EQ(app->verdict().marks.size(), whole.marks.size());
        const std::string line = app->status();
        if (whole.problems.empty()) {
            EXPECT_EQ(line, EditorApp::playable);
        } else {
            EXPECT_EQ(line.rfind(whole.problems.front(), 0), 0u) << line;
        }
        // Only a finished verdict is printed, and only when it differs.
        EXPECT_EQ(capture.take(), line == before ? "" : "verdict: " + line + "\n");
    }
}

// While the proof runs, the last verdict's tint and red frames stay, drawn
// faintly: they are no longer the world's as it is.
TEST_F(EditorTest, TheLastVerdictIsDrawnFaintlyWhileTheWorldIsProvedAgain) {
    writeWorld(world, passageWorld());
    open();
    click(SDL_BUTTON_RIGHT, cellX(0), cellY(0));
    pushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, cellX(19), cellY(5));
    pushMouse(SDL_MOUSEMOTION, SDL_BUTTON_LEFT, cellX(19), cellY(6));
    pushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, cellX(19), cellY(6));
    ASSERT_TRUE(frames());
    const Rgb red{255, 30, 30};
    const Rgb tinted = pixelAt(app->surface(), cellX(10), cellY(6));
    ASSERT_TRUE(sameColour(app->surface(), 19 * 50 + 1, 5 * 50 + 1, red));

    click(SDL_BUTTON_LEFT, cellX(12), cellY(8));  // a wall on a reached cell
    ASSERT_TRUE(app->frame(0));
    ASSERT_EQ(app->status(), EditorApp::checking);
    EXPECT_FALSE(sameColour(app->surface(), 19 * 50 + 1, 5 * 50 + 1, red));
    EXPECT_FALSE(sameColour(app->surface(), cellX(10), cellY(6), tinted));
    EXPECT_FALSE(sameColour(app->surface(), cellX(10), cellY(6), tileColour(0)));
    // A thin frame, one pixel wide.
    EXPECT_TRUE(sameColour(app->surface(), 19 * 50 + 1, 5 * 50, {140, 70, 70}));

    while (!app->proven()) {
        ASSERT_TRUE(app->frame(0));
    }
    ASSERT_TRUE(app->frame(0));
    EXPECT_TRUE(sameColour(app->surface(), 19 * 50 + 1, 5 * 50 + 1, red));
    EXPECT_TRUE(sameColour(app->surface(), cellX(10), cellY(6), tinted));
}

// What acts on the verdict finishes the proof first: the verdict shown once
// the command is done is that of the world saved or exported.
TEST_F(EditorTest, SavingOrExportingWhileTheProofRunsFinishesItFirst) {
    struct Case {
        const char* name;
        int modifiers;
        SDLKey key;
    };
    const Case cases[] = {{"Ctrl+S", KMOD_LCTRL, SDLK_s}, {"Ctrl+E", KMOD_LCTRL, SDLK_e}};
    const SpriteSizes sizes = SpriteSizes::fromDirectory(shipped);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(world);
        fs::remove(world + ".ostravel");
        fs::create_directory(world);
        writeWorld(world, passageWorld());
        open();
        click(SDL_BUTTON_RIGHT, cellX(0), cellY(0));
        click(SDL_BUTTON_LEFT, cellX(19), cellY(5));
        ASSERT_TRUE(app->frame(0));
        ASSERT_EQ(app->status(), EditorApp::checking);
        pressKey(c.key, c.modifiers);
        ASSERT_TRUE(app->frame(0));
        ASSERT_TRUE(app->proven());
        const WorldVerdict saved = WorldValidator::check(levelfiles::readWorld(world), sizes);
        ASSERT_FALSE(saved.problems.empty());
        EXPECT_EQ(app->verdict().problems, saved.problems);
        EXPECT_EQ(app->status().rfind(saved.problems.front(), 0), 0u) << app->status();
        if (c.key == SDLK_e) {
            EXPECT_NE(app->message().find(". Verdict: " + app->status()), std::string::npos)
                << app->message();
        }
    }
}

TEST_F(EditorTest, SavesFilesTheGameBuildsTheSameWorldFrom) {
    writeWorld(world, passageWorld());
    open();
    pushMouse(SDL_MOUSEMOTION, 0, 300, 400);
    pressKey(SDLK_n);
    pressKey(SDLK_t);
    eraseWord(5);
    typeText("Hi");
    pressKey(SDLK_RETURN);
    pressKey(SDLK_b, KMOD_LSHIFT);
    click(SDL_BUTTON_LEFT, 25 * 5 + 3, 670);
    click(SDL_BUTTON_LEFT, cellX(2), cellY(2));
    pressKey(SDLK_s, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    EXPECT_FALSE(app->editor().unsaved());
    EXPECT_EQ(bytesOf(world + "/level00.npc"), "300 400 Hi\n");
    EXPECT_EQ(bytesOf(world + "/level00.dat"), "1 1 8\n");

    // No temporary file is left behind.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(world)) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 18 + 12);  // the level files and the bitmaps it lacked

    app.reset();
    ASSERT_EQ(chdir(world.c_str()), 0);
    capture.take();
    {
        Engine game(game::screenWidth, game::screenHeight, false);
        ASSERT_FALSE(game.error);
        EXPECT_EQ(game.areas[0]->getNumBadGuys(), 1);
        EXPECT_EQ(game.areas[0]->npcs[0]->getText(), "Hi");
        EXPECT_EQ(game.tiles[cell(2, 2)]->type, 5);
    }
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

// The line with its blanks taken out: rows are broken at blanks.
std::string withoutBlanks(const std::string& text) {
    std::string kept;
    for (char c : text) {
        if (c != ' ') {
            kept.push_back(c);
        }
    }
    return kept;
}

// Every row of text lies inside the window under the palette and clear of
// the small map, no row holds the whole line (it was wrapped), the rows
// hold all of it, and nothing is written beside them.
void expectWrappedInside(const EditorApp& editor, const std::string& line) {
    SDL_Surface* screen = editor.surface();
    std::string all;
    for (const EditorView::TextRow& row : editor.textRows()) {
        SCOPED_TRACE(row.text);
        EXPECT_GE(row.box.x, 0);
        EXPECT_GT(row.box.w, 0);
        EXPECT_LE(row.box.x + row.box.w, EditorView::textRight);
        EXPECT_GE(row.box.y, EditorView::textY);
        EXPECT_LE(row.box.y + row.box.h, screen->h);
        EXPECT_NE(row.text, line);
        all += row.text;
    }
    EXPECT_NE(withoutBlanks(all).find(withoutBlanks(line)), std::string::npos) << line;
    const int mapRight =
        EditorView::smallMapX + game::worldColumns * (EditorView::smallMapArea + 2);
    const int mapBottom =
        EditorView::smallMapY + game::worldRows * (EditorView::smallMapArea * 2 / 3 + 2);
    for (int y = EditorView::textY; y < screen->h; ++y) {
        for (int x = EditorView::textRight; x < screen->w; ++x) {
            const bool onMap = x >= EditorView::smallMapX && x < mapRight &&
                               y >= EditorView::smallMapY && y < mapBottom;
            if (!onMap) {
                ASSERT_TRUE(sameColour(screen, x, y, {0, 0, 0})) << x << ", " << y;
            }
        }
    }
}

TEST_F(EditorTest, LongMessagesWrapInsideTheWindow) {
    // Every map cut short: the first save leaves all six untouched and
    // names them.
    writeWorld(world, passageWorld());
    const std::vector<std::string> maps = {"level00.map", "level01.map", "level10.map",
                                           "level11.map", "level20.map", "level21.map"};
    for (const std::string& name : maps) {
        writeTextFile(world + "/" + name, bytesOf(world + "/" + name).substr(0, 40));
        writeTextFile(world + "/" + name.substr(0, 7) + ".dat", "0 0 0 and more\n");
    }
    open();
    pressKey(SDLK_s, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    EXPECT_EQ(app->message(),
              "Saved 6 of the 18 level files in " + world +
                  " and 12 bitmaps the world lacked. Left untouched: level00.map, level00.dat, "
                  "level01.map, level01.dat, level10.map, level10.dat, level11.map, level11.dat, "
                  "level20.map, level20.dat, level21.map, level21.dat (read only in part: the "
                  "game reads less than it holds). Ctrl+S again replaces them.");
    expectWrappedInside(*app, app->message());

    // The longest word the game reads, while it is typed.
    pressKey(SDLK_t);
    for (std::size_t i = 0; i < npcTextLength; ++i) {
        pressKey(SDLK_w, KMOD_NONE, 'w');
        if (i % 100 == 99) {
            ASSERT_TRUE(frames(1));
        }
    }
    ASSERT_TRUE(frames());
    expectWrappedInside(*app, app->wordLine());
}

TEST_F(EditorTest, ShowsTheBadGuysFaintlyWhereTheGameStartsThem) {
    WorldPlan levels = passageWorld();
    levels.area(0, 0).counts.badGuys = 3;
    levels.area(0, 1).counts.badGuys = -2;  // none built, nothing drawn
    levels.area(1, 0).counts.badGuys = 2;
    writeWorld(world, levels);
    // Where the game starts them, played beside the fixture bitmaps.
    writeWorld(shipped, levels);
    std::vector<std::pair<int, int>> started;
    {
        Engine game(game::screenWidth, game::screenHeight, false);
        ASSERT_FALSE(game.error);
        for (const auto& badGuy : game.areas[levelfiles::areaIndex(1, 0)]->badGuys) {
            started.emplace_back(badGuy->x, badGuy->y);
        }
    }
    ASSERT_EQ(started.size(), 2u);

    open();
    pressKey(SDLK_RIGHT);
    ASSERT_TRUE(frames());
    std::vector<std::pair<int, int>> shown;
    for (const BadGuyStarts::Place& place : app->badGuysHere()) {
        shown.emplace_back(place.x, place.y);
    }
    EXPECT_EQ(shown, started);
    std::string text;
    for (const EditorView::TextRow& row : app->textRows()) {
        text += row.text;
    }
    EXPECT_NE(withoutBlanks(text).find(
                  withoutBlanks(std::string("2 bad guys (") + EditorApp::badGuysNote + ")")),
              std::string::npos)
        << text;

    // Faint: what lies under him shows through.
    const int x = started[1].first + art::badGuySize / 2;
    const int y = started[1].second + art::badGuySize / 2;
    const Rgb with = pixelAt(app->surface(), x, y);
    pressKey(SDLK_b);
    ASSERT_TRUE(frames());
    const Rgb without = pixelAt(app->surface(), x, y);
    EXPECT_GT(with.r, without.r + 40);
    EXPECT_LT(with.r, 200);
    EXPECT_FALSE(sameColour(app->surface(), x, y, art::badGuy));
}

namespace {

// The holes of the bad guys' picture in the test below.
constexpr int badGuyGap = 3;
constexpr int badGuyBorder = 2;
bool holeOfBadGuy(int x, int y) {
    return (x + y) % badGuyGap == 0 || x < badGuyBorder || y < badGuyBorder ||
           x >= art::badGuySize - badGuyBorder || y >= art::badGuySize - badGuyBorder;
}

// The play field's pixels, as stored.
std::vector<Uint32> fieldPixels(SDL_Surface* surface) {
    std::vector<Uint32> pixels;
    const int bytes = surface->format->BytesPerPixel;
    SDL_LockSurface(surface);
    for (int y = 0; y < game::tileRows * game::tileSize; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            Uint32 value = 0;
            std::memcpy(&value,
                        static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes,
                        static_cast<std::size_t>(bytes));
            pixels.push_back(value);
        }
    }
    SDL_UnlockSurface(surface);
    return pixels;
}

SurfacePtr copyOf(SDL_Surface* surface) {
    return SurfacePtr(SDL_ConvertSurface(surface, surface->format, SDL_SWSURFACE));
}

// How far, in a colour's 0 to 255, the editor may show bad guys standing
// on one another from how they darken each other drawn one by one: one
// step of the 16-bit screen's red or blue, 8 or 9 (SDL 1.2.15 shows none
// here, sdl12-compat one).
constexpr int overlapSlack = 9;

// The bad guys' picture, red with see-through holes and border, drawn one
// by one as the game draws them: every pixel of the field under at most one
// of them is as the editor shows it; under two or more, within
// overlapSlack.
void expectBadGuysAsOneByOne(SDL_Surface* shown, SDL_Surface* under,
                             const std::vector<BadGuyStarts::Place>& places, bool overlapping) {
    ASSERT_FALSE(places.empty());
    Sprite badGuy("badguy.bmp", 0, 0, true);
    ASSERT_NE(badGuy.getImage(), nullptr);
    SDL_SetAlpha(badGuy.getImage(), SDL_SRCALPHA, EditorArt::faintAlpha);
    SurfacePtr oneByOne = copyOf(under);
    ASSERT_TRUE(oneByOne);
    for (const BadGuyStarts::Place& place : places) {
        badGuy.setPosition(place.x, place.y);
        drawSprite(badGuy, oneByOne.get());
    }

    const int width = under->w;
    const int height = game::tileRows * game::tileSize;
    std::vector<int> cover(static_cast<std::size_t>(width * height), 0);
    for (const BadGuyStarts::Place& place : places) {
        for (int y = 0; y < art::badGuySize; ++y) {
            for (int x = 0; x < art::badGuySize; ++x) {
                const int px = std::max(place.x, 0) + x;
                const int py = std::max(place.y, 0) + y;
                if (px < width && py < height && !holeOfBadGuy(x, y)) {
                    ++cover[static_cast<std::size_t>(py * width + px)];
                }
            }
        }
    }
    const std::vector<Uint32> editor = fieldPixels(shown);
    const std::vector<Uint32> expected = fieldPixels(oneByOne.get());
    const std::vector<Uint32> bare = fieldPixels(under);
    int differing = 0;
    int singles = 0;
    int overlaps = 0;
    for (std::size_t k = 0; k < editor.size(); ++k) {
        singles += cover[k] == 1 ? 1 : 0;
        overlaps += cover[k] > 1 ? 1 : 0;
        if (cover[k] == 1) {
            EXPECT_NE(expected[k], bare[k]);
        }
        int off = editor[k] == expected[k] ? 0 : 255;
        if (cover[k] > 1) {
            Uint8 a[3];
            Uint8 b[3];
            SDL_GetRGB(editor[k], shown->format, &a[0], &a[1], &a[2]);
            SDL_GetRGB(expected[k], shown->format, &b[0], &b[1], &b[2]);
            off = 0;
            for (int c = 0; c < 3; ++c) {
                off = std::max(off, std::abs(a[c] - b[c]));
            }
        }
        if ((cover[k] <= 1 ? off != 0 : off > overlapSlack) && ++differing <= 5) {
            ADD_FAILURE() << "at " << k % static_cast<std::size_t>(width) << ","
                          << k / static_cast<std::size_t>(width) << " under " << cover[k] << " off "
                          << off;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(singles, 0);
    if (overlapping) {
        EXPECT_GT(overlaps, 0);
    }
}

}  // namespace

TEST_F(EditorTest, TheFaintBadGuysLayerIsTheirPixelsAndFollowsTheAreaAndTheCount) {
    {
        SurfacePtr picture(
            holedPicture(art::badGuySize, art::badGuySize, art::badGuy, badGuyGap, badGuyBorder));
        ASSERT_TRUE(picture);
        ASSERT_EQ(SDL_SaveBMP(picture.get(), "badguy.bmp"), 0);
    }
    writeWorld(world, passageWorld());
    open();
    const auto proved = [&] {
        for (int i = 0; i < 10000 && !app->proven(); ++i) {
            if (!app->frame()) {
                return false;
            }
        }
        return app->proven() && frames();
    };
    const auto raise = [&](int count) {
        for (int i = 0; i < count; ++i) {
            pressKey(SDLK_b, KMOD_LSHIFT);
        }
    };
    pressKey(SDLK_RIGHT);
    ASSERT_TRUE(proved());
    ASSERT_TRUE(app->badGuysHere().empty());
    SurfacePtr under10 = copyOf(app->surface());
    pressKey(SDLK_RIGHT);
    ASSERT_TRUE(proved());
    ASSERT_TRUE(app->badGuysHere().empty());
    SurfacePtr under20 = copyOf(app->surface());
    ASSERT_TRUE(under10 && under20);

    raise(6);
    ASSERT_TRUE(proved());
    ASSERT_EQ(app->badGuysHere().size(), 6u);
    expectBadGuysAsOneByOne(app->surface(), under20.get(), app->badGuysHere(), false);

    pressKey(SDLK_LEFT);
    raise(80);
    ASSERT_TRUE(proved());
    ASSERT_EQ(app->badGuysHere().size(), 80u);
    expectBadGuysAsOneByOne(app->surface(), under10.get(), app->badGuysHere(), true);
    pressKey(SDLK_b);
    pressKey(SDLK_b);
    ASSERT_TRUE(proved());
    ASSERT_EQ(app->badGuysHere().size(), 78u);
    expectBadGuysAsOneByOne(app->surface(), under10.get(), app->badGuysHere(), true);

    pressKey(SDLK_RIGHT);
    ASSERT_TRUE(proved());
    expectBadGuysAsOneByOne(app->surface(), under20.get(), app->badGuysHere(), false);
}

TEST_F(EditorTest, TheFirstSaveDoesNotOverwriteAFileReadOnlyInPart) {
    writeWorld(world, passageWorld());
    const std::string shortMap = bytesOf(world + "/level10.map").substr(0, 40) + " grass";
    writeTextFile(world + "/level10.map", shortMap);
    writeTextFile(world + "/level21.dat", "2 x 0\n");
    open();
    EXPECT_NE(app->message().find("level10.map, level21.dat"), std::string::npos) << app->message();
    // As far as the game reads it: the numbers before the word, then grass.
    EXPECT_EQ(app->editor().world().area(1, 0).tiles[0], wall);
    EXPECT_EQ(app->editor().world().area(1, 0).tiles[cell(5, 5)], 0);
    EXPECT_EQ(app->editor().world().area(2, 1).counts.badGuys, 2);

    pressKey(SDLK_s, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    EXPECT_EQ(bytesOf(world + "/level10.map"), shortMap);
    EXPECT_EQ(bytesOf(world + "/level21.dat"), "2 x 0\n");
    EXPECT_NE(app->message().find("Ctrl+S again"), std::string::npos) << app->message();
    EXPECT_NE(app->message().find("Saved 16 of the 18 level files"), std::string::npos)
        << app->message();
    // The rest of the world is saved.
    EXPECT_TRUE(fs::exists(world + "/tile.bmp"));

    pressKey(SDLK_s, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    EXPECT_EQ(bytesOf(world + "/level10.map"),
              levelfiles::mapText(app->editor().world().area(1, 0).tiles));
    EXPECT_EQ(bytesOf(world + "/level21.dat"), "2 0 0\n");
}

TEST_F(EditorTest, ADirectoryThatCannotBeWrittenKeepsTheEditsAndSaysWhy) {
    writeWorld(world, passageWorld());
    open();
    pressKey(SDLK_b, KMOD_LSHIFT);
    ASSERT_TRUE(frames());
    // A file where the directory was: nothing can be written there any more.
    fs::rename(world, dir.path() + "/moved");
    writeTextFile(world, "not a directory\n");
    pressKey(SDLK_s, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    EXPECT_TRUE(app->editor().unsaved());
    EXPECT_EQ(app->editor().world().area(0, 0).counts.badGuys, 1);
    EXPECT_EQ(app->message(), "Not saved: cannot write in " + world +
                                  ": Not a directory. Your edits stay in the window.");
    EXPECT_EQ(bytesOf(world), "not a directory\n");
}

TEST_F(EditorTest, ADirectoryWithoutWritePermissionKeepsTheEdits) {
    writeWorld(world, passageWorld());
    open();
    pressKey(SDLK_b, KMOD_LSHIFT);
    chmod(world.c_str(), 0555);
    {
        WithoutOverride ordinaryUser;
        ASSERT_TRUE(ordinaryUser.ok);
        pressKey(SDLK_s, KMOD_LCTRL);
        ASSERT_TRUE(frames());
    }
    chmod(world.c_str(), 0755);
    EXPECT_TRUE(app->editor().unsaved());
    EXPECT_EQ(app->message(), "Not saved: cannot write in " + world +
                                  ": Permission denied. Nothing was replaced; your edits stay in "
                                  "the window.");
    EXPECT_EQ(bytesOf(world + "/level00.dat"), "0 0 8\n");
}

TEST_F(EditorTest, ADirectoryWithoutLevelFilesStartsAnEmptyWorldAndSavesAllEighteen) {
    // Not there yet: saving makes it. The shipped world has two sounds.
    writeTextFile(game::shotSound, "shot's bytes");
    writeTextFile(game::themeSound, "theme's bytes");
    world = dir.path() + "/new";
    open();
    const WorldPlan& fresh = app->editor().world();
    EXPECT_EQ(fresh.area(0, 0).tiles[cell(0, 0)], wall);
    EXPECT_EQ(fresh.area(0, 0).tiles[cell(5, 5)], 0);
    EXPECT_EQ(fresh.area(1, 0).tiles[cell(0, 5)], 0);  // inner edges are open
    EXPECT_EQ(app->status(), EditorApp::playable);
    EXPECT_EQ(fresh.area(1, 1).tiles[cell(5, 12)], wall);
    pressKey(SDLK_s, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    EXPECT_EQ(bytesOf(world + "/level00.dat"), "0 0 8\n");
    EXPECT_EQ(bytesOf(world + "/level21.dat"), "0 0 0\n");
    EXPECT_EQ(app->message(), "Saved the 18 level files in " + world +
                                  " and 12 bitmaps the world lacked and 2 sounds it lacked.");
    EXPECT_EQ(bytesOf(world + "/" + game::shotSound), "shot's bytes");
    EXPECT_EQ(bytesOf(world + "/" + game::themeSound), "theme's bytes");
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            for (LevelFile kind : {LevelFile::Map, LevelFile::Data, LevelFile::Npc}) {
                EXPECT_TRUE(fs::exists(levelfiles::path(world, column, row, kind)));
            }
        }
    }
}

TEST_F(EditorTest, TwoEditorsOnANewWorldHoldBackWhatTheOtherSaved) {
    world = dir.path() + "/new";
    open();
    // A second editor on the same new world, opened before anything is saved.
    WorldEditor other(world, shipped);
    const std::string changed = "(changed on disk since it was opened)";

    pressKey(SDLK_b, KMOD_LSHIFT);
    pressKey(SDLK_s, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    EXPECT_EQ(app->message().rfind("Saved the 18 level files in " + world, 0), 0u)
        << app->message();
    ASSERT_EQ(bytesOf(world + "/level00.dat"), "1 0 8\n");

    // The other's first save leaves what the first wrote; its second replaces it.
    other.changeCount(WorldEditor::Count::ItemSlots, -1);
    EXPECT_EQ(other.save(), WorldEditor::SaveResult::AskedToConfirm);
    EXPECT_EQ(other.message().rfind("Saved 0 of the 18 level files in " + world, 0), 0u)
        << other.message();
    EXPECT_NE(other.message().find("level00.dat"), std::string::npos) << other.message();
    EXPECT_NE(other.message().find(changed + ". Ctrl+S again replaces them."), std::string::npos)
        << other.message();
    EXPECT_EQ(bytesOf(world + "/level00.dat"), "1 0 8\n");
    EXPECT_EQ(other.save(), WorldEditor::SaveResult::Saved);
    EXPECT_EQ(bytesOf(world + "/level00.dat"), "0 0 7\n");

    // And the first, whose files were replaced after its save, holds back
    // what the other wrote.
    pressKey(SDLK_b, KMOD_LSHIFT);
    pressKey(SDLK_s, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    EXPECT_EQ(app->message().rfind("Saved 0 of the 18 level files in " + world, 0), 0u)
        << app->message();
    EXPECT_NE(app->message().find(changed), std::string::npos) << app->message();
    EXPECT_EQ(bytesOf(world + "/level00.dat"), "0 0 7\n");
    pressKey(SDLK_s, KMOD_LCTRL);
    ASSERT_TRUE(frames());
    EXPECT_EQ(bytesOf(world + "/level00.dat"), "2 0 8\n");
}

TEST_F(EditorTest, QuittingWithUnsavedChangesAsksOnce) {
    struct Way {
        const char* name;
        void (*quit)();
    };
    const Way ways[] = {{"Escape", [] { pressKey(SDLK_ESCAPE); }}, {"close", pushQuit}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        writeWorld(world, passageWorld());
        open();
        way.quit();
        EXPECT_FALSE(frames(1)) << "nothing to lose: it closes at once";

        open();
        pressKey(SDLK_b, KMOD_LSHIFT);
        way.quit();
        ASSERT_TRUE(frames(1));
        EXPECT_NE(app->message().find("Unsaved changes"), std::string::npos);
        way.quit();
        EXPECT_FALSE(frames(1));
        EXPECT_EQ(bytesOf(world + "/level00.dat"), "0 0 8\n");
    }
}

TEST_F(EditorTest, SigtermEndsItAtOnceAndReportsUnsavedChangesOnTheErrorStream) {
    writeWorld(world, passageWorld());
    const std::string errors = dir.path() + "/errors";
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);  // SDL's own handler would ask about the changes and wait
        if (freopen(errors.c_str(), "w", stderr) == nullptr) {
            _exit(3);
        }
        EditorApp::endOnTermination();
        EditorApp editor(world, shipped, OSTRAVEL_EDITOR_FONT);
        pressKey(SDLK_b, KMOD_LSHIFT);
        editor.frame();
        editor.frame();
        kill(getpid(), SIGTERM);
        _exit(editor.run());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), EditorApp::endedByTermination);
    EXPECT_EQ(bytesOf(errors),
              "ostravel-editor: ended by SIGTERM; the unsaved changes to " + world + " are lost\n");
    EXPECT_EQ(bytesOf(world + "/level00.dat"), "0 0 8\n");
}
