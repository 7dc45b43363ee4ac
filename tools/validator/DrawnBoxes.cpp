/*
 * Works out where sprites end up on the game's screen by really blitting a blank picture of the
 * same size, so that SDL does the clipping, and counts the starting items that find a slot.
 */
#include "DrawnBoxes.h"

#include <algorithm>

#include "common/Constants.h"
#include "common/SurfacePtr.h"
#include "sprites/Sprite.h"
#include "world/StartingItems.h"

namespace {

// A stand-in for the game's screen: only its size matters to the blit.
SDL_Surface* screenStandIn() {
    // Made at the first call and kept for all later ones.
    static const SurfacePtr screen(
        SDL_CreateRGBSurface(SDL_SWSURFACE, game::screenWidth, game::screenHeight, 8, 0, 0, 0, 0));
    return screen.get();
}

}  // namespace

SDL_Rect drawnBox(int x, int y, PictureSize size) {
    Sprite placed;
    placed.setPosition(x, y);
    SDL_Rect box = *placed.getBox();
    if (size.w <= 0 || size.h <= 0) {
        return box;
    }
    const SurfacePtr picture(SDL_CreateRGBSurface(SDL_SWSURFACE, size.w, size.h, 8, 0, 0, 0, 0));
    if (picture) {
        // The blit narrows the box to what is visible: a picture 20 wide placed 5 pixels before
        // the right edge leaves a width of 5.
        SDL_UpperBlit(picture.get(), nullptr, screenStandIn(), &box);
    }
    return box;
}

int startingItemsPlaced(const AreaLevel& start) {
    const int slots = std::min(start.counts.itemSlots, game::maxAreaCount);
    // A negative number of slots counts as none.
    return std::clamp(slots, 0, startingItemCount);
}
