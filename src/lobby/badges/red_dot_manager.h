// Every notification badge of the game as one tree of dotted node ids ("Lobby.Headquarter.EnemyBook"):
// checks of each feature light leaf nodes, an inner node follows its children, and the widgets
// registered under an id show its state. An inner node is stored state, not a computed OR: a check
// may set it directly, and the next change of one of its children recomputes it.
//
//     if (auto dots = Managers::Find<RedDotManager>()) dots->SetRedDotActive("Lobby.Patrol", true);
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/events/game_event_type.h"
#include "core/features/profile_badges.h"
#include "core/managers/base_manager.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "ui/badges/feature_badges.h"
#include "ui/badges/red_dot_config_data.h"
#include "ui/badges/red_dot_tree.h"

namespace cb {

class RedDotComponent;
enum class EEventType : int32_t;
enum class EBunkerSkillType : int32_t;
enum class EEnemyType : int32_t;
enum class EUnitType : int32_t;
enum class EquipmentType : int32_t;
struct EquipmentEnhanceEventData;
struct EnemyBookDataSO;
struct CurrencyChangedEventData;
struct EnemyBookEventData;
struct StageEventData;
struct TreasureBoxRewardClaimedEventData;
struct ContentsContinueClaimChangedEventData;
struct DailyQuestCompletedEventData;
struct DailyQuestRewardClaimedEventData;
struct NewbieTrainingMilestoneEventData;
struct NewbieTrainingQuestEventData;
struct PlayerLevelChangedData;
struct HeroUpgradeEventData;
struct UnitUpgradeCompletedEventData;
struct PatrolRewardEventData;
struct TimeEventData;
struct GuideQuestProgressEventData;
struct RelicEventData;

class RedDotManager : public BaseManager, public RedDotTree, public ProfileBadges {
public:
    static constexpr std::string_view kConfigPath = "ScriptableObjects/RedDotConfig";
    static constexpr int32_t ChipSlotCount = 6;
    // The header's badge: a supply stamina bundle waits to be collected.
    static constexpr std::string_view kStaminaRedDot = "Stamina";

    RedDotManager();
    ~RedDotManager() override;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;
    std::string GetManagerInfo() const;

    // ---- Currency-driven checks, batched by a pause counter
    void PauseCurrencyChecks() { ++_currencyCheckPauseDepth; }
    void ResumeCurrencyChecks();
    void RunAllCurrencyRelatedChecks();

    // ---- The sweep over every feature's badges, the lobby's own and then each registered set's
    void CheckInitialStates();

    // ---- Checks of the features that are part of the game
    void CheckEnemyBookRewardAvailability();
    void CheckTreasureBoxAvailability();
    void CheckBunkerUpgradeAvailability();
    void CheckBunkerSkillUpgradeAvailability();
    // What the wallet can pay for now (red_dot_upgrade_checks.cpp).
    void CheckHeroUpgradeAvailability();
    void CheckUnitUpgradeAvailability();
    void CheckSkinAvailability();
    void CheckUnitSkinAvailability();
    void CheckSupplyStaminaAvailable();
    // Recruit tickets, and minions to unlock or promote (red_dot_minion_checks.cpp).
    void CheckMinionGachaAvailability();
    void CheckMinionUpgradeAvailability();
    void CheckBunkerSkinAvailability();
    void CheckUnitUpgradeRelicAvailability();
    void CheckRelicPityAvailability();
    void CheckRelicGachaTicketAvailability();
    void CheckBunkerSkinSkillEquipAvailability();
    // The skill slots of hero and unit skins wait to be seen after the first skin of their kind.
    void CheckHeroSkinSkillEquipAvailability();
    void CheckUnitSkinSkillEquipAvailability(std::optional<EUnitType> unitType = std::nullopt);
    void CheckMembershipRewardAvailability();
    void CheckPatrolRewardAvailability();
    // Quests (red_dot_quest_checks.cpp).
    void CheckDailyQuestRewardAvailability();
    void CheckNewbieTrainingRewardAvailability();
    void CheckContentsContinueRewardAvailability();
    void CheckEquipmentUpgradeAvailability();
    void CheckChipSynthesizeAvailability();
    void CheckChipEquipAvailability();
    void CheckEquipmentPromotionAvailability();
    void CheckEquipmentEnhancementAvailability();
    void SetWorkshopRedDot(EquipmentType type, bool isActive);
    void SetPromotionRedDot(EquipmentType type, bool isActive);
    // "Lobby.Quest.Guide": the active guide quest is done and waits for its claim.
    void CheckGuideQuestCompletion();
    // The first-unlock badges of profile icons and frames: one index, or every row of the table.
    void CheckProfileIconFirstUnlock(std::optional<int32_t> iconIndex = std::nullopt) override;
    void CheckProfileFrameFirstUnlock(std::optional<int32_t> frameIndex = std::nullopt) override;
    void CheckProfileIconTabFirstUnlock();
    void CheckProfileFrameTabFirstUnlock();
    void CheckPageRedDots(EEnemyType type, std::vector<std::pair<const EnemyBookDataSO*, bool>> list,
                          int32_t itemsPerPage);

    // The event shop's node and one tab node per event kind; the shop's manager sets them.
    void EnsureEventShopNodes();
    void EnsureEventShopNode(const engine::OrderedMap<std::string, RedDotNode*>& snapshot,
                             const std::string& parentNodeID, EEventType kind);

    const engine::Object* ListenerOwner() const override { return this; }

    // For tests: the tree as start-up builds it from a configuration, without loading.
    void BuildTreeForTest(const RedDotConfigData* config);

private:
    engine::Task<> LoadRedDotDataAsync();
    void InitializeNodesFromConfig(const RedDotConfigData& config);
    void EnsureEssentialNodes();
    static RedDotConfigData CreateDefaultConfig();

    // Event wiring (red_dot_wiring.cpp).
    // Subscribes to everything the badges follow, or leaves it all; one step a family.
    void WireEvents(bool subscribe);
    void WireProgressEvents(bool subscribe);
    void WireFeatureSignals(bool subscribe);
    void WireGuideQuestEvents(bool subscribe);
    void OnGuideQuestProgress(const GuideQuestProgressEventData& data);
    void OnGuideQuestRewardClaimed();
    void OnGuideQuestChainOver(const GuideQuestProgressEventData& data);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnRelicChangedForRedDot(const RelicEventData&) { CheckUnitUpgradeRelicAvailability(); }
    void OnUnreadMailAvailable() { SetRedDotActive("Setting.Mail", true); }
    void OnMailChecked() { SetRedDotActive("Setting.Mail", false); }
    void OnStageCompletedForRedDot(const StageEventData&) { CheckTreasureBoxAvailability(); }
    void OnTreasureBoxAvailable() { CheckTreasureBoxAvailability(); }
    // Claims are published with their payload, so only a typed listener hears them.
    void OnTreasureBoxClaimed(const TreasureBoxRewardClaimedEventData&) { CheckTreasureBoxAvailability(); }
    // The book announces a first sighting with its event payload, so only that typed listener hears it.
    void OnEnemyBookFirstKill(const EnemyBookEventData&) { CheckEnemyBookRewardAvailability(); }
    void OnMembershipRewardAvailable() { SetRedDotActive("Lobby.Membership", true); }
    void OnValueMembershipUnlocked() { SetRedDotActive("Lobby.Membership", true); }
    void OnMembershipRewardClaimed() { CheckMembershipRewardAvailability(); }
    void OnMembershipActivated() { CheckMembershipRewardAvailability(); }
    void OnMembershipExpired() { CheckMembershipRewardAvailability(); }
    void OnBunkerSkillUpgradeCompleted(EBunkerSkillType) { CheckBunkerSkillUpgradeAvailability(); }
    void OnBunkerSkinUnlocked(int32_t) { CheckBunkerSkinAvailability(); }
    void OnSkinUnlocked() { OnSkinEquipped(); }
    void OnSkinEquipped() {
        CheckSkinAvailability();
        CheckUnitSkinAvailability();
    }
    void OnSkinRankUp() { OnSkinEquipped(); }
    void OnHeroUpgradeCompleted(const HeroUpgradeEventData&) { CheckHeroUpgradeAvailability(); }
    void OnUnitUpgradeCompleted(const UnitUpgradeCompletedEventData&) { CheckUnitUpgradeAvailability(); }
    void OnUnitSkinUnlocked(int32_t) { CheckUnitSkinAvailability(); }
    void OnUnitSkinEquipped(int32_t) { CheckUnitSkinAvailability(); }
    void OnUnitSkinRankUp(int32_t, int32_t) { CheckUnitSkinAvailability(); }
    void OnUnitSkinUnequipped(EUnitType) { CheckUnitSkinAvailability(); }
    void OnSupplyStaminaAvailable() { CheckSupplyStaminaAvailable(); }
    void OnEquipmentEnhancementAvailable(const EquipmentEnhanceEventData& data);
    void OnEquipmentEnhancementCompleted(const EquipmentEnhanceEventData& data) {
        OnEquipmentEnhancementAvailable(data);
    }
    void OnEquipmentInventoryChanged() {
        CheckEquipmentUpgradeAvailability();
        CheckEquipmentPromotionAvailability();
    }
    void OnEquipmentEquippedForRedDot() { OnEquipmentInventoryChanged(); }
    void OnMinionUnlocked(int32_t) { CheckMinionUpgradeAvailability(); }
    void OnMinionPromoted(int32_t) { CheckMinionUpgradeAvailability(); }
    void OnPatrolRewardClaimed(const PatrolRewardEventData& data);
    void OnBunkerSkinRankUp(int32_t, int32_t) { CheckBunkerSkinAvailability(); }
    void WireQuestEvents(bool subscribe);
    void WireChipEvents(bool subscribe);
    void OnChipSynthesizeAvailable();
    void OnChipSynthesizeCompleted();
    void OnChipInventoryChangedForRedDot();
    void OnChipEquippedForRedDot() { OnChipInventoryChangedForRedDot(); }
    void OnChipSlotUnlockedForRedDot() { CheckChipEquipAvailability(); }
    void OnDailyQuestCompleted(const DailyQuestCompletedEventData&) {
        SetRedDotActive("Lobby.Quest.Daily", true);
    }
    void OnDailyQuestRewardClaimed(const DailyQuestRewardClaimedEventData&) {
        CheckDailyQuestRewardAvailability();
    }
    void OnNewbieTrainingQuestCompleted(const NewbieTrainingQuestEventData&) {
        CheckNewbieTrainingRewardAvailability();
    }
    void OnNewbieTrainingMilestoneClaimed(const NewbieTrainingMilestoneEventData&) {
        CheckNewbieTrainingRewardAvailability();
    }
    void OnDailyReset(const TimeEventData&) { CheckNewbieTrainingRewardAvailability(); }
    void OnContentsContinueClaimChanged(const ContentsContinueClaimChangedEventData&) {
        CheckContentsContinueRewardAvailability();
    }
    void OnPlayerLevelChangedForRedDot(const PlayerLevelChangedData&) {
        CheckContentsContinueRewardAvailability();
    }

    // A bus key without payload and what it runs.
    struct BareRow {
        GameEventType key;
        void (RedDotManager::*handler)();
    };
    static std::span<const BareRow> FeatureRows();

    RedDotConfigData _configData;
    int32_t _currencyCheckPauseDepth = 0;
    bool _hasPendingCurrencyCheck = false;
    // What changed since the currency checks last ran, paused or not.
    WalletChanges _walletChanges;
};

}  // namespace cb
