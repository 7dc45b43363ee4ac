#include <cstdio>
#include <iostream>

#include "common/Constants.h"
#include "engine/Engine.h"

bool Engine::checkCollision(SDL_Rect& first, SDL_Rect& second) {
    // Anything on or beyond the play field's bound counts as a hit.
    if (first.x <= 0 || first.x >= game::playFieldWidth) {
        return true;
    }
    if (first.y <= 0 || first.y >= game::playFieldHeight) {
        return true;
    }
    // Edges are inclusive: boxes that only touch meet.
    const bool apart = first.x > second.x + second.w || first.x + first.w < second.x ||
                       first.y > second.y + second.h || first.y + first.h < second.y;
    collisionIndicator->visible = !apart;
    return !apart;
}

void Engine::update() {
    if (reloadMap) {
        setUpTiles();
        reloadMap = false;
    }

    // The bounds test looks at the shot before this frame's step, so a shot
    // that left the field hides in the frame after.
    Projectile& shot = *player->weapon;
    if (shot.visible) {
        if (shot.x > game::playFieldWidth || shot.x < 1 || shot.y > game::playFieldHeight ||
            shot.y < 1) {
            shot.visible = false;
        } else {
            shot.move();
        }
    }

    // The player's box is looked up at every use: a hurt swaps his picture
    // and gives him a fresh box for the rest of the frame.
    bool playerBlocked = false;
    bool badGuyBlocked = false;
    for (int i = 0; i < currentArea().getNumBadGuys(); ++i) {
        AreaData& area = currentArea();
        BadGuy& badGuy = *area.badGuys[i];
        if (badGuy.isAlive()) {
            badGuy.chase(player->x, player->y);

            if (checkCollision(*badGuy.getBox(), *player->getBox())) {
                player->hurt(badGuy.getDamage());
                playerBlocked = true;
                badGuyBlocked = true;
            }

            if (shot.isVisible() && !badGuyBlocked &&
                checkCollision(*badGuy.getBox(), *shot.getBox())) {
                shot.visible = false;
                badGuy.health -= shot.getDamage();
                badGuyBlocked = true;
            }

            if (!badGuyBlocked) {
                for (int j = 0; j < area.getNumNpcs(); ++j) {
                    if (checkCollision(*badGuy.getBox(), *area.npcs[j]->getBox())) {
                        badGuyBlocked = true;
                    }
                }
            }

            if (!badGuyBlocked) {
                for (int k = 0; k < area.getNumBadGuys(); ++k) {
                    if (k != i && area.badGuys[k]->isAlive() &&
                        checkCollision(*badGuy.getBox(), *area.badGuys[k]->getBox())) {
                        badGuyBlocked = true;
                    }
                }
            }

            if (!badGuyBlocked) {
                for (auto& tile : tiles) {
                    if (tile && game::isSolidTileType(tile->type) &&
                        checkCollision(*badGuy.getBox(), tile->box)) {
                        badGuyBlocked = true;
                    }
                }
            }

            if (badGuyBlocked) {
                badGuy.moveBack();
            }
        }
        badGuyBlocked = false;
    }

    AreaData& area = currentArea();
    for (int j = 0; j < area.getNumNpcs(); ++j) {
        NPC& npc = *area.npcs[j];
        if (checkCollision(*npc.getBox(), *player->getBox())) {
            std::cout << "NPC NUM : " << j << std::endl;
            std::cout << "NPC TEXT: " << npc.getText() << std::endl;
            playerBlocked = true;
        }
    }

    for (int m = 0; m < area.getNumItemSlots(); ++m) {
        InventoryItem* item = area.items->get(m);
        if (item != nullptr && item->visible &&
            checkCollision(*player->getBox(), *item->getBox())) {
            if (player->inventory->add(*item)) {
                area.items->remove(m);
            } else {
                printf("Failed to add item. Inventory full.\n");
            }
        }
    }

    for (auto& tile : tiles) {
        if (tile && game::isSolidTileType(tile->type) &&
            checkCollision(*player->getBox(), tile->box)) {
            playerBlocked = true;
        }
    }

    if (playerBlocked) {
        player->moveBack();
    } else if (player->isHurt) {
        player->restoreImage();
    }
}
