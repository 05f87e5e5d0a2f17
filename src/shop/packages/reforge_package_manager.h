// The reforge offers: limited packages that answer the player's equipment work. It evaluates the
// configured entries on refinements, acquisitions, log-ins and lucky dungeon clears, passes their
// gates (level, owned rarity, stone cap, a random re-show with a cooldown), keeps the active offer
// of each of the four tracks unlocked through the limited packages, consumes offers that were bought
// or ran out, and tells the lobby whether a reforge popup is due. Its progress is the one record of
// kind ReforgePackage.
#pragma once
#include <memory>
#include <string>

#include "core/managers/base_manager.h"
#include "shop/packages/reforge_package_data.h"

namespace cb {

struct EquipmentAcquiredEventData;
struct EquipmentRefineExecutedEventData;
struct LuckyDungeonSweepEventData;
struct StageEventData;
class LimitedPackageManager;

class ReforgePackageManager : public BaseManager {
public:
    static constexpr int32_t DEFAULT_RESHOW_CHANCE_PERCENT = 50;
    static constexpr int32_t DEFAULT_RESHOW_FAIL_COOLDOWN_HOURS = 24;
    static constexpr int64_t SECONDS_PER_HOUR = 3600;
    static constexpr int32_t kLuckyDungeonFirstStage = 5000;
    static constexpr int32_t kLuckyDungeonLastStage = 5999;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Unlocks what is due and consumes what ended, without asking for a popup.
    void RefreshTracksForDisplay() { RefreshAllTracks(false); }
    // True once, when a reforge offer has been waiting for the player's return to the lobby.
    bool RefreshForLobbyReturnAndConsumePopup();
    bool RefreshLuckyDungeonForLobbyAndConsumePopup();
    void MarkReforgePopupShown(const std::string& productId);
    const std::shared_ptr<ReforgePackageSaveData>& GetSaveData() const { return _saveData; }
    void LoadFromSaveData(std::shared_ptr<ReforgePackageSaveData> record) {
        if (record) _saveData = std::move(record);
    }

    // Developer operations, reached from no player's screen.
    void DebugResetSaveData();
    void DebugClearProductState(const std::string& productId);
    bool DebugForceUnlock(const std::string& productId);
    void DebugResetCooldown(const std::string& productId);
    std::string DebugInspectConditions() const;
    std::string DebugInspectCooldowns() const;
    void TriggerSave();

    void OnRefineExecuted(const EquipmentRefineExecutedEventData& data);
    void OnRefineTabClosed() { _sessionRefineStoneSpent = 0; }
    void OnEquipmentAcquired(const EquipmentAcquiredEventData& data);
    void OnStageCompletedForReforge(const StageEventData& data);
    void OnLuckyDungeonSwept(const LuckyDungeonSweepEventData& data);
    void OnLimitedPackageExpired(const std::string& productId);
    void OnPackagePurchased(std::string productId);

    // Tests hand the configuration over instead of the packed one.
    void SetConfig(std::shared_ptr<const ReforgePackageConfigSO> config) { _config = std::move(config); }

private:
    engine::Ref<LimitedPackageManager> Limited() const;
    void EvaluateLoginConditions();
    void EvaluatePersistedRefineCountConditions();
    void EvaluateLuckyDungeonConditions(int32_t stageId);
    bool IsRefineConditionSatisfied(const ReforgeUnlockEntry& entry,
                                    const EquipmentRefineExecutedEventData& data) const;
    bool IsAcquireConditionSatisfied(const ReforgeUnlockEntry& entry,
                                     const EquipmentAcquiredEventData& data) const;
    bool IsLoginConditionSatisfied(const ReforgeUnlockEntry& entry) const;
    bool PassesAuxGates(const ReforgeUnlockEntry& entry) const;
    bool PassesLevelGate(const ReforgeUnlockEntry& entry) const;
    bool PassesMinOwnedRarityGate(const ReforgeUnlockEntry& entry) const;
    bool TryPassReShowGate(const std::string& productId);
    bool MarkSatisfied(const ReforgeUnlockEntry& entry);
    const ReforgeUnlockEntry* GetHighestSatisfied(EReforgeTrack track) const;
    void ConsumeIfExpired(EReforgeTrack track);
    void ClearOtherUnlockedInTrack(EReforgeTrack track, const std::string& keepProductId);
    void RefreshTrack(EReforgeTrack track, bool deferPopup);
    void RefreshAllTracks(bool deferPopup);
    int32_t OwnedStones() const;
    void Save();

    std::shared_ptr<const ReforgePackageConfigSO> _config;
    std::shared_ptr<ReforgePackageSaveData> _saveData = std::make_shared<ReforgePackageSaveData>();
    int32_t _sessionRefineStoneSpent = 0;
    bool _pendingLobbyReturnPopup = false;
    bool _pendingLuckyDungeonPopup = false;
    // Above 0 while this manager ends unlock periods itself, whose expiries it must not answer.
    int32_t _ladderMutationDepth = 0;
    uint64_t _purchaseConnection = 0;
};

}  // namespace cb
