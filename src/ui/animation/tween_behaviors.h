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

class MoveTo : public BehaviorBase {
public:
    MoveTo(engine::Vec2 startPos, engine::Vec2 endPos, engine::Ease ease, bool freezeX, bool freezeY,
           bool ignoreStartValue, bool turnOff)
        : startPos(startPos),
          endPos(endPos),
          ease(ease),
          freezeX(freezeX),
          freezeY(freezeY),
          ignoreStartValue(ignoreStartValue),
          turnOff(turnOff) {}
    BehaviorBase& BehaviorExecute(engine::Node* target, float duration) override;

    engine::Vec2 startPos, endPos;
    engine::Ease ease;
    bool freezeX, freezeY, ignoreStartValue, turnOff;

private:
    std::optional<engine::Vec2> originalPosition;
};

class ScaleTo : public BehaviorBase {
public:
    ScaleTo(engine::Vec2 startScale, engine::Vec2 endScale, engine::Ease ease, bool freezeX, bool freezeY,
            bool ignoreStartValue, bool turnOff)
        : startScale(startScale),
          endScale(endScale),
          ease(ease),
          freezeX(freezeX),
          freezeY(freezeY),
          ignoreStartValue(ignoreStartValue),
          turnOff(turnOff) {}
    BehaviorBase& BehaviorExecute(engine::Node* target, float duration) override;

    engine::Vec2 startScale, endScale;
    engine::Ease ease;
    bool freezeX, freezeY, ignoreStartValue, turnOff;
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

    // A new behaviour with these settings.
    std::unique_ptr<BehaviorBase> CreateBehaviorEffects() const;
};

}  // namespace cb
