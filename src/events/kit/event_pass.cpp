/*
 * Runs an event's pass on top of a record that the host owns. Currency gains arrive through
 * OnCurrencyChanged, become XP in AddXP, and SyncLevelFromXP then derives the level from the
 * sorted rows. Claims check the record, pay through the currency manager and only then mark the
 * level as claimed. Methods that need the record ask the host for its fields again and do nothing,
 * or return an empty result, when there is none. Initialize must run before the pass is of use,
 * and Dispose cuts it off from host and wallet.
 */
#include "events/kit/event_pass.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "events/kit/event_days.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// The initializer exists for its side effect: the row type is registered during static
// initialization, with no call from Initialize.
const bool kRegistered = [] {
    RegisterRowAsset<EventPassRow>("event pass row");
    return true;
}();

}  // namespace

void EventPass::Initialize(EventPassHost* host, engine::Ref<CurrencyManager> wallet,
                           EventPassSettings settings) {
    _host = host;
    _currencyManager = std::move(wallet);
    _settings = std::move(settings);
    // The folder comes from the settings and the level from host and rows, so this order matters.
    // The sync corrects a stored level that no longer fits the table, without emitting OnLevelUp.
    LoadPassData(event_kit::LoadTableRows<EventPassRow>(_settings.folder));
    SyncLevelFromXP(false);
    SubscribeToEvents();
}

void EventPass::Dispose() {
    UnsubscribeFromEvents();
    // With the host gone, later calls find no record and fall into their empty results. The loaded
    // rows stay.
    _host = nullptr;
    _currencyManager = {};
    OnXPChanged.Clear();
    OnLevelUp.Clear();
    OnRewardClaimed.Clear();
}

void EventPass::UseRowsForTest(std::vector<EventPassRow> rows) {
    LoadPassData(std::move(rows));
    SyncLevelFromXP(false);
}

// Equal levels keep their load order; the later row's threshold wins.
void EventPass::LoadPassData(std::vector<EventPassRow> rows) {
    // std::sort is not stable, so each row carries its load index to break ties between equal
    // levels.
    std::vector<std::pair<size_t, EventPassRow>> ordered;
    for (EventPassRow& row : rows) ordered.emplace_back(ordered.size(), std::move(row));
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a.second.level != b.second.level ? a.second.level < b.second.level : a.first < b.first;
    });
    _passData.clear();
    for (auto& [order, row] : ordered) _passData.push_back(std::move(row));
    _levelThresholds.clear();
    // Negative thresholds become 0. If level 3 is listed with 200 and then 250, both rows stay in
    // the list but the map holds 250.
    for (const EventPassRow& row : _passData)
        _levelThresholds[row.level] = std::max(0, row.battlePassLevelXP);
}

EventPassProgress EventPass::GetProgress() {
    auto fields = _host ? _host->PassFields() : std::nullopt;
    if (!fields) return {};
    return {*fields->xp, *fields->level, *fields->premiumUnlocked};
}

// An unknown level gives 0, the same answer as a level that needs no XP.
int32_t EventPass::GetRequiredXPForLevel(int32_t level) const {
    auto found = _levelThresholds.find(level);
    return found == _levelThresholds.end() ? 0 : found->second;
}

bool EventPass::IsPremiumUnlocked() {
    auto fields = _host ? _host->PassFields() : std::nullopt;
    return fields && *fields->premiumUnlocked;
}

// Thresholds are totals: the level is that of the last row whose threshold the XP reaches.
int32_t EventPass::CalculateLevel(int32_t totalXP) const {
    int32_t level = 0;
    for (const EventPassRow& row : _passData) {
        // The walk stops at the first threshold not met, which relies on rows sorted by level.
        // With thresholds 0, 100 and 250 for levels 1 to 3, a total of 120 gives level 2. No rows,
        // or a first threshold not yet reached, gives 0.
        if (totalXP < GetRequiredXPForLevel(row.level)) break;
        level = row.level;
    }
    return level;
}

void EventPass::SyncLevelFromXP(bool dispatchLevelUp) {
    auto fields = _host ? _host->PassFields() : std::nullopt;
    if (!fields) return;
    const int32_t before = *fields->level;
    *fields->level = CalculateLevel(*fields->xp);
    // A jump over several levels emits once, with the final level. A level that drops is stored
    // without a signal.
    if (dispatchLevelUp && *fields->level > before) OnLevelUp.Emit(*fields->level);
}

void EventPass::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    if (!_eventsSubscribed || !_host || !_host->IsEventRunning()) return;
    // Only gains of the XP currency count; spending it does not take pass XP away.
    if (data.CurrencyType != _settings.xpCurrency || data.ChangeAmount <= 0) return;
    AddXP(data.ChangeAmount, true);
}

void EventPass::AddXP(int32_t amount, bool saveImmediately) {
    if (amount < 1) return;
    auto fields = _host ? _host->PassFields() : std::nullopt;
    if (!fields) return;
    const int32_t oldXP = *fields->xp, oldLevel = *fields->level;
    *fields->xp = std::max(0, oldXP + amount);
    // Record and level are both updated before any signal goes out, and OnLevelUp precedes
    // OnXPChanged.
    SyncLevelFromXP(true);
    if (saveImmediately) _host->RequestSave();
    if (*fields->xp != oldXP || *fields->level != oldLevel) {
        OnXPChanged.Emit(*fields->xp, *fields->level);
        _host->RefreshBadges();
    }
}

// The result points into the record's vector, so it must not be kept across a MarkClaimed call,
// which may add an entry and move the storage.
EventPassRewardEntry* EventPass::FindEntry(std::vector<EventPassRewardEntry>& claimed, int32_t level) const {
    for (EventPassRewardEntry& entry : claimed)
        if (entry.level == level) return &entry;
    return nullptr;
}

// For duplicate levels the first loaded row is returned. The pointer lasts until the rows are
// loaded again.
const EventPassRow* EventPass::RowOf(int32_t level) const {
    for (const EventPassRow& row : _passData)
        if (row.level == level) return &row;
    return nullptr;
}

// Looks at the record alone: level reached, premium open for the premium track, and that track not
// yet claimed. Whether a row exists and pays something is settled later, by RowOf and Grant.
bool EventPass::CanClaimReward(int32_t level, bool isPremium) {
    auto fields = _host ? _host->PassFields() : std::nullopt;
    if (!fields || *fields->level < level) return false;
    if (isPremium && !*fields->premiumUnlocked) return false;
    const EventPassRewardEntry* entry = FindEntry(*fields->claimed, level);
    return !entry || !(isPremium ? entry->premiumClaimed : entry->freeClaimed);
}

// False means no entry or no record; both flags are then false as well.
bool EventPass::TryGetClaimState(int32_t level, bool& freeClaimed, bool& premiumClaimed) {
    freeClaimed = premiumClaimed = false;
    auto fields = _host ? _host->PassFields() : std::nullopt;
    const EventPassRewardEntry* entry = fields ? FindEntry(*fields->claimed, level) : nullptr;
    if (!entry) return false;
    freeClaimed = entry->freeClaimed;
    premiumClaimed = entry->premiumClaimed;
    return true;
}

bool EventPass::Grant(const EventPassRow& row, bool isPremium, Rewards& rewards) {
    const ECurrencyType type = isPremium ? row.secondRewardType : row.firstRewardType;
    const int32_t amount = isPremium ? row.secondRewardValue : row.firstRewardValue;
    if (amount <= 0 || type == ECurrencyType::None || !_currencyManager) return false;
    if (!_currencyManager->ModifyCurrency(type, amount, false, false)) return false;
    // Counted only after the wallet accepts, and added up by type: two levels of 50 in one
    // currency report 100.
    rewards[type] += amount;
    return true;
}

void EventPass::MarkClaimed(std::vector<EventPassRewardEntry>& claimed, int32_t level, bool isPremium) {
    auto entry = std::find_if(claimed.begin(), claimed.end(),
                              [level](const EventPassRewardEntry& e) { return e.level == level; });
    if (entry == claimed.end()) {
        claimed.push_back({level, false, false});
        // push_back may move the storage, so the iterator is taken anew.
        entry = claimed.end() - 1;
    }
    (isPremium ? entry->premiumClaimed : entry->freeClaimed) = true;
}

bool EventPass::TryClaimReward(int32_t level, bool isPremium, Rewards& rewards) {
    rewards = {};
    if (!CanClaimReward(level, isPremium)) return false;
    const EventPassRow* row = RowOf(level);
    // Paying comes before marking, so a refused grant leaves the level claimable.
    if (!row || !Grant(*row, isPremium, rewards)) return false;
    // CanClaimReward has just returned true, so host and record exist here, and a successful Grant
    // proves the wallet does.
    MarkClaimed(*_host->PassFields()->claimed, level, isPremium);
    _currencyManager->SaveCurrencyDataAsync().Forget();
    _host->RequestSave();
    OnRewardClaimed.Emit(level, isPremium);
    _host->RefreshBadges();
    return true;
}

// Pays what it can: a track whose grant fails is skipped and stays unclaimed while the rest go on.
// Saves and the badge refresh happen once at the end. OnRewardClaimed is not emitted, so callers
// go by the result and the rewards.
bool EventPass::TryClaimAllRewards(Rewards& rewards) {
    rewards = {};
    auto fields = _host ? _host->PassFields() : std::nullopt;
    if (!fields || !_currencyManager) return false;
    const bool premium = *fields->premiumUnlocked;
    const int32_t level = *fields->level;
    bool granted = false;
    for (const EventPassRow& row : _passData) {
        if (row.level < 1) continue;
        // Rows ascend by level, so nothing further on can be reached either.
        if (row.level > level) break;
        if (CanClaimReward(row.level, false) && Grant(row, false, rewards)) {
            MarkClaimed(*fields->claimed, row.level, false);
            granted = true;
        }
        if (premium && CanClaimReward(row.level, true) && Grant(row, true, rewards)) {
            MarkClaimed(*fields->claimed, row.level, true);
            granted = true;
        }
    }
    if (!granted) return false;
    _currencyManager->SaveCurrencyDataAsync().Forget();
    _host->RequestSave();
    _host->RefreshBadges();
    return true;
}

bool EventPass::HasClaimableReward() {
    auto fields = _host ? _host->PassFields() : std::nullopt;
    if (!fields) return false;
    for (const EventPassRow& row : _passData) {
        if (row.level < 1) continue;
        if (row.level > *fields->level) return false;
        if (CanClaimReward(row.level, false) || (*fields->premiumUnlocked && CanClaimReward(row.level, true)))
            return true;
    }
    return false;
}

bool EventPass::UnlockPremium(bool saveImmediately) {
    auto fields = _host ? _host->PassFields() : std::nullopt;
    if (!fields) return false;
    // An already open track reports success without another save or badge refresh.
    if (*fields->premiumUnlocked) return true;
    *fields->premiumUnlocked = true;
    if (saveImmediately) _host->RequestSave();
    _host->RefreshBadges();
    return true;
}

// Changes the record only: it requests no save, emits no signal and refreshes no badge.
void EventPass::ResetForNewSeason() {
    auto fields = _host ? _host->PassFields() : std::nullopt;
    if (!fields) return;
    *fields->premiumUnlocked = false;
    *fields->xp = 0;
    *fields->level = 0;
    fields->claimed->clear();
}

}  // namespace cb
