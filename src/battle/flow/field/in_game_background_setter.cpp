/*
 * Fills the field's sprites from the background set that fits the game mode and hero attack type.
 * Awake applies it once with whatever stage data exists by then, and the StageStarted
 * subscription, held from Awake to OnDestroy, repeats it. ApplyBackground gathers the mode, the
 * attack type and an optional stage picture, and PickSet chooses the set.
 */
#include "battle/flow/field/in_game_background_setter.h"

#include "battle/flow/stage/stage_manager.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

namespace {
engine::Ref<InGameBackgroundSetter> g_instance;

// Skips a renderer that is not set, so a field may do without some of the pictures. An empty name
// is written too and replaces the earlier one.
void Put(const engine::Ref<engine::SpriteRenderer>& renderer, const std::string& sprite) {
    if (renderer) renderer->sprite = sprite;
}
}  // namespace

REGISTER_COMPONENT(InGameBackgroundSetter, "_backgroundImageForCameraShake", "_mineralImage",
                   "_vanguardCanvas");

InGameBackgroundSetter* InGameBackgroundSetter::Instance() { return g_instance.Get(); }

void InGameBackgroundSetter::Awake() {
    if (!g_instance) g_instance = engine::Ref<InGameBackgroundSetter>(this);
    GetNode()->SetLocalPosition(kPlace);
    ApplyBackground();
    EventManager::Subscribe<StageEventData>(GameEventType::StageStarted, this,
                                            &InGameBackgroundSetter::HandleStageStarted);
}

void InGameBackgroundSetter::OnDestroy() {
    if (g_instance.Get() == this) g_instance = {};
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageStarted, this,
                                              &InGameBackgroundSetter::HandleStageStarted);
}

// The result points into _backgroundSets, so it holds only until that list changes.
const BackgroundSet* InGameBackgroundSetter::PickSet(GameModeType mode, EMarineAttackType attackType) const {
    for (const BackgroundSet& set : _backgroundSets)
        if (set.mode == mode && set.marineAttackType == attackType) return &set;
    // For None the first loop has already tried this very pair.
    if (attackType != EMarineAttackType::None)
        for (const BackgroundSet& set : _backgroundSets)
            if (set.mode == mode && set.marineAttackType == EMarineAttackType::None) return &set;
    for (const BackgroundSet& set : _backgroundSets)
        if (set.mode == mode) return &set;
    return nullptr;
}

void InGameBackgroundSetter::ApplyBackground() {
    auto scenes = Managers::Find<SceneManager>();
    // Without a scene manager the mode is unknown, and the sprites keep what they had.
    if (!scenes) return;
    const GameModeType mode = scenes->CurrentGameMode;
    if (_vanguardCanvas) _vanguardCanvas->SetActive(mode == GameModeType::Vanguard);
    EMarineAttackType attackType = EMarineAttackType::None;
    std::string stageBackground;
    if (auto stages = Managers::Find<StageManager>(); stages && stages->CurrentStageData) {
        attackType = stages->CurrentStageData->marineAttackType;
        // In Ark mode the Ark row's attack type overrides the stage row's, but the background path
        // still comes from the stage row.
        if (mode == GameModeType::Ark && stages->CurrentArkStageData())
            attackType = stages->CurrentArkStageData()->marineAttackType;
        stageBackground = stages->CurrentStageData->backgroundSpritePath;
    }
    const BackgroundSet* set = PickSet(mode, attackType);
    // A mode without sets leaves the sprites alone, even if the stage names a background; the
    // canvas has been switched by then.
    if (!set) return;
    // A stage that names its own field (the ladders' landscapes) shows it; the set still gives the
    // floor, the back wall and the mineral.
    const std::string& background = stageBackground.empty() ? set->background : stageBackground;
    Put(_backgroundImage, background);
    Put(_backgroundImageForCameraShake, background);
    Put(_mineralImage, set->mineral);
    Put(_floorImage, set->floor);
    Put(_backImage, set->back);
}

}  // namespace cb
