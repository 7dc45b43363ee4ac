#pragma once

#include <array>
#include <vector>

// What the frame draws over the tiles, from the first draw to the last:
// each later draw covers the earlier ones where they overlap, so the shot
// passes under everything, and bad guys and people are drawn over the
// player.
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

// What a frame has to draw over its tiles. The game fills in everything;
// the editor, the layers a world being edited has.
struct FrameScene {
    bool shotFlying = false;
    // The slots whose item still lies there, in slot order.
    std::vector<int> itemSlots;
    bool player = false;
    std::array<bool, 2> messengersShown{};
    int badGuys = 0;
    int people = 0;
    bool collisionIndicator = false;
};

// One draw: its layer, and which one of the layer (the item's slot, the
// messenger's, bad guy's or person's number; 0 for the others).
struct FrameDraw {
    DrawLayer layer;
    int index;
};

// The scene's draws in the drawing order, from the first to the last (the
// list is emptied first).
void listDraws(const FrameScene& scene, std::vector<FrameDraw>& draws);
