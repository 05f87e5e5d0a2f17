#include "ui/animation/ui_tweens.h"

#include <memory>

#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"

namespace cb::UiTweens {

engine::Tween* AnchoredPosition(engine::RectTransform* rect, engine::Vec2 to, float duration) {
    return engine::Tweens::To<engine::Vec2>(
        rect, [rect] { return rect->AnchoredPosition(); },
        [rect](const engine::Vec2& v) { rect->SetAnchoredPosition(v); }, to, duration);
}

// Colours do not add, so the tween runs a share from 0 to 1 and mixes from the colour found at
// the start.
engine::Tween* Color(engine::Graphic* graphic, engine::Color to, float duration) {
    auto from = std::make_shared<engine::Color>(graphic->color);
    auto share = std::make_shared<float>(0.f);
    engine::Tween* tween = engine::Tweens::To<float>(
        graphic, [share] { return *share; },
        [graphic, from, share, to](const float& t) {
            *share = t;
            graphic->color = engine::Color::Lerp(*from, to, t);
        },
        1.f, duration);
    return tween;
}

engine::Tween* Alpha(engine::Graphic* graphic, float to, float duration) {
    return engine::Tweens::To<float>(
        graphic, [graphic] { return graphic->color.a; }, [graphic](const float& a) { graphic->color.a = a; },
        to, duration);
}

engine::Tween* GroupAlpha(engine::UiGroup* group, float to, float duration) {
    return engine::Tweens::To<float>(
        group, [group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, to, duration);
}

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}

}  // namespace cb::UiTweens
