#include "engine/Engine.h"

void Engine::drawSprites() {
    // Later draws cover earlier ones: the shot passes under everything, bad
    // guys and NPCs over the player.
    if (player->weapon->visible) {
        drawSprite(*player->weapon, screen);
    }

    AreaData& area = currentArea();
    for (int m = 0; m < area.getNumItemSlots(); ++m) {
        InventoryItem* item = area.items->get(m);
        if (item != nullptr && item->visible) {
            drawSprite(*item, screen);
        }
    }

    drawSprite(*player, screen);

    for (auto& messenger : messengers) {
        if (messenger->visible) {
            drawSprite(*messenger, screen);
        }
    }

    for (int i = 0; i < area.getNumBadGuys(); ++i) {
        drawSprite(*area.badGuys[i], screen);
    }
    for (int j = 0; j < area.getNumNpcs(); ++j) {
        drawSprite(*area.npcs[j], screen);
    }

    if (collisionIndicator->visible) {
        drawSprite(*collisionIndicator, screen);
    }
}
