/*
 * Passes the battle screens' requests on to the game's managers through static functions that keep
 * no state, so none of them has to be called before another. Where a function goes through a
 * manager, it looks it up on every call and tests it, so one that appears or goes away between two
 * calls is noticed. Calls to the card selection, the projectile tracking and the Lucky mode go
 * straight through. The result screen uses the equipment and chip functions in turn: bonus and
 * saves for the first grant, copies for the doubled one.
 */
#include "battle/screens/screen_links.h"

#include "battle/bunker/base_controller.h"
#include "battle/cards/card_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/damage/damage_text_manager.h"
#include "battle/flow/battle_neighbours.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/marine/projectile_batch_effect_tracker.h"
#include "core/data/profile_catalogue.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/skins/skin_manager.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/screen_registry.h"

namespace cb {

namespace {
// Upper end of the range to which RankIconPath limits a rank.
constexpr int32_t kHighestDrawnRank = 4;
}

bool ScreenLinks::HasCardService() { return static_cast<bool>(CardManager::Find()); }
bool ScreenLinks::HasPendingCardSelectionQueue() {
    auto cards = CardManager::Find();
    // False both for an empty queue and for a missing card manager; HasCardService tells the two
    // apart.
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
    // The event carries the bunker, so without a current one no game over is sent from here.
    if (!bases || !bases->CurrentBase()) return;
    GameOverEventData data;
    data.BaseController = bases->CurrentBase();
    // Marks the end as one that the player did not choose.
    data.IsVoluntaryExit = false;
    EventManager::Dispatch(GameEventType::GameOver, data);
}

// The tutorial; without its manager every block counts as done.
bool ScreenLinks::HasTutorial() { return static_cast<bool>(Managers::Find<TutorialManager>()); }
bool ScreenLinks::IsTutorialBlock1InProgress() {
    auto tutorial = Managers::Find<TutorialManager>();
    // A missing manager gives false here, the opposite of IsTutorialBlockCompleted: nothing is
    // running, yet everything is done.
    return tutorial && tutorial->IsBlock1InProgress();
}
bool ScreenLinks::IsTutorialBlockCompleted(int32_t block) {
    auto tutorial = Managers::Find<TutorialManager>();
    // The test is inverted on purpose: written with "and", a missing manager would report every
    // block as unfinished.
    return !tutorial || tutorial->IsBlockCompleted(block);
}
// The connection is registered under the owner, which is also what UnwatchTutorialStep removes it
// by. The callback is a plain function without state of its own, so it gets the owner handed back.
// A null owner or function connects nothing.
void ScreenLinks::WatchTutorialStep(engine::Object* owner, void (*onChanged)(engine::Object* owner)) {
    if (auto tutorial = Managers::Find<TutorialManager>(); tutorial && owner && onChanged)
        tutorial->OnTutorialStepChanged.Connect(owner, [owner, onChanged] { onChanged(owner); });
}
void ScreenLinks::UnwatchTutorialStep(engine::Object* owner) {
    // Needs the same owner pointer that was given to WatchTutorialStep.
    if (auto tutorial = Managers::Find<TutorialManager>())
        tutorial->OnTutorialStepChanged.DisconnectOwner(owner);
}
engine::Task<> ScreenLinks::ShowRetryTutorialAsync() {
    // Finishes at once when there is no manager, so the caller can await it either way.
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
    // A missing calculator gives 0, which the caller cannot tell from a real power of 0.
    return damage ? damage->BaseAttackPower() : 0;
}
void ScreenLinks::ResetProjectileTracking() { ProjectileBatchEffectTracker::ResetAllTracking(); }
// The skins the hero wears; 0 without the skins' service.
int32_t ScreenLinks::EquippedWeaponSkinID() {
    auto skins = Managers::Find<SkinManager>();
    return skins ? skins->EquippedWeaponSkinID() : 0;
}
int32_t ScreenLinks::EquippedHeroSkinID() {
    auto skins = Managers::Find<SkinManager>();
    return skins ? skins->EquippedHeroSkinID() : 0;
}
std::optional<engine::Vec2> ScreenLinks::HeroWorldPosition(const engine::Ref<MarineController>& hero) {
    if (!hero) return std::nullopt;
    // A snapshot of the position; it does not follow the hero afterwards.
    return hero->GetNode()->Position();
}

// Equipment and chips: the stage's experience bonus, their saves, and the copies of a doubled reward.
bool ScreenLinks::HasEquipmentService() { return static_cast<bool>(Managers::Find<EquipmentManager>()); }
bool ScreenLinks::HasChipService() { return static_cast<bool>(Managers::Find<ChipManager>()); }
int32_t ScreenLinks::ApplyOutGameExpBonuses(int32_t baseExperience) {
    auto equipment = Managers::Find<EquipmentManager>();
    // Without the manager the experience comes back unchanged. GrantStageRewardsAsync tests
    // HasEquipmentService first and takes the guild bonus instead in that case.
    return equipment ? equipment->ApplyOutGameExpBonuses(baseExperience, "stage_result") : baseExperience;
}
engine::Task<> ScreenLinks::SaveEquipmentDataAsync() {
    auto equipment = Managers::Find<EquipmentManager>();
    // Hands on the manager's own task, or one that is already finished, so that callers can await
    // or forget the result without testing for the manager.
    return equipment ? equipment->SaveEquipmentDataAsync() : engine::Task<>::Completed();
}
engine::Task<> ScreenLinks::SaveChipDataAsync() {
    auto chips = Managers::Find<ChipManager>();
    return chips ? chips->SaveChipDataAsync() : engine::Task<>::Completed();
}
// One of each, whatever the stack it copies held.
void ScreenLinks::AddEquipmentCopy(const std::shared_ptr<Equipment>& equipment) {
    auto manager = Managers::Find<EquipmentManager>();
    if (!manager || !equipment) return;
    // A clone, so that the inventory gets an object of its own. Adding the original would share it
    // with the result's list, and setting its quantity would change what the battle is recorded to
    // have made.
    std::shared_ptr<Equipment> copy = equipment->Clone();
    copy->quantity = 1;
    manager->AddToInventory(std::move(copy), true);
}
void ScreenLinks::AddDoubleRewardChipCopy(const std::shared_ptr<Chip>& chip) {
    auto chips = Managers::Find<ChipManager>();
    if (!chips || !chip) return;
    std::shared_ptr<Chip> copy = chip->Clone();
    copy->quantity = 1;
    // The source marks the chip as coming from a doubled reward. GrantRewardsAgain adds all its
    // copies first and then asks for a single chip save.
    chips->AddToInventory(std::move(copy), false, EChipAcquireSource::DoubleReward);
}
int32_t ScreenLinks::CountLuckyAchievementEquipment(
    const std::vector<std::shared_ptr<Equipment>>& equipment) {
    return BattleModes::Of(GameModeType::Lucky).CountAchievementEquipment(equipment);
}

// The content gate: without it every unit counts as open and no profile picture is known.
bool ScreenLinks::IsUnitUnlocked(EUnitType unit) {
    auto gate = Managers::Find<ContentUnlockManager>();
    // As with the tutorial blocks, a missing manager answers true, so no unit is locked by its
    // absence.
    return !gate || gate->IsUnitUnlocked(unit);
}
std::string ScreenLinks::ProfileIconPath(int32_t index) {
    auto gate = Managers::Find<ContentUnlockManager>();
    // Each step passes a null on to the next, so a missing gate, a missing table and an unknown
    // index all end in the same empty path.
    const ProfileIconRuntimeDataSO* icons = gate ? gate->GetProfileIconData() : nullptr;
    const ProfileIconRuntimeDataSO::IconData* icon = icons ? icons->GetIconByIndex(index) : nullptr;
    return icon ? icon->iconPath : std::string();
}
std::string ScreenLinks::ProfileFramePath(int32_t index) {
    auto gate = Managers::Find<ContentUnlockManager>();
    // Same chain as for the icons, over the frames' own table.
    const ProfileFrameRuntimeDataSO* frames = gate ? gate->GetProfileFrameData() : nullptr;
    const ProfileFrameRuntimeDataSO::FrameData* frame = frames ? frames->GetFrameByIndex(index) : nullptr;
    return frame ? frame->framePath : std::string();
}

// The minions' table and the player's records; nothing without the minion service.
std::string ScreenLinks::MinionIconPath(int32_t minionId) {
    auto minions = Managers::Find<MinionManager>();
    // The icon is optional even when the manager exists; either gap gives an empty path.
    std::optional<Sprite> icon = minions ? minions->GetMinionIcon(minionId) : std::nullopt;
    return icon ? icon->path : std::string();
}
std::optional<EMinionRarity> ScreenLinks::MinionStaticRarity(int32_t minionId) {
    auto minions = Managers::Find<MinionManager>();
    const MinionDataSO* row = minions ? minions->GetMinionData(minionId) : nullptr;
    // An empty result keeps an unknown minion apart from one whose rarity is the enum's first
    // value.
    return row ? std::optional<EMinionRarity>(row->minionRarity) : std::nullopt;
}
std::optional<ScreenLinks::MinionRecord> ScreenLinks::MinionSaveData(int32_t minionId) {
    auto minions = Managers::Find<MinionManager>();
    // The type needs its namespace here, because inside this class the plain name means this very
    // function.
    std::shared_ptr<cb::MinionSaveData> record = minions ? minions->GetMinionSaveData(minionId) : nullptr;
    if (!record) return std::nullopt;
    // Copies the three values, so the caller holds no share in the player's record and sees no
    // later change to it. They are filled in by position and must follow the order of
    // MinionRecord's fields.
    return MinionRecord{record->isUnlocked, record->currentRarity, record->currentRank};
}

std::string ScreenLinks::RankIconPath(int32_t rank) {
    // Limits the rank at both ends, so that the path names one of the drawn badges: 0 becomes 1, 3
    // stays 3 and 7 becomes 4, which gives icon_rank4.
    const int32_t drawn = rank < 1 ? 1 : rank > kHighestDrawnRank ? kHighestDrawnRank : rank;
    return engine::Compose("Sprites/RankIcons/icon_rank{0}", drawn);
}

}  // namespace cb
