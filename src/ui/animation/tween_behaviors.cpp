/*
 * Implements the fade, move and scale behaviours and the factories that make them from template
 * data. BehaviorExecute puts the target at its start value, kills the tween of the previous play
 * and hands the new one to Track. Track ties the tween's end to the completion steps, which the
 * caller registers through OnComplete after BehaviorExecute has returned. A behaviour object is
 * reused from play to play, so its tween, its steps and some looked-up values carry over.
 */
#include "ui/animation/tween_behaviors.h"

#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

BehaviorBase& BehaviorBase::OnComplete(std::function<void()> callback) {
    _action.clear();
    _action.push_back(std::move(callback));
    return *this;
}

void BehaviorBase::RunCompletion() {
    // A step may start the next play of this very behaviour, which replaces the list.
    auto steps = _action;
    for (auto& step : steps)
        if (step) step();
}

void BehaviorBase::Track(engine::Tween* made, engine::Node* target, bool turnOff, bool destroy) {
    engine::Ref<engine::Node> node(target);
    // The steps run before the target is switched off or destroyed, so they still find it as the
    // tween left it. A step may itself remove the target, hence the check on the reference
    // afterwards.
    made->SetUnscaled()->OnComplete(target, [this, node, turnOff, destroy] {
        RunCompletion();
        if (!node) return;
        if (turnOff) node->SetActive(false);
        if (destroy) node->Destroy();
    });
    tween = engine::Ref<engine::Tween>(made);
}

BehaviorBase& FadeTo::BehaviorExecute(engine::Node* target, float duration) {
    // The components found on the first play are kept, so later plays fade the same ones while the
    // references hold. A group is preferred to an image.
    if (!canvasGroup) canvasGroup = engine::Ref<engine::UiGroup>(target->GetComponent<engine::UiGroup>());
    if (!image) image = engine::Ref<engine::UiImage>(target->GetComponent<engine::UiImage>());
    engine::Tween* made = nullptr;
    if (canvasGroup) {
        if (!ignoreStartValue) canvasGroup->alpha = startAlpha;
        if (tween) tween->Kill();
        made = UiTweens::GroupAlpha(canvasGroup.Get(), endAlpha, duration);
    } else if (image) {
        if (!ignoreStartValue) image->color.a = startAlpha;
        if (tween) tween->Kill();
        made = UiTweens::Alpha(image.Get(), endAlpha, duration);
    }
    // With neither a group nor an image no tween is made, and the completion steps of this play
    // never run.
    if (made) Track(made->SetEase(ease), target, turnOff, destroy);
    return *this;
}

BehaviorBase& MoveTo::BehaviorExecute(engine::Node* target, float duration) {
    auto* rect = target->GetComponent<engine::RectTransform>();
    if (!rect) return *this;
    engine::Vec2 p = rect->AnchoredPosition();
    // A frozen axis keeps its current value at both ends. With freezeX, a target at (30, 0), start
    // (0, -200) and end (0, 50), it moves from (30, -200) to (30, 50).
    engine::Vec2 from = Unfrozen(p, start);
    if (ignoreStartValue) {
        // The position seen on the first such play is remembered, so replays begin there and not
        // where the last one ended.
        if (!originalPosition) originalPosition = p;
        from = *originalPosition;
    }
    rect->SetAnchoredPosition(from);
    if (tween) tween->Kill();
    Track(UiTweens::AnchoredPosition(rect, Unfrozen(p, end), duration)->SetEase(ease), target, turnOff,
          false);
    return *this;
}

BehaviorBase& ScaleTo::BehaviorExecute(engine::Node* target, float duration) {
    engine::Vec2 s = target->LocalScale();
    // Unlike MoveTo, ignoring the start value here means starting from the current scale on every
    // play; nothing is remembered.
    target->SetLocalScale(ignoreStartValue ? s : Unfrozen(s, start));
    if (tween) tween->Kill();
    Track(engine::Tweens::ScaleTo(target, Unfrozen(s, end), duration)->SetEase(ease), target, turnOff, false);
    return *this;
}

std::unique_ptr<BehaviorBase> FadeToFactory::CreateBehaviorEffects() const {
    return std::make_unique<FadeTo>(startAlpha, endAlpha, ease, ignoreStartValue, turnOffOnEnd,
                                    turnOffOnDestroy);
}

std::unique_ptr<BehaviorBase> MoveToFactory::CreateBehaviorEffects() const {
    return std::make_unique<MoveTo>(StartPos, EndPos, Ease, FreezeX, FreezeY, IgnoreStartValue, turnOffOnEnd);
}

std::unique_ptr<BehaviorBase> ScaleToFactory::CreateBehaviorEffects() const {
    return std::make_unique<ScaleTo>(StartScale, EndScale, Ease, FreezeX, FreezeY, IgnoreStartValue,
                                     turnOffOnEnd);
}

namespace {

// MoveTo and ScaleTo factories share their settings but for the names of their two end points.
template <class Factory>
std::unique_ptr<BehaviorFactory> VectorFactory(const BehaviorFactoryData& entry,
                                               engine::Vec2 Factory::* start, engine::Vec2 Factory::* end,
                                               engine::Vec2 from, engine::Vec2 to, engine::Ease curve) {
    // The member pointers choose which two fields receive the end points; the remaining fields
    // have the same names in both factories.
    auto factory = std::make_unique<Factory>();
    (*factory).*start = from;
    (*factory).*end = to;
    factory->Ease = curve;
    factory->FreezeX = entry.freezeX;
    factory->FreezeY = entry.freezeY;
    factory->IgnoreStartValue = entry.ignoreStartValue;
    factory->turnOffOnEnd = entry.turnOffOnEnd;
    return factory;
}

}  // namespace

std::unique_ptr<BehaviorFactory> BehaviorFactoryData::MakeBehaviorFactory() const {
    // An ease name that cannot be parsed falls back to OutQuad, so a misspelt template still
    // animates.
    const engine::Ease curve = engine::ParseEase(ease).value_or(engine::Ease::OutQuad);
    switch (kind) {
        case EBehaviorKind::MoveTo:
            return VectorFactory(*this, &MoveToFactory::StartPos, &MoveToFactory::EndPos, startPos, endPos,
                                 curve);
        case EBehaviorKind::ScaleTo:
            return VectorFactory(*this, &ScaleToFactory::StartScale, &ScaleToFactory::EndScale, startScale,
                                 endScale, curve);
        case EBehaviorKind::FadeTo:
        // A kind outside the enum is treated as a fade.
        default: {
            auto factory = std::make_unique<FadeToFactory>();
            factory->startAlpha = startAlpha;
            factory->endAlpha = endAlpha;
            factory->ease = curve;
            factory->ignoreStartValue = ignoreStartValue;
            factory->turnOffOnEnd = turnOffOnEnd;
            factory->turnOffOnDestroy = turnOffOnDestroy;
            return factory;
        }
    }
}

}  // namespace cb
