/*
 * Shows the ring by placing it on the bunker, scaling it and tweening its alpha, and hides it by
 * tweening back to zero and switching the node off. One tween reference serves both directions, so
 * each start kills the fade before it. The spawn hook finds and sets up the sprite that the fades
 * need, and the despawn hook restores tint, scale and inactivity for the next use.
 */
#include "battle/units/range/range_indicator.h"

#include "battle/flow/bunker/base_system_manager.h"
#include "core/managers/managers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"

namespace cb {

REGISTER_COMPONENT(RangeIndicator);

namespace {
constexpr int kSortingOrder = 100;
}

void RangeIndicator::SetAlpha(float alpha) {
    // Only alpha varies; the tint is taken from _rangeColor each time, so repeated fades cannot
    // shift it.
    if (_spriteRenderer) _spriteRenderer->color = _rangeColor.WithAlpha(alpha);
}

void RangeIndicator::StopFade() {
    if (engine::Tween* fade = _fadeTween.Get()) fade->Kill();
    _fadeTween = {};
}

void RangeIndicator::ShowRange(float range) {
    if (!_baseSystemManager) _baseSystemManager = Managers::Find<BaseSystemManager>();
    BaseSystemManager* bases = _baseSystemManager.Get();
    if (!bases || !bases->IsBaseActive()) return;
    GetNode()->SetPosition(bases->BasePosition());
    // Scale sets the width and the range is a radius, hence the doubling: a range of 3 gives a
    // scale of 6.
    GetNode()->SetLocalScale(2 * range);
    // A hide still running would otherwise go on fading the ring and switch it off at its end.
    StopFade();
    SetAlpha(0);
    // The callbacks hold a reference and test it, as the tween may outlast the ring.
    engine::Ref<RangeIndicator> self(this);
    const float target = _rangeColor.a;
    _fadeTween = engine::Ref<engine::Tween>(
        engine::Tweens::To<float>(
            this, [self] { return self && self->_spriteRenderer ? self->_spriteRenderer->color.a : 0.0f; },
            [self](const float& a) {
                if (self) self->SetAlpha(a);
            },
            target, kShowSeconds)
            ->SetEase(engine::Ease::OutQuad));
    GetNode()->SetActive(true);
}

void RangeIndicator::HideRange() {
    StopFade();
    // With no sprite there is nothing to fade, so the node goes off at once.
    if (!_spriteRenderer) {
        GetNode()->SetActive(false);
        return;
    }
    engine::Ref<RangeIndicator> self(this);
    _fadeTween = engine::Ref<engine::Tween>(
        engine::Tweens::To<float>(
            this, [self] { return self && self->_spriteRenderer ? self->_spriteRenderer->color.a : 0.0f; },
            [self](const float& a) {
                if (self) self->SetAlpha(a);
            },
            0.0f, kHideSeconds)
            ->SetEase(engine::Ease::InQuad)
            ->OnComplete(this, [this] { GetNode()->SetActive(false); }));
}

void RangeIndicator::OnSpawn() {
    GetNode()->SetActive(false);
    if (!_spriteRenderer)
        _spriteRenderer = engine::Ref<engine::SpriteRenderer>(
            GetNode()->GetComponentInChildren<engine::SpriteRenderer>(true));
    if (_spriteRenderer) {
        _spriteRenderer->color = _rangeColor;
        _spriteRenderer->sortingLayer = "UI";
        _spriteRenderer->order = kSortingOrder;
    }
}

void RangeIndicator::OnDespawn() {
    StopFade();
    // A finished hide leaves alpha at 0; this brings back the full tint.
    if (_spriteRenderer) _spriteRenderer->color = _rangeColor;
    GetNode()->SetLocalScale(1);
    GetNode()->SetActive(false);
}

}  // namespace cb
