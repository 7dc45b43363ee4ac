/*
 * Loads the bitmaps as the validator's test of them, then measures the tile sheet and the player's
 * pictures. The first loop reports pictures that do not load; the later steps load theirs again
 * for the sizes and pass over a failure in silence, so that it is not reported twice.
 */
#include "BitmapCheck.h"

#include "SDL.h"
#include "common/Constants.h"
#include "common/SurfacePtr.h"
#include "sprites/BitmapFile.h"
#include "world/Tile.h"
#include "world/WorldFiles.h"

namespace {

SurfacePtr load(const std::string& path) {
    return loadBitmapSayingWhy(path.c_str());
}

std::string sizeText(const SDL_Surface& picture) {
    return std::to_string(picture.w) + "x" + std::to_string(picture.h);
}

}  // namespace

void checkBitmaps(const std::string& directory, std::vector<std::string>& problems) {
    for (const std::string& name : worldfiles::bitmaps()) {
        if (!load(directory + "/" + name)) {
            // The error text is read straight after the failed load, before another SDL call can
            // replace it.
            problems.push_back(directory + "/" + name + ": cannot be loaded: " + SDL_GetError());
        }
    }

    const SurfacePtr sheet = load(directory + "/" + game::tileBitmap);
    const SDL_Rect needed = tileSheetSize();
    const int sheetWidth = needed.w;
    const int sheetHeight = needed.h;
    // Only a sheet that is too small is a problem; a larger one still holds all the clips.
    if (sheet && (sheet->w < sheetWidth || sheet->h < sheetHeight)) {
        problems.push_back(directory + "/" + game::tileBitmap + ": is " + sizeText(*sheet) +
                           "; the tile clips need at least " + std::to_string(sheetWidth) + "x" +
                           std::to_string(sheetHeight));
    }

    const SurfacePtr normal = load(directory + "/" + game::playerBitmap);
    // Without the normal picture there is no size to hold the other two against.
    if (!normal) {
        return;
    }
    // With 50-pixel tiles and steps of 20 the limit is 50 - 1 - 20 = 29, so 29 passes and 30 is
    // reported.
    if (normal->w > maxPlayerSize || normal->h > maxPlayerSize) {
        problems.push_back(directory + "/" + game::playerBitmap + ": is " + sizeText(*normal) +
                           "; wider or taller than " + std::to_string(maxPlayerSize) +
                           " pixels, the player cannot pass every one-tile corridor");
    }
    for (const char* other : {game::playerHurtBitmap, game::playerDeadBitmap}) {
        const SurfacePtr picture = load(directory + "/" + other);
        if (picture && (picture->w != normal->w || picture->h != normal->h)) {
            problems.push_back(directory + "/" + other + ": is " + sizeText(*picture) + ", " +
                               game::playerBitmap + " is " + sizeText(*normal) +
                               "; the player would change size when his picture changes");
        }
    }
}
