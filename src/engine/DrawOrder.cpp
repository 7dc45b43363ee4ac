#include "engine/DrawOrder.h"

void listDraws(const FrameScene& scene, std::vector<FrameDraw>& draws) {
    draws.clear();
    for (DrawLayer layer : drawOrder) {
        switch (layer) {
            case DrawLayer::Shot:
                if (scene.shotFlying) {
                    draws.push_back({layer, 0});
                }
                break;
            case DrawLayer::Items:
                for (int slot : scene.itemSlots) {
                    draws.push_back({layer, slot});
                }
                break;
            case DrawLayer::Player:
                if (scene.player) {
                    draws.push_back({layer, 0});
                }
                break;
            case DrawLayer::Messengers:
                for (int m = 0; m < static_cast<int>(scene.messengersShown.size()); ++m) {
                    if (scene.messengersShown[m]) {
                        draws.push_back({layer, m});
                    }
                }
                break;
            case DrawLayer::BadGuys:
                for (int i = 0; i < scene.badGuys; ++i) {
                    draws.push_back({layer, i});
                }
                break;
            case DrawLayer::People:
                for (int j = 0; j < scene.people; ++j) {
                    draws.push_back({layer, j});
                }
                break;
            case DrawLayer::CollisionIndicator:
                if (scene.collisionIndicator) {
                    draws.push_back({layer, 0});
                }
                break;
        }
    }
}
