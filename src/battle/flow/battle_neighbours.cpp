/*
 * Forwards the battle flow's calls to the bunker, units, cards, screens and lobby-side managers,
 * so that the flow needs none of their headers. The bunker calls work on the pointer or handle
 * passed in, while the rest look their manager up afresh on each call, so no state is kept here
 * and a manager may come or go between two calls. Commands without a receiver do nothing, and
 * queries fall back to a neutral value that the caller can use without a check of its own.
 */
#include "battle/flow/battle_neighbours.h"

#include "battle/bunker/base_controller.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "battle/flow/configurators/game_mode_configurator.h"
#include "battle/flow/statistics/game_result_data.h"
#include "battle/screens/game_result_ui.h"
#include "battle/screens/game_ui.h"
#include "battle/screens/level_ui.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/treasure/treasure_box_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/boss_notification_ui.h"

namespace cb {

// A node that already carries a BaseController keeps it, so calling this twice does not add a
// second one.
BaseController* BattleNeighbours::AddBunker(engine::Node* node) {
    if (!node) return nullptr;
    return node->GetOrAddComponent<BaseController>();
}
engine::Ref<BaseController> BattleNeighbours::BunkerHandle(BaseController* bunker) {
    return engine::Ref<BaseController>(bunker);
}
engine::Task<> BattleNeighbours::InitializeBunkerAsync(BaseController* bunker, const BaseDataSO* row) {
    // A finished task is returned for a null bunker, so the caller can await the result either
    // way.
    if (!bunker) return engine::Task<>::Completed();
    return bunker->InitializeAsync(row);
}
// Null counts as not alive, the same answer as for a destroyed bunker.
bool BattleNeighbours::IsBunkerAlive(const BaseController* bunker) { return bunker && bunker->IsAlive(); }
// Resolves the handle at the moment of the call and leaves the null case to the pointer overload,
// so an empty handle reads as 0 health.
float BattleNeighbours::BunkerHealth(const engine::Ref<BaseController>& bunker) {
    return BunkerHealth(bunker.Get());
}
float BattleNeighbours::BunkerMaxHealth(const engine::Ref<BaseController>& bunker) {
    return BunkerMaxHealth(bunker.Get());
}
float BattleNeighbours::BunkerHealth(const BaseController* bunker) {
    return bunker ? bunker->CurrentHealth : 0;
}
float BattleNeighbours::BunkerMaxHealth(const BaseController* bunker) {
    // The cast lets MaxHealth be called through a const pointer. A missing bunker gives 0, so a
    // caller working out a health ratio must guard the division.
    return bunker ? const_cast<BaseController*>(bunker)->MaxHealth() : 0;
}
void BattleNeighbours::DamageBunker(BaseController* bunker, float damage) {
    if (bunker) bunker->TakeDamage(damage, nullptr);
}
void BattleNeighbours::HealBunker(BaseController* bunker, float amount) {
    if (bunker) bunker->Heal(amount);
}
void BattleNeighbours::ResetBunkerHealth(BaseController* bunker) {
    if (bunker) bunker->ResetHealth();
}
void BattleNeighbours::DestroyBunker(BaseController* bunker) {
    if (bunker) bunker->DestroyBase();
}
void BattleNeighbours::UpdateBunkerFor360Mode(BaseController* bunker) {
    if (bunker) bunker->UpdateVisualStateFor360Mode();
}
// The connection is registered under the owner, which is what UnwatchBunkerDestroyed later uses to
// remove it. If any of the three arguments is null, nothing is connected.
void BattleNeighbours::WatchBunkerDestroyed(BaseController* bunker, engine::Object* owner,
                                            void (*onDestroyed)(engine::Object* owner,
                                                                BaseController* bunker)) {
    if (!bunker || !owner || !onDestroyed) return;
    // The lambda holds the owner as a plain pointer and hands it back to the callback, which can
    // then be a plain function without captures.
    bunker->OnBaseDestroyed.Connect(
        owner, [owner, onDestroyed](BaseController* destroyed) { onDestroyed(owner, destroyed); });
}
void BattleNeighbours::UnwatchBunkerDestroyed(BaseController* bunker, engine::Object* owner) {
    if (bunker) bunker->OnBaseDestroyed.DisconnectOwner(owner);
}
int32_t BattleNeighbours::EquippedBunkerId() {
    auto skins = Managers::Find<BunkerSkinManager>();
    // Bunker 1 stands in when there is no skin manager.
    return skins ? skins->GetEquippedBunkerId() : 1;
}

engine::Task<> BattleNeighbours::SpawnInitialUnitsAsync() {
    // The manager handle stays in the coroutine's frame during the wait. Without a manager the
    // task completes with nothing spawned.
    if (auto slots = Managers::Find<UnitSpawnManager>()) co_await slots->SpawnInitialUnitsAsync();
}
// Gives one entry per spawned unit, so two units of the same type appear as two equal entries.
std::vector<EUnitType> BattleNeighbours::PlacedUnitTypes() {
    std::vector<EUnitType> types;
    if (auto slots = Managers::Find<UnitSpawnManager>())
        for (UnitController* unit : slots->GetAllSpawnedUnits()) types.push_back(unit->UnitType());
    return types;
}
std::vector<int32_t> BattleNeighbours::EquippedMinionIds() {
    std::vector<int32_t> ids;
    if (auto minions = Managers::Find<MinionManager>())
        for (const std::shared_ptr<MinionSaveData>& entry : minions->GetEquippedMinions())
            if (entry) ids.push_back(entry->minionId);
    return ids;
}

void BattleNeighbours::PrepareInitialCardSelection() {
    if (auto cards = CardManager::Find()) cards->ApplyPreBattleCardEffects();
}
std::vector<const CardDataSO*> BattleNeighbours::CardChoices(int32_t count) {
    auto cards = CardManager::Find();
    return cards ? cards->GetCardChoicesArray(count) : std::vector<const CardDataSO*>{};
}
// Missing card logic gives nullopt, which callers can tell apart from a count of 0 for a unit that
// was not picked.
std::optional<int32_t> BattleNeighbours::UnitSelectionCount(EUnitType unit) {
    auto cards = CardManager::Find();
    if (!cards) return std::nullopt;
    return cards->GetUnitSelectionCount(unit);
}

bool BattleNeighbours::IsGameUIOpen() {
    auto screens = UIManager::Find();
    // IsOpened gives the open screen or null, which turns into the bool here.
    return screens && screens->IsOpened<GameUI>();
}
float BattleNeighbours::GameUISelectedSpeed() {
    auto screens = UIManager::Find();
    GameUI* hud = screens ? screens->IsOpened<GameUI>() : nullptr;
    // Speed 1 is the answer while the battle screen is not open, so a multiplication by it changes
    // nothing.
    return hud ? hud->UserSelectedSpeed() : 1;
}
void BattleNeighbours::HideGameUI() {
    if (auto screens = UIManager::Find()) screens->Hide<GameUI>();
}
void BattleNeighbours::HideCardSelectionUI() {
    // The screen is looked up first because ForceHide is its own method, not the manager's; a
    // closed screen is left alone.
    if (auto screens = UIManager::Find())
        if (CardSelectionUI* screen = screens->IsOpened<CardSelectionUI>()) screen->ForceHide();
}
bool BattleNeighbours::ShowCardSelection(const GuildRaidInitialSelectionData& selection) {
    auto screens = UIManager::Find();
    // A screen manager that fails to show the screen gives false as well, so the caller must not
    // wait for a pick in that case.
    return screens && screens->Show<CardSelectionUI>({selection}) != nullptr;
}
void BattleNeighbours::ShowBossNotification() {
    if (auto screens = UIManager::Find()) screens->Show<BossNotificationUI>();
}
void BattleNeighbours::ShowLevelUI() {
    if (auto screens = UIManager::Find()) screens->Show<LevelUI>();
}
void BattleNeighbours::HideLevelUI() {
    if (auto screens = UIManager::Find()) screens->Hide<LevelUI>();
}
// The seasonal Ark mode has a result screen of its own, which registers with that mode.
engine::Task<bool> BattleNeighbours::ShowGameResultUIAsync(GameResultData result, bool arkMode) {
    auto screens = UIManager::Find();
    if (!screens) co_return false;
    // The result is moved into shared ownership, so the parameters keep it alive while the screen
    // is still loading.
    UIParams params{std::make_shared<GameResultData>(std::move(result))};
    // The Ark screen is shown by its registered name, so this code needs no type for it; the usual
    // screen is shown by type. Both answers are reduced to whether a screen came back.
    if (arkMode)
        co_return static_cast<bool>(co_await ScreenRegistry::ShowByNameAsync("ArkGameResultUI", params));
    engine::Ref<GameResultUI> screen = co_await screens->ShowAsync<GameResultUI>(std::move(params));
    co_return static_cast<bool>(screen);
}

// Copies each effect into the header's own plain struct, with the enum turned into its number, so
// callers do not depend on the chip types. The list is a snapshot and does not follow later
// changes.
std::vector<BattleNeighbours::ChipEffect> BattleNeighbours::GlobalChipEffects() {
    std::vector<ChipEffect> list;
    if (auto chips = Managers::Find<ChipEffectManager>())
        for (const AppliedChipEffect& effect : chips->GlobalChipEffects())
            list.push_back({static_cast<int32_t>(effect.effectType), effect.effectValue});
    return list;
}
// The three values are passed on unchanged; without the manager the battle's result leaves the
// boxes as they were.
void BattleNeighbours::UpdateTreasureBoxes(int32_t stageId, float snakePercentage, bool cleared) {
    if (auto boxes = Managers::Find<TreasureBoxManager>())
        boxes->UpdateTreasureBoxStatesByGameResult(stageId, snakePercentage, cleared);
}
void BattleNeighbours::RecordEnemyBookSighting(int32_t enemyId, int32_t enemyType) {
    if (auto book = Managers::Find<EnemyBookManager>()) book->RegisterEnemyOnSpawn(enemyId, enemyType);
}

}  // namespace cb
