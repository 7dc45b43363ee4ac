#include "engine/PeopleIndex.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "common/BoxTests.h"

namespace {

bool sameBox(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::uint64_t keyOf(const SDL_Rect& box) {
    return (std::uint64_t{static_cast<Uint16>(box.x)} << 48) |
           (std::uint64_t{static_cast<Uint16>(box.y)} << 32) |
           (std::uint64_t{static_cast<Uint16>(box.w)} << 16) | static_cast<Uint16>(box.h);
}

}  // namespace

void PeopleIndex::refresh(const std::vector<std::unique_ptr<NPC>>& npcs) {
    bool same = npcs.size() == boxes.size();
    for (std::size_t j = 0; same && j < npcs.size(); ++j) {
        same = sameBox(*npcs[j]->getBox(), boxes[j]);
    }
    if (same) {
        return;
    }
    boxes.clear();
    for (const auto& npc : npcs) {
        boxes.push_back(*npc->getBox());
    }
    rebuild();
}

void PeopleIndex::rebuild() {
    spots.clear();
    spotsOnBound.clear();
    cells.clear();
    lastOffBoundIndex = -1;
    std::unordered_map<std::uint64_t, int> spotAt;
    for (int j = 0; j < static_cast<int>(boxes.size()); ++j) {
        const SDL_Rect& box = boxes[j];
        const auto [place, isNew] = spotAt.try_emplace(keyOf(box), static_cast<int>(spots.size()));
        if (isNew) {
            spots.push_back({box, {}});
            cells.file(place->second, CellGrid::spanOf(box));
            if (onPlayFieldBound(box)) {
                spotsOnBound.push_back(place->second);
            }
        }
        spots[place->second].people.push_back(j);
        if (!onPlayFieldBound(box)) {
            lastOffBoundIndex = j;
        }
    }
}

bool PeopleIndex::anyMeets(const SDL_Rect& box) const {
    return cells.anyIn(CellGrid::spanOf(box),
                       [&](int spot) { return boxesMeet(box, spots[spot].box); });
}

const std::vector<int>& PeopleIndex::touching(const SDL_Rect& box) {
    found = spotsOnBound;
    cells.anyIn(CellGrid::spanOf(box), [&](int spot) {
        if (boxesMeet(spots[spot].box, box)) {
            found.push_back(spot);
        }
        return false;
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    answer.clear();
    for (int spot : found) {
        answer.insert(answer.end(), spots[spot].people.begin(), spots[spot].people.end());
    }
    if (found.size() > 1) {
        std::sort(answer.begin(), answer.end());
    }
    return answer;
}
