/*
 * Sends a batch of UI images from one world point to a target node, each bursting outwards before
 * it flies in. PlayAsync turns both ends into layer coordinates, rents a coin for each flight and
 * waits for all the flights together. FlyOne animates one coin and hands it back to the pool on
 * the layer, which keeps it inactive until a later Rent.
 */
#include "ui/animation/coin_fly_effect.h"

#include <cmath>

#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

REGISTER_COMPONENT(CoinFlyPool);

namespace {

// Its own random source: where coins scatter must not change the game's draws.
engine::Random s_scatter(0xc01f);

// Draws points in the square from -1 to 1 and keeps the first inside the circle, which spreads
// them evenly over the disc. About 79% of draws pass; (0.9, 0.9) gives 1.62 and is drawn again.
engine::Vec2 InsideUnitCircle() {
    for (;;) {
        engine::Vec2 p{s_scatter.Range(-1.f, 1.f), s_scatter.Range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y <= 1) return p;
    }
}

engine::Task<> FlyOne(engine::Ref<CoinFlyPool> pool, CoinFlyPool::Coin coin, float delay, engine::Vec2 from,
                      engine::Vec2 burst, engine::Vec2 to) {
    engine::RectTransform* rect = coin.rect.Get();
    engine::Node* node = rect->GetNode();
    // Set before the delay, so a coin waiting its turn sits small at the start point, not where
    // its last flight ended.
    rect->SetAnchoredPosition(from);
    node->SetLocalScale(CoinFlyEffect::kStartScale);
    engine::Sequence* flight = engine::Tweens::MakeSequence(node);
    flight->AppendInterval(delay);
    flight->Append(UiTweens::AnchoredPosition(rect, burst, CoinFlyEffect::kBurstDuration)
                       ->SetEase(engine::Ease::OutQuad));
    flight->Join(
        engine::Tweens::ScaleTo(node, {1, 1}, CoinFlyEffect::kBurstDuration)->SetEase(engine::Ease::OutBack));
    flight->Append(
        UiTweens::AnchoredPosition(rect, to, CoinFlyEffect::kFlyDuration)->SetEase(engine::Ease::InQuad));
    flight->Join(engine::Tweens::ScaleTo(node, {CoinFlyEffect::kLandScale, CoinFlyEffect::kLandScale},
                                         CoinFlyEffect::kFlyDuration)
                     ->SetEase(engine::Ease::InQuad));
    flight->SetUnscaled();
    co_await flight->AsTask();
    // The layer, and the pool with it, may have been destroyed during the wait.
    if (pool) pool->Return(coin);
}

}  // namespace

CoinFlyPool::Coin CoinFlyPool::Rent() {
    while (!_idle.empty()) {
        Coin coin = _idle.back();
        _idle.pop_back();
        // Return stores coins without checking them, so entries whose components are gone are
        // dropped here.
        if (coin.image && coin.rect) {
            coin.rect->GetNode()->SetActive(true);
            return coin;
        }
    }
    engine::Node* node = GetNode()->AddChild("FlyCoin");
    Coin coin{engine::Ref<engine::RectTransform>(node->AddComponent<engine::RectTransform>()),
              engine::Ref<engine::UiImage>(node->AddComponent<engine::UiImage>())};
    coin.image->raycastTarget = false;
    coin.image->preserveAspect = true;
    return coin;
}

void CoinFlyPool::Return(const Coin& coin) {
    if (coin.rect) coin.rect->GetNode()->SetActive(false);
    _idle.push_back(coin);
}

engine::Task<> CoinFlyEffect::PlayAsync(engine::Ref<engine::Node> flyLayer, std::string coinSprite,
                                        engine::Vec2 startWorld, engine::Ref<engine::Node> target, int count,
                                        float coinSize) {
    if (!flyLayer || coinSprite.empty() || !target || count <= 0) co_return;
    auto* pool = flyLayer->GetOrAddComponent<CoinFlyPool>();
    // Both ends are worked out once, before the coins leave; a target that moves later is not
    // followed.
    const engine::Vec2 from = UiTweens::AnchoredOnLayer(*flyLayer, startWorld);
    const engine::Vec2 to = UiTweens::AnchoredOnLayer(*flyLayer, target->Position());
    std::vector<engine::Task<>> flights;
    for (int i = 0; i < count; ++i) {
        CoinFlyPool::Coin coin = pool->Rent();
        // Size and sprite are set at every rent, since a pooled coin may carry those of an earlier
        // call.
        coin.rect->spec = engine::RectSpec::Pinned({0.5f, 0.5f}, {coinSize, coinSize});
        coin.image->SetSprite(coinSprite);
        const engine::Vec2 burst = from + InsideUnitCircle() * kBurstRadius;
        // Coin i starts i * 0.04 s late. With five coins the last waits 0.16 s, then needs 0.22 +
        // 0.45 s, so the effect takes about 0.83 s.
        flights.push_back(
            FlyOne(engine::Ref<CoinFlyPool>(pool), coin, static_cast<float>(i) * kStagger, from, burst, to));
    }
    co_await engine::WhenAll(std::move(flights));
}

}  // namespace cb
