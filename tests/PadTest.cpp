/*
 * Feeds made-up SDL joystick events to the pad code at three levels. The first tests ask a
 * PadLayout for button names and hand events straight to Gamepad::learn(). PadPlayTest puts whole
 * scripts through the running game twice, by pad and by keys, and compares the two frame by frame.
 * PadInputTest pushes single events and calls handleEvents() or plays frames itself. The game
 * reaches the pad through the global shell, which points at a Shell local to a test or to play(),
 * so it has to be cleared before anything uses it after that Shell is gone.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Engine.h"
#include "shell/Gamepad.h"
#include "shell/Input.h"
#include "shell/LaunchOptions.h"
#include "shell/PadLayout.h"
#include "shell/Shell.h"

using namespace testsupport;

namespace {

// The event starts zeroed, so it comes from pad 0. Axis 0 is the stick's left and right, axis 1
// its up and down, and values run from -32768 to 32767, negative for left and up.
SDL_Event axis(int number, int value) {
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = static_cast<Uint8>(number);
    event.jaxis.value = static_cast<Sint16>(value);
    return event;
}

// The value is a set of bits: SDL_HAT_LEFT | SDL_HAT_UP is a diagonal, and SDL_HAT_CENTERED, which
// is 0, lets go of everything.
SDL_Event hat(Uint8 value) {
    SDL_Event event{};
    event.type = SDL_JOYHATMOTION;
    event.jhat.type = SDL_JOYHATMOTION;
    event.jhat.value = value;
    return event;
}

SDL_Event button(int number, bool down, int which = 0) {
    SDL_Event event{};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = static_cast<Uint8>(which);
    event.jbutton.button = static_cast<Uint8>(number);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// Button numbers of the two desktop layouts, by name.
namespace xpad {
// There are no d-pad buttons here because this layout reports the d-pad as a hat.
constexpr int A = 0, B = 1, X = 2, Y = 3, LB = 4, RB = 5, Back = 6;
}
namespace compat {
// The same number can mean different buttons: 4 is LB above but Back here, so a script has to use
// the names that go with its layout.
constexpr int A = 0, B = 1, X = 2, Y = 3, Back = 4, LB = 9, RB = 10, Up = 11, Down = 12, Left = 13,
              Right = 14;
}

}  // namespace

TEST(PadLayoutTest, TheLibraryPicksTheLayout) {
    struct Case {
        SDL_version linked;
        std::string layout;
    };
    // The patch number decides: sdl12-compat counts its versions from 1.2.50 up, the classic
    // library stays below.
    const Case cases[] = {
        {{1, 2, 15}, "xpad"},
        {{1, 2, 14}, "xpad"},
        {{1, 2, 50}, "game controller"},
        {{1, 2, 60}, "game controller"},
    };
    for (const Case& c : cases) {
        // The patch is a Uint8, which would be printed as a character without the cast.
        EXPECT_EQ(PadLayout::forLibrary(c.linked).name, c.layout) << int(c.linked.patch);
    }
}

TEST(PadLayoutTest, EachLayoutNamesItsOwnNumbers) {
    // The numbers where the three libraries differ, and numbers the game has
    // no use for.
    struct Case {
        PadLayout layout;
        int number;
        bool named;
        // Means something just where named is true; the other rows fill it with A and it is not
        // checked.
        PadButton button;
    };
    const Case cases[] = {
        {PadLayout::xpad(), 4, true, PadButton::LeftBumper},
        {PadLayout::xpad(), 6, true, PadButton::Back},
        {PadLayout::xpad(), 11, false, PadButton::A},
        {PadLayout::gameController(), 4, true, PadButton::Back},
        {PadLayout::gameController(), 5, false, PadButton::A},  // Guide
        {PadLayout::gameController(), 9, true, PadButton::LeftBumper},
        {PadLayout::gameController(), 10, true, PadButton::RightBumper},
        {PadLayout::gameController(), 14, true, PadButton::Right},
        {PadLayout::browserStandard(), 5, true, PadButton::RightBumper},
        {PadLayout::browserStandard(), 8, true, PadButton::Back},
        {PadLayout::browserStandard(), 12, true, PadButton::Up},
        {PadLayout::browserStandard(), 6, false, PadButton::A},  // left trigger
    };
    for (const Case& c : cases) {
        // No row expects Start, so a buttonOf() that returned true without writing the button
        // would be caught.
        PadButton button = PadButton::Start;
        EXPECT_EQ(c.layout.buttonOf(static_cast<Uint8>(c.number), &button), c.named)
            << c.layout.name << " " << c.number;
        if (c.named) {
            EXPECT_EQ(button, c.button) << c.layout.name << " " << c.number;
        }
    }
}

TEST(GamepadStickTest, DeadZoneHysteresisAndTheDominantAxis) {
    // Each row moves one axis and says which way the stick then walks.
    struct Move {
        int axis;
        int value;
        int walks;  // a Direction, or -1
    };
    // The rows build on one another, because an axis keeps its value until it is moved again. A
    // walk starts at 16384 and ends below 8192, which is why 8192 still walks but 12000 after the
    // release does not. With x at -20000, y takes over at 21000 but not at 19000. When x comes
    // back to -21000 the two are level, and the walking axis stays. At 10000 after -32768 the walk
    // ends: the lower limit does not carry over to the opposite direction.
    const Move moves[] = {
        {0, 16383, -1},     // just inside the dead zone
        {0, 16384, RIGHT},  // out of it
        {0, 8192, RIGHT},   // back toward the centre, still walking
        {0, 8191, -1},      // released
        {0, 12000, -1},     // between the two: not walking again
        {0, -20000, LEFT},  //
        {1, 19000, LEFT},   // the other axis, less far: still left
        {1, 21000, DOWN},   // further: down takes over
        {0, -22000, LEFT},  // and back
        {0, -21000, LEFT},  // the walking axis keeps walking while ahead
        {0, 0, DOWN},       // across at rest: down
        {1, -32768, UP},    // full up
        {1, 10000, -1},     // through the centre to the other side, not far
        {1, 32767, DOWN},
    };
    Gamepad pad(PadLayout::xpad());
    for (const Move& m : moves) {
        pad.learn(axis(m.axis, m.value));
        // All four directions are asked, so a row also fails if a second one is held; -1 asks for
        // none.
        for (int direction : {UP, DOWN, LEFT, RIGHT}) {
            EXPECT_EQ(pad.holds(direction), direction == m.walks)
                << "axis " << m.axis << " at " << m.value << ", direction " << direction;
        }
    }
}

TEST(GamepadTest, OnlyTheFirstPadAndItsOwnButtonsCount) {
    Gamepad pad(PadLayout::xpad());
    // The second pad's press must leave no trace either: if it marked A as down, the first pad's
    // press below would count as a repeat and return None.
    EXPECT_EQ(pad.learn(button(xpad::A, true, 1)), PlayCommand::None);
    EXPECT_EQ(pad.learn(button(7, true)), PlayCommand::None);  // Start
    // A press fires once. The button has to come up before it can fire again, so a repeated down
    // event gives no second shot.
    EXPECT_EQ(pad.learn(button(xpad::A, true)), PlayCommand::Fire);
    EXPECT_EQ(pad.learn(button(xpad::A, true)), PlayCommand::None);  // still down
    pad.learn(button(xpad::A, false));
    EXPECT_EQ(pad.learn(button(xpad::A, true)), PlayCommand::Fire);

    SDL_Event otherPad = hat(SDL_HAT_LEFT);
    otherPad.jhat.which = 1;
    pad.learn(otherPad);
    EXPECT_FALSE(pad.holds(LEFT));
    pad.learn(hat(SDL_HAT_LEFT));
    EXPECT_TRUE(pad.holds(LEFT));
    pad.releaseAll();
    EXPECT_FALSE(pad.holds(LEFT));
}

// The same play by pad and by keys: identical console, identical positions,
// frame by frame. Each step starts by sending its pad events (pad run) or its
// key presses and held arrows (key run), then plays its frames.
class PadPlayTest : public GameTest {
  protected:
    // Pad state lasts from step to step until an event changes it, while play() lets go of the
    // keys at the start of each step. An arrow that goes on walking is therefore listed again in
    // held, where the pad column can stay empty.
    struct Step {
        int frames;
        std::vector<SDL_Event> pad;
        std::vector<SDLKey> pressed;
        std::vector<SDLKey> held;
        // Held arrows in both runs: keys and pad at once.
        std::vector<SDLKey> heldInBoth = {};
    };
    struct Script {
        std::string name;
        PadLayout layout;
        std::vector<Step> steps;
    };
    struct Frame {
        std::string console;
        int x, y, screenX, screenY, health;
        bool shotFlying;
        // The runs are compared through this operator, so a field added to Frame has to be added
        // here too or its differences go unnoticed.
        bool operator==(const Frame& o) const {
            return console == o.console && x == o.x && y == o.y && screenX == o.screenX &&
                   screenY == o.screenY && health == o.health && shotFlying == o.shotFlying;
        }
    };

    // The files are written here because play() starts the engine, and it does so twice per
    // script. The level files written last replace those of the empty world.
    void SetUp() override {
        GameTest::SetUp();
        writeAllBitmaps();
        writeEmptyWorld();
        // Home: one bad guy, one pistol at (275, 75), a medkit would need a
        // slot of its own; the area to the right has one NPC.
        writeTextFile("level00.dat", "1 0 1\n");
        writeTextFile("level10.dat", "0 1 0\n");
        writeTextFile("level10.npc", "200 200 Welcome");
    }

    // play() clears the pointer itself; this covers a play() left early, whose Shell is already
    // destroyed.
    void TearDown() override {
        shell = nullptr;
        GameTest::TearDown();
    }

    std::vector<Frame> play(const Script& script, bool byPad) {
        // Takes down the last run completely, so both runs of a script start from the same state
        // with no events left in SDL's queue. The game goes before SDL_Quit(), while SDL is still
        // up for its cleanup.
        game.reset();
        engine = nullptr;
        SDL_Quit();
        releaseAllKeys();
        restart = quit = false;
        // Both runs get the same random draws, so chance cannot set them apart.
        startEngine(RandomDraws(7));
        // Takes off what starting the engine printed, so that it does not count as output of the
        // first frame.
        console();
        Shell withPad(LaunchOptions{}, script.layout);
        // The key run plays without a shell, so nothing but the keys can move the player there.
        shell = byPad ? &withPad : nullptr;
        std::vector<Frame> frames;
        for (const Step& step : script.steps) {
            releaseAllKeys();
            for (SDLKey key : step.heldInBoth) {
                holdKey(key);
            }
            if (byPad) {
                // A copy, because SDL_PushEvent() takes a pointer to a non-const event and the
                // script is const.
                for (SDL_Event event : step.pad) {
                    SDL_PushEvent(&event);
                }
            } else {
                for (SDLKey key : step.pressed) {
                    pressKey(key);
                }
                for (SDLKey key : step.held) {
                    holdKey(key);
                }
            }
            for (int i = 0; i < step.frames; ++i) {
                runFrames(1);
                // No main loop runs here to act on the flag, so the restart is done by hand. It
                // comes before the frame is recorded: that frame already shows the new game.
                if (restart && !quit) {
                    game->restart();
                    restart = false;
                }
                // Fetched anew for each frame, as a restart may have put another player in place.
                const Player& p = *game->player;
                frames.push_back(
                    Frame{console(), p.x, p.y, p.screenX, p.screenY, p.health, p.weapon->visible});
            }
        }
        shell = nullptr;
        return frames;
    }
};

TEST_F(PadPlayTest, PadPlaysAsTheKeysDo) {
    // A row gives the frames, the pad's events, the keys pressed and the arrows held. In the stick
    // script -16000 stays inside the dead zone, -24000 walks, -9000 keeps walking and -8000 stops.
    // The pickup script ends with Y pressed twice without a release, which must equal one press of
    // i. In the Back scripts the button is down for padRestartHoldFrames - 1 frames without
    // effect, and r is pressed on the very next one. The earlier tap of 5 frames must not count
    // toward that hold.
    const std::vector<Script> scripts = {
        {"d-pad hat walks to the pistol, across and back",
         PadLayout::xpad(),
         {
             {19, {hat(SDL_HAT_LEFT)}, {}, {SDLK_LEFT}},
             {2, {hat(SDL_HAT_LEFT | SDL_HAT_UP)}, {}, {SDLK_UP, SDLK_LEFT}},
             {3, {hat(SDL_HAT_DOWN | SDL_HAT_RIGHT)}, {}, {SDLK_DOWN, SDLK_RIGHT}},
             {17, {hat(SDL_HAT_RIGHT)}, {}, {SDLK_RIGHT}},
             {2, {hat(SDL_HAT_CENTERED)}, {}, {}},
         }},
        {"d-pad buttons of the game-controller layout",
         PadLayout::gameController(),
         {
             {4, {button(compat::Down, true)}, {}, {SDLK_DOWN}},
             {3, {button(compat::Left, true)}, {}, {SDLK_DOWN, SDLK_LEFT}},
             {3, {button(compat::Down, false)}, {}, {SDLK_LEFT}},
             {2, {button(compat::Left, false), button(compat::Up, true)}, {}, {SDLK_UP}},
             {2, {button(compat::Up, false)}, {}, {}},
         }},
        {"the stick around its dead zone",
         PadLayout::gameController(),
         {
             {3, {axis(0, -16000), axis(1, 9000)}, {}, {}},
             {5, {axis(0, -24000)}, {}, {SDLK_LEFT}},
             {4, {axis(0, -9000)}, {}, {SDLK_LEFT}},
             {2, {axis(0, -8000)}, {}, {}},
             {3, {axis(0, 5000), axis(1, 30000)}, {}, {SDLK_DOWN}},
             {3, {axis(1, 0), axis(2, 32767), axis(3, -32768)}, {}, {}},  // the right stick
         }},
        {"pick up the pistol, arm, fire, list, key, heal, revive (xpad)",
         PadLayout::xpad(),
         {
             {19, {axis(0, -32768)}, {}, {SDLK_LEFT}},
             {1, {axis(0, 0), button(xpad::Y, true)}, {SDLK_i}, {}},
             {1, {button(xpad::Y, false), button(xpad::A, true)}, {SDLK_SPACE}, {}},
             {1, {button(xpad::A, false), button(xpad::X, true)}, {SDLK_w}, {}},
             {4, {button(xpad::X, false), button(xpad::A, true)}, {SDLK_SPACE}, {}},
             {1,
              {button(xpad::A, false), button(xpad::LB, true), button(xpad::B, true),
               button(xpad::RB, true)},
              {SDLK_k, SDLK_h, SDLK_e},
              {}},
             {1, {button(xpad::Y, true), button(xpad::Y, true)}, {SDLK_i}, {}},
         }},
        {"the same buttons in the game-controller layout",
         PadLayout::gameController(),
         {
             {19, {button(compat::Left, true)}, {}, {SDLK_LEFT}},
             {1, {button(compat::Left, false), button(compat::X, true)}, {SDLK_w}, {}},
             {3, {button(compat::A, true), button(compat::Y, true)}, {SDLK_SPACE, SDLK_i}, {}},
             {1,
              {button(compat::LB, true), button(compat::RB, true), button(compat::B, true)},
              {SDLK_k, SDLK_e, SDLK_h},
              {}},
         }},
        {"Back restarts once held for a second, a tap does nothing",
         PadLayout::xpad(),
         {
             {3, {hat(SDL_HAT_RIGHT)}, {}, {SDLK_RIGHT}},
             {5, {button(xpad::Back, true)}, {}, {SDLK_RIGHT}},
             {2, {button(xpad::Back, false)}, {}, {SDLK_RIGHT}},
             {padRestartHoldFrames - 1, {button(xpad::Back, true)}, {}, {SDLK_RIGHT}},
             {1, {}, {SDLK_r}, {SDLK_RIGHT}},
             {60, {}, {}, {SDLK_RIGHT}},  // still held: no second restart
         }},
        {"Back of the game-controller layout",
         PadLayout::gameController(),
         {
             {padRestartHoldFrames - 1, {button(compat::Back, true)}, {}, {}},
             {1, {}, {SDLK_r}, {}},
             {1, {button(compat::Back, false)}, {}, {}},
         }},
        {"keys and pad held together walk one step a frame",
         PadLayout::xpad(),
         {
             {4, {hat(SDL_HAT_LEFT)}, {}, {}, {SDLK_LEFT}},
             {3, {hat(SDL_HAT_UP)}, {}, {SDLK_UP}, {SDLK_LEFT}},
             {3, {hat(SDL_HAT_CENTERED), axis(1, 32767)}, {}, {SDLK_DOWN}, {SDLK_RIGHT}},
         }},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        const std::vector<Frame> byPad = play(script, true);
        const std::vector<Frame> byKeys = play(script, false);
        // Stops here on a mismatch, since the loop below uses the pad run's size to index both
        // lists.
        ASSERT_EQ(byPad.size(), byKeys.size());
        for (std::size_t i = 0; i < byPad.size(); ++i) {
            // Compared on its own first, so a failure prints both texts; the check of the whole
            // frame reports just the positions.
            EXPECT_EQ(byPad[i].console, byKeys[i].console) << "frame " << i;
            EXPECT_TRUE(byPad[i] == byKeys[i])
                << "frame " << i << ": pad at (" << byPad[i].x << ", " << byPad[i].y
                << "), keys at (" << byKeys[i].x << ", " << byKeys[i].y << ")";
        }
    }
}

// Equal runs prove nothing if both stand still, so this checks one pad run against fixed results.
TEST_F(PadPlayTest, TheScriptsReallyPlay) {
    // A pad run of the pickup script leaves its marks: the walk, the listing,
    // the armed shot.
    const Script script{"walk, list, arm, fire",
                        PadLayout::xpad(),
                        {
                            {19, {hat(SDL_HAT_LEFT)}, {}, {}},
                            {1, {hat(SDL_HAT_CENTERED), button(xpad::Y, true)}, {}, {}},
                            {1, {button(xpad::X, true)}, {}, {}},
                            {1, {button(xpad::A, true)}, {}, {}},
                        }};
    const std::vector<Frame> frames = play(script, true);
    // 19 + 1 + 1 + 1 frames: 0 to 18 walk, 19 lists, 20 arms and 21 fires.
    ASSERT_EQ(frames.size(), 22u);
    // 275 is the x of the pistol from SetUp(), so the walk ends where there is something to pick
    // up.
    EXPECT_EQ(frames[18].x, 275);
    EXPECT_NE(frames[19].console.find("INVENTORY:\n--------------------\nitemname: PISTOL"),
              std::string::npos);
    // Arming alone must not shoot; the shot belongs to the next frame's A.
    EXPECT_FALSE(frames[20].shotFlying);
    EXPECT_TRUE(frames[21].shotFlying);
}

class PadInputTest : public StartedGameTest {
  protected:
    // The test's local Shell is destroyed before this runs, so the pointer is cleared ahead of the
    // base's cleanup.
    void TearDown() override {
        shell = nullptr;
        StartedGameTest::TearDown();
    }
    // By value, so that the temporaries from axis(), hat() and button() can be passed; SDL copies
    // the event into its queue.
    void push(SDL_Event event) { SDL_PushEvent(&event); }
};

TEST_F(PadInputTest, AnArrowPressForgetsTheWalkAPadLeftBehind) {
    // SDL 1.2 tells nothing of an unplugged pad: its last d-pad or stick
    // direction would walk on for ever.
    Shell withPad(LaunchOptions{}, PadLayout::xpad());
    shell = &withPad;
    game->player->setPosition(400, 300);
    push(hat(SDL_HAT_LEFT));
    push(axis(1, 30000));
    // The first call takes in both events and walks, the second walks on from what the pad
    // remembers. At 20 pixels a step, y goes from 300 to 340.
    handleEvents(&restart, &quit);
    handleEvents(&restart, &quit);
    EXPECT_EQ(game->player->y, 340);  // down before left

    pressKey(SDLK_RIGHT);  // pressed and let go within the frame
    // Two calls without a move show that both the d-pad's left and the stick's down are forgotten,
    // and that the released arrow does not walk either.
    handleEvents(&restart, &quit);
    handleEvents(&restart, &quit);
    EXPECT_EQ(game->player->x, 400);
    EXPECT_EQ(game->player->y, 340);

    // The pad's next events count again.
    push(hat(SDL_HAT_LEFT));
    // One step left, 400 to 380. If the stick's 30000 had survived, down would win over left and x
    // would still be 400.
    handleEvents(&restart, &quit);
    EXPECT_EQ(game->player->x, 380);
    EXPECT_FALSE(restart || quit);
    EXPECT_EQ(console(), "");
}

TEST_F(PadInputTest, F11TogglesOnlyFullscreenWhereTheLibraryCanAndPrintsNothing) {
    // SDL 1.2.15's dummy driver refuses the toggle: nothing changes.
    // sdl12-compat's accepts it: only the fullscreen flag changes, and the
    // second press brings the window back.
    SDL_Surface* before = game->screen;
    // Kept from before the first press, as the value the second press has to bring back.
    const Uint32 flags = before->flags;
    const bool refuses = SDL_Linked_Version()->patch < 50;
    pressKey(SDLK_F11);
    runFrames(1);
    EXPECT_EQ(game->screen, before);
    EXPECT_EQ(SDL_GetVideoSurface(), before);
    // Fullscreen is masked out on both sides because it may differ here, depending on the library;
    // the other flags may not.
    EXPECT_EQ(game->screen->flags & ~SDL_FULLSCREEN, flags & ~SDL_FULLSCREEN);
    if (refuses) {
        EXPECT_EQ(game->screen->flags, flags);
    }
    // Where the first press was refused this one is too, so the flags must match the old ones in
    // both cases.
    pressKey(SDLK_F11);
    runFrames(1);
    EXPECT_EQ(game->screen, before);
    EXPECT_EQ(game->screen->flags, flags);
    EXPECT_FALSE(restart || quit);
    EXPECT_EQ(console(), "");
}
