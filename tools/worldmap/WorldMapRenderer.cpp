/*
 * Moves the engine's one player from area to area, has the engine draw each on its own screen, and
 * copies that screen into a larger surface. Engine state is borrowed as scratch space: the
 * screen's former picture is lost, and the player ends at his start in area (0,0) wherever he
 * stood before.
 */
#include "WorldMapRenderer.h"

#include "common/Constants.h"

namespace {

// What one area covers on screen: its 20 by 13 tiles.
constexpr int areaWidth = game::tileColumns * game::tileSize;
constexpr int areaHeight = game::tileRows * game::tileSize;

// Far enough off the screen that a blit draws nothing of him.
constexpr int offScreen = 4000;

}  // namespace

WorldMapRenderer::WorldMapRenderer(Engine& engine) : engine(engine) {}

SurfacePtr WorldMapRenderer::render() {
    const SDL_PixelFormat& format = *engine.screen->format;
    // Gaps lie only between areas, so three columns take 3 * areaWidth + 2 * 4 pixels.
    SurfacePtr map(SDL_CreateRGBSurface(
        SDL_SWSURFACE, game::worldColumns * areaWidth + (game::worldColumns - 1) * gap,
        game::worldRows * areaHeight + (game::worldRows - 1) * gap, format.BitsPerPixel,
        format.Rmask, format.Gmask, format.Bmask, format.Amask));
    // Returning here leaves the player and screen untouched.
    if (!map) {
        return nullptr;
    }
    SDL_FillRect(map.get(), nullptr, SDL_MapRGB(map->format, 24, 20, 28));

    Player& player = *engine.player;
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            player.screenX = column;
            player.screenY = row;
            const bool start = column == 0 && row == 0;
            player.setPosition(start ? game::playerStartX : offScreen,
                               start ? game::playerStartY : offScreen);
            engine.setUpTiles();
            engine.clearScreen();
            engine.drawTiles();
            engine.drawSprites();

            // Crops the copy to the tile area, whatever else the screen holds.
            SDL_Rect area{0, 0, areaWidth, areaHeight};
            // The blit ignores this width and height; column 1 starts at areaWidth + 4.
            SDL_Rect place{static_cast<Sint16>(column * (areaWidth + gap)),
                           static_cast<Sint16>(row * (areaHeight + gap)), 0, 0};
            SDL_BlitSurface(engine.screen, &area, map.get(), &place);
        }
    }
    player.screenX = 0;
    player.screenY = 0;
    player.setPosition(game::playerStartX, game::playerStartY);
    engine.setUpTiles();
    return map;
}
