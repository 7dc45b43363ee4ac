/*
 * Flattens the flags and counts of a FrameScene into one list of draws, walking drawOrder once and
 * adding each layer's draws as it comes up. That array alone sets the order, so moving the cases
 * of the switch changes nothing.
 */
#include "engine/DrawOrder.h"

void listDraws(const FrameScene& scene, std::vector<FrameDraw>& draws) {
    draws.clear();
    const auto drawIf = [&draws](bool shown, DrawLayer layer, int index) {
        if (shown) {
            draws.push_back({layer, index});
        }
    };
    // Adds indexes 0 to count - 1: three people give draws 0, 1 and 2 of their layer, and a count
    // of 0 adds none.
    const auto drawAll = [&draws](DrawLayer layer, int count) {
        for (int k = 0; k < count; ++k) {
            draws.push_back({layer, k});
        }
    };
    for (DrawLayer layer : drawOrder) {
        switch (layer) {
            case DrawLayer::Shot:
                drawIf(scene.shotFlying, layer, 0);
                break;
            case DrawLayer::Items:
                for (int slot : scene.itemSlots) {
                    drawIf(true, layer, slot);
                }
                break;
            case DrawLayer::Player:
                drawIf(scene.player, layer, 0);
                break;
            case DrawLayer::Messengers:
                for (int m = 0; m < static_cast<int>(scene.messengersShown.size()); ++m) {
                    drawIf(scene.messengersShown[m], layer, m);
                }
                break;
            case DrawLayer::BadGuys:
                drawAll(layer, scene.badGuys);
                break;
            case DrawLayer::People:
                drawAll(layer, scene.people);
                break;
            case DrawLayer::CollisionIndicator:
                drawIf(scene.collisionIndicator, layer, 0);
                break;
        }
    }
}
