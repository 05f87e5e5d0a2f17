// Coins that burst from a point and fly to a target on screen, such as the wallet's strip after a
// claim. The coins are pooled on the layer they fly over and come back to it when they land.
//
//     co_await CoinFlyEffect::PlayAsync(layer, "Sprites/Currency/Gold_Icon", from, strip, 5, 96);
#pragma once
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Node;
class RectTransform;
class UiImage;
}  // namespace engine

namespace cb {

class CoinFlyPool : public engine::Component {
public:
    struct Coin {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::UiImage> image;
    };
    FIELDS()

    // An idle coin whose image still exists, or a new one under this layer.
    Coin Rent();
    void Return(const Coin& coin);
    size_t IdleCount() const { return _idle.size(); }

private:
    std::vector<Coin> _idle;
};

class CoinFlyEffect {
public:
    static constexpr float kStartScale = 0.4f;
    static constexpr float kBurstRadius = 55;
    static constexpr float kBurstDuration = 0.22f;
    static constexpr float kFlyDuration = 0.45f;
    static constexpr float kLandScale = 0.5f;
    static constexpr float kStagger = 0.04f;

    // Completes when the last coin lands; at once when there is nothing to fly.
    static engine::Task<> PlayAsync(engine::Ref<engine::Node> flyLayer, std::string coinSprite,
                                    engine::Vec2 startWorld, engine::Ref<engine::Node> target, int count,
                                    float coinSize);
};

}  // namespace cb
