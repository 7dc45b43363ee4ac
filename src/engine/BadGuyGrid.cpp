#include "engine/BadGuyGrid.h"

#include <algorithm>

#include "common/BoxTests.h"

BadGuyGrid::Span BadGuyGrid::spanOf(const SDL_Rect& box) {
    // Boxes beyond the screen fall into its edge cells; clamping keeps every
    // pair of meeting boxes in at least one common cell.
    auto column = [](int x) { return std::clamp(x / cellSize, 0, columns - 1); };
    auto row = [](int y) { return std::clamp(y / cellSize, 0, rows - 1); };
    return {column(box.x), row(box.y), column(box.x + box.w), row(box.y + box.h)};
}

void BadGuyGrid::rebuild(const std::vector<std::unique_ptr<BadGuy>>& list) {
    badGuys = &list;
    // The cells keep their storage from frame to frame.
    cells.resize(columns * rows);
    for (auto& cell : cells) {
        cell.clear();
    }
    spans.assign(list.size(), {});
    filed.assign(list.size(), 0);
    highestLiving = -1;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (list[i]->health > 0) {
            file(i);
            highestLiving = i;
        }
    }
}

void BadGuyGrid::file(int index) {
    const Span span = spanOf(*(*badGuys)[index]->getBox());
    for (int r = span.top; r <= span.bottom; ++r) {
        for (int c = span.left; c <= span.right; ++c) {
            cells[r * columns + c].push_back(index);
        }
    }
    spans[index] = span;
    filed[index] = 1;
}

void BadGuyGrid::unfile(int index) {
    const Span span = spans[index];
    for (int r = span.top; r <= span.bottom; ++r) {
        for (int c = span.left; c <= span.right; ++c) {
            auto& cell = cells[r * columns + c];
            cell.erase(std::find(cell.begin(), cell.end(), index));
        }
    }
    filed[index] = 0;
}

void BadGuyGrid::refile(int index) {
    if (filed[index]) {
        unfile(index);
    }
    if ((*badGuys)[index]->health > 0) {
        file(index);
        return;
    }
    while (highestLiving >= 0 && !filed[highestLiving]) {
        --highestLiving;
    }
}

bool BadGuyGrid::anyMeets(const SDL_Rect& box, int self) const {
    const Span span = spanOf(box);
    for (int r = span.top; r <= span.bottom; ++r) {
        for (int c = span.left; c <= span.right; ++c) {
            for (int other : cells[r * columns + c]) {
                if (other != self && boxesMeet(box, *(*badGuys)[other]->getBox())) {
                    return true;
                }
            }
        }
    }
    return false;
}

int BadGuyGrid::lastLivingExcept(int self) const {
    if (highestLiving != self) {
        return highestLiving;
    }
    int index = self - 1;
    while (index >= 0 && !filed[index]) {
        --index;
    }
    return index;
}
