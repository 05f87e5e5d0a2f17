// The gate that every feature asks whether a content is open: units, lobby screens, bottom tabs,
// modes and features. It keeps the open set in memory and in the progress record, and opens
// contents itself by player level, by battle count and by attempts at a stage. It also owns the
// profile icon and frame unlocks (profile_unlocks.cpp) and sums the bonuses of the owned frames.
//
//     if (auto gate = Managers::Find<ContentUnlockManager>(); gate &&
//     gate->IsContentUnlocked(EContentType::Feature_Patrol)) ...
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/data/profile_catalogue.h"
#include "core/data/shared_enums.h"
#include "core/events/event_payloads.h"
#include "core/features/content_gate.h"
#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"
#include "ui/framework/ui_position.h"

namespace cb {

class SkinManager;
class UnitSkinManager;
struct ProgressSaveDataType;
struct TimedProfileFrameSaveData;
struct PlayerLevelChangedData;

// What opens one content: a player level, or a number of attempts at one stage.
struct ContentUnlockCondition {
    EContentType contentType = EContentType::Unit_Marine;
    int32_t requiredLevel = 0;
    int32_t requiredAttempts = 0;
    int32_t targetStageID = 0;

    ContentUnlockCondition(EContentType content, int32_t level)
        : contentType(content), requiredLevel(level) {}
};

// The payload of ContentUnlocked: a new one for every opening.
struct ContentUnlockEventData : Stamped {
    EContentType ContentType = EContentType::Unit_Marine;
    bool IsUnlocked = true;
    int32_t PlayerLevel = 0;
};

class ContentUnlockManager : public BaseManager, public ContentGate {
public:
    static constexpr std::string_view kLockSpritePath = "Sprites/UI/Icons/lock_icon";
    // The first normal stage whose unlock opens the ranking board and the special-price shop.
    static constexpr int32_t kRankingBoardStage = 2005;

    ContentUnlockManager();

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- Queries (no side effects)
    bool IsContentUnlocked(EContentType content) const override;
    bool IsUnitUnlocked(EUnitType unitType) const override;
    bool IsTabUnlocked(EBottomTabType tab) const;
    int32_t GetRequiredLevelForContent(EContentType content) const override;
    static bool IsAlwaysUnlocked(EContentType content);
    // The running manager's answer; closed while none runs.
    static bool IsUnlockedNow(EContentType content);
    // Tabs without a content (Shop, Lobby, ComingSoon, undeclared) give Unit_Marine: "none".
    static EContentType GetContentTypeFromTab(EBottomTabType tab);
    std::vector<EUnitType> GetUnlockedUnits() const;
    std::vector<EUnitType> GetLockedUnits() const;
    // The lock picture for locked entries; empty when it did not load.
    std::string LockSprite() const { return _lockSprite; }

    // ---- Changes
    void UnlockContent(EContentType content);
    void LockContent(EContentType content);
    void LoadUnlockData(const std::vector<int32_t>& ids);
    std::vector<int32_t> GetUnlockDataForSave() const;
    void CheckAndUnlockContentsByAttempts(int32_t stageId, int32_t attemptCount) override;
    void CheckAndUnlockContentsByPlayCount() override;
    void CheckAndUnlockContentsByLevel();
    engine::Task<> SaveProgressDataAsync();

    // ---- Profile icons and frames (profile_unlocks.cpp)
    const ProfileIconRuntimeDataSO* GetProfileIconData() const override { return _profileIconData.get(); }
    const ProfileFrameRuntimeDataSO* GetProfileFrameData() const override { return _profileFrameData.get(); }
    bool IsProfileIconUnlocked(int32_t iconIndex) const override;
    bool IsProfileFrameUnlocked(int32_t frameIndex) const override;
    bool IsPermanentProfileIconUnlocked(int32_t iconIndex) const;
    bool IsPermanentProfileFrameUnlocked(int32_t frameIndex) const;
    bool IsTimedProfileFrameUnlocked(int32_t frameIndex) const;
    bool IsHordeTierIconUnlocked(const std::string& tierText) const;
    std::vector<int32_t> GetUnlockedProfileIcons() const;
    std::vector<int32_t> GetUnlockedProfileFrames() const;
    std::vector<TimedProfileFrameSaveData> GetAllTimedProfileFrames() const;
    // When the first timed frame that is still running ends (the greatest time when none runs):
    // until then no frame of the kept record ends by itself.
    engine::DateTime NextTimedFrameExpiry() const;
    std::vector<int32_t> GetAllPermanentProfileFrames() const;
    std::vector<int32_t> GetAllPermanentProfileIcons() const;
    float GetOwnedFrameParameterTotal(EFrameParameter parameter) const;
    // Moves whenever the unlocked contents, the frame table or the frames granted by cheat change.
    // The frames' totals read more than that: the player's level, the skins, the granted frames
    // kept in the progress record and the clock that ends the timed ones.
    uint64_t UnlockVersion() const { return _unlockVersion.Value(); }

    engine::Task<bool> UnlockTimedProfileFrame(int32_t frameIndex, engine::DateTime expiration);
    engine::Task<bool> UnlockPermanentProfileFrame(int32_t frameIndex);
    engine::Task<bool> UnlockPermanentProfileIcon(int32_t iconIndex);

    void TryMarkHordeTierIcons(ETierType reachedTier);
    void OnSkinUnlocked(int32_t skinId, ESkinType skinType);
    void OnUnitSkinUnlocked(int32_t unitSkinRowId);
    engine::Task<> BindSkinManagersAsync();
    engine::Task<> CleanupExpiredTimedFramesAsync();
    void CheatGrantProfileIcon(int32_t iconIndex);
    void CheatGrantProfileFrame(int32_t frameIndex);

    static std::string IconFirstUnlockKey(int32_t iconIndex);
    static std::string FrameFirstUnlockKey(int32_t frameIndex);

private:
    void OnPlayerLevelChanged(const PlayerLevelChangedData& data);
    // Adds the content, starts its save and announces it.
    void OpenContent(EContentType content, int32_t playerLevel);
    engine::Task<> RunAttemptsCheckAsync(int32_t stageId, int32_t attemptCount);
    engine::Task<> SaveUnlockedContentAsync(EContentType content);
    void MarkProfileItemsForUnit(EContentType content);
    // The gate's fields of the progress record, and the stage progress it carries along; the
    // played stages, play records and revival count only when asked.
    void FillProgressRecord(ProgressSaveDataType& record, bool withPlayRecords) const;

    // Profile unlocks (profile_unlocks.cpp).
    engine::Task<> BuildProfileTablesAsync();
    engine::Task<> SaveProfileProgressAsync(std::shared_ptr<ProgressSaveDataType> record);
    engine::Task<bool> GrantPermanentAsync(int32_t index, bool frame);
    static bool TrySetProfileIconFirstUnlock(int32_t iconIndex);
    static bool TrySetProfileFrameFirstUnlock(int32_t frameIndex);
    void TryMarkProfileIconsForLevel(int32_t oldLevel, int32_t newLevel);
    void TryMarkProfileFramesForLevel(int32_t oldLevel, int32_t newLevel);
    void TryMarkProfileIconsForUnitUnlock(EUnitType unitType);
    void TryMarkProfileFramesForUnitUnlock(EUnitType unitType);
    void TryMarkProfileIconsForHeroSkin(const std::string& skinRawName);
    void TryMarkProfileFramesForHeroSkin(int32_t skinId);
    void TryMarkProfileIconsForUnitSkin(const std::string& unitSkinId);
    void TryMarkProfileFramesForUnitSkin(const std::string& unitSkinId);
    void UnbindSkinManagers();
    int32_t PlayerLevel() const;

    std::string _lockSprite;
    std::set<EContentType> _unlockedContents;
    engine::Ref<SkinManager> _skinManager;
    engine::Ref<UnitSkinManager> _unitSkinManager;
    bool _skinEventBound = false;
    bool _unitSkinEventBound = false;
    const std::vector<ContentUnlockCondition> _unlockConditions;
    std::unique_ptr<ProfileIconRuntimeDataSO> _profileIconData;
    std::unique_ptr<ProfileFrameRuntimeDataSO> _profileFrameData;
    std::set<int32_t> _cheatUnlockedIcons;
    std::set<int32_t> _cheatUnlockedFrames;
    ChangeVersion _unlockVersion;
};

}  // namespace cb
