/*
 * Checks how launch options are read from environment variables and how they are passed on to the
 * SDL library. The version number decides the path: classic SDL 1.2.15 gets a refusal on standard
 * error, while sdl12-compat is steered through environment variables of its own. For the latter,
 * prepareLibrary() comes first and fitScreen() may then lower the scale. The environment belongs
 * to the whole process, so it is cleared around each test and between cases.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "shell/LaunchOptions.h"

using namespace testsupport;

namespace {

const char* const libraryVariables[] = {"SDL12COMPAT_USE_GAME_CONTROLLERS",
                                        "SDL12COMPAT_WINDOW_SCALING", "SDL12COMPAT_SCALE_METHOD"};

// Keeps an unset variable apart from an empty one, which would come back as "".
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "(unset)" : value;
}

// What a call wrote on standard error.
template <typename Call>
std::string standardError(Call call) {
    // Text already waiting in the buffer must reach the real standard error before descriptor 2 is
    // redirected, or it would end up in the captured text.
    std::fflush(stderr);
    const int saved = dup(2);
    std::FILE* file = std::tmpfile();
    dup2(fileno(file), 2);
    call();
    // Flushing has to precede the switch back, otherwise buffered output of the call would miss
    // the file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // The duplicated descriptor shares its position with the file, which stands at the end after
    // writing.
    std::rewind(file);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        text += buffer;
    }
    std::fclose(file);
    return text;
}

// Clears before a test as well as after it, so that variables set in the developer's own shell
// cannot change a result.
class LaunchOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    void clear() {
        unsetenv(launchoptions::fullscreenVariable);
        unsetenv(launchoptions::scaleVariable);
        unsetenv(launchoptions::muteVariable);
        for (const char* name : libraryVariables) {
            unsetenv(name);
        }
    }
};

}  // namespace

TEST_F(LaunchOptionsTest, OnlyWellFormedValuesCount) {
    struct Case {
        const char* fullscreen;  // null: unset
        const char* scale;
        bool expectFullscreen;
        int expectScale;
    };
    // Only the exact text "1" turns fullscreen on. A scale must be a single digit from 1 to 4:
    // "0", "5", "22", " 3" and "3x" all fall back to 1.
    const Case cases[] = {
        {nullptr, nullptr, false, 1}, {"1", "2", true, 2},      {"0", "4", false, 4},
        {"yes", "5", false, 1},       {"", "0", false, 1},      {"11", "22", false, 1},
        {"1 ", " 3", false, 1},       {nullptr, "1", false, 1}, {nullptr, "3x", false, 1},
    };
    for (const Case& c : cases) {
        // Null entries rely on this, as a value from the previous case would otherwise still be
        // set.
        clear();
        if (c.fullscreen != nullptr) {
            setenv(launchoptions::fullscreenVariable, c.fullscreen, 1);
        }
        if (c.scale != nullptr) {
            setenv(launchoptions::scaleVariable, c.scale, 1);
        }
        const LaunchOptions options = LaunchOptions::fromEnvironment();
        EXPECT_EQ(options.fullscreen, c.expectFullscreen)
            << (c.fullscreen ? c.fullscreen : "(unset)");
        EXPECT_EQ(options.scale, c.expectScale) << (c.scale ? c.scale : "(unset)");
    }
}

TEST_F(LaunchOptionsTest, SdlOneTwoFifteenRefusesAScaleInOneLine) {
    struct Case {
        int scale;
        std::string said;
    };
    const Case cases[] = {
        {1, ""},
        {2,
         "Ostravel: SDL 1.2.15 cannot scale its window; playing at 1024x768 (to scale it, "
         "install libsdl1.2-compat and start the game with ostravel --scale N)\n"},
        {4,
         "Ostravel: SDL 1.2.15 cannot scale its window; playing at 1024x768 (to scale it, "
         "install libsdl1.2-compat and start the game with ostravel --scale N)\n"},
    };
    for (const Case& c : cases) {
        LaunchOptions options;
        options.scale = c.scale;
        const SDL_version classic{1, 2, 15};
        EXPECT_EQ(standardError([&] { options.prepareLibrary(classic); }), c.said);
        // Not even the controller setting is made for the classic library.
        for (const char* name : libraryVariables) {
            EXPECT_EQ(variable(name), "(unset)") << name;
        }
    }
}

TEST_F(LaunchOptionsTest, SdlTwelveCompatIsAskedThroughItsSettings) {
    LaunchOptions options;
    options.scale = 3;
    const SDL_version compat{1, 2, 60};
    EXPECT_EQ(standardError([&] { options.prepareLibrary(compat); }), "");
    EXPECT_EQ(variable("SDL12COMPAT_WINDOW_SCALING"), "3");
    EXPECT_EQ(variable("SDL12COMPAT_SCALE_METHOD"), "nearest");
    EXPECT_EQ(variable("SDL12COMPAT_USE_GAME_CONTROLLERS"), "1");

    // Unscaled, nothing of the scale is set; a player's own controller
    // setting is kept.
    clear();
    // Set beforehand, "0" survives; in the first half the variable was unset and became "1".
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "0", 1);
    LaunchOptions{}.prepareLibrary(compat);
    EXPECT_EQ(variable("SDL12COMPAT_WINDOW_SCALING"), "(unset)");
    EXPECT_EQ(variable("SDL12COMPAT_USE_GAME_CONTROLLERS"), "0");
}

TEST_F(LaunchOptionsTest, AScaleLargerThanTheScreenComesDownToTheLargestThatFits) {
    struct Case {
        int scale;
        int width, height;
        int fitted;
        std::string said;
    };
    // The unscaled window is 1024x768 and both sides must fit. On 3840x1535 the width would allow
    // 3, but scale 2 needs a height of 1536, so the result is 1. An exact fit such as 3072x2304
    // counts as fitting.
    const Case cases[] = {
        {2, 1280, 1024, 1,
         "Ostravel: scale 2 (2048x1536) does not fit the 1280x1024 screen; playing at scale 1 "
         "(1024x768)\n"},
        {4, 2048, 1536, 2,
         "Ostravel: scale 4 (4096x3072) does not fit the 2048x1536 screen; playing at scale 2 "
         "(2048x1536)\n"},
        {4, 3840, 1535, 1,
         "Ostravel: scale 4 (4096x3072) does not fit the 3840x1535 screen; playing at scale 1 "
         "(1024x768)\n"},
        {3, 3072, 2304, 3, ""},
        {2, 0, 0, 2, ""},  // the screen's size unknown
    };
    const SDL_version compat{1, 2, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        clear();
        LaunchOptions options;
        options.scale = c.scale;
        // Sets the window scaling to the requested value first, so fitScreen() has to correct it:
        // lower it, or unset it when only scale 1 fits.
        options.prepareLibrary(compat);
        int fitted = 0;
        EXPECT_EQ(standardError([&] { fitted = options.fitScreen(compat, c.width, c.height); }),
                  c.said);
        EXPECT_EQ(fitted, c.fitted);
        EXPECT_EQ(variable("SDL12COMPAT_WINDOW_SCALING"),
                  c.fitted > 1 ? std::to_string(c.fitted) : "(unset)");
    }
    // Only sdl12-compat scales, so only there is the screen asked about.
    LaunchOptions options;
    options.scale = 4;
    EXPECT_FALSE(options.scalesOn(SDL_version{1, 2, 15}));
    EXPECT_TRUE(options.scalesOn(compat));
    options.scale = 1;
    EXPECT_FALSE(options.scalesOn(compat));
}
