/*
 * Groups people who stand in identical boxes into one spot each and files every spot once in a
 * cell grid. refresh compares the people's boxes with its saved copy and calls rebuild only when
 * they differ, while anyMeets answers from what the last refresh saw.
 */
#include "engine/PeopleIndex.h"

#include <cstdint>
#include <unordered_map>

#include "common/BoxTests.h"

namespace {

bool sameBox(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Packs the four 16-bit fields side by side. The Uint16 casts keep a negative x or y inside its
// own field: -1 becomes 0xFFFF.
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
    gathered.clear();
    cells.clear();
    std::unordered_map<std::uint64_t, int> spotAt;
    for (int j = 0; j < static_cast<int>(boxes.size()); ++j) {
        const SDL_Rect& box = boxes[j];
        // Offers the next index in gathered, kept only for a new box: boxes A, A, B give spots 0,
        // 0, 1.
        const auto [place, isNew] =
            spotAt.try_emplace(keyOf(box), static_cast<int>(gathered.size()));
        if (isNew) {
            gathered.push_back({box, {}});
            cells.file(place->second, CellGrid::spanOf(box));
        }
        gathered[place->second].people.push_back(j);
    }
}

bool PeopleIndex::anyMeets(const SDL_Rect& box) const {
    return cells.anyIn(CellGrid::spanOf(box),
                       [&](int spot) { return boxesMeet(box, gathered[spot].box); });
}
