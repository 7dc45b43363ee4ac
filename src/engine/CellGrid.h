#pragma once

#include <vector>

#include "SDL.h"

// Files numbers by the screen cells their boxes cover, so that finding what
// meets a box looks at its neighbourhood instead of at everything. It knows
// nothing of what the numbers stand for.
class CellGrid {
  public:
    // The cells a box covers, edges included.
    struct Span {
        int left, top, right, bottom;
    };
    static Span spanOf(const SDL_Rect& box);

    // Empties every cell; the cells keep their storage.
    void clear();
    void file(int id, const Span& span);
    void unfile(int id, const Span& span);

    // Calls visit(id) for what is filed in the cells of the span, once per
    // cell it lies in, until visit returns true; returns whether it did.
    template <typename Visit>
    bool anyIn(const Span& span, Visit&& visit) const {
        for (int r = span.top; r <= span.bottom; ++r) {
            for (int c = span.left; c <= span.right; ++c) {
                for (int id : cells[r * columns + c]) {
                    if (visit(id)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

  private:
    static constexpr int cellSize = 32;
    static constexpr int columns = 1024 / cellSize;
    static constexpr int rows = 768 / cellSize;

    std::vector<std::vector<int>> cells = std::vector<std::vector<int>>(columns * rows);
};
