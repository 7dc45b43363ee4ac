#include "engine/DrawOrder.h"
#include "engine/Engine.h"
#include "engine/RepeatedDraws.h"

void Engine::drawSprites() {
    std::vector<Sprite*>& order = frameSprites;
    order.clear();
    AreaData& area = currentArea();
    for (DrawLayer layer : drawOrder) {
        switch (layer) {
            case DrawLayer::Shot:
                if (player->weapon->visible) {
                    order.push_back(player->weapon.get());
                }
                break;
            case DrawLayer::Items:
                for (int m = 0; m < area.getNumItemSlots(); ++m) {
                    InventoryItem* item = area.items->get(m);
                    if (item != nullptr && item->visible) {
                        order.push_back(item);
                    }
                }
                break;
            case DrawLayer::Player:
                order.push_back(player.get());
                break;
            case DrawLayer::Messengers:
                for (auto& messenger : messengers) {
                    if (messenger->visible) {
                        order.push_back(messenger.get());
                    }
                }
                break;
            case DrawLayer::BadGuys:
                for (int i = 0; i < area.getNumBadGuys(); ++i) {
                    order.push_back(area.badGuys[i].get());
                }
                break;
            case DrawLayer::People:
                for (int j = 0; j < area.getNumNpcs(); ++j) {
                    order.push_back(area.npcs[j].get());
                }
                break;
            case DrawLayer::CollisionIndicator:
                if (collisionIndicator->visible) {
                    order.push_back(collisionIndicator.get());
                }
                break;
        }
    }

    if (ways.leaveOutRepeats) {
        // A crowd standing on one spot is drawn once.
        drawLeavingOutRepeats(order, screen);
    } else {
        for (Sprite* sprite : order) {
            drawSprite(*sprite, screen);
        }
    }
}
