#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/Engine.h"
#include "shell/GameLoop.h"
#include "shell/Input.h"
#include "shell/Timer.h"

using namespace testsupport;

TEST(FramePacing, SleepsOnlyTheRestOfTheBudget) {
    struct Case {
        int elapsed;
        int delay;
    };
    for (Case c : {Case{0, 25}, Case{1, 24}, Case{24, 1}, Case{25, 0}, Case{26, 0}, Case{400, 0}}) {
        EXPECT_EQ(frameDelay(c.elapsed), c.delay) << "elapsed " << c.elapsed;
    }
}

TEST(FrameTimer, NeverStartedReadsZero) {
    SDL_Init(SDL_INIT_TIMER);
    Timer timer;
    SDL_Delay(5);
    EXPECT_EQ(timer.getTicks(), 0);
    timer.start();
    SDL_Delay(5);
    EXPECT_GE(timer.getTicks(), 5);
    SDL_Quit();
}

class InputTest : public StartedGameTest {};

TEST_F(InputTest, OnlyTheFirstHeldArrowMoves) {
    // Order of the test: up, down, left, right.
    struct Case {
        std::vector<SDLKey> held;
        int dx;
        int dy;
    };
    const Case cases[] = {
        {{SDLK_UP, SDLK_LEFT}, 0, -20},
        {{SDLK_LEFT, SDLK_RIGHT}, -20, 0},
        {{SDLK_DOWN, SDLK_RIGHT}, 0, 20},
        {{SDLK_RIGHT}, 20, 0},
        {{SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT}, 0, -20},
    };
    for (const Case& c : cases) {
        releaseAllKeys();
        game->player->setPosition(400, 300);
        for (SDLKey key : c.held) {
            holdKey(key);
        }
        handleEvents(&restart, &quit);
        EXPECT_EQ(game->player->x, 400 + c.dx);
        EXPECT_EQ(game->player->y, 300 + c.dy);
    }
    releaseAllKeys();
    game->player->setPosition(400, 300);
    handleEvents(&restart, &quit);
    EXPECT_EQ(game->player->x, 400);
    EXPECT_EQ(game->player->y, 300);
}

TEST_F(InputTest, CommandKeysActInTheOrderPressedBeforeTheArrow) {
    // I prints the inventories; W arms the shot; Space fires it; a second I
    // prints again. The held arrow moves only after all of them.
    InventoryItem pistol("PISTOL", WEAPON, 0, 0, true);
    game->player->inventory->add(pistol);
    game->player->setPosition(400, 300);
    holdKey(SDLK_DOWN);
    pressKey(SDLK_SPACE);  // not armed yet: no shot
    pressKey(SDLK_w);
    pressKey(SDLK_SPACE);
    pressKey(SDLK_i);
    handleEvents(&restart, &quit);

    const Projectile& shot = *game->player->weapon;
    EXPECT_TRUE(shot.armed);
    EXPECT_TRUE(shot.visible);
    // Fired from (400, 300) facing left, before the arrow turned him down.
    EXPECT_EQ(shot.startX, 390);
    EXPECT_EQ(shot.startY, 310);
    EXPECT_EQ(game->player->y, 320);
    EXPECT_NE(console().find("INVENTORY:"), std::string::npos);
    EXPECT_FALSE(restart);
    EXPECT_FALSE(quit);
}

TEST_F(InputTest, FlagsFromKeysAndWindow) {
    struct Case {
        const char* what;
        void (*send)();
        bool restart;
        bool quit;
    };
    const Case cases[] = {
        {"R", [] { pressKey(SDLK_r); }, true, false},
        {"Escape", [] { pressKey(SDLK_ESCAPE); }, true, true},
        {"close button", [] { pushQuit(); }, true, true},
        {"unused key", [] { pressKey(SDLK_q); }, false, false},
        {"key release",
         [] {
             SDL_Event up{};
             up.type = SDL_KEYUP;
             up.key.keysym.sym = SDLK_ESCAPE;
             SDL_PushEvent(&up);
         },
         false, false},
        {"mouse click", [] { pushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0); }, false,
         false},
    };
    for (const Case& c : cases) {
        restart = false;
        quit = false;
        c.send();
        handleEvents(&restart, &quit);
        EXPECT_EQ(restart, c.restart) << c.what;
        EXPECT_EQ(quit, c.quit) << c.what;
    }
    EXPECT_EQ(console(), "");
}

TEST_F(InputTest, RWithAnArrowHeldStillStepsThisFrame) {
    game->player->setPosition(400, 300);
    holdKey(SDLK_RIGHT);
    pressKey(SDLK_r);
    handleEvents(&restart, &quit);
    EXPECT_TRUE(restart);
    EXPECT_EQ(game->player->x, 420);
}

TEST_F(InputTest, TwoPressesOfOneKeyActTwice) {
    pressKey(SDLK_i);
    pressKey(SDLK_i);
    handleEvents(&restart, &quit);
    const std::string out = console();
    const auto first = out.find("AREA INVENTORY");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(out.find("AREA INVENTORY", first + 1), std::string::npos);
}

namespace {

int countOf(const std::string& text, const std::string& what) {
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

TEST_F(InputTest, EscapeEndsTheGameAfterTheFrameWithoutRestart) {
    pressKey(SDLK_r);
    pressKey(SDLK_ESCAPE);
    runGame(&restart, &quit);
    EXPECT_TRUE(quit);
    // No restart on the way out: no fresh sprites, no tiles loaded again.
    EXPECT_EQ(countOf(console(), "done!\n"), 0);
}

TEST_F(InputTest, RestartRunsOnceThenFramesResume) {
    // A watcher closes the window once the restart's lines have reached the
    // console, so frames run on after the restart until then.
    fflush(stdout);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    game->player->setPosition(300, 300);
    pressKey(SDLK_r);
    std::thread watcher([this] {
        for (int i = 0; i < 4000 && countOf(capture->peek(), "Setting up tiles...\n") < 2; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pushQuit();
    });
    runGame(&restart, &quit);
    watcher.join();
    EXPECT_EQ(game->player->x, 655);
    EXPECT_TRUE(quit);
    const std::string out = console();
    EXPECT_EQ(countOf(out, "done!\n"), 1);
    EXPECT_EQ(countOf(out, "Setting up tiles...\n"), 1);
}

TEST_F(InputTest, ATurnRestartsWhatTheFrameBeforeAskedThenPlaysItsFrame) {
    // The page's main runs the loop one turn at a time: a turn is a frame,
    // after the restart the frame before asked for; the turn after the
    // frame that quit plays none.
    const std::string restarting = "Setting up tiles...\n";
    console();
    Timer timer;
    game->player->setPosition(300, 300);
    pressKey(SDLK_r);
    const int first = nextTurn(timer, &restart, &quit);
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 25);
    EXPECT_TRUE(restart);
    EXPECT_EQ(countOf(console(), restarting), 0);

    EXPECT_GE(nextTurn(timer, &restart, &quit), 0);
    EXPECT_FALSE(restart);
    EXPECT_EQ(countOf(console(), restarting), 1);
    EXPECT_EQ(game->player->x, 655);

    pressKey(SDLK_ESCAPE);
    EXPECT_GE(nextTurn(timer, &restart, &quit), 0);
    EXPECT_TRUE(quit);
    EXPECT_EQ(nextTurn(timer, &restart, &quit), -1);
    EXPECT_EQ(countOf(console(), restarting), 0);
}
