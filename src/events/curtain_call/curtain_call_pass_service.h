// The CurtainCall pass: one XP for each event ticket spent, levels at cumulative XP thresholds,
// and a reward per level on up to three tracks: free, bought with gems, bought in the store. The
// state lives in the event's record and starts again each season.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/values/enum_names.h"
#include "engine/values/ordered_map.h"
#include "events/curtain_call/curtain_call_module.h"
#include "player/currency/currency_type.h"

namespace cb {

class CurrencyManager;
struct CCPassRewardEntry;
struct CurrencyChangedEventData;

CB_ENUM(ECurtainCallPassTrack, int32_t, Free = 0, Gem = 1, Iap = 2)

struct CurtainCallPassDataSO {
    int32_t level = 0;
    ECurrencyType firstRewardType = ECurrencyType::None;  // the free track
    int32_t firstRewardValue = 0;
    ECurrencyType secondRewardType = ECurrencyType::None;  // the gem track
    int32_t secondRewardValue = 0;
    ECurrencyType thirdRewardType = ECurrencyType::None;  // the store's track
    int32_t thirdRewardValue = 0;
    int32_t battlePassLevelXP = 0;  // the total XP that reaches this level
    FIELDS(level, firstRewardType, firstRewardValue, secondRewardType, secondRewardValue, thirdRewardType,
           thirdRewardValue, battlePassLevelXP)
};

struct CurtainCallPassProgress {
    int32_t CurrentXP = 0;
    int32_t CurrentLevel = 0;
};

class CurtainCallPassService : public CurtainCallModuleBase {
public:
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;
    static constexpr const char* PassResourcePath = "ScriptableObjects/CurtainCallPassData";
    static constexpr const char* GemTrackProductId = "cb_pass_curtaincall_2";
    static constexpr const char* IapTrackProductId = "cb_pass_curtaincall_3";
    static constexpr int32_t DefaultMaxLevel = 20;
    static constexpr int32_t DefaultLevelXpStep = 100;
    static constexpr int32_t DefaultFreeRewardBase = 10;
    static constexpr int32_t DefaultPremiumRewardBase = 20;
    static constexpr int32_t DefaultIapRewardBase = 30;

    engine::Signal<int32_t, int32_t> OnXPChanged;  // total XP, level
    engine::Signal<int32_t> OnLevelUp;
    engine::Signal<int32_t, bool> OnRewardClaimed;  // level, a bought track

    void AddXP(int32_t amount, bool saveImmediately);
    // A ticket spend that the caller credits itself: the wallet's report of it adds no XP.
    void PrepareManualXpFromTicketSpend(int32_t amount);
    const std::vector<CurtainCallPassDataSO>& GetPassData() const { return _passData; }
    CurtainCallPassProgress GetProgress() const;
    int32_t GetMaxLevel() const { return _passData.empty() ? 0 : _passData.back().level; }
    int32_t GetRequiredXPForLevel(int32_t level) const;
    int32_t CalculateLevel(int32_t totalXP) const;
    bool CanClaimReward(int32_t level, ECurtainCallPassTrack track) const;
    bool TryGetClaimState(int32_t level, bool& freeClaimed, bool& premiumClaimed, bool& iapClaimed) const;
    bool TryClaimReward(int32_t level, ECurtainCallPassTrack track, Rewards& rewards);
    bool TryClaimAllRewards(Rewards& rewards);
    bool IsPremiumUnlocked() const;
    bool IsIapUnlocked() const;
    // Whether the track is open afterwards; repeating it changes nothing.
    bool UnlockPremium(bool saveImmediately);
    bool UnlockIap(bool saveImmediately);
    bool HasClaimableReward() const;
    void ResetForNewSeason();
    void RefreshCurtainCallRedDot();

    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void UseRowsForTest(std::vector<CurtainCallPassDataSO> rows);

protected:
    void OnInitialize() override;
    void OnCleanup() override;

private:
    void LoadPassData(std::vector<CurtainCallPassDataSO> rows);
    void SyncLevelFromXP(bool dispatchLevelUp);
    const CurtainCallPassDataSO* RowOf(int32_t level) const;
    bool TryGrantReward(const CurtainCallPassDataSO& row, ECurtainCallPassTrack track, Rewards& rewards);
    void MarkRewardClaimed(int32_t level, ECurtainCallPassTrack track);
    void SaveAfterClaim();
    void RequestSave();
    void SubscribeToEvents();
    void UnsubscribeFromEvents();

    std::vector<CurtainCallPassDataSO> _passData;
    std::map<int32_t, int32_t> _levelThresholds;
    int32_t _suppressCurrencyXpAmount = 0;
    bool _eventsSubscribed = false;
    engine::Ref<CurrencyManager> _currencyManager;
};

}  // namespace cb
