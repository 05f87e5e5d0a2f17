/*
 * Builds a small UI node from a template at one world point and tweens it to another. Create comes
 * first: it parents the node to a canvas, adds the UiGroup and RectTransform that Fly later looks
 * up, and tints the particles. Fly returns its sequence so that the caller can add what happens at
 * the end; neither step destroys the node.
 */
#include "meta/equipment/ui/equipment_fly.h"

#include <memory>

#include "engine/render/particle_effect.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

namespace {

// Copies an emitter's effect before changing its colours and hands the copy back, so other
// emitters that use the same effect object keep theirs.
void Tint(engine::Node* fly, engine::Color tint) {
    std::vector<engine::ParticleEmitter*> emitters;
    fly->GetComponentsInChildren<engine::ParticleEmitter>(emitters, true);
    for (engine::ParticleEmitter* emitter : emitters) {
        auto effect = std::make_shared<engine::ParticleEffect>(emitter->Effect());
        effect->startColor = tint;
        effect->startColorAlt = tint;
        emitter->SetEffect(std::move(effect));
    }
}

// The first child that is not the fly's own particles: the cell that shrinks.
engine::Node* InnerCell(engine::Node* fly) {
    // Checks the child node itself, not what lies below it: a child that merely contains an
    // emitter further down still counts as the cell.
    for (size_t i = 0; i < fly->ChildCount(); ++i)
        if (engine::Node* child = fly->Child(i); child && !child->GetComponent<engine::ParticleEmitter>())
            return child;
    return nullptr;
}

}  // namespace

engine::Node* EquipmentFly::Create(const std::string& templateName, engine::Node* screen,
                                   engine::Vec2 fromWorld, engine::Color tint) {
    if (templateName.empty() || !screen) return nullptr;
    engine::Node* layer = screen;
    if (auto* canvas = screen->GetComponentInParent<engine::Canvas>()) layer = canvas->GetNode();
    engine::Node* fly = engine::TemplateLibrary::Main().Instantiate(templateName, layer);
    if (!fly) return nullptr;
    fly->GetOrAddComponent<engine::UiGroup>();
    auto* rect = fly->GetOrAddComponent<engine::RectTransform>();
    rect->spec = engine::RectSpec::Pinned({0.5f, 0.5f}, {kSize, kSize});
    rect->SetAnchoredPosition(UiTweens::AnchoredOnLayer(*layer, fromWorld));
    Tint(fly, tint);
    return fly;
}

engine::Sequence* EquipmentFly::Fly(engine::Node* fly, engine::Vec2 toWorld, float duration,
                                    engine::Ease ease, float endScale, float endAlpha) {
    engine::Sequence* sequence = engine::Tweens::MakeSequence(fly);
    auto* rect = fly->GetComponent<engine::RectTransform>();
    engine::Node* layer = fly->Parent();
    if (rect && layer)
        sequence->Append(
            UiTweens::AnchoredPosition(rect, UiTweens::AnchoredOnLayer(*layer, toWorld), duration)
                ->SetEase(ease));
    // Joined to the move, so both start together; a template without such a child flies without
    // shrinking.
    if (engine::Node* cell = InnerCell(fly))
        sequence->Join(engine::Tweens::ScaleTo(cell, {endScale, endScale}, duration)->SetEase(ease));
    // With a duration of 0.6 the fade ends at 0.3, halfway through the flight's time.
    if (auto* group = fly->GetComponent<engine::UiGroup>())
        sequence->Join(UiTweens::GroupAlpha(group, endAlpha, duration / 2));
    return sequence;
}

}  // namespace cb
