#include "battle/flow/battle_neighbours.h"

#include "battle/flow/configurators/game_mode_configurator.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/boss_notification_ui.h"

namespace cb {

// The bunker of the battle arrives with its own feature; until then a battle has none.
BaseController* BattleNeighbours::AddBunker(engine::Node*) { return nullptr; }
engine::Task<> BattleNeighbours::InitializeBunkerAsync(BaseController*, const BaseDataSO*) {
    return engine::Task<>::Completed();
}
bool BattleNeighbours::IsBunkerAlive(const BaseController*) { return false; }
float BattleNeighbours::BunkerHealth(const engine::Ref<BaseController>&) { return 0; }
float BattleNeighbours::BunkerMaxHealth(const engine::Ref<BaseController>&) { return 0; }
float BattleNeighbours::BunkerHealth(const BaseController*) { return 0; }
float BattleNeighbours::BunkerMaxHealth(const BaseController*) { return 0; }
void BattleNeighbours::DamageBunker(BaseController*, float) {}
void BattleNeighbours::HealBunker(BaseController*, float) {}
void BattleNeighbours::ResetBunkerHealth(BaseController*) {}
void BattleNeighbours::DestroyBunker(BaseController*) {}
void BattleNeighbours::UpdateBunkerFor360Mode(BaseController*) {}
void BattleNeighbours::WatchBunkerDestroyed(BaseController*, engine::Object*,
                                            void (*)(engine::Object*, BaseController*)) {}
void BattleNeighbours::UnwatchBunkerDestroyed(BaseController*, engine::Object*) {}
int32_t BattleNeighbours::EquippedBunkerId() { return 1; }

engine::Task<> BattleNeighbours::SpawnInitialUnitsAsync() {
    if (auto slots = Managers::Find<UnitSpawnManager>()) co_await slots->SpawnInitialUnitsAsync();
}
std::vector<EUnitType> BattleNeighbours::PlacedUnitTypes() {
    std::vector<EUnitType> types;
    if (auto slots = Managers::Find<UnitSpawnManager>())
        for (UnitController* unit : slots->GetAllSpawnedUnits()) types.push_back(unit->UnitType());
    return types;
}
std::vector<int32_t> BattleNeighbours::EquippedMinionIds() { return {}; }

void BattleNeighbours::PrepareInitialCardSelection() {}
std::vector<const CardDataSO*> BattleNeighbours::CardChoices(int32_t) { return {}; }

engine::Task<> BattleNeighbours::ShowGameUIAsync() { return engine::Task<>::Completed(); }
bool BattleNeighbours::IsGameUIOpen() { return false; }
float BattleNeighbours::GameUISelectedSpeed() { return 1; }
void BattleNeighbours::HideGameUI() {}
void BattleNeighbours::HideCardSelectionUI() {}
bool BattleNeighbours::ShowCardSelection(const GuildRaidInitialSelectionData&) { return false; }
void BattleNeighbours::ShowBossNotification() {
    if (auto screens = UIManager::Find()) screens->Show<BossNotificationUI>();
}
void BattleNeighbours::ShowLevelUI() {}
void BattleNeighbours::HideLevelUI() {}

std::vector<BattleNeighbours::ChipEffect> BattleNeighbours::GlobalChipEffects() { return {}; }
void BattleNeighbours::UpdateTreasureBoxes(int32_t, float, bool) {}
void BattleNeighbours::RecordEnemyBookSighting(int32_t enemyId, int32_t enemyType) {
    if (auto book = Managers::Find<EnemyBookManager>()) book->RegisterEnemyOnSpawn(enemyId, enemyType);
}

}  // namespace cb
