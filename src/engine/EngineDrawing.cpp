/*
 * Gathers the frame's sprites and blits them over the tiles. listFrameSprites notes what is shown
 * in frameScene, has listDraws put it in order, then turns each layer and index into a sprite
 * pointer, and drawSprites passes the list to one of two ways of blitting. The pointers are
 * borrowed from the Engine and its areas, so a list is good only until one of those sprites is
 * replaced.
 */
#include "engine/DrawOrder.h"
#include "engine/Engine.h"
#include "engine/RepeatedDraws.h"

void Engine::listFrameSprites(std::vector<Sprite*>& order) {
    AreaData& area = currentArea();
    frameScene.shotFlying = player->weapon->visible;
    // The scene is kept between frames, so last frame's slots must go before this frame's are
    // added.
    frameScene.itemSlots.clear();
    for (int m = 0; m < area.getNumItemSlots(); ++m) {
        InventoryItem* item = area.items->get(m);
        if (item != nullptr && item->visible) {
            frameScene.itemSlots.push_back(m);
        }
    }
    frameScene.player = true;
    for (std::size_t m = 0; m < messengers.size(); ++m) {
        frameScene.messengersShown[m] = messengers[m]->visible;
    }
    frameScene.badGuys = area.getNumBadGuys();
    frameScene.people = area.getNumNpcs();
    frameScene.collisionIndicator = collisionIndicator->visible;
    listDraws(frameScene, frameDraws);

    order.clear();
    for (const FrameDraw& draw : frameDraws) {
        switch (draw.layer) {
            case DrawLayer::Shot:
                order.push_back(player->weapon.get());
                break;
            case DrawLayer::Items:
                // The index is a slot number, not a position in itemSlots: items lying in slots 2
                // and 5 give draws 2 and 5. Empty slots were passed over when the scene was
                // filled.
                order.push_back(area.items->get(draw.index));
                break;
            case DrawLayer::Player:
                order.push_back(player.get());
                break;
            case DrawLayer::Messengers:
                order.push_back(messengers[draw.index].get());
                break;
            case DrawLayer::BadGuys:
                order.push_back(area.badGuys[draw.index].get());
                break;
            case DrawLayer::People:
                order.push_back(area.npcs[draw.index].get());
                break;
            case DrawLayer::CollisionIndicator:
                order.push_back(collisionIndicator.get());
                break;
        }
    }
}

void Engine::drawSprites() {
    listFrameSprites(frameSprites);
    if (ways.leaveOutRepeats) {
        // A crowd standing on one spot is drawn once.
        drawLeavingOutRepeats(frameSprites, screen);
    } else {
        for (Sprite* sprite : frameSprites) {
            drawSprite(*sprite, screen);
        }
    }
}
