#pragma once

#include <memory>
#include <vector>

#include "SDL.h"
#include "engine/CellGrid.h"
#include "sprites/BadGuy.h"

// Files the living bad guys of an area by screen cell, so that finding the
// ones that touch a box looks at its neighbourhood instead of at every bad
// guy. It answers exactly what testing every living bad guy in turn would.
class BadGuyGrid {
  public:
    // Files every bad guy whose health is above 0, as they stand now.
    void rebuild(const std::vector<std::unique_ptr<BadGuy>>& badGuys);
    // Files bad guy `index` again after it moved, or drops it once dead.
    void refile(int index);

    // Whether a living bad guy other than `self` meets the box.
    bool anyMeets(const SDL_Rect& box, int self) const;
    // The highest index of a living bad guy other than `self`, or -1.
    int lastLivingExcept(int self) const;

  private:
    void file(int index);

    const std::vector<std::unique_ptr<BadGuy>>* badGuys = nullptr;
    CellGrid cells;
    // Where each filed bad guy is; `filed` is false for the dead.
    std::vector<CellGrid::Span> spans;
    std::vector<char> filed;
    int highestLiving = -1;
};
