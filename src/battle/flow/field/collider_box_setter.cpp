/*
 * Keeps one of two collider layouts enabled, the standard or the circular one, to suit the stage.
 * Awake merges both lists into the presets, which ApplyCollidersByMode later walks. OnEnable
 * applies a layout at once, for a component enabled in the middle of a stage, and each
 * StageStarted event chooses again through DetermineMode.
 */
#include "battle/flow/field/collider_box_setter.h"

#include "battle/enemies/enemy_layer.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/events/event_manager.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

namespace {
engine::Ref<ColliderBoxSetter> g_instance;
}

REGISTER_COMPONENT(ColliderBoxSetter);

ColliderBoxSetter* ColliderBoxSetter::Instance() { return g_instance.Get(); }

// The markup names the colliders of each layout; the presets pair them with their mode.
void ColliderBoxSetter::CollectPresets() {
    // Emptied first, so that a second call does not list each collider twice.
    _colliderPresets.clear();
    for (const auto& collider : _standardColliders)
        _colliderPresets.push_back({EColliderMode::Standard, collider});
    for (const auto& collider : _circularColliders)
        _colliderPresets.push_back({EColliderMode::Circular360, collider});
}

void ColliderBoxSetter::Awake() {
    // The first to wake keeps the slot; a later one is not reachable through Instance, and its
    // OnDestroy leaves the slot alone.
    if (!g_instance) g_instance = engine::Ref<ColliderBoxSetter>(this);
    CollectPresets();
    // Every enemy in the field touches the box; on a layer of its own that pairs with no enemy.
    if (auto layer = DefineFieldBoxLayer())
        for (const ColliderPreset& preset : _colliderPresets)
            if (preset.collider) preset.collider->GetNode()->SetLayer(*layer);
}

void ColliderBoxSetter::OnDestroy() {
    if (g_instance.Get() == this) g_instance = {};
}

void ColliderBoxSetter::OnEnable() {
    EventManager::Subscribe<StageEventData>(GameEventType::StageStarted, this,
                                            &ColliderBoxSetter::HandleStageStarted);
    // The subscription above is already made, so leaving here only puts the choice off until the
    // next stage start.
    if (!Managers::Instance()) return;
    auto stages = Managers::Find<StageManager>();
    // The 360 flag counts only while a stage is active; otherwise the standard layout is applied.
    ApplyCollidersByMode(stages && stages->IsStageActive ? DetermineMode(stages.Get())
                                                         : EColliderMode::Standard);
}

void ColliderBoxSetter::OnDisable() {
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageStarted, this,
                                              &ColliderBoxSetter::HandleStageStarted);
}

void ColliderBoxSetter::HandleStageStarted(const StageEventData&) {
    if (auto stages = Managers::Find<StageManager>()) ApplyColliders(stages.Get());
}

EColliderMode ColliderBoxSetter::DetermineMode(const StageManager* stageManager) {
    if (!stageManager) return EColliderMode::Standard;
    return stageManager->Is360AttackModeEnabled ? EColliderMode::Circular360 : EColliderMode::Standard;
}

void ColliderBoxSetter::ApplyColliders(const StageManager* stageManager) {
    ApplyCollidersByMode(DetermineMode(stageManager));
}

void ColliderBoxSetter::ApplyCollidersByMode(EColliderMode mode) {
    // Recorded even when no preset has the mode; the loop then switches the other mode's colliders
    // off and enables none.
    _appliedMode = mode;
    for (const ColliderPreset& preset : _colliderPresets)
        if (preset.collider) preset.collider->SetEnabled(preset.mode == mode);
}

void ColliderBoxSetter::SetBoxActive(bool active) {
    if (GetNode()->ActiveSelf() != active) GetNode()->SetActive(active);
}

}  // namespace cb
