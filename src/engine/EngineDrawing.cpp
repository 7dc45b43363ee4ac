#include "engine/Engine.h"

namespace {

// One blit per sprite, with the sprite's own box as the destination: SDL
// writes the drawn size back into it, which the collision test reads.
void draw(Sprite& sprite, SDL_Surface* screen) {
    SDL_UpperBlit(sprite.getImage(), nullptr, screen, sprite.getBox());
}

}  // namespace

void Engine::drawSprites() {
    // Later draws cover earlier ones: the shot passes under everything, bad
    // guys and NPCs over the player.
    if (player->weapon->visible) {
        draw(*player->weapon, screen);
    }

    AreaData& area = currentArea();
    for (int m = 0; m < area.getNumItemSlots(); ++m) {
        InventoryItem* item = area.items->get(m);
        if (item != nullptr && item->visible) {
            draw(*item, screen);
        }
    }

    draw(*player, screen);

    for (auto& messenger : messengers) {
        if (messenger->visible) {
            draw(*messenger, screen);
        }
    }

    for (int i = 0; i < area.getNumBadGuys(); ++i) {
        draw(*area.badGuys[i], screen);
    }
    for (int j = 0; j < area.getNumNpcs(); ++j) {
        draw(*area.npcs[j], screen);
    }

    if (collisionIndicator->visible) {
        draw(*collisionIndicator, screen);
    }
}
