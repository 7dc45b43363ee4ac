#include "engine/Engine.h"

void Engine::drawSprites() {
    // Later draws cover earlier ones: the shot passes under everything, bad
    // guys and NPCs over the player.
    std::vector<Sprite*>& order = drawOrder;
    order.clear();
    if (player->weapon->visible) {
        order.push_back(player->weapon.get());
    }

    AreaData& area = currentArea();
    for (int m = 0; m < area.getNumItemSlots(); ++m) {
        InventoryItem* item = area.items->get(m);
        if (item != nullptr && item->visible) {
            order.push_back(item);
        }
    }

    order.push_back(player.get());

    for (auto& messenger : messengers) {
        if (messenger->visible) {
            order.push_back(messenger.get());
        }
    }

    for (int i = 0; i < area.getNumBadGuys(); ++i) {
        order.push_back(area.badGuys[i].get());
    }
    for (int j = 0; j < area.getNumNpcs(); ++j) {
        order.push_back(area.npcs[j].get());
    }

    if (collisionIndicator->visible) {
        order.push_back(collisionIndicator.get());
    }

    if (!spatialIndex) {
        for (Sprite* sprite : order) {
            drawSprite(*sprite, screen);
        }
        return;
    }
    // A crowd standing on one spot, or packed tight, paints most of its
    // pixels over and over: only what shows is drawn.
    coverMap.draw(order, screen);
}
