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
#include <string>
#include <utility>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/values/ordered_map.h"
#include "lobby/badges/red_dot_config_data.h"
#include "lobby/badges/red_dot_node.h"

namespace cb {

class RedDotComponent;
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

class RedDotManager : public BaseManager {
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

    // ---- The tree
    void AddNode(const std::string& nodeID, const std::string& displayName, const std::string& parentNodeID);
    void SetRedDotActive(const std::string& nodeID, bool isActive);
    void SetRedDotActive(const std::string& nodeID, bool isActive, engine::Vec2 size);
    void SetRedDotActive(const std::string& nodeID, bool isActive, float size) {
        SetRedDotActive(nodeID, isActive, engine::Vec2{size, size});
    }
    bool IsRedDotActive(const std::string& nodeID) const;
    void CreateNodeHierarchy(const std::string& fullNodeID);
    bool HasNode(const std::string& nodeID) const { return _redDotNodes.Find(nodeID) != nullptr; }
    // The same entries in a map of the caller's; the nodes themselves are the manager's.
    engine::OrderedMap<std::string, RedDotNode*> GetAllNodes() const;
    std::vector<RedDotNode*> GetRootNodes() const;
    const RedDotConfigData& ConfigData() const { return _configData; }

    // Raised once for every node whose state changes, ancestors before the node itself.
    engine::Signal<const std::string&, bool> OnRedDotStateChanged;

    // ---- Widgets
    void RegisterComponent(const std::string& nodeID, RedDotComponent* component);
    void UnregisterComponent(const std::string& nodeID, RedDotComponent* component);
    size_t RegisteredIdCount() const { return _nodeComponents.size(); }

    // ---- Currency-driven checks, batched by a pause counter
    void PauseCurrencyChecks() { ++_currencyCheckPauseDepth; }
    void ResumeCurrencyChecks();
    void RunAllCurrencyRelatedChecks();

    // ---- The sweep over every feature's badges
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
    void CheckDungeonChallengeAvailability();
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
    void CheckProfileIconFirstUnlock(std::optional<int32_t> iconIndex = std::nullopt);
    void CheckProfileFrameFirstUnlock(std::optional<int32_t> frameIndex = std::nullopt);
    void CheckProfileIconTabFirstUnlock();
    void CheckProfileFrameTabFirstUnlock();
    void CheckPageRedDots(EEnemyType type, std::vector<std::pair<const EnemyBookDataSO*, bool>> list,
                          int32_t itemsPerPage);

    // For tests: the tree as start-up builds it from a configuration, without loading.
    void BuildTreeForTest(const RedDotConfigData* config);

private:
    engine::Task<> LoadRedDotDataAsync();
    void InitializeNodesFromConfig(const RedDotConfigData& config);
    void EnsureEssentialNodes();
    static RedDotConfigData CreateDefaultConfig();
    RedDotNode* Find(const std::string& nodeID) const;
    void StoreNode(std::shared_ptr<RedDotNode> node);
    void PropagateToAncestors(RedDotNode& node);
    void RefreshComponents(const std::string& nodeID, const engine::Vec2* size = nullptr);

    // Event wiring (red_dot_wiring.cpp).
    void SubscribeToEvents();
    void UnsubscribeFromEvents();
    void SubscribeToGuideQuestEvents();
    void UnsubscribeFromGuideQuestEvents();
    void OnGuideQuestProgress(const GuideQuestProgressEventData& data);
    void OnGuideQuestRewardClaimed();
    void OnGuideQuestChainOver(const GuideQuestProgressEventData& data);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnRelicChangedForRedDot(const RelicEventData&) { CheckUnitUpgradeRelicAvailability(); }
    void OnUnreadMailAvailable() { SetRedDotActive("Setting.Mail", true); }
    void OnMailChecked() { SetRedDotActive("Setting.Mail", false); }
    void OnStageCompleted(const StageEventData&) { CheckTreasureBoxAvailability(); }
    void OnTreasureBoxChanged() { CheckTreasureBoxAvailability(); }
    // Claims are published with their payload, so only a typed listener hears them.
    void OnTreasureBoxClaimed(const TreasureBoxRewardClaimedEventData&) { CheckTreasureBoxAvailability(); }
    // The book announces a first sighting with its event payload, so only that typed listener hears it.
    void OnEnemyBookFirstKill(const EnemyBookEventData&) { CheckEnemyBookRewardAvailability(); }
    void OnMembershipRewardAvailable() { SetRedDotActive("Lobby.Membership", true); }
    void OnMembershipChanged() { CheckMembershipRewardAvailability(); }
    void OnBunkerSkillUpgradeCompleted(EBunkerSkillType) { CheckBunkerSkillUpgradeAvailability(); }
    void OnBunkerSkinChanged(int32_t) { CheckBunkerSkinAvailability(); }
    void OnSkinChangedForRedDot() {
        CheckSkinAvailability();
        CheckUnitSkinAvailability();
    }
    void OnHeroUpgradeCompleted(const HeroUpgradeEventData&) { CheckHeroUpgradeAvailability(); }
    void OnUnitUpgradeCompleted(const UnitUpgradeCompletedEventData&) { CheckUnitUpgradeAvailability(); }
    void OnUnitSkinChanged(int32_t) { CheckUnitSkinAvailability(); }
    void OnUnitSkinRankUp(int32_t, int32_t) { CheckUnitSkinAvailability(); }
    void OnUnitSkinUnequipped(EUnitType) { CheckUnitSkinAvailability(); }
    void OnSupplyStaminaAvailable() { CheckSupplyStaminaAvailable(); }
    void OnEquipmentEnhancement(const EquipmentEnhanceEventData& data);
    void OnEquipmentChangedForRedDot() {
        CheckEquipmentUpgradeAvailability();
        CheckEquipmentPromotionAvailability();
    }
    void OnMinionChangedForRedDot(int32_t) { CheckMinionUpgradeAvailability(); }
    void OnPatrolRewardClaimed(const PatrolRewardEventData& data);
    void OnBunkerSkinRankUp(int32_t, int32_t) { CheckBunkerSkinAvailability(); }
    void SubscribeToQuestEvents();
    void UnsubscribeFromQuestEvents();
    void SubscribeToChipEvents();
    void UnsubscribeFromChipEvents();
    void OnChipSynthesizeAvailable();
    void OnChipSynthesizeCompleted();
    void OnChipsChanged();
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
    void OnDailyResetForQuests(const TimeEventData&) { CheckNewbieTrainingRewardAvailability(); }
    void OnContentsContinueClaimChanged(const ContentsContinueClaimChangedEventData&) {
        CheckContentsContinueRewardAvailability();
    }
    void OnPlayerLevelChangedForRedDot(const PlayerLevelChangedData&) {
        CheckContentsContinueRewardAvailability();
    }

    // Owned (shared only so that the component stays copyable); a node keeps its address.
    engine::OrderedMap<std::string, std::shared_ptr<RedDotNode>> _redDotNodes;
    // Weak handles: a widget destroyed without unregistering stays listed and is skipped.
    engine::OrderedMap<std::string, std::vector<engine::Ref<RedDotComponent>>> _nodeComponents;
    RedDotConfigData _configData;
    int32_t _currencyCheckPauseDepth = 0;
    bool _hasPendingCurrencyCheck = false;
    bool _needsDungeonCheck = false;
};

}  // namespace cb
