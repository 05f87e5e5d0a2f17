// Every call that the battle flow makes into battle neighbours that are being built beside it (the
// units, the bunker, the cards and the battle and card screens) and into the lobby-side managers
// that feed a battle (skins, chips, minions, treasure boxes). Each answers as a battle without that
// neighbour would when it is missing: no unit placed, the first bunker kind, no chip effect, no
// screen.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace engine {
class Node;
class Object;
}  // namespace engine

namespace cb {

class BaseController;
class UnitController;
struct BaseDataSO;
struct CardDataSO;
struct GameResultData;
struct GuildRaidInitialSelectionData;

class BattleNeighbours {
public:
    // The bunker in battle.
    static BaseController* AddBunker(engine::Node* node);
    static engine::Ref<BaseController> BunkerHandle(BaseController* bunker);
    static engine::Task<> InitializeBunkerAsync(BaseController* bunker, const BaseDataSO* row);
    static bool IsBunkerAlive(const BaseController* bunker);
    static float BunkerHealth(const engine::Ref<BaseController>& bunker);
    static float BunkerMaxHealth(const engine::Ref<BaseController>& bunker);
    static float BunkerHealth(const BaseController* bunker);
    static float BunkerMaxHealth(const BaseController* bunker);
    static void DamageBunker(BaseController* bunker, float damage);
    static void HealBunker(BaseController* bunker, float amount);
    static void ResetBunkerHealth(BaseController* bunker);
    static void DestroyBunker(BaseController* bunker);
    static void UpdateBunkerFor360Mode(BaseController* bunker);
    // Calls back into the bunker owner when the bunker reports its destruction.
    static void WatchBunkerDestroyed(BaseController* bunker, engine::Object* owner,
                                     void (*onDestroyed)(engine::Object* owner, BaseController* bunker));
    static void UnwatchBunkerDestroyed(BaseController* bunker, engine::Object* owner);
    static int32_t EquippedBunkerId();

    // Units and minions.
    static engine::Task<> SpawnInitialUnitsAsync();
    static std::vector<EUnitType> PlacedUnitTypes();
    static std::vector<int32_t> EquippedMinionIds();

    // Cards.
    static void PrepareInitialCardSelection();
    static std::vector<const CardDataSO*> CardChoices(int32_t count);
    // How often the unit's card was picked this battle; none without the card logic.
    static std::optional<int32_t> UnitSelectionCount(EUnitType unit);

    // Screens.
    static bool IsGameUIOpen();
    static float GameUISelectedSpeed();
    static void HideGameUI();
    static void HideCardSelectionUI();
    // True when the pick is on screen; it dispatches GuildRaidInitialCardSelectionComplete.
    static bool ShowCardSelection(const GuildRaidInitialSelectionData& selection);
    static void ShowBossNotification();
    static void ShowLevelUI();
    // The result screen (the Ark one in the Ark mode); false when none could be shown.
    static engine::Task<bool> ShowGameResultUIAsync(GameResultData result, bool arkMode);
    static void HideLevelUI();

    // Chips and treasure boxes.
    struct ChipEffect {
        int32_t effectType = 0;
        float effectValue = 0;
    };
    static std::vector<ChipEffect> GlobalChipEffects();
    static void UpdateTreasureBoxes(int32_t stageId, float snakePercentage, bool cleared);
    static void RecordEnemyBookSighting(int32_t enemyId, int32_t enemyType);
};

}  // namespace cb
