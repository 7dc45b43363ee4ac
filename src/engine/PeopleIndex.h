#pragma once

#include <memory>
#include <vector>

#include "SDL.h"
#include "engine/CellGrid.h"
#include "sprites/NPC.h"

// The people of an area, gathered by the box they stand in: every person of
// an area shares one spot, so a crowd of them is tested as one box. It
// answers exactly what testing every person in turn would.
class PeopleIndex {
  public:
    // Brings the index up to date with the people's boxes as they stand
    // now; while nobody has moved or changed size this only compares boxes.
    void refresh(const std::vector<std::unique_ptr<NPC>>& npcs);

    // Whether anybody's box meets the box.
    bool anyMeets(const SDL_Rect& box) const;
    // Everybody the collision test finds touching the box when it takes the
    // person's box first: those that meet it and those standing on the
    // play-field bound. In index order.
    const std::vector<int>& touching(const SDL_Rect& box);
    // The highest index of a person off the play-field bound, or -1.
    int lastOffBound() const { return lastOffBoundIndex; }

  private:
    struct Spot {
        SDL_Rect box;
        std::vector<int> people;
    };

    void rebuild();

    std::vector<SDL_Rect> boxes;
    std::vector<Spot> spots;
    std::vector<int> spotsOnBound;
    CellGrid cells;
    int lastOffBoundIndex = -1;
    // Scratch for touching().
    std::vector<int> found;
    std::vector<int> answer;
};
