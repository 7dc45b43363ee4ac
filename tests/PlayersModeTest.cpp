#include <cstdlib>
#include <string>
#include <vector>

#include "HomeAreaTest.h"
#include "shell/BandGlyphs.h"
#include "shell/BandText.h"
#include "shell/GameLoop.h"
#include "shell/Input.h"
#include "shell/LaunchOptions.h"
#include "shell/Shell.h"
#include "shell/StatusBand.h"

using namespace testsupport;

namespace {

// What one step of a walk left on screen and on the console.
struct Step {
    std::vector<Rgb> aboveBand;  // every pixel of the rows above the band
    std::string console;
    std::vector<std::string> bandLines;
};

std::vector<Rgb> rowsAboveBand(SDL_Surface* screen) {
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(screen->w) * StatusBand::top);
    for (int y = 0; y < StatusBand::top; ++y) {
        for (int x = 0; x < screen->w; ++x) {
            pixels.push_back(pixelAt(screen, x, y));
        }
    }
    return pixels;
}

bool same(const Rgb& a, const Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The first pixel (as "x,y") where two pictures differ, or "".
std::string firstDifference(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (!same(a[i], b[i])) {
            return std::to_string(i % 1024) + "," + std::to_string(i / 1024);
        }
    }
    return a.size() == b.size() ? "" : "sizes differ";
}

const std::string deadWay = "Ctrl+N starts a new game, the world afresh.";

}  // namespace

// The same walk in the plain game and in the player's mode: talk, pick up
// the pistol, get hurt, die, restart, start a new game.
class PlayersModeTest : public HomeAreaTest {
  protected:
    void TearDown() override {
        shell = nullptr;
        modeShell.reset();
        HomeAreaTest::TearDown();
    }

    // Starts the home area with a bad guy, a person below the player and
    // the pistol, in the given mode.
    void startIn(bool hud) {
        shell = nullptr;
        game.reset();
        engine = nullptr;
        LaunchOptions options;
        options.hud = hud;
        modeShell = std::make_unique<Shell>(options, PadLayout::xpad());
        writeLevelFile(0, 0, LevelFile::Data, levelfiles::dataText(areaCounts(1, 1, 1)));
        writeLevelFile(0, 0, LevelFile::Npc,
                       levelfiles::npcText(npcAt(655, 105, "Take_the_PISTOL_by_the_armoury")));
        startEngine(steadyChase(100), modeShell.get());
        shell = modeShell.get();
        console();
        badGuy(0).setPosition(100, 500);
    }

    // Frames as the loop plays them, starting again when one asks to.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            playFrame(&restart, &quit);
            if (restart) {
                startAgain(&restart, &quit);
            }
        }
    }

    Step step() {
        return Step{rowsAboveBand(game->screen), console(), modeShell->band.shownLines()};
    }

    std::vector<Step> walk() {
        std::vector<Step> steps;
        // Down into the person, who talks and stops him at y 75.
        holdKey(SDLK_DOWN);
        play(3);
        steps.push_back(step());
        // Left along y 75 onto the pistol at (275, 75).
        releaseAllKeys();
        holdKey(SDLK_LEFT);
        play(19);
        steps.push_back(step());
        // Into a bad guy just left of him: hurt in every frame of contact.
        badGuy(0).setPosition(240, 75);
        play(3);
        steps.push_back(step());
        // The last of his health.
        player().health = 2;
        play(2);
        steps.push_back(step());
        // R: a fresh player back at the start.
        releaseAllKeys();
        pressKey(SDLK_r);
        play(2);
        steps.push_back(step());
        return steps;
    }

    // Whether the band shows `text` with its top-left at (x, y): every
    // pixel of every letter ink or not, as the font has it.
    bool showsText(int x, int y, const std::string& text, Rgb ink) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int glyph = static_cast<unsigned char>(text[i]) - bandglyphs::first;
            for (int row = 0; row < bandglyphs::height; ++row) {
                for (int column = 0; column < bandglyphs::width; ++column) {
                    const bool set = bandglyphs::rows[glyph][row] & (1 << (4 - column));
                    const int px =
                        x + static_cast<int>(i) * bandtext::cellWidth + column * bandtext::scale;
                    const int py = y + row * bandtext::scale;
                    const bool inked = sameColour(game->screen, px, py, ink) &&
                                       sameColour(game->screen, px + 1, py + 1, ink);
                    if (set != inked) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

    std::unique_ptr<Shell> modeShell;
};

TEST_F(PlayersModeTest, TheBandLeavesThePlayFieldAndTheConsoleAsThePlainGameHasThem) {
    startIn(false);
    const std::vector<Step> plain = walk();
    startIn(true);
    const std::vector<Step> hud = walk();

    ASSERT_EQ(plain.size(), hud.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(firstDifference(plain[i].aboveBand, hud[i].aboveBand), "") << "step " << i;
        EXPECT_EQ(plain[i].console, hud[i].console) << "step " << i;
        EXPECT_TRUE(plain[i].bandLines.empty()) << "step " << i;
    }
    // The walk did what it says.
    EXPECT_NE(hud[0].console.find("NPC TEXT: Take_the_PISTOL_by_the_armoury\n"), std::string::npos);
    EXPECT_NE(hud[3].console.find("Setting sprite: player_dead.bmp\n"), std::string::npos);

    const std::vector<std::vector<std::string>> lines = {
        {"Take the PISTOL by the armoury"},
        {"Take the PISTOL by the armoury"},
        {"Take the PISTOL by the armoury"},
        {"You are dead.", "Press R to try again.", deadWay},
        {"A fresh player: the world keeps its state,", "so the items you took stay taken.",
         deadWay},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(hud[i].bandLines, lines[i]) << "step " << i;
    }
}

TEST_F(PlayersModeTest, TheBandShowsWordsHealthAndSlotsInTheGamesLetters) {
    startIn(true);
    const Rgb talkInk{250, 230, 160};
    const Rgb plainInk{236, 236, 228};
    holdKey(SDLK_DOWN);
    play(3);
    EXPECT_TRUE(showsText(StatusBand::textLeft, StatusBand::textTop, "Take the PISTOL", talkInk));
    EXPECT_TRUE(showsText(StatusBand::panelLeft, StatusBand::textTop, "Health 100/100", plainInk));
    // Five empty slots.
    for (int slot = 0; slot < 5; ++slot) {
        const int middle = StatusBand::panelLeft + slot * StatusBand::slotStep + 26;
        EXPECT_TRUE(shows(middle, StatusBand::slotTop + 26, {40, 42, 50})) << slot;
    }

    releaseAllKeys();
    holdKey(SDLK_LEFT);
    play(19);
    ASSERT_EQ(player().inventory->get(0)->name, "PISTOL");
    // The pistol's picture in the first slot; its own box is untouched.
    const SDL_Rect pistolBox = *player().inventory->get(0)->getBox();
    play(1);
    EXPECT_TRUE(shows(StatusBand::panelLeft + 26, StatusBand::slotTop + 26, art::weapon));
    EXPECT_TRUE(shows(StatusBand::panelLeft + StatusBand::slotStep + 26, StatusBand::slotTop + 26,
                      {40, 42, 50}));
    EXPECT_EQ(player().inventory->get(0)->getBox()->x, pistolBox.x);
    EXPECT_EQ(player().inventory->get(0)->getBox()->w, pistolBox.w);

    // Hurt to 70: the bar is 70% full.
    player().health = 70;
    play(1);
    EXPECT_TRUE(showsText(StatusBand::panelLeft, StatusBand::textTop, "Health 70/100", plainInk));
    const int full = StatusBand::barWidth * 70 / 100;
    EXPECT_TRUE(shows(StatusBand::panelLeft + full - 1, StatusBand::barTop, {84, 196, 92}));
    EXPECT_TRUE(shows(StatusBand::panelLeft + full, StatusBand::barTop, {70, 24, 28}));

    // Four seconds after the last word, the words are gone.
    play(StatusBand::wordsFrames);
    EXPECT_TRUE(modeShell->band.shownLines().empty());
}

TEST_F(PlayersModeTest, LongWordsWrapToTheBandAndNothingDrawsBelowIt) {
    const std::string word(300, 'a');
    const std::vector<std::string> wrapped = bandtext::wrap(word, StatusBand::textColumns);
    ASSERT_EQ(wrapped.size(), 6u);
    EXPECT_EQ(wrapped[0], std::string(58, 'a'));
    EXPECT_EQ(wrapped[5], std::string(10, 'a'));
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"one two three", {"one two", "three"}},
        {"abcdefghij", {"abcdefg", "hij"}},
        {"  lead  and  trail  ", {"lead", "and", "trail"}},
        {"exactly", {"exactly"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bandtext::wrap(c.text, 7), c.lines) << c.text;
    }

    // The longest word a person can say fits in five lines.
    startIn(true);
    const std::string longest(254, 'a');
    writeLevelFile(0, 0, LevelFile::Npc, levelfiles::npcText(npcAt(655, 105, longest)));
    game->newGame();
    console();
    holdKey(SDLK_DOWN);
    play(3);
    std::vector<std::string> shown = modeShell->band.shownLines();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[4], std::string(254 - 4 * 58, 'a'));

    // Words that grew in caret form beyond five lines end in "...".
    releaseAllKeys();
    modeShell->band.heard(word);
    play(1);
    shown = modeShell->band.shownLines();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[4], std::string(55, 'a') + "...");
    // The band's pixels end with the window; those of the text with its five
    // lines, above the window's last row.
    EXPECT_LE(StatusBand::textTop + StatusBand::textLines * bandtext::lineHeight, game->screen->h);
}

TEST_F(PlayersModeTest, CtrlNStartsTheGameAsAFirstStartDoes) {
    LaunchOptions options;
    options.hud = true;
    modeShell = std::make_unique<Shell>(options, PadLayout::xpad());
    writeLevelFile(0, 0, LevelFile::Data, levelfiles::dataText(areaCounts(3, 1, 3)));
    writeLevelFile(1, 0, LevelFile::Data, levelfiles::dataText(areaCounts(4, 0, 0)));
    writeLevelFile(0, 0, LevelFile::Npc, levelfiles::npcText(npcAt(100, 400, "Before")));
    startEngine(RandomDraws(), modeShell.get());
    shell = modeShell.get();
    const std::string firstConsole = console();
    auto places = [this] {
        std::vector<std::string> all;
        for (const auto& area : game->areas) {
            for (const auto& badGuy : area->badGuys) {
                all.push_back(std::to_string(badGuy->x) + "," + std::to_string(badGuy->y) + " " +
                              std::to_string(badGuy->health));
            }
        }
        return all;
    };
    const std::vector<std::string> firstPlaces = places();
    ASSERT_EQ(firstPlaces.size(), 7u);

    // Play a while: the bad guys move, the pistol is taken, the player is
    // hurt; R keeps the world as it is.
    holdKey(SDLK_LEFT);
    play(40);
    player().health = 50;
    pressKey(SDLK_r);
    play(5);
    ASSERT_NE(places(), firstPlaces);
    ASSERT_EQ(home().items->get(0)->name, "Empty");
    // The world's files change on disk meanwhile.
    writeLevelFile(0, 0, LevelFile::Npc, levelfiles::npcText(npcAt(100, 400, "After")));
    console();

    releaseAllKeys();
    pressKey(SDLK_n, KMOD_LCTRL);
    play(1);
    EXPECT_EQ(console(), firstConsole);
    EXPECT_EQ(places(), firstPlaces);
    EXPECT_EQ(home().items->get(0)->name, "PISTOL");
    EXPECT_EQ(player().health, 100);
    EXPECT_EQ(player().x, 655);
    EXPECT_EQ(home().npcs[0]->getText(), "After");
    EXPECT_FALSE(quit);
    // The band as at a first start: no words, no note.
    play(1);
    EXPECT_TRUE(modeShell->band.shownLines().empty());
}

TEST_F(PlayersModeTest, CtrlNIsNoKeyOfThePlainGame) {
    startIn(false);
    player().health = 50;
    pressKey(SDLK_n, KMOD_LCTRL);
    pressKey(SDLK_n);
    play(1);
    EXPECT_EQ(console(), "");
    EXPECT_EQ(player().health, 50);
    EXPECT_FALSE(restart);
}

TEST_F(PlayersModeTest, ANewGameOnAWorldThatCanNoLongerStartEndsAsAFirstStartWould) {
    startIn(true);
    std::remove("level00.map");
    pressKey(SDLK_n, KMOD_RCTRL);
    play(1);
    EXPECT_TRUE(quit);
    EXPECT_TRUE(game->error);
    EXPECT_NE(console().find("Engine Constructor: Unable to set up tiles for map.\n"),
              std::string::npos);
}
