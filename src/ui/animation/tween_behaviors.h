// Small tween behaviours that screens hang on their triggers (UIAnimation): fade, move or scale
// one target for a duration, then report completion. A factory holds one behaviour's settings, as
// a template writes them, and makes independent behaviour objects from them. Like every screen
// animation they run on real time, so a paused game still opens and closes its screens.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tween/ease.h"
#include "engine/values/enum_names.h"

namespace engine {
class Node;
class Tween;
class UiGroup;
class UiImage;
}  // namespace engine

namespace cb {

class BehaviorBase {
public:
    virtual ~BehaviorBase() = default;
    // Starts the behaviour's tween on the target; returns itself so that OnComplete can follow.
    virtual BehaviorBase& BehaviorExecute(engine::Node* target, float duration) = 0;
    // Registers a completion step for this play. One play's steps replace those of earlier plays,
    // so a list played again does not also run the continuations left by its earlier plays.
    BehaviorBase& OnComplete(std::function<void()> callback);
    size_t CompletionCount() const { return _action.size(); }

protected:
    // Keeps the behaviour's new tween, which on completion runs the steps and then puts the target
    // away as asked.
    void Track(engine::Tween* made, engine::Node* target, bool turnOff, bool destroy);
    void RunCompletion();
    engine::Ref<engine::Tween> tween;

private:
    std::vector<std::function<void()>> _action;
};

class FadeTo : public BehaviorBase {
public:
    FadeTo(float startAlpha, float endAlpha, engine::Ease ease, bool ignoreStartValue, bool turnOff,
           bool destroy)
        : startAlpha(startAlpha),
          endAlpha(endAlpha),
          ease(ease),
          ignoreStartValue(ignoreStartValue),
          turnOff(turnOff),
          destroy(destroy) {}
    BehaviorBase& BehaviorExecute(engine::Node* target, float duration) override;

    float startAlpha, endAlpha;
    engine::Ease ease;
    bool ignoreStartValue, turnOff, destroy;

private:
    engine::Ref<engine::UiGroup> canvasGroup;
    engine::Ref<engine::UiImage> image;
};

// The settings MoveTo and ScaleTo share: a start and an end per axis, and axes left alone.
class VectorBehavior : public BehaviorBase {
public:
    VectorBehavior(engine::Vec2 start, engine::Vec2 end, engine::Ease ease, bool freezeX, bool freezeY,
                   bool ignoreStartValue, bool turnOff)
        : start(start),
          end(end),
          ease(ease),
          freezeX(freezeX),
          freezeY(freezeY),
          ignoreStartValue(ignoreStartValue),
          turnOff(turnOff) {}

    engine::Vec2 start, end;
    engine::Ease ease;
    bool freezeX, freezeY, ignoreStartValue, turnOff;

protected:
    // `value` where an axis is frozen, `wanted` elsewhere.
    engine::Vec2 Unfrozen(engine::Vec2 value, engine::Vec2 wanted) const {
        return {freezeX ? value.x : wanted.x, freezeY ? value.y : wanted.y};
    }
};

class MoveTo : public VectorBehavior {
public:
    using VectorBehavior::VectorBehavior;
    BehaviorBase& BehaviorExecute(engine::Node* target, float duration) override;

private:
    std::optional<engine::Vec2> originalPosition;
};

class ScaleTo : public VectorBehavior {
public:
    using VectorBehavior::VectorBehavior;
    BehaviorBase& BehaviorExecute(engine::Node* target, float duration) override;
};

// Holds one behaviour's settings, as a designer sets them, and makes independent behaviour objects
// from them.
class BehaviorFactory {
public:
    virtual ~BehaviorFactory() = default;
    virtual std::unique_ptr<BehaviorBase> CreateBehaviorEffects() const = 0;
};

class FadeToFactory : public BehaviorFactory {
public:
    float startAlpha = 0, endAlpha = 1;
    engine::Ease ease = engine::Ease::OutQuad;
    bool ignoreStartValue = false, turnOffOnEnd = false, turnOffOnDestroy = false;
    std::unique_ptr<BehaviorBase> CreateBehaviorEffects() const override;
};

class MoveToFactory : public BehaviorFactory {
public:
    engine::Vec2 StartPos, EndPos;
    engine::Ease Ease = engine::Ease::OutQuad;
    bool FreezeX = false, FreezeY = false, IgnoreStartValue = false, turnOffOnEnd = false;
    std::unique_ptr<BehaviorBase> CreateBehaviorEffects() const override;
};

class ScaleToFactory : public BehaviorFactory {
public:
    engine::Vec2 StartScale{1, 1}, EndScale{1, 1};
    engine::Ease Ease = engine::Ease::OutQuad;
    bool FreezeX = false, FreezeY = false, IgnoreStartValue = false, turnOffOnEnd = false;
    std::unique_ptr<BehaviorBase> CreateBehaviorEffects() const override;
};

CB_ENUM(EBehaviorKind, int32_t, FadeTo = 0, MoveTo = 1, ScaleTo = 2)

// One entry of a trigger's list, as a template writes it (JSON):
//   {"kind": 2, "animationDuration": 0.2, "endScale": {"x": 1.1, "y": 1.1}, "ease": "OutBack"}
// `target` is a path below the animated screen; empty animates the screen itself.
struct BehaviorFactoryData {
    float animationDuration = 1;
    EBehaviorKind kind = EBehaviorKind::FadeTo;
    std::string target;
    std::string ease = "OutQuad";
    float startAlpha = 0, endAlpha = 1;
    engine::Vec2 startPos, endPos;
    engine::Vec2 startScale{1, 1}, endScale{1, 1};
    bool freezeX = false, freezeY = false, ignoreStartValue = false, turnOffOnEnd = false,
         turnOffOnDestroy = false;
    FIELDS(animationDuration, kind, target, ease, startAlpha, endAlpha, startPos, endPos, startScale,
           endScale, freezeX, freezeY, ignoreStartValue, turnOffOnEnd, turnOffOnDestroy)

    // The factory of the entry's kind, with its settings; and a new behaviour made by it.
    std::unique_ptr<BehaviorFactory> MakeBehaviorFactory() const;
    std::unique_ptr<BehaviorBase> CreateBehaviorEffects() const {
        return MakeBehaviorFactory()->CreateBehaviorEffects();
    }
};

}  // namespace cb
