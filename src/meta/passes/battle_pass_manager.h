// The battle passes. Only what other features call is declared so far.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"

namespace cb {

enum class ECurrencyType : int32_t;
struct BattlePassRewardClaimResult;

struct BattlePassLevelRewardSaveData {
    int32_t level = 0;
    bool isFirstRewardClaimed = false;
    bool isSecondRewardClaimed = false;
    bool isThirdRewardClaimed = false;
    FIELDS(level, isFirstRewardClaimed, isSecondRewardClaimed, isThirdRewardClaimed)
};

// One exchange-shop count of the skin pass's tab: no stamp, emptied only when the pass restarts.
struct SkinPassShopPurchaseEntry {
    int32_t itemId = 0;
    int32_t count = 0;
    FIELDS(itemId, count)
};

// The progress of one pass; the reward cells read it to draw their state.
struct BattlePassProgressSaveData {
    std::string battlePassTypeID;
    int32_t currentLevel = 0;
    bool isSecondTrackUnlocked = false;
    bool isThirdTrackUnlocked = false;
    std::vector<BattlePassLevelRewardSaveData> levelRewards;
    int64_t endTime = 0;  // the binary date of the pass's end
    std::vector<SkinPassShopPurchaseEntry> skinPassShopPurchases;
    bool skinPassEventShopTabNew = false;
    FIELDS(battlePassTypeID, currentLevel, isSecondTrackUnlocked, isThirdTrackUnlocked, levelRewards, endTime,
           skinPassShopPurchases, skinPassEventShopTabNew)
};

class BattlePassManager : public BaseManager {
public:
    // Raised for any pass: (pass type id, new level) and (pass type id, level, track index).
    static engine::Signal<const std::string&, int32_t>& OnLevelUp();
    static engine::Signal<const std::string&, int32_t, int32_t>& OnRewardClaimed();

    // Some pass has a reward to claim.
    bool HasAnyClaimableReward() const;
    // The progress of that active pass; none for a pass not running.
    const BattlePassProgressSaveData* GetBattlePassProgress(const std::string& passTypeId) const;
    // The same record to change (the skin pass's exchange counts live in it).
    BattlePassProgressSaveData* GetBattlePassProgress(const std::string& passTypeId);
    // Saves every pass's progress.
    engine::Task<> SaveBattlePassDataAsync();
    // Settles an expired pass: claims what is left, starts the next season and tells the event
    // shop of it; the claims made, none when nothing was done.
    engine::Task<std::shared_ptr<BattlePassRewardClaimResult>> HandleExpiredBattlePassAndRestartAsync(
        std::string battlePassTypeID);
    // Adds experience to the pass of that id ("MinionBattlePass" for the minion pass).
    void AddBattlePassXP(const std::string& passTypeId, int32_t xp);
    // Unlocks the paid track of the duel pass (or keeps the grant until that pass is active) for a
    // count of at least 1.
    bool RedeemUnlockTicket(int32_t count);
    // Opens a paid track (1 the second, 2 the third); the store grants its purchases with no cost.
    bool UnlockBattlePassTrack(const std::string& passTypeId, int32_t trackIndex, int32_t cost);

    // Whether that reward can be claimed now: level reached, track open, not claimed, season running.
    bool CanClaimReward(const std::string& passTypeId, int32_t level, int32_t trackIndex) const;
    // Claims one reward; none when the claim is refused.
    std::shared_ptr<BattlePassRewardClaimResult> ClaimBattlePassReward(const std::string& passTypeId,
                                                                       int32_t level, int32_t trackIndex,
                                                                       bool saveImmediately);
    // Whether the reward is a chip-select box, with its group, the number of chips to choose and the
    // box currency.
    bool TryGetChipSelectReward(const std::string& passTypeId, int32_t level, int32_t trackIndex,
                                int32_t& groupId, int32_t& chooseCount, ECurrencyType& boxCurrency) const;
    // Runs the chip choice of a chip-select reward: the granted chip ids, an empty list when the
    // choice was only stored, none when nothing happened.
    engine::Task<std::optional<std::vector<std::string>>> HandleChipSelectSlotAsync(std::string passTypeId,
                                                                                    int32_t level,
                                                                                    int32_t trackIndex);
};

}  // namespace cb
