#pragma once

#include <memory>
#include <vector>

#include "SDL.h"
#include "engine/CellGrid.h"
#include "engine/PlayerTurn.h"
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
    // The spots, in the order of the first person on each.
    const std::vector<PeopleSpot>& spots() const { return gathered; }

  private:
    void rebuild();

    std::vector<SDL_Rect> boxes;
    std::vector<PeopleSpot> gathered;
    CellGrid cells;
};
