/*
 * Exercises Sprite against a real SDL screen and small bitmaps written for each test. The fixture
 * opens the video and then starts the console capture, so a test can check three things together:
 * the sprite's state, the pixels or box sizes after a blit, and the exact text printed. Two rules
 * recur: negative coordinates become 0, and a failed load sets an error flag that later setSprite
 * calls do not clear.
 */
#include <string>

#include "TestSupport.h"
#include "sprites/Sprite.h"

using namespace testsupport;

class SpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::make_unique<TempDir>();
        screen = openVideo();
        ASSERT_NE(screen, nullptr);
        // Started after openVideo, so nothing printed while the video opens ends up in the text
        // the tests compare.
        capture = std::make_unique<ConsoleCapture>();
    }
    void TearDown() override {
        // Undoes SetUp in reverse order. SDL_Quit also frees the screen surface, so screen must
        // not be used after it.
        capture.reset();
        SDL_Quit();
        dir.reset();
    }

    std::unique_ptr<TempDir> dir;
    std::unique_ptr<ConsoleCapture> capture;
    SDL_Surface* screen = nullptr;
};

TEST_F(SpriteTest, LoadsConvertsAndKeysMagenta) {
    writeBitmap("ring.bmp", 10, 10, art::player, 3);
    Sprite sprite("ring.bmp", 100, 50, true);
    EXPECT_FALSE(sprite.error);
    ASSERT_NE(sprite.getImage(), nullptr);
    EXPECT_EQ(sprite.getImage()->format->BitsPerPixel, screen->format->BitsPerPixel);
    // The mask drops unrelated surface flags. Of the two that remain, the colour key must be on
    // and RLE acceleration off.
    EXPECT_EQ(sprite.getImage()->flags & (SDL_SRCCOLORKEY | SDL_RLEACCEL), Uint32{SDL_SRCCOLORKEY});
    EXPECT_EQ(sprite.getWidth(), 10);
    EXPECT_EQ(sprite.getHeight(), 10);

    // The magenta border is skipped by the blit; the middle is drawn.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_UpperBlit(sprite.getImage(), nullptr, screen, sprite.getBox());
    EXPECT_TRUE(sameColour(screen, 100, 50, Rgb{0, 0, 0}));
    // Sprite pixel (5, 5) is inside the border of 3, which leaves pixels 3 to 6 of the 10 for the
    // picture.
    EXPECT_TRUE(sameColour(screen, 105, 55, art::player));
    EXPECT_EQ(capture->take(), "");
}

TEST_F(SpriteTest, BoxIsFreshAtEverySetUpAndGetsItsSizeFromTheBlit) {
    writeBitmap("a.bmp", 40, 30, art::player);
    writeBitmap("b.bmp", 12, 12, art::badGuy);
    Sprite sprite("a.bmp", 10, 20, true);
    SDL_Rect* box = sprite.getBox();
    EXPECT_EQ(box->x, 10);
    EXPECT_EQ(box->y, 20);
    // The box has no size until a blit, because SDL writes the drawn size into the destination
    // rectangle. Collision code that reads the box before then sees 0x0.
    EXPECT_EQ(box->w, 0);
    EXPECT_EQ(box->h, 0);

    SDL_UpperBlit(sprite.getImage(), nullptr, screen, sprite.getBox());
    EXPECT_EQ(sprite.getBox()->w, 40);
    EXPECT_EQ(sprite.getBox()->h, 30);

    // Moving keeps the size; a new picture makes a new 0x0 box.
    sprite.setPosition(50, 60);
    EXPECT_EQ(sprite.getBox()->w, 40);
    EXPECT_TRUE(sprite.setSprite("b.bmp", 70, 80));
    EXPECT_EQ(sprite.getBox()->x, 70);
    EXPECT_EQ(sprite.getBox()->y, 80);
    EXPECT_EQ(sprite.getBox()->w, 0);
    EXPECT_EQ(sprite.getBox()->h, 0);
    EXPECT_EQ(sprite.getWidth(), 12);
    // The first number follows the error flag: 0 after this good load, 1 after a failed one.
    EXPECT_EQ(capture->take(), "Setting sprite: b.bmp\nSpriteError = 0...1\n");
}

TEST_F(SpriteTest, BlitWritesTheClippedSizeBackIntoTheBox) {
    writeBitmap("big.bmp", 40, 40, art::player);
    struct Case {
        int x, y;
        int w, h;
    };
    // The screen is 1024x768. At x 1000 only 24 columns are left, and at y 750 only 18 rows. At x
    // 1024 nothing is visible, so SDL sets both sizes to 0, even though all 40 rows would fit.
    const Case cases[] = {
        {100, 100, 40, 40},  {1000, 10, 24, 40}, {10, 750, 40, 18},
        {1000, 750, 24, 18}, {1024, 10, 0, 0},   {2000, 900, 0, 0},
    };
    for (const Case& c : cases) {
        Sprite sprite("big.bmp", c.x, c.y, true);
        SDL_UpperBlit(sprite.getImage(), nullptr, screen, sprite.getBox());
        EXPECT_EQ(sprite.getBox()->w, c.w) << c.x << "," << c.y;
        EXPECT_EQ(sprite.getBox()->h, c.h) << c.x << "," << c.y;
    }
}

TEST_F(SpriteTest, PositionClampsNegativesOnly) {
    writeBitmap("a.bmp", 4, 4, art::player);
    struct Case {
        int x, y, wantX, wantY;
    };
    // There is no upper limit: y 800 is kept although it lies below the 768 rows of the screen.
    const Case cases[] = {
        {-5, 30, 0, 30}, {30, -1, 30, 0}, {-7, -9, 0, 0}, {990, 800, 990, 800}, {0, 0, 0, 0},
    };
    Sprite sprite("a.bmp", 1, 1, true);
    for (const Case& c : cases) {
        sprite.setPosition(c.x, c.y);
        EXPECT_EQ(sprite.x, c.wantX);
        EXPECT_EQ(sprite.y, c.wantY);
        EXPECT_EQ(sprite.getBox()->x, c.wantX);
        EXPECT_EQ(sprite.getBox()->y, c.wantY);
    }
    // Construction clamps the same way.
    Sprite placed("a.bmp", -3, -4, false);
    EXPECT_EQ(placed.x, 0);
    EXPECT_EQ(placed.getBox()->y, 0);
}

TEST_F(SpriteTest, MissingBitmapAtConstruction) {
    // The position is still set and clamped when the load fails: x -5 becomes 0, and the box
    // exists without a picture.
    Sprite sprite("missing.bmp", -5, 30, true);
    EXPECT_EQ(capture->take(),
              "Sprite Constructor: Unable to load bitmap: Couldn't open missing.bmp\n");
    EXPECT_TRUE(sprite.error);
    EXPECT_EQ(sprite.getImage(), nullptr);
    EXPECT_EQ(sprite.getWidth(), -1);
    ASSERT_NE(sprite.getBox(), nullptr);
    EXPECT_EQ(sprite.getBox()->x, 0);
    EXPECT_EQ(sprite.getBox()->y, 30);
    EXPECT_EQ(sprite.getBox()->w, 0);

    // Sticky: a good bitmap later loads nothing.
    writeBitmap("good.bmp", 4, 4, art::player);
    // The refused call leaves the position alone too, so x stays 0 instead of becoming 100.
    EXPECT_FALSE(sprite.setSprite("good.bmp", 100, 100));
    EXPECT_EQ(capture->take(), "Setting sprite: good.bmp\nSpriteError = 1...1\n");
    EXPECT_EQ(sprite.getImage(), nullptr);
    EXPECT_EQ(sprite.x, 0);
}

TEST_F(SpriteTest, NotABitmapAtConstruction) {
    writeTextFile("text.bmp", "hello");
    Sprite sprite("text.bmp", 1, 1, true);
    EXPECT_EQ(capture->take(),
              "Sprite Constructor: Unable to load bitmap: File is not a Windows BMP file\n");
    EXPECT_TRUE(sprite.error);
}

TEST_F(SpriteTest, MissingBitmapInSetSpriteKeepsTheOldPicture) {
    writeBitmap("a.bmp", 8, 8, art::player);
    Sprite sprite("a.bmp", 10, 10, true);
    // Kept to prove by pointer that the failed load neither replaces nor reloads the picture.
    SDL_Surface* old = sprite.getImage();
    EXPECT_FALSE(sprite.setSprite("gone.bmp", -20, 40));
    EXPECT_EQ(capture->take(),
              "SetSprite: Unable to load bitmap: Couldn't open gone.bmp\n"
              "Setting sprite: gone.bmp\nSpriteError = 1...1\n");
    EXPECT_TRUE(sprite.error);
    EXPECT_EQ(sprite.getImage(), old);
    // A new box at the clamped position all the same.
    EXPECT_EQ(sprite.getBox()->x, 0);
    EXPECT_EQ(sprite.getBox()->y, 40);
    EXPECT_EQ(sprite.getBox()->w, 0);

    // From now on every setSprite prints its two lines and changes nothing.
    EXPECT_FALSE(sprite.setSprite("a.bmp", 5, 5));
    EXPECT_EQ(capture->take(), "Setting sprite: a.bmp\nSpriteError = 1...1\n");
    // Still the 0 clamped from -20, not the 5 just asked for.
    EXPECT_EQ(sprite.x, 0);
    EXPECT_EQ(sprite.getImage(), old);
}

TEST_F(SpriteTest, WithoutAVideoModeThereIsNoPictureAndNoMessage) {
    // Without a video mode there is no display format to convert to, so the sprite fails although
    // the file exists. TearDown calls SDL_Quit again, which SDL permits.
    SDL_Quit();
    writeBitmap("a.bmp", 8, 8, art::player);
    Sprite sprite("a.bmp", 10, 10, true);
    EXPECT_TRUE(sprite.error);
    EXPECT_EQ(sprite.getImage(), nullptr);
    EXPECT_EQ(capture->take(), "");
}

TEST_F(SpriteTest, DefaultSpriteHasNothing) {
    Sprite sprite;
    EXPECT_FALSE(sprite.error);
    EXPECT_FALSE(sprite.visible);
    EXPECT_EQ(sprite.x, 0);
    EXPECT_EQ(sprite.getImage(), nullptr);
    // A default sprite has no box at all, unlike one whose load failed, so callers must check for
    // null although error is false.
    EXPECT_EQ(sprite.getBox(), nullptr);
}

TEST_F(SpriteTest, SetSurfaceTakesTheCallersSurface) {
    SDL_Surface* loaded =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 6, 7, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    Sprite sprite;
    EXPECT_TRUE(sprite.setSurface(loaded, 3, 4));
    EXPECT_EQ(sprite.getWidth(), 6);
    EXPECT_EQ(sprite.getBox()->x, 3);
    // A null surface sets the error flag silently, whereas a failed setSprite prints its lines.
    EXPECT_FALSE(sprite.setSurface(nullptr, 0, 0));
    EXPECT_TRUE(sprite.error);
    EXPECT_EQ(capture->take(), "");
}
