/*
 * Builds tweens from a getter and a setter on one widget property, and combines them with scale
 * tweens into popup entrances. The entrance builders set their start scale at once and return the
 * sequence, so the caller can still change its clock or add to it. Pointers are used unchecked
 * except where a builder tests them, so the single-property tweens need a live widget.
 */
#include "ui/animation/ui_tweens.h"

#include <memory>

#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"

namespace cb::UiTweens {

engine::Vec2 AnchoredOnLayer(const engine::Node& layer, engine::Vec2 world) {
    engine::Vec2 local = layer.InverseTransformPoint(world);
    const auto* rect = layer.GetComponent<engine::RectTransform>();
    // Local points are measured from the layer's pivot, anchored positions of a centred child from
    // its rectangle's centre. With that centre at (100, 50), the local point (130, 50) becomes
    // (30, 0).
    return rect ? local - rect->LocalRect().Center() : local;
}

engine::Tween* AnchoredPosition(engine::RectTransform* rect, engine::Vec2 to, float duration) {
    return engine::Tweens::To<engine::Vec2>(
        rect, [rect] { return rect->AnchoredPosition(); },
        [rect](const engine::Vec2& v) { rect->SetAnchoredPosition(v); }, to, duration);
}

// Colours do not add, so the tween runs a share from 0 to 1 and mixes from the colour found when
// it starts (inside a sequence, when the sequence reaches it).
engine::Tween* Color(engine::Graphic* graphic, engine::Color to, float duration) {
    // Shared pointers, because getter and setter are separate closures: the start colour that the
    // getter records must be the one the setter mixes from.
    auto from = std::make_shared<engine::Color>(graphic->color);
    auto share = std::make_shared<float>(0.f);
    engine::Tween* tween = engine::Tweens::To<float>(
        graphic,
        [graphic, from, share] {
            *from = graphic->color;
            *share = 0;
            return 0.f;
        },
        [graphic, from, share, to](const float& t) {
            *share = t;
            // Half way from (1, 0, 0, 1) to (0, 0, 1, 1), t is 0.5 and the colour (0.5, 0, 0.5,
            // 1).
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

engine::UiGroup* GroupOf(engine::Node* node) {
    if (!node) return nullptr;
    return node->GetOrAddComponent<engine::UiGroup>();
}

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}

engine::Tween* GrowIn(engine::Node* node, float fromScale, float duration) {
    // Set now rather than by the tween, so the node is not seen at its old size first.
    node->SetLocalScale(fromScale);
    return engine::Tweens::ScaleTo(node, {1, 1}, duration)->SetEase(engine::Ease::OutBack)->SetUnscaled();
}

engine::Sequence* FadeAndGrowIn(const engine::Object* owner, engine::UiGroup* group, engine::Node* content,
                                float fromScale, float fadeSeconds, float scaleSeconds) {
    group->alpha = 0;
    content->SetLocalScale(fromScale);
    engine::Sequence* show = engine::Tweens::MakeSequence(owner);
    // Both parts are joined, so they start together and the sequence lasts as long as the longer
    // of the two.
    show->Join(GroupAlpha(group, 1, fadeSeconds));
    show->Join(engine::Tweens::ScaleTo(content, {1, 1}, scaleSeconds)->SetEase(engine::Ease::OutBack));
    return show;
}

engine::Sequence* PanelEntrance(const engine::Object* owner, engine::UiGroup* background,
                                float backgroundSeconds, engine::Node* panel, engine::UiGroup* panelGroup,
                                float seconds) {
    engine::Sequence* show = engine::Tweens::MakeSequence(owner);
    // Neither group's alpha is reset here: each fades from the value it has, so a caller that
    // wants a fade from nothing sets it to 0 first.
    if (background) show->Join(GroupAlpha(background, 1, backgroundSeconds));
    if (panel && panelGroup) {
        panel->SetLocalScale(0);
        show->Join(engine::Tweens::ScaleTo(panel, {1, 1}, seconds)->SetEase(engine::Ease::OutBack));
        show->Join(GroupAlpha(panelGroup, 1, seconds));
    }
    return show;
}

engine::Sequence* PopupEntrance(const engine::Object* owner, engine::UiGroup* background,
                                engine::Node* container, float duration, float dimAlpha) {
    engine::Sequence* entrance = engine::Tweens::MakeSequence(owner);
    // The growth below joins this fade and runs beside it; without a background it is the
    // sequence's first tween.
    if (background) entrance->Append(GroupAlpha(background, dimAlpha, duration));
    if (container) {
        container->SetLocalScale({0, 0});
        entrance->Join(engine::Tweens::ScaleTo(container, {1, 1}, duration)->SetEase(engine::Ease::OutBack));
    }
    // Set on the whole sequence, so the dim and the panel keep the same clock.
    entrance->SetUnscaled();
    return entrance;
}

}  // namespace cb::UiTweens
