/*
 * Advances the world by one frame: new tiles after an area change, the shot, each bad guy in index
 * order, then the player. The Checks parameter supplies the crowd and wall tests, so both ways of
 * finding them share this one sequence. Order matters, since each turn sees what the earlier ones
 * changed: a shot spent on one bad guy is gone for the next. The collision indicator is shared by
 * the tests and settled by the player's turn.
 */
#include <cstdio>
#include <iostream>

#include "common/BoxTests.h"
#include "common/Constants.h"
#include "common/VisibleText.h"
#include "engine/Engine.h"
#include "engine/GameEvents.h"

bool Engine::checkCollision(SDL_Rect& first, SDL_Rect& second) {
    // A hit on the play field's bound leaves the indicator as it was.
    const bool meet = collides(first, second);
    if (!onPlayFieldBound(first)) {
        collisionIndicator->visible = meet;
    }
    return meet;
}

void Engine::update() {
    if (ways.indexedChecks) {
        updateWith(indexedChecks);
    } else {
        updateWith(plainChecks);
    }
}

template <class Checks>
void Engine::updateWith(Checks& checks) {
    // Has to come before the walls are gathered from the tiles below, or they would be those of
    // the area just left.
    if (reloadMap) {
        setUpTiles();
        reloadMap = false;
    }
    moveShot();

    const SolidTiles walls = SolidTiles::of(tiles);
    checks.beforeBadGuys(currentArea(), walls);
    bool hitByBadGuy = false;
    for (int i = 0; i < currentArea().getNumBadGuys(); ++i) {
        // The turn stands to the left of the || so that it runs every time; the other way round,
        // the bad guys after the first to touch the player would lose their turns.
        hitByBadGuy = badGuyTurn(checks, i) || hitByBadGuy;
    }
    playersTurn(checks.peopleSpots(currentArea()), walls, hitByBadGuy);
}

void Engine::moveShot() {
    // The bounds test looks at the shot before this frame's step, so a shot
    // that left the field hides in the frame after.
    Projectile& shot = *player->weapon;
    if (shot.visible) {
        // The near edges lie at 1: a shot at x 1 still moves, and one at 0 is hidden.
        if (shot.x > game::playFieldWidth || shot.x < 1 || shot.y > game::playFieldHeight ||
            shot.y < 1) {
            shot.visible = false;
        } else {
            shot.move();
        }
    }
}

template <class Checks>
bool Engine::badGuyTurn(Checks& checks, int i) {
    // The player's box is looked up at every use: a hurt swaps his picture
    // and gives him a fresh box for the rest of the frame.
    AreaData& area = currentArea();
    BadGuy& badGuy = *area.badGuys[i];
    if (!badGuy.isAlive()) {
        return false;
    }
    badGuy.chase(player->x, player->y, draws);

    bool hitPlayer = false;
    bool blocked = false;
    if (checkCollision(*badGuy.getBox(), *player->getBox())) {
        // Read before the hurt, so that a blow to a player already dead tells no event and his
        // death is told with the blow that brings it.
        const bool wasAlive = player->health > 0;
        player->hurt(badGuy.getDamage());
        if (wasAlive) {
            tell(GameEvent::PlayerHurt);
            if (player->health <= 0) {
                tell(GameEvent::PlayerDied);
            }
        }
        hitPlayer = true;
        blocked = true;
    }

    Projectile& shot = *player->weapon;
    // A bad guy who touched the player this turn is not tested against the shot, which stays
    // visible for the next one.
    if (shot.isVisible() && !blocked && checkCollision(*badGuy.getBox(), *shot.getBox())) {
        shot.visible = false;
        badGuy.health -= shot.getDamage();
        tell(GameEvent::ShotHit);
        if (badGuy.health <= 0) {
            tell(GameEvent::BadGuyDied);
        }
        blocked = true;
    }

    // Once something blocks him, the checks after it are not run at all; a bad guy who touched the
    // player skips all three.
    blocked = blocked || checks.badGuyMeetsPeople(area, *badGuy.getBox());
    blocked = blocked || checks.badGuyMeetsOthers(area, i);
    blocked = blocked || checks.badGuyMeetsWalls(*badGuy.getBox());
    if (blocked) {
        badGuy.moveBack();
    }
    // Comes after any step back, so that the checks see the place and health he ends his turn
    // with. One already dead returned earlier and does not get here.
    checks.afterBadGuyTurn(area, i);
    return hitPlayer;
}

void Engine::playersTurn(const std::vector<PeopleSpot>& people, const SolidTiles& walls,
                         bool hitByBadGuy) {
    AreaData& area = currentArea();
    lyingItems.clear();
    for (int m = 0; m < area.getNumItemSlots(); ++m) {
        InventoryItem* item = area.items->get(m);
        if (item != nullptr && item->visible) {
            lyingItems.push_back({m, *item->getBox()});
        }
    }
    // The indicator goes in as the bad guys' turns left it, and the value to show comes back in
    // the turn.
    const PlayerTurn turn = playerTurn(*player->getBox(), hitByBadGuy, people, lyingItems, walls,
                                       collisionIndicator->visible);
    for (int j : turn.talking) {
        const std::string words = visibleText(area.npcs[j]->getText());
        std::cout << "NPC NUM : " << j << std::endl;
        std::cout << "NPC TEXT: " << words << std::endl;
        tell(GameEvent::Talked);
        if (listener != nullptr) {
            listener->heardWords(words);
        }
    }
    for (int m : turn.touched) {
        // The item leaves the area only once the inventory has accepted it; when that is full, it
        // stays lying in its slot.
        if (player->inventory->add(*area.items->get(m))) {
            area.items->remove(m);
            tell(GameEvent::ItemPickedUp);
        } else {
            printf("Failed to add item. Inventory full.\n");
            tell(GameEvent::InventoryFull);
        }
    }
    collisionIndicator->visible = turn.indicator;

    // An undone move takes precedence: a hurt player's picture is then restored in a later frame
    // whose move stands.
    if (turn.undone) {
        player->moveBack();
    } else if (player->isHurt) {
        player->restoreImage();
    }
}
