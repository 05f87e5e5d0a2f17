/*
 * Wallet changes enter through OnCurrencyChanged and become XP in AddXP, and SyncLevelFromXP
 * derives the level from that total. A claim passes CanClaimReward, then the wallet's grant, then
 * the claimed flag, so a refused grant stays claimable. XP, level, unlocks and flags sit in the
 * owner's current record, fetched anew by each method; without one, queries answer zero or false
 * and the record's changes are skipped. Rows must be loaded and sorted before a level is worked
 * out. The wallet and the record are saved by separate requests.
 */
#include "events/curtain_call/curtain_call_pass_service.h"

#include <algorithm>

#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/values/stable_sort.h"
#include "events/curtain_call/curtain_call_badges.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/kit/event_days.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// The bool exists only so that the lambda runs during static initialization, ahead of the table
// load in OnInitialize.
const bool kRegistered = [] {
    RegisterRowAsset<CurtainCallPassDataSO>("CurtainCall pass level");
    return true;
}();

// The default value stands for no reward, and HasReward refuses it.
struct Reward {
    ECurrencyType type = ECurrencyType::None;
    int32_t value = 0;
};

// Maps a track to its pair of columns in the row. A track value outside the enum gets the empty
// reward, so it can't be granted.
Reward RewardOf(const CurtainCallPassDataSO& row, ECurtainCallPassTrack track) {
    switch (track) {
        case ECurtainCallPassTrack::Free:
            return {row.firstRewardType, row.firstRewardValue};
        case ECurtainCallPassTrack::Gem:
            return {row.secondRewardType, row.secondRewardValue};
        case ECurtainCallPassTrack::Iap:
            return {row.thirdRewardType, row.thirdRewardValue};
    }
    return {};
}

// Both parts are needed: a row with a type and a value of 0 offers nothing on that track, and can
// neither be claimed nor count as claimable.
bool HasReward(const Reward& reward) { return reward.type != ECurrencyType::None && reward.value > 0; }

// An unknown track answers true, so CanClaimReward turns it down as already claimed.
bool ClaimedOn(const CCPassRewardEntry& entry, ECurtainCallPassTrack track) {
    switch (track) {
        case ECurtainCallPassTrack::Free:
            return entry.freeClaimed;
        case ECurtainCallPassTrack::Gem:
            return entry.premiumClaimed;
        case ECurtainCallPassTrack::Iap:
            return entry.iapClaimed;
    }
    return true;
}

// The pointer leads into the record's vector and holds only until that vector grows or is cleared.
const CCPassRewardEntry* EntryOf(const std::vector<CCPassRewardEntry>& claimed, int32_t level) {
    for (const CCPassRewardEntry& entry : claimed)
        if (entry.level == level) return &entry;
    return nullptr;
}

// Also the order in which TryClaimAllRewards grants within one level.
constexpr ECurtainCallPassTrack kTracks[] = {ECurtainCallPassTrack::Free, ECurtainCallPassTrack::Gem,
                                             ECurtainCallPassTrack::Iap};

}  // namespace

// ---- the module

void CurtainCallPassService::OnInitialize() {
    _currencyManager = Managers::Find<CurrencyManager>();
    LoadPassData(event_kit::LoadTableRows<CurtainCallPassDataSO>(PassResourcePath));
    // The stored XP is measured against the rows just loaded, so this must follow LoadPassData.
    // Passing false keeps a level corrected at startup from being announced as a level-up.
    SyncLevelFromXP(false);
    SubscribeToEvents();
    RefreshCurtainCallRedDot();
}

void CurtainCallPassService::OnCleanup() {
    UnsubscribeFromEvents();
    _passData.clear();
    _levelThresholds.clear();
    _currencyManager = {};
}

void CurtainCallPassService::SubscribeToEvents() {
    // The flag keeps one subscription at a time, so that a repeated call can't make one spend
    // count twice.
    if (_eventsSubscribed) return;
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &CurtainCallPassService::OnCurrencyChanged);
    _eventsSubscribed = true;
}

void CurtainCallPassService::UnsubscribeFromEvents() {
    if (!_eventsSubscribed) return;
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &CurtainCallPassService::OnCurrencyChanged);
    _eventsSubscribed = false;
}

void CurtainCallPassService::UseRowsForTest(std::vector<CurtainCallPassDataSO> rows) {
    LoadPassData(std::move(rows));
}

// Without packed rows the pass has twenty levels of a hundred XP each.
void CurtainCallPassService::LoadPassData(std::vector<CurtainCallPassDataSO> rows) {
    _passData.clear();
    _levelThresholds.clear();
    if (rows.empty()) {
        // Each value grows in line with the level: level 3 pays 30 tickets free, 60 gems on the
        // gem track and 90 tickets on the store's track, and needs 300 XP in total.
        for (int32_t level = 1; level <= DefaultMaxLevel; ++level) {
            CurtainCallPassDataSO row;
            row.level = level;
            row.firstRewardType = ECurrencyType::CurtainCallCurrency;
            row.firstRewardValue = level * DefaultFreeRewardBase;
            row.secondRewardType = ECurrencyType::Gem;
            row.secondRewardValue = level * DefaultPremiumRewardBase;
            row.thirdRewardType = ECurrencyType::CurtainCallCurrency;
            row.thirdRewardValue = level * DefaultIapRewardBase;
            row.battlePassLevelXP = level * DefaultLevelXpStep;
            rows.push_back(row);
        }
    }
    // CalculateLevel and both reward loops stop at the first row too high, and GetMaxLevel reads
    // the last row, so all of them depend on ascending levels.
    engine::StableSort(rows, [](const auto& a, const auto& b) { return a.level < b.level; });
    _passData = std::move(rows);
    // A negative threshold is raised to 0, which makes that level reachable from the start.
    for (const CurtainCallPassDataSO& row : _passData)
        _levelThresholds[row.level] = std::max(0, row.battlePassLevelXP);
}

// ---- XP and levels

int32_t CurtainCallPassService::CalculateLevel(int32_t totalXP) const {
    // Walks up the levels until a threshold exceeds the XP, so thresholds must not fall as levels
    // rise. With the default rows, 250 XP passes 100 and 200, stops at 300 and gives level 2;
    // below 100 XP the level is 0.
    int32_t level = 0;
    for (const CurtainCallPassDataSO& row : _passData) {
        auto threshold = _levelThresholds.find(row.level);
        if (threshold == _levelThresholds.end()) continue;
        if (threshold->second > totalXP) break;
        level = row.level;
    }
    return level;
}

// A level without a row answers 0, the same as a level whose threshold is 0.
int32_t CurtainCallPassService::GetRequiredXPForLevel(int32_t level) const {
    auto threshold = _levelThresholds.find(level);
    return threshold == _levelThresholds.end() ? 0 : threshold->second;
}

CurtainCallPassProgress CurtainCallPassService::GetProgress() const {
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    return record ? CurtainCallPassProgress{record->ccPassCurrentXP, record->ccPassCurrentLevel}
                  : CurtainCallPassProgress{};
}

// The level is worked out afresh from the XP, not counted up, so after a change of table it may
// also drop. A rise is announced once with the final level: going from 90 to 310 XP on the default
// rows emits 3, not 1, 2 and 3.
void CurtainCallPassService::SyncLevelFromXP(bool dispatchLevelUp) {
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    if (!record) return;
    const int32_t before = record->ccPassCurrentLevel;
    record->ccPassCurrentLevel = CalculateLevel(record->ccPassCurrentXP);
    if (dispatchLevelUp && record->ccPassCurrentLevel > before) OnLevelUp.Emit(record->ccPassCurrentLevel);
}

void CurtainCallPassService::AddXP(int32_t amount, bool saveImmediately) {
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    if (amount < 1 || !record) return;
    const int32_t oldXP = record->ccPassCurrentXP;
    const int32_t oldLevel = record->ccPassCurrentLevel;
    // Added in 64 bits because the 32-bit sum could overflow; the result is then held between 0
    // and INT32_MAX.
    const int64_t sum = static_cast<int64_t>(oldXP) + amount;
    record->ccPassCurrentXP = sum < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
    // Runs before the save so that the XP and its level are stored together. It also means
    // OnLevelUp fires ahead of OnXPChanged.
    SyncLevelFromXP(true);
    if (saveImmediately) RequestSave();
    // At the INT32_MAX cap neither value moves, and then listeners and badges are left alone.
    if (record->ccPassCurrentXP != oldXP || record->ccPassCurrentLevel != oldLevel) {
        OnXPChanged.Emit(record->ccPassCurrentXP, record->ccPassCurrentLevel);
        RefreshCurtainCallRedDot();
    }
}

// Call it before the spend, since the wallet's report uses the amount up. Several calls add up.
void CurtainCallPassService::PrepareManualXpFromTicketSpend(int32_t amount) {
    if (amount > 0) _suppressCurrencyXpAmount += amount;
}

// Every ticket spent counts once: a spend the mini game credits itself is taken off first.
void CurtainCallPassService::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    // Only a loss of tickets while the event is active gives XP; gains and other currencies are
    // ignored.
    if (!Owner() || !Owner()->IsEventActive() || data.CurrencyType != ECurrencyType::CurtainCallCurrency ||
        data.ChangeAmount >= 0)
        return;
    int32_t spent = -data.ChangeAmount;
    if (_suppressCurrencyXpAmount > 0) {
        // With 30 held back, a spend of 50 uses up the 30 and adds 20 XP. A spend of 20 adds none
        // and leaves 10 held back for the next report.
        const int32_t credited = std::min(_suppressCurrencyXpAmount, spent);
        _suppressCurrencyXpAmount -= credited;
        spent -= credited;
    }
    if (spent > 0) AddXP(spent, true);
}

// ---- claims

const CurtainCallPassDataSO* CurtainCallPassService::RowOf(int32_t level) const {
    for (const CurtainCallPassDataSO& row : _passData)
        if (row.level == level) return &row;
    return nullptr;
}

// The shared gate for single claims, bulk claims and the claimable check. It needs the level
// reached, the track unlocked, a row with a real reward there, and no claim on that track yet.
bool CurtainCallPassService::CanClaimReward(int32_t level, ECurtainCallPassTrack track) const {
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    if (!record || record->ccPassCurrentLevel < level) return false;
    if ((track == ECurtainCallPassTrack::Gem && !record->ccPassPremiumUnlocked) ||
        (track == ECurtainCallPassTrack::Iap && !record->ccPassIapUnlocked))
        return false;
    const CurtainCallPassDataSO* row = RowOf(level);
    if (!row || !HasReward(RewardOf(*row, track))) return false;
    const CCPassRewardEntry* entry = EntryOf(record->ccPassClaimedRewards, level);
    // Entries are made at the first claim of a level, so a missing one means that none of its
    // tracks was claimed.
    return !entry || !ClaimedOn(*entry, track);
}

bool CurtainCallPassService::TryGetClaimState(int32_t level, bool& freeClaimed, bool& premiumClaimed,
                                              bool& iapClaimed) const {
    // Cleared first, so the caller reads defined values even when the answer is false.
    freeClaimed = premiumClaimed = iapClaimed = false;
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    const CCPassRewardEntry* entry = record ? EntryOf(record->ccPassClaimedRewards, level) : nullptr;
    if (!entry) return false;
    freeClaimed = entry->freeClaimed;
    premiumClaimed = entry->premiumClaimed;
    iapClaimed = entry->iapClaimed;
    return true;
}

bool CurtainCallPassService::TryGrantReward(const CurtainCallPassDataSO& row, ECurtainCallPassTrack track,
                                            Rewards& rewards) {
    const Reward reward = RewardOf(row, track);
    if (!HasReward(reward) || !_currencyManager) return false;
    // On refusal nothing is added to the totals, and the callers then leave the track unmarked.
    // Saving is left to them as well.
    if (!_currencyManager->ModifyCurrency(reward.type, reward.value, false, false)) return false;
    rewards[reward.type] += reward.value;
    return true;
}

// One entry per level carries the flags of the three tracks, so a second track claimed at the same
// level reuses the entry.
void CurtainCallPassService::MarkRewardClaimed(int32_t level, ECurtainCallPassTrack track) {
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    if (!record) return;
    CCPassRewardEntry* entry = nullptr;
    for (CCPassRewardEntry& candidate : record->ccPassClaimedRewards)
        if (candidate.level == level) entry = &candidate;
    if (!entry) {
        record->ccPassClaimedRewards.push_back(CCPassRewardEntry{level});
        // Taken after push_back, which may move the vector's elements and leave older pointers
        // dangling.
        entry = &record->ccPassClaimedRewards.back();
    }
    (track == ECurtainCallPassTrack::Free  ? entry->freeClaimed
     : track == ECurtainCallPassTrack::Gem ? entry->premiumClaimed
                                           : entry->iapClaimed) = true;
}

// Called once after a bulk claim, so many grants cost a single save of the wallet and one of the
// record.
void CurtainCallPassService::SaveAfterClaim() {
    if (_currencyManager) _currencyManager->SaveCurrencyDataAsync().Forget();
    RequestSave();
    RefreshCurtainCallRedDot();
}

bool CurtainCallPassService::TryClaimReward(int32_t level, ECurtainCallPassTrack track, Rewards& rewards) {
    rewards = {};
    if (!CanClaimReward(level, track)) return false;
    const CurtainCallPassDataSO* row = RowOf(level);
    if (!row || !TryGrantReward(*row, track, rewards)) return false;
    // Marked before the saves, the signal and the badge check, so that they all see the reward as
    // claimed.
    MarkRewardClaimed(level, track);
    if (_currencyManager) _currencyManager->SaveCurrencyDataAsync().Forget();
    RequestSave();
    // The flag is true for the gem track and the store's track alike; listeners can't tell the two
    // apart by it.
    OnRewardClaimed.Emit(level, track != ECurtainCallPassTrack::Free);
    RefreshCurtainCallRedDot();
    return true;
}

bool CurtainCallPassService::TryClaimAllRewards(Rewards& rewards) {
    rewards = {};
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    if (!record || !_currencyManager) return false;
    const bool gem = record->ccPassPremiumUnlocked;
    const bool iap = record->ccPassIapUnlocked;
    const int32_t level = record->ccPassCurrentLevel;
    bool any = false;
    for (const CurtainCallPassDataSO& row : _passData) {
        if (row.level < 1) continue;
        // Rows ascend by level, so none after this one can be reached either.
        if (row.level > level) break;
        for (ECurtainCallPassTrack track : kTracks) {
            if ((track == ECurtainCallPassTrack::Gem && !gem) ||
                (track == ECurtainCallPassTrack::Iap && !iap))
                continue;
            // A refused grant skips only this track; the loop goes on and the reward can be
            // claimed later. Totals build up per currency: 10 and 20 tickets from levels 1 and 2
            // are returned as 30.
            if (CanClaimReward(row.level, track) && TryGrantReward(row, track, rewards)) {
                MarkRewardClaimed(row.level, track);
                any = true;
            }
        }
    }
    if (!any) return false;
    SaveAfterClaim();
    return true;
}

// Stops at the first reward found and changes nothing, so it answers whether TryClaimAllRewards
// has something to try.
bool CurtainCallPassService::HasClaimableReward() const {
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    if (!record) return false;
    for (const CurtainCallPassDataSO& row : _passData) {
        if (row.level < 1) continue;
        if (row.level > record->ccPassCurrentLevel) return false;
        for (ECurtainCallPassTrack track : kTracks)
            if (CanClaimReward(row.level, track)) return true;
    }
    return false;
}

// ---- the bought tracks

bool CurtainCallPassService::IsPremiumUnlocked() const {
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    return record && record->ccPassPremiumUnlocked;
}

bool CurtainCallPassService::IsIapUnlocked() const {
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    return record && record->ccPassIapUnlocked;
}

bool CurtainCallPassService::UnlockPremium(bool saveImmediately) {
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    if (!record) return false;
    // Already open counts as success, without another save or badge check.
    if (record->ccPassPremiumUnlocked) return true;
    record->ccPassPremiumUnlocked = true;
    if (saveImmediately) RequestSave();
    RefreshCurtainCallRedDot();
    return true;
}

bool CurtainCallPassService::UnlockIap(bool saveImmediately) {
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    if (!record) return false;
    if (record->ccPassIapUnlocked) return true;
    record->ccPassIapUnlocked = true;
    if (saveImmediately) RequestSave();
    RefreshCurtainCallRedDot();
    return true;
}

// Resets the record in memory only; it requests no save and emits no signal. With the level at 0
// and the claims cleared, each level has to be earned again.
void CurtainCallPassService::ResetForNewSeason() {
    auto record = Owner() ? Owner()->CurrentRecord() : nullptr;
    if (!record) return;
    record->ccPassPremiumUnlocked = false;
    record->ccPassIapUnlocked = false;
    record->ccPassCurrentXP = 0;
    record->ccPassCurrentLevel = 0;
    record->ccPassClaimedRewards.clear();
}

// The badges may not exist, in which case there is nothing to refresh.
void CurtainCallPassService::RefreshCurtainCallRedDot() {
    if (auto* badges = FeatureBadges::Find<CurtainCallBadges>()) badges->CheckAll();
}

void CurtainCallPassService::RequestSave() {
    if (CurtainCallManager* owner = Owner()) owner->RequestSave();
}

}  // namespace cb
