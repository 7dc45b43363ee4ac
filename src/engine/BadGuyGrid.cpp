/*
 * Keeps an index of living bad guys over a list it does not own. rebuild must come first, and
 * refile must follow each move or death, because queries trust the cells and flags filed last.
 */
#include "engine/BadGuyGrid.h"

#include "common/BoxTests.h"

void BadGuyGrid::rebuild(const std::vector<std::unique_ptr<BadGuy>>& list) {
    badGuys = &list;
    cells.clear();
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
    spans[index] = CellGrid::spanOf(*(*badGuys)[index]->getBox());
    cells.file(index, spans[index]);
    filed[index] = 1;
}

void BadGuyGrid::refile(int index) {
    if (filed[index]) {
        // The box may have moved already, so the stored span tells which cells hold the index.
        cells.unfile(index, spans[index]);
        filed[index] = 0;
    }
    if ((*badGuys)[index]->health > 0) {
        file(index);
        return;
    }
    // Only the death of the highest one makes this walk down; it ends at -1 when none is left.
    while (highestLiving >= 0 && !filed[highestLiving]) {
        --highestLiving;
    }
}

bool BadGuyGrid::anyMeets(const SDL_Rect& box, int self) const {
    return cells.anyIn(CellGrid::spanOf(box), [&](int other) {
        return other != self && boxesMeet(box, *(*badGuys)[other]->getBox());
    });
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
