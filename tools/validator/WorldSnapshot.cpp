/*
 * Takes the Engine through every area, copying its tiles and drawing it once, then returns the
 * player to his start.
 */
#include "WorldSnapshot.h"

WorldSnapshot::WorldSnapshot(Engine& engine) : game(engine) {
    Player& player = *engine.player;
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            AreaTiles& area = areas[index(column, row)];
            area.column = column;
            area.row = row;
            player.screenX = column;
            player.screenY = row;
            area.loaded = engine.setUpTiles();
            for (const auto& tile : engine.tiles) {
                if (tile) {
                    area.cells.push_back({tile->type, tile->box});
                }
            }
            engine.clearScreen();
            engine.drawTiles();
            engine.drawSprites();
        }
    }
    // The loop leaves the last area loaded, so area (0,0) has to be set up again, after screenX
    // and screenY point to it.
    player.screenX = 0;
    player.screenY = 0;
    player.setPosition(game::playerStartX, game::playerStartY);
    engine.setUpTiles();
    engine.reloadMap = false;
}

const AreaTiles& WorldSnapshot::tiles(int column, int row) const {
    return areas[index(column, row)];
}
