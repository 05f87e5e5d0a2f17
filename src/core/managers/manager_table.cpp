// The manager table. Row order is the order of creation; the priority groups the initialisation.
// Per-battle managers ("Gameplay") and the rewarded-advert manager do not initialise at launch.
#include <algorithm>
#include <map>
#include <string>

#include "core/managers/manager_definition.h"
#include "engine/log/log.h"

namespace cb {
namespace {

// The three categories that the fixed rows use. They do not steer the order: StageManager is
// "System" but has priority 210, in the middle of the "Gameplay" rows.
constexpr std::string_view S = "System";
constexpr std::string_view L = "Lobby";
constexpr std::string_view G = "Gameplay";
constexpr bool kAuto = true;
constexpr bool kNoAuto = false;

// The part of a row that is written by hand. Essential and Binding are left out because BuildTable
// fills them in, with true for every fixed row and with the class registered under the same name.
struct FixedRow {
    std::string_view name;
    int32_t priority;
    std::string_view category;
    bool autoInitialize;
};

// Position and priority are two separate orders. The root creates managers from top to bottom and
// then sorts them by priority, so CardManager (324) is created before SaveDataManager (290) but
// sorted after it. Rows of equal priority keep their order here: CardManager, GemShopManager and
// BattlePassManager all have 324 and stay in that sequence. Moving a row can therefore change the
// start-up order even when no number changes.
constexpr FixedRow kFixedRows[] = {
    {"ResourceManager", 100, S, kAuto},
    {"AudioManager", 120, S, kAuto},
    {"DeepLinkManager", 125, S, kAuto},
    {"CameraResolutionManager", 130, S, kAuto},
    {"UIManager", 160, S, kAuto},
    {"RankingManager", 165, S, kAuto},
    {"RemoteConfigManager", 165, S, kAuto},
    {"ServerManager", 170, S, kAuto},
    {"BalanceDataManager", 171, S, kAuto},
    {"BalanceValueManager", 172, S, kAuto},
    {"ServerTimeManager", 173, S, kAuto},
    {"TimeManager", 174, S, kAuto},
    {"DamageCalculationManager", 175, S, kAuto},
    {"CooldownAccelerationManager", 176, S, kAuto},
    {"KeywordManager", 177, S, kAuto},
    {"SceneManager", 178, S, kAuto},
    {"ToastManager", 179, S, kAuto},
    {"TutorialManager", 180, S, kAuto},
    {"CardManager", 324, L, kAuto},
    {"SaveDataManager", 290, L, kAuto},
    {"DropDataManager", 292, L, kAuto},
    {"CurrencyManager", 295, L, kAuto},
    {"StaminaManager", 296, L, kAuto},
    {"EnemyBookManager", 297, L, kAuto},
    {"MembershipManager", 298, L, kAuto},
    {"FreeRewardManager", 299, L, kAuto},
    {"StageUnlockManager", 300, L, kAuto},
    {"EquipmentManager", 301, L, kAuto},
    {"PlayerDataManager", 302, L, kAuto},
    {"ContentUnlockManager", 321, L, kAuto},
    {"BunkerUpgradeManager", 322, S, kAuto},
    {"BunkerSkillManager", 323, S, kAuto},
    {"ArkManager", 323, L, kAuto},
    {"GemShopManager", 324, L, kAuto},
    {"BattlePassManager", 324, L, kAuto},
    {"NewbiePackageManager", 325, L, kAuto},
    {"ClearPackageManager", 325, L, kAuto},
    {"EquipmentPackageManager", 325, L, kAuto},
    {"LimitedPackageManager", 325, L, kAuto},
    {"ReforgePackageManager", 326, L, kAuto},
    {"GemPackageManager", 325, L, kAuto},
    {"SpecialPriceShopManager", 325, L, kAuto},
    {"ContentsContinueManager", 326, L, kAuto},
    {"HeroUpgradeManager", 327, L, kAuto},
    {"TimeLimitedShopManager", 328, L, kAuto},
    {"MaterialShopManager", 328, L, kAuto},
    {"GoldShopManager", 328, L, kAuto},
    {"ShopManager", 329, L, kAuto},
    {"GachaManager", 329, L, kAuto},
    {"DailyQuestManager", 330, L, kAuto},
    {"GuideQuestManager", 330, L, kAuto},
    {"NewbieTrainingManager", 330, L, kAuto},
    {"ReturnEventManager", 330, L, kAuto},
    {"HalfAnniversaryManager", 330, L, kAuto},
    {"MinionManager", 330, L, kAuto},
    {"GuildManager", 330, L, kAuto},
    {"UnitUpgradeManager", 331, L, kAuto},
    {"ChipManager", 332, L, kAuto},
    {"ChipEffectManager", 333, L, kAuto},
    {"RelicManager", 334, L, kAuto},
    {"SkinManager", 333, L, kAuto},
    {"UnitSkinManager", 333, L, kAuto},
    {"BunkerSkinManager", 333, L, kAuto},
    {"PresetManager", 334, L, kAuto},
    {"RankingProfileSaveManager", 334, L, kAuto},
    {"TreasureBoxManager", 334, L, kAuto},
    {"PatrolManager", 334, L, kAuto},
    {"HordeDungeonManager", 335, L, kAuto},
    {"LuckyDungeonManager", 336, L, kAuto},
    {"GoldDungeonManager", 337, L, kAuto},
    {"PunchKingDungeonManager", 338, L, kAuto},
    {"RevivalPackageManager", 339, L, kAuto},
    {"EnchantPackageManager", 339, L, kAuto},
    {"LobbyUIManager", 340, L, kAuto},
    {"RaceTowerManager", 341, L, kAuto},
    {"VanguardManager", 342, L, kAuto},
    {"LocalPushNotificationManager", 350, L, kAuto},
    {"AcquisitionRouteManager", 352, L, kAuto},
    {"RedDotManager", 355, L, kAuto},
    {"EventScheduleManager", 356, L, kAuto},
    {"StoreReviewManager", 357, L, kAuto},
    {"EventDozedoveManager", 358, L, kAuto},
    {"VuzivazizEdodadeManager", 359, L, kAuto},
    {"EventShopManager", 360, L, kAuto},
    {"LuckyRollManager", 361, L, kAuto},
    {"LuckyCapsuleManager", 362, L, kAuto},
    {"LuckyMinionManager", 363, L, kAuto},
    {"ZozavuzuManager", 363, L, kAuto},
    {"BurgerPyramidManager", 363, L, kAuto},
    {"RevoruzeDazerManager", 363, L, kAuto},
    {"IAPManager", 364, S, kAuto},
    {"ObjectPoolManager", 195, G, kNoAuto},
    {"BaseSystemManager", 200, G, kNoAuto},
    {"StageManager", 210, S, kAuto},
    {"EnemyManager", 220, G, kNoAuto},
    {"EnemyEncounterManager", 225, G, kNoAuto},
    {"DetectionManager", 230, G, kNoAuto},
    {"UnitRangeDisplayManager", 233, G, kNoAuto},
    {"CameraShakeManager", 234, G, kNoAuto},
    {"EffectManager", 235, G, kNoAuto},
    {"DamageTextManager", 237, G, kNoAuto},
    {"UnitSpawnManager", 240, G, kNoAuto},
    {"LevelManager", 250, G, kNoAuto},
    {"GameStatisticsManager", 265, G, kNoAuto},
    {"PerformanceManager", 266, G, kNoAuto},
    {"RewardedAdManager", 360, L, kNoAuto},
    {"AttributionController", 361, S, kAuto},
    {"PushMessagingManager", 362, S, kAuto},
};

// Registrations run during static initialisation, in no fixed order across files, so they are
// collected first and folded into the table when it is first asked for.
struct Pending {
    // The key is an owned string, while the binding is only pointed to and must outlive the table;
    // ManagerRegistration passes a static constant. The transparent comparison lets a string_view
    // be looked up without making a string.
    std::map<std::string, const ManagerBinding*, std::less<>> bindings;
    // The key is a copy, but Name and Category inside the row remain views, so their text must
    // live as long as the table, as string literals do.
    std::map<std::string, ManagerDefinition, std::less<>> extraRows;  // by name, for a fixed order
};

// The object is made on the first call, so a registration in another file can use it whichever
// file's static initialisation comes first.
Pending& PendingRows() {
    static Pending pending;
    return pending;
}

// Works in three passes: the fixed rows with their bindings, the extra rows, then a search for
// bindings that found no row. A conflict is logged and skipped, and the rest of the table is still
// built.
std::vector<ManagerDefinition> BuildTable() {
    Pending& pending = PendingRows();
    std::vector<ManagerDefinition> rows;
    rows.reserve(std::size(kFixedRows) + pending.extraRows.size());
    for (const FixedRow& fixed : kFixedRows) {
        // The values are given by position: true is Essential and the last one is Binding.
        // Reordering the fields of ManagerDefinition means changing this line as well.
        ManagerDefinition row{fixed.name,           fixed.priority, fixed.category,
                              fixed.autoInitialize, true,           nullptr};
        // Without a match the binding stays null, which the root takes as a row to pass over.
        if (auto bound = pending.bindings.find(fixed.name); bound != pending.bindings.end())
            row.Binding = bound->second;
        rows.push_back(row);
    }
    // Extra rows bring their binding with them. They come last in creation, but their priority
    // still places them among the others for initialisation.
    for (auto& [name, row] : pending.extraRows) {
        // On a clash the fixed row wins. An extra row named "ShopManager" would be dropped
        // together with its binding, and the fixed row would keep priority 329 and whatever was
        // bound to it by name.
        if (std::any_of(rows.begin(), rows.end(),
                        [&](const ManagerDefinition& r) { return r.Name == name; })) {
            engine::Log::Error("manager row {} is already in the table; bind it by name instead", name);
            continue;
        }
        rows.push_back(row);
    }
    // Finds misspelt names: a class bound to "ShopManger" matches no row, so it would never be
    // created, and this message is the sign of it.
    for (auto& [name, binding] : pending.bindings)
        if (std::none_of(rows.begin(), rows.end(),
                         [&](const ManagerDefinition& r) { return r.Name == name; }))
            engine::Log::Error("manager {} is bound to a row that the table does not have", name);
    return rows;
}

}  // namespace

// A second binding under the same name replaces the first. Since registrations have no fixed order
// across files, bind each name only once.
void detail::BindManagerRow(std::string_view name, const ManagerBinding* binding) {
    PendingRows().bindings[std::string(name)] = binding;
}

// Here too the last row registered under a name stays.
void detail::AddManagerRow(const ManagerDefinition& row) {
    PendingRows().extraRows[std::string(row.Name)] = row;
}

// The first call fixes the table for the rest of the run. A registration that comes later is
// stored but never read, so nothing should call this during static initialisation.
const std::vector<ManagerDefinition>& MANAGER_DEFINITIONS() {
    static const std::vector<ManagerDefinition> table = BuildTable();
    return table;
}

// Compares the name with each row in turn and returns the first match. The pointer stays valid
// because the table never changes once built.
const ManagerDefinition* FindManagerDefinition(std::string_view name) {
    for (const ManagerDefinition& row : MANAGER_DEFINITIONS())
        if (row.Name == name) return &row;
    return nullptr;
}

}  // namespace cb
