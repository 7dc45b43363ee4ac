#pragma once

#include <vector>

#include "SDL.h"
#include "world/SolidTiles.h"

// The people of an area standing in one box, in index order. Every person
// of an area stands on the spot of its NPC file, so an area's crowd is one
// spot; the plain reference gives each person a spot of his own.
struct PeopleSpot {
    SDL_Rect box;
    std::vector<int> people;
};

// An item lying in the area: its slot and its box.
struct LyingItem {
    int slot;
    SDL_Rect box;
};

// What the player's turn of the frame update decides, once the bad guys
// have had theirs.
struct PlayerTurn {
    // The people he touches, in index order: each talks and blocks him.
    std::vector<int> talking;
    // The slots of the items he touches, in slot order.
    std::vector<int> touched;
    // Whether his step is undone: a bad guy touched him, somebody talked, or
    // a wall blocks him.
    bool undone = false;
    // The collision indicator at the end of the frame.
    bool indicator = false;
};

// The player's turn, run with his box where his move took him, through the
// game's collision test, in the frame update's order: the people (each
// person's box tested first, against his), then the lying items and the
// solid tiles (his box first). Every test off the play-field bound shows
// its answer on the collision indicator, so it ends showing the last such
// test; `indicator` is what the bad guys' turns left it showing, and
// `hitByBadGuy` whether one of them touched him.
PlayerTurn playerTurn(const SDL_Rect& player, bool hitByBadGuy,
                      const std::vector<PeopleSpot>& people, const std::vector<LyingItem>& items,
                      const SolidTiles& walls, bool indicator);
