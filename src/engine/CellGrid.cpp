#include "engine/CellGrid.h"

#include <algorithm>

CellGrid::Span CellGrid::spanOf(const SDL_Rect& box) {
    // Boxes beyond the screen fall into its edge cells; clamping keeps every
    // pair of meeting boxes in at least one common cell.
    auto column = [](int x) { return std::clamp(x / cellSize, 0, columns - 1); };
    auto row = [](int y) { return std::clamp(y / cellSize, 0, rows - 1); };
    return {column(box.x), row(box.y), column(box.x + box.w), row(box.y + box.h)};
}

void CellGrid::clear() {
    for (auto& cell : cells) {
        cell.clear();
    }
}

void CellGrid::file(int id, const Span& span) {
    for (int r = span.top; r <= span.bottom; ++r) {
        for (int c = span.left; c <= span.right; ++c) {
            cells[r * columns + c].push_back(id);
        }
    }
}

void CellGrid::unfile(int id, const Span& span) {
    for (int r = span.top; r <= span.bottom; ++r) {
        for (int c = span.left; c <= span.right; ++c) {
            auto& cell = cells[r * columns + c];
            cell.erase(std::find(cell.begin(), cell.end(), id));
        }
    }
}
