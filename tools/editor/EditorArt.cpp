/*
 * Loads the editor's pictures and derives two things from them: a half-size strip of the tiles for
 * the palette, and the picture sizes. The constructor resolves each file name through find, loads
 * the sprites, and builds the strip last because it is cut from the tile sheet. A picture without
 * an image is tolerated here: the strip stays null or the size stays at its default.
 */
#include "EditorArt.h"

#include <unistd.h>

#include "common/GameCodes.h"
#include "world/Tile.h"

namespace {

constexpr int paletteCell = game::tileSize / 2;

// Returns the value as stored, not as RGB, so it means something only in a surface of the same
// format. Rows are stepped by pitch, in bytes, since a row may be padded beyond its width.
Uint32 pixel(const SDL_Surface& surface, int x, int y) {
    const Uint8* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
    switch (surface.format->BytesPerPixel) {
        case 2:
            return reinterpret_cast<const Uint16*>(row)[x];
        case 4:
            return reinterpret_cast<const Uint32*>(row)[x];
        default:
            return row[x * surface.format->BytesPerPixel];
    }
}

void setPixel(SDL_Surface& surface, int x, int y, Uint32 value) {
    Uint8* row = static_cast<Uint8*>(surface.pixels) + y * surface.pitch;
    switch (surface.format->BytesPerPixel) {
        case 2:
            reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(value);
            break;
        case 4:
            reinterpret_cast<Uint32*>(row)[x] = value;
            break;
        default:
            row[x * surface.format->BytesPerPixel] = static_cast<Uint8>(value);
    }
}

PictureSize sizeOf(const Sprite& sprite) {
    return sprite.getImage() != nullptr ? PictureSize{sprite.getWidth(), sprite.getHeight()}
                                        : PictureSize{};
}

}  // namespace

EditorArt::EditorArt(const std::string& directory, const std::string& shippedDirectory)
    : dir(directory), shipped(shippedDirectory) {
    sheet = std::make_unique<Sprite>(find(game::tileBitmap).c_str(), 0, 0, true);
    person = std::make_unique<Sprite>(find(game::npcBitmap).c_str(), 0, 0, true);
    hero = std::make_unique<Sprite>(find(game::playerBitmap).c_str(), game::playerStartX,
                                    game::playerStartY, true);
    badGuy = std::make_unique<Sprite>(find(game::badGuyBitmap).c_str(), 0, 0, true);
    // The alpha applies to the whole surface, so it is set once here: 96 of 255 lets about 38% of
    // his colour show.
    if (badGuy->getImage() != nullptr) {
        SDL_SetAlpha(badGuy->getImage(), SDL_SRCALPHA, faintAlpha);
    }
    items[WEAPON] = std::make_unique<Sprite>(find(game::weaponBitmap).c_str(), 0, 0, true);
    items[HEALTH] = std::make_unique<Sprite>(find(game::healthItemBitmap).c_str(), 0, 0, true);
    items[KEY] = std::make_unique<Sprite>(find(game::keyBitmap).c_str(), 0, 0, true);
    buildPalette();
}

// Decided file by file, so a world may replace just some pictures. The shipped path is returned
// unchecked; a file missing there too shows up as a sprite without an image.
std::string EditorArt::find(const char* name) const {
    const std::string own = dir + "/" + name;
    return access(own.c_str(), R_OK) == 0 ? own : shipped + "/" + name;
}

void EditorArt::buildPalette() {
    SDL_Surface* source = sheet->getImage();
    if (source == nullptr) {
        return;
    }
    // The strip takes the sheet's depth and masks so that raw pixel values can be copied without
    // conversion.
    const SDL_PixelFormat& format = *source->format;
    paletteStrip.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, paletteCell * game::tileTypeCount,
                                            paletteCell, format.BitsPerPixel, format.Rmask,
                                            format.Gmask, format.Bmask, format.Amask));
    if (!paletteStrip) {
        return;
    }
    // Every other pixel of each clip: the tiles at half size.
    SDL_LockSurface(source);
    SDL_LockSurface(paletteStrip.get());
    for (int type = 0; type < game::tileTypeCount; ++type) {
        const SDL_Rect clip = tileClip(type);
        for (int y = 0; y < paletteCell; ++y) {
            for (int x = 0; x < paletteCell; ++x) {
                // With 50-pixel tiles, x = 24 reads column 48 of the clip.
                const int sx = clip.x + 2 * x;
                const int sy = clip.y + 2 * y;
                // A sheet smaller than expected must not be read past its edge; those strip pixels
                // keep their initial value.
                if (sx < source->w && sy < source->h) {
                    setPixel(*paletteStrip, type * paletteCell + x, y, pixel(*source, sx, sy));
                }
            }
        }
    }
    SDL_UnlockSurface(paletteStrip.get());
    SDL_UnlockSurface(source);
}

SpriteSizes EditorArt::sizes() const {
    SpriteSizes sizes;
    sizes.player = sizeOf(*hero);
    sizes.npc = sizeOf(*person);
    // Relies on the constructor having filled every slot, as each pointer is dereferenced.
    for (std::size_t type = 0; type < items.size(); ++type) {
        sizes.items[type] = sizeOf(*items[type]);
    }
    return sizes;
}
