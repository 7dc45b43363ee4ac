#pragma once

#include <memory>
#include <string>

#include "TestSupport.h"
#include "sprites/Sprite.h"

namespace testsupport {

// Draws the sprite alone on a black screen, the way the drawing step does
// (its picture blitted to its own box), and tells whether the pixel at its
// position then has the colour. A sprite without a picture draws nothing.
inline bool drawnAs(SDL_Surface* screen, Sprite& sprite, Rgb colour) {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    if (sprite.getImage() != nullptr && sprite.getBox() != nullptr) {
        SDL_UpperBlit(sprite.getImage(), nullptr, screen, sprite.getBox());
    }
    return sameColour(screen, sprite.x, sprite.y, colour);
}

// Actors on their own, without an Engine: a working directory holding every
// fixture bitmap of `art`, a headless video mode (pictures need its format)
// and a console capture.
class SpriteScene : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::make_unique<TempDir>();
        screen = openVideo();
        ASSERT_NE(screen, nullptr);
        writeAllBitmaps();
        capture = std::make_unique<ConsoleCapture>();
    }
    void TearDown() override {
        capture.reset();
        SDL_Quit();
        dir.reset();
    }

    // Console output since the last call.
    std::string console() { return capture->take(); }
    bool shows(Sprite& sprite, Rgb colour) { return drawnAs(screen, sprite, colour); }

    std::unique_ptr<TempDir> dir;
    std::unique_ptr<ConsoleCapture> capture;
    SDL_Surface* screen = nullptr;
};

}  // namespace testsupport
