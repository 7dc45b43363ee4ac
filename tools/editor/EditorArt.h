#pragma once

#include <array>
#include <memory>
#include <string>

#include "SDL.h"
#include "WorldVerdict.h"
#include "common/Constants.h"
#include "common/SurfacePtr.h"
#include "sprites/Sprite.h"

// The game's pictures for the editor, each from the world's directory or,
// where it lacks one, from the shipped world; loaded as the game loads
// them (converted, magenta transparent), so they are drawn as in the game.
class EditorArt {
  public:
    // Needs the video mode to be set.
    EditorArt(const std::string& directory, const std::string& shippedDirectory);

    Sprite& tileSheet() { return *sheet; }
    Sprite& npc() { return *person; }
    Sprite& player() { return *hero; }
    // The bad guy's picture, see-through: the editor shows where the game
    // starts the bad guys, not where they will be.
    Sprite& faintBadGuy() { return *badGuy; }
    // How much of a bad guy's colour shows over what lies under him.
    static constexpr Uint8 faintAlpha = 96;
    // The picture of a starting item by ItemType (weapon, health, key).
    Sprite& item(int type) { return *items[static_cast<std::size_t>(type)]; }
    // The 37 tiles at half size in one row, tile k at x = 25 * k.
    SDL_Surface* palette() const { return paletteStrip.get(); }
    // The sizes the validator needs to walk the world as the game would.
    SpriteSizes sizes() const;

  private:
    std::string find(const char* name) const;
    void buildPalette();

    std::string dir;
    std::string shipped;
    std::unique_ptr<Sprite> sheet;
    std::unique_ptr<Sprite> person;
    std::unique_ptr<Sprite> hero;
    std::unique_ptr<Sprite> badGuy;
    std::array<std::unique_ptr<Sprite>, 3> items;
    SurfacePtr paletteStrip;
};
