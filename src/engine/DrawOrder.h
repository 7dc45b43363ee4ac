#pragma once

#include <array>

// What the frame draws over the tiles, from the first draw to the last:
// each later draw covers the earlier ones where they overlap, so the shot
// passes under everything, and bad guys and people are drawn over the
// player. The game draws every layer; the editor draws the ones a world
// being edited has.
enum class DrawLayer {
    // The player's shot, while it flies.
    Shot,
    // The area's items, slot by slot, those still lying there.
    Items,
    Player,
    // The two messengers, while shown.
    Messengers,
    // The area's bad guys, alive or dead.
    BadGuys,
    // The area's people.
    People,
    // The collision indicator, while a test hits.
    CollisionIndicator,
};

inline constexpr std::array<DrawLayer, 7> drawOrder = {
    DrawLayer::Shot,
    DrawLayer::Items,
    DrawLayer::Player,
    DrawLayer::Messengers,
    DrawLayer::BadGuys,
    DrawLayer::People,
    DrawLayer::CollisionIndicator,
};
