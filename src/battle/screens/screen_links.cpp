#include "battle/screens/screen_links.h"

#include "battle/bunker/base_controller.h"
#include "battle/cards/card_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/damage/damage_text_manager.h"
#include "battle/flow/battle_neighbours.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/marine/projectile_batch_effect_tracker.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/values/composite_format.h"
#include "meta/equipment/equipment_manager.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/screen_registry.h"

namespace cb {

namespace {
constexpr int32_t kHighestDrawnRank = 4;
}

bool ScreenLinks::HasCardService() { return static_cast<bool>(CardManager::Find()); }
bool ScreenLinks::HasPendingCardSelectionQueue() {
    auto cards = CardManager::Find();
    return cards && cards->HasPendingCardSelectionQueue();
}
int32_t ScreenLinks::GetUnitSelectionCount(EUnitType unit) {
    auto cards = CardManager::Find();
    return cards ? cards->GetUnitSelectionCount(unit) : 0;
}
void ScreenLinks::ShowSelectedCardsInfo() { ScreenRegistry::ShowByName("SelectedCardsInfoPanel"); }
void ScreenLinks::HideCardSelection() { BattleNeighbours::HideCardSelectionUI(); }

void ScreenLinks::DispatchTimeUpGameOver() {
    auto bases = Managers::Find<BaseSystemManager>();
    if (!bases || !bases->CurrentBase()) return;
    GameOverEventData data;
    data.BaseController = bases->CurrentBase();
    data.IsVoluntaryExit = false;
    EventManager::Dispatch(GameEventType::GameOver, data);
}

// The tutorial; without its manager every block counts as done.
bool ScreenLinks::HasTutorial() { return static_cast<bool>(Managers::Find<TutorialManager>()); }
bool ScreenLinks::IsTutorialBlock1InProgress() {
    auto tutorial = Managers::Find<TutorialManager>();
    return tutorial && tutorial->IsBlock1InProgress();
}
bool ScreenLinks::IsTutorialBlockCompleted(int32_t block) {
    auto tutorial = Managers::Find<TutorialManager>();
    return !tutorial || tutorial->IsBlockCompleted(block);
}
void ScreenLinks::WatchTutorialStep(engine::Object* owner, void (*onChanged)(engine::Object* owner)) {
    if (auto tutorial = Managers::Find<TutorialManager>(); tutorial && owner && onChanged)
        tutorial->OnTutorialStepChanged.Connect(owner, [owner, onChanged] { onChanged(owner); });
}
void ScreenLinks::UnwatchTutorialStep(engine::Object* owner) {
    if (auto tutorial = Managers::Find<TutorialManager>())
        tutorial->OnTutorialStepChanged.DisconnectOwner(owner);
}
engine::Task<> ScreenLinks::ShowRetryTutorialAsync() {
    if (auto tutorial = Managers::Find<TutorialManager>()) co_await tutorial->ShowRetryTutorialAsync();
}

bool ScreenLinks::HasDamageText() { return static_cast<bool>(Managers::Find<DamageTextManager>()); }
void ScreenLinks::ShowBaseDamageText(float damage, engine::Vec2 world) {
    if (auto texts = Managers::Find<DamageTextManager>())
        texts->ShowDamageText(damage, world, nullptr, EDamageTextType::BaseDamage);
}
void ScreenLinks::ShowHealText(float amount, engine::Vec2 world) {
    if (auto texts = Managers::Find<DamageTextManager>()) texts->ShowHealText(amount, world);
}
void ScreenLinks::SetDamageTextEnabled(bool enabled) {
    if (auto texts = Managers::Find<DamageTextManager>()) texts->SetDamageTextEnabled(enabled);
}
float ScreenLinks::BaseAttackPower() {
    auto damage = Managers::Find<DamageCalculationManager>();
    return damage ? damage->BaseAttackPower() : 0;
}
void ScreenLinks::ResetProjectileTracking() { ProjectileBatchEffectTracker::ResetAllTracking(); }
// The skins the hero wears come with the skins' manager; until then the first of each.
int32_t ScreenLinks::EquippedWeaponSkinID() { return 0; }
int32_t ScreenLinks::EquippedHeroSkinID() { return 0; }
std::optional<engine::Vec2> ScreenLinks::HeroWorldPosition(const engine::Ref<MarineController>& hero) {
    if (!hero) return std::nullopt;
    return hero->GetNode()->Position();
}

// Equipment: the stage's experience bonus, its save, and the copy of a doubled reward. Chips: no
// service yet, so nothing to save.
bool ScreenLinks::HasEquipmentService() { return static_cast<bool>(Managers::Find<EquipmentManager>()); }
bool ScreenLinks::HasChipService() { return false; }
int32_t ScreenLinks::ApplyOutGameExpBonuses(int32_t baseExperience) {
    auto equipment = Managers::Find<EquipmentManager>();
    return equipment ? equipment->ApplyOutGameExpBonuses(baseExperience, "stage_result") : baseExperience;
}
engine::Task<> ScreenLinks::SaveEquipmentDataAsync() {
    auto equipment = Managers::Find<EquipmentManager>();
    return equipment ? equipment->SaveEquipmentDataAsync() : engine::Task<>::Completed();
}
engine::Task<> ScreenLinks::SaveChipDataAsync() { return engine::Task<>::Completed(); }
void ScreenLinks::AddEquipmentCopy(const std::shared_ptr<Equipment>& equipment) {
    auto manager = Managers::Find<EquipmentManager>();
    if (manager && equipment) manager->AddToInventory(equipment->Clone(), false);
}
void ScreenLinks::AddDoubleRewardChipCopy(const std::shared_ptr<Chip>&) {}
int32_t ScreenLinks::CountLuckyAchievementEquipment(const std::vector<std::shared_ptr<Equipment>>&) {
    return 0;
}

// The content gate: without it every unit counts as open and no profile picture is known.
bool ScreenLinks::IsUnitUnlocked(EUnitType) { return true; }
std::string ScreenLinks::ProfileIconPath(int32_t) { return {}; }
std::string ScreenLinks::ProfileFramePath(int32_t) { return {}; }

// The minions' table and records come with the minion feature; until then none is known.
std::string ScreenLinks::MinionIconPath(int32_t) { return {}; }
std::optional<EMinionRarity> ScreenLinks::MinionStaticRarity(int32_t) { return std::nullopt; }
std::optional<ScreenLinks::MinionRecord> ScreenLinks::MinionSaveData(int32_t) { return std::nullopt; }

std::string ScreenLinks::RankIconPath(int32_t rank) {
    const int32_t drawn = rank < 1 ? 1 : rank > kHighestDrawnRank ? kHighestDrawnRank : rank;
    return engine::Compose("Sprites/RankIcons/icon_rank{0}", drawn);
}

}  // namespace cb
