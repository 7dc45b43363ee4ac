/*
 * Carries out the player's commands, along with reviving the current area's bad guys and printing
 * the inventories. A dead player cannot fire, move or use anything, though a move still hides the
 * first messenger. Shots, area changes, used items and revivals are told to the listener; a plain
 * step is not.
 */
#include <cstdio>

#include "common/GameCodes.h"
#include "common/MoveRule.h"
#include "engine/Engine.h"
#include "engine/GameEvents.h"

void Engine::fire() {
    if (player->isAlive()) {
        player->weapon->fire(player->x, player->y, player->direction);
        if (player->weapon->armed) {
            tell(GameEvent::ShotFired);
        }
    }
}

void Engine::movePlayer(int direction) {
    if (messengers[0]->visible) {
        messengers[0]->visible = false;
    }
    if (!player->isAlive()) {
        return;
    }
    const MoveDecision decision = decideMove(player->x, player->y, player->getSpeed(),
                                             player->screenX, player->screenY, direction);
    switch (decision.kind) {
        case MoveDecision::Kind::ChangeArea:
            // The tiles are not rebuilt here. The flag makes the next update do it before anything
            // moves, and by then the player is already on the new screen.
            reloadMap = true;
            player->changeScreen(decision.direction);
            tell(GameEvent::AreaEntered);
            break;
        case MoveDecision::Kind::Step:
            player->move(direction);
            break;
        case MoveDecision::Kind::Stay:
            break;
    }
}

void Engine::useItem(int type) {
    if (!player->isAlive()) {
        return;
    }
    Inventory& inventory = *player->inventory;
    for (int i = 0; i < inventory.getCapacity(); ++i) {
        InventoryItem& item = *inventory.get(i);
        if (item.type != type) {
            continue;
        }
        if (item.type == WEAPON) {
            player->weapon->setWeapon(item.damage, item.range, item.speed);
            tell(GameEvent::PistolArmed);
            return;
        }
        // A medkit is spent just when heal reports true. Otherwise it stays in its slot and the
        // scan goes on, so with two medkits the second is tried as well, and if neither is
        // accepted no event is told.
        if (item.type == HEALTH) {
            if (player->heal(item.healAmount)) {
                inventory.remove(i);
                tell(GameEvent::MedkitUsed);
                return;
            }
            continue;
        }
        // The key stays in the inventory: finding the first one does nothing here but tell the
        // event.
        if (item.type == KEY) {
            tell(GameEvent::KeyUsed);
            return;
        }
    }
}

void Engine::reviveBadGuys() {
    AreaData& area = currentArea();
    for (int i = 0; i < area.getNumBadGuys(); ++i) {
        area.badGuys[i]->visible = true;
        area.badGuys[i]->health = 100;
    }
    // One bad guy in the area is enough for the event, even if none was dead; the living are set
    // to 100 health by the loop too.
    if (area.getNumBadGuys() > 0) {
        tell(GameEvent::BadGuysRevived);
    }
}

namespace {

void printItems(const Inventory& inventory) {
    for (int i = 0; i < inventory.getCapacity(); ++i) {
        const InventoryItem& item = *inventory.get(i);
        printf("itemname: %s\nitemtype %d\nitemdamage: %d\n", item.name.c_str(), item.type,
               item.damage);
    }
}

}  // namespace

void Engine::printInventories() {
    const Inventory& areaItems = *currentArea().items;
    printf("\n\nAREA INVENTORY\n-------------------\n");
    printf("\nNumSlotsFound (%d, %d): %d", player->screenX, player->screenY,
           areaItems.getCapacity());
    printItems(areaItems);
    printf("\n\n\nINVENTORY:\n--------------------\n");
    printItems(*player->inventory);
}
