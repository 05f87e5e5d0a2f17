// A full-screen colour fade that a screen can play over everything: fade-out darkens from
// `fadeInColor` to `fadeOutColor`, fade-in clears back. The image stays up after a fade when asked
// to (keep-alive), so that a fade-out can hold the screen dark until the next fade-in.
#pragma once
#include <functional>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/values/enum_names.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Tween;
class UiImage;
}  // namespace engine

namespace cb {

CB_ENUM(UITransitionType, int32_t, None = 0, FadeIn = 1, FadeOut = 2)

class UITransition : public UIBase {
public:
    engine::Ref<engine::UiImage> fadeImage;
    engine::Color fadeInColor{0, 0, 0, 0};
    engine::Color fadeOutColor{0, 0, 0, 1};
    FIELDS(fadeImage, fadeInColor, fadeOutColor)

    // `None` only calls back (at once); the fades call back when they have run.
    void Play(UITransitionType type, std::function<void()> onComplete, float duration, bool keepAlive);
    bool IsFading() const;

protected:
    void OnCreate() override;

private:
    void Fade(engine::Color from, engine::Color to, std::function<void()> onComplete, float duration,
              bool keepAlive);

    engine::Ref<engine::Tween> _fade;
};

}  // namespace cb
