#include <cstdio>
#include <iostream>

#include "common/BoxTests.h"
#include "common/Constants.h"
#include "engine/Engine.h"
#include "engine/GameEvents.h"

bool Engine::checkCollision(SDL_Rect& first, SDL_Rect& second) {
    // Anything on or beyond the play field's bound counts as a hit.
    if (onPlayFieldBound(first)) {
        return true;
    }
    const bool meet = boxesMeet(first, second);
    collisionIndicator->visible = meet;
    return meet;
}

bool Engine::badGuyMeetsPeople(AreaData& area, SDL_Rect& box) {
    if (spatialIndex) {
        return badGuyMeetsPeopleIndexed(area, box);
    }
    // Every person in turn; the loop runs to its end.
    bool met = false;
    for (int j = 0; j < area.getNumNpcs(); ++j) {
        if (checkCollision(box, *area.npcs[j]->getBox())) {
            met = true;
        }
    }
    return met;
}

bool Engine::badGuyMeetsOthers(AreaData& area, int i) {
    if (spatialIndex) {
        return badGuyMeetsOthersIndexed(area, i);
    }
    // Every other living bad guy in turn; the loop runs to its end.
    bool met = false;
    for (int k = 0; k < area.getNumBadGuys(); ++k) {
        if (k != i && area.badGuys[k]->isAlive() &&
            checkCollision(*area.badGuys[i]->getBox(), *area.badGuys[k]->getBox())) {
            met = true;
        }
    }
    return met;
}

bool Engine::badGuyMeetsWalls(SDL_Rect& box) {
    if (spatialIndex) {
        return badGuyMeetsWallsIndexed(box);
    }
    bool met = false;
    for (auto& tile : tiles) {
        if (tile && game::isSolidTileType(tile->type) && checkCollision(box, tile->box)) {
            met = true;
        }
    }
    return met;
}

bool Engine::talkToPeople(AreaData& area) {
    auto talk = [&](int j) {
        std::cout << "NPC NUM : " << j << std::endl;
        std::cout << "NPC TEXT: " << area.npcs[j]->getText() << std::endl;
    };
    if (spatialIndex) {
        const std::vector<int>& touched = peopleTouchingPlayer(area);
        for (int j : touched) {
            talk(j);
        }
        return !touched.empty();
    }
    bool talked = false;
    for (int j = 0; j < area.getNumNpcs(); ++j) {
        if (checkCollision(*area.npcs[j]->getBox(), *player->getBox())) {
            talk(j);
            talked = true;
        }
    }
    return talked;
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
    if (spatialIndex) {
        prepareCrowdChecks(currentArea());
    }
    for (int i = 0; i < currentArea().getNumBadGuys(); ++i) {
        AreaData& area = currentArea();
        BadGuy& badGuy = *area.badGuys[i];
        if (badGuy.isAlive()) {
            badGuy.chase(player->x, player->y);

            if (checkCollision(*badGuy.getBox(), *player->getBox())) {
                const bool wasAlive = player->health > 0;
                player->hurt(badGuy.getDamage());
                if (wasAlive) {
                    gameevents::tell(GameEvent::PlayerHurt);
                    if (player->health <= 0) {
                        gameevents::tell(GameEvent::PlayerDied);
                    }
                }
                playerBlocked = true;
                badGuyBlocked = true;
            }

            if (shot.isVisible() && !badGuyBlocked &&
                checkCollision(*badGuy.getBox(), *shot.getBox())) {
                shot.visible = false;
                badGuy.health -= shot.getDamage();
                gameevents::tell(GameEvent::ShotHit);
                if (badGuy.health <= 0) {
                    gameevents::tell(GameEvent::BadGuyDied);
                }
                badGuyBlocked = true;
            }

            if (!badGuyBlocked) {
                badGuyBlocked = badGuyMeetsPeople(area, *badGuy.getBox());
            }

            if (!badGuyBlocked) {
                badGuyBlocked = badGuyMeetsOthers(area, i);
            }

            if (!badGuyBlocked) {
                badGuyBlocked = badGuyMeetsWalls(*badGuy.getBox());
            }

            if (badGuyBlocked) {
                badGuy.moveBack();
            }
            if (spatialIndex) {
                afterBadGuyTurn(area, i);
            }
        }
        badGuyBlocked = false;
    }

    AreaData& area = currentArea();
    if (talkToPeople(area)) {
        playerBlocked = true;
        gameevents::tell(GameEvent::Talked);
    }

    for (int m = 0; m < area.getNumItemSlots(); ++m) {
        InventoryItem* item = area.items->get(m);
        if (item != nullptr && item->visible &&
            checkCollision(*player->getBox(), *item->getBox())) {
            if (player->inventory->add(*item)) {
                area.items->remove(m);
                gameevents::tell(GameEvent::ItemPickedUp);
            } else {
                printf("Failed to add item. Inventory full.\n");
                gameevents::tell(GameEvent::InventoryFull);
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
