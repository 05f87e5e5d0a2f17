/*
 * Counts a live event's quests by condition and pays their rewards. Battle, advert, currency and
 * gacha events reach the handlers, go through Feed or the per-stage tallies, and end in a capped
 * counter for the condition in the host's record. A quest's progress is not stored: it is worked
 * out from that counter whenever asked for. A claim passes CanClaimQuest, then the grant, then
 * enters the claimed list. Initialize must come first, since the host holds the record, saves it
 * and refreshes the badges; Dispose lets the host go.
 */
#include "events/kit/event_quests.h"

#include <algorithm>
#include <climits>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/assets/row_asset.h"
#include "core/events/event_payloads.h"
#include "core/time/server_time_manager.h"
#include "engine/values/stable_sort.h"
#include "events/kit/event_days.h"
#include "events/kit/event_records.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

using Condition = EDailyQuestCondition;

// The constant exists for its initializer, which registers the row type during static
// initialization, ahead of the table load in Initialize.
const bool kRegistered = [] {
    RegisterRowAsset<EventQuestRow>("event quest row");
    return true;
}();

constexpr int32_t kSwarmStageBase = 4000, kLuckyStageBase = 5000, kStageRangeSize = 1000;

// The upper end is excluded, so the two ranges do not overlap: 4999 is still a swarm stage and
// 5000 is a lucky one.
bool InRange(int32_t id, int32_t base) { return id >= base && id < base + kStageRangeSize; }

// A need of 0 or less counts as 1, so a fresh counter of 0 does not meet it.
int32_t Required(const EventQuestRow& row) { return std::max(1, row.requiredValue); }

// The order of the list: login quests, then advert quests, then the rest.
int GroupOf(Condition condition) {
    if (condition == Condition::LoginDaily) return 0;
    if (condition == Condition::WatchAds) return 1;
    return 2;
}

}  // namespace

// The host is kept as a plain pointer and must stay alive until Dispose. The rows are loaded
// before the daily check because that check may raise the login counter: without the rows there
// would be no cap to stop it and no quest ids to announce.
void EventQuests::Initialize(EventQuestHost* host, EventQuestSettings settings) {
    _host = host;
    _settings = std::move(settings);
    LoadQuestData(event_kit::LoadTableRows<EventQuestRow>(_settings.folder));
    PerformDailyResetIfNeeded();
}

void EventQuests::Dispose() {
    // The handlers go first, since they use the host that the next line clears.
    UnsubscribeFromEvents();
    _host = nullptr;
    LoadQuestData({});
    OnQuestProgressChanged.Clear();
    OnQuestClaimed.Clear();
}

void EventQuests::UseRowsForTest(std::vector<EventQuestRow> rows) { LoadQuestData(std::move(rows)); }

// Rebuilds the three lookups from the list, so they must not be changed apart from it. If an id
// occurs twice, the last row wins in _questById while the list keeps both.
void EventQuests::LoadQuestData(std::vector<EventQuestRow> rows) {
    _questList = std::move(rows);
    _questById.clear();
    _questIdsByCondition.clear();
    _conditionCaps.clear();
    for (const EventQuestRow& row : _questList) {
        _questById[row.eventquestID] = row;
        _questIdsByCondition[row.condition].push_back(row.eventquestID);
        int32_t& cap = _conditionCaps[row.condition];
        // The cap starts at 0 and ends as the largest need of the condition: needs of 3, 5 and 10
        // give 10. All quests of a condition share one counter, so it has to reach the hardest of
        // them.
        cap = std::max(cap, Required(row));
    }
}

std::vector<EventQuestRow> EventQuests::GetOrderedQuestList() const {
    std::vector<EventQuestRow> ordered = _questList;
    const bool grouped = _settings.loginAndAdvertsFirst;
    // With the setting off everyone is in group 0 and the id alone decides. With it on, a login
    // quest 30 comes before an advert quest 12, and both before a quest 5 of another condition.
    std::sort(ordered.begin(), ordered.end(), [grouped](const EventQuestRow& a, const EventQuestRow& b) {
        const int ga = grouped ? GroupOf(a.condition) : 0, gb = grouped ? GroupOf(b.condition) : 0;
        return ga != gb ? ga < gb : a.eventquestID < b.eventquestID;
    });
    return ordered;
}

int32_t EventQuests::QuestPriority(const std::optional<EventQuestProgress>& progress) {
    // A quest without progress ranks as under way, not as ready.
    if (!progress) return 1;
    if (progress->claimed) return 2;
    return progress->current >= progress->required ? 0 : 1;
}

// Gives one quest a condition, the lowest unclaimed id. With quests 11, 12 and 13 of one condition
// and 11 claimed, 12 is shown, even if 13 is also waiting.
std::vector<ShownQuest> EventQuests::QuestsToShow() {
    const std::vector<EventQuestRow> ordered = GetOrderedQuestList();
    std::vector<Condition> conditions;
    std::map<Condition, std::vector<EventQuestRow>> groups;
    for (const EventQuestRow& row : ordered) {
        // The conditions are listed apart because the map would order them by enum value and lose
        // the order of GetOrderedQuestList.
        if (!groups.contains(row.condition)) conditions.push_back(row.condition);
        groups[row.condition].push_back(row);
    }
    std::vector<ShownQuest> shown;
    for (Condition condition : conditions) {
        std::vector<ShownQuest> open;
        for (const EventQuestRow& row : groups[condition]) {
            auto progress = GetQuestProgressById(row.eventquestID);
            if (!progress || !progress->claimed) open.push_back({row, progress});
        }
        // A condition with every quest claimed gets no row, and min_element below needs at least
        // one element.
        if (open.empty()) continue;
        shown.push_back(
            *std::min_element(open.begin(), open.end(), [](const ShownQuest& a, const ShownQuest& b) {
                return a.row.eventquestID < b.row.eventquestID;
            }));
    }
    // The sort must be stable: rows of equal priority keep the order in which their conditions
    // came.
    engine::StableSort(shown, [](const ShownQuest& a, const ShownQuest& b) {
        return QuestPriority(a.progress) < QuestPriority(b.progress);
    });
    return shown;
}

// A missing host, record or entry all read as 0, and a negative stored count is lifted to 0, so
// callers never see less than 0.
int32_t EventQuests::CounterOf(Condition condition) {
    auto fields = _host ? _host->QuestFields() : std::nullopt;
    if (!fields) return 0;
    for (const EventQuestConditionEntry& entry : *fields->progress)
        if (entry.condition == static_cast<int32_t>(condition)) return std::max(0, entry.current);
    return 0;
}

// Only an unknown id gives none. Without a record a known quest still gets progress, at count 0
// and unclaimed, so its row can be drawn.
std::optional<EventQuestProgress> EventQuests::GetQuestProgressById(int32_t questId) {
    auto found = _questById.find(questId);
    if (found == _questById.end()) return std::nullopt;
    auto fields = _host ? _host->QuestFields() : std::nullopt;
    const bool claimed = fields && event_kit::Contains(*fields->claimed, questId);
    return EventQuestProgress{questId, CounterOf(found->second.condition), Required(found->second), claimed};
}

bool EventQuests::CanClaimQuest(int32_t questId) {
    auto progress = GetQuestProgressById(questId);
    if (!progress || progress->claimed) return false;
    if (!_settings.storedRequirement) return progress->current >= progress->required;
    // This setting compares with the table's raw value, without the minimum of 1 that the progress
    // carries: a need of 0 is met at count 0. The lookup cannot throw, as progress exists only for
    // known ids.
    return progress->current >= _questById.at(questId).requiredValue;
}

bool EventQuests::CanClaimAnyQuest() {
    return std::any_of(_questList.begin(), _questList.end(),
                       [this](const EventQuestRow& row) { return CanClaimQuest(row.eventquestID); });
}

// The XP reaches the pass through the wallet's change, or through the host when it takes it.
bool EventQuests::ClaimQuest(int32_t questId) {
    // The check is made here again, so a second click on a claimed quest pays nothing.
    if (!_host || !CanClaimQuest(questId)) return false;
    const EventQuestRow& row = _questById.at(questId);
    if (row.rewardAmount <= 0 && row.passExp <= 0 && !_settings.claimsWithoutReward) return false;
    // The grant comes before the claimed mark: when it fails, the quest stays open and can be
    // claimed later.
    if (!TryGrantQuestReward(row)) return false;
    event_kit::AddOnce(*_host->QuestFields()->claimed, questId);
    _host->RequestSave();
    // Emitted once the id is in the claimed list, so a popup that rebuilds its list on this signal
    // already reads the quest as claimed.
    OnQuestClaimed.Emit(questId);
    _host->RefreshBadges();
    return true;
}

// Pays by one of two rules. With xpToPass it reports success whatever the receivers do; otherwise
// both parts must go through or the claim is refused.
bool EventQuests::TryGrantQuestReward(const EventQuestRow& row) {
    auto wallet = Managers::Find<CurrencyManager>();
    if (_settings.xpToPass) {
        // The pass's XP first, then the tickets; each is skipped when its receiver is missing, and
        // the claim stands either way, so no part of it can be taken twice.
        if (row.passExp > 0) _host->AddPassXP(row.passExp);
        if (!wallet) return true;
        if (row.rewardAmount > 0 || _settings.claimsWithoutReward)
            wallet->ModifyCurrency(_settings.ticketCurrency, row.rewardAmount, false, true);
        wallet->SaveCurrencyDataAsync().Forget();
        return true;
    }
    if (!wallet) return false;
    if (row.passExp > 0 && !wallet->ModifyCurrency(_settings.xpCurrency, row.passExp, false, true))
        return false;
    if (row.rewardAmount > 0 &&
        !wallet->ModifyCurrency(_settings.ticketCurrency, row.rewardAmount, false, true)) {
        // The XP was paid before the tickets failed, so it is taken back; otherwise each new try
        // at the claim would pay it again.
        if (row.passExp > 0) wallet->ModifyCurrency(_settings.xpCurrency, -row.passExp, false, true);
        return false;
    }
    wallet->SaveCurrencyDataAsync().Forget();
    return true;
}

// Counters stop at the largest requirement of their condition; a full counter raises nothing.
bool EventQuests::IncrementQuestProgressCappedNoSave(Condition condition, int32_t amount) {
    // Amounts below 1 are refused, so counters go down only in HandleSeasonReset.
    if (amount < 1 || !_host) return false;
    auto fields = _host->QuestFields();
    if (!fields) return false;
    const int32_t current = CounterOf(condition);
    auto cap = _conditionCaps.find(condition);
    const int64_t ceiling = cap == _conditionCaps.end() ? INT32_MAX : cap->second;
    // The sum is made in 64 bits, as a large amount could overflow 32 before the cap applies. At
    // count 8 with a cap of 10, adding 5 gives 10. A condition without quests has no cap but the
    // largest int32.
    const auto next =
        static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(int64_t{current} + amount, ceiling)));
    // Covers a full counter and also one stored above the present cap, which is left as it is
    // instead of being lowered.
    if (next - current < 1) return false;
    auto entry = std::find_if(fields->progress->begin(), fields->progress->end(),
                              [condition](const EventQuestConditionEntry& e) {
                                  return e.condition == static_cast<int32_t>(condition);
                              });
    // The record gets an entry for a condition the first time it is counted.
    if (entry == fields->progress->end())
        fields->progress->push_back({static_cast<int32_t>(condition), next});
    else
        entry->current = next;
    // Every quest of the condition shares the counter, so each is announced, after the store, with
    // progress that already holds the new count.
    for (int32_t questId : _questIdsByCondition[condition])
        if (auto progress = GetQuestProgressById(questId)) OnQuestProgressChanged.Emit(questId, *progress);
    return true;
}

void EventQuests::IncrementQuestProgressCappedInternal(Condition condition, int32_t amount) {
    // A counter that did not move costs no save and no badge refresh. Past this line the host is
    // known to be set.
    if (!IncrementQuestProgressCappedNoSave(condition, amount)) return;
    _host->RequestSave();
    _host->RefreshBadges();
}

void EventQuests::IncrementQuestProgressCapped(Condition condition, int32_t amount) {
    IncrementQuestProgressCappedInternal(condition, amount);
}
void EventQuests::IncrementQuestProgressCappedImmediate(Condition condition, int32_t amount) {
    IncrementQuestProgressCappedInternal(condition, amount);
}

engine::DateTime EventQuests::Today() const {
    auto clock = Managers::Find<ServerTimeManager>();
    // Falls back to the device's UTC clock when there is no server time; the time of day is cut
    // off so that days can be compared.
    return (clock ? clock->NowUnscaled() : engine::DateTime::SystemUtcNow()).Date();
}

// Counts one login a day and zeroes nothing; the counters run on until HandleSeasonReset. It calls
// the increment directly, so fedConditions does not filter logins.
void EventQuests::PerformDailyResetIfNeeded() {
    auto fields = _host ? _host->QuestFields() : std::nullopt;
    if (!fields) return;
    const engine::DateTime today = Today();
    // A stored day of 0 or less means no login was recorded yet. Any other day than today counts
    // once, so coming back after three days away adds 1, not 3.
    if (*fields->lastLoginDay > 0 && event_kit::DayOfBinary(*fields->lastLoginDay) == today) return;
    IncrementQuestProgressCappedInternal(Condition::LoginDaily, 1);
    *fields->lastLoginDay = today.ToBinary();
    // The increment asks for a save only when the counter rose, and before the day was written.
    // This save keeps the day even when the login counter is full.
    _host->RequestSave();
}

void EventQuests::HandleSeasonReset() {
    auto fields = _host ? _host->QuestFields() : std::nullopt;
    if (!fields) return;
    for (EventQuestConditionEntry& entry : *fields->progress) entry.current = 0;
    // Counts and claims are both cleared before the first signal, so listeners see each quest at 0
    // and unclaimed.
    fields->claimed->clear();
    for (const EventQuestRow& row : _questList)
        if (auto progress = GetQuestProgressById(row.eventquestID))
            OnQuestProgressChanged.Emit(row.eventquestID, *progress);
    // The new season's record has no login day yet, and the player is signed in today: without
    // this the day's login would wait for tomorrow's check.
    PerformDailyResetIfNeeded();
    _host->RequestSave();
    _host->RefreshBadges();
}

// ---- the bus

bool EventQuests::Feeds(Condition condition) const {
    // An empty list means no filter: every condition is fed.
    return _settings.fedConditions.empty() ||
           std::find(_settings.fedConditions.begin(), _settings.fedConditions.end(), condition) !=
               _settings.fedConditions.end();
}

void EventQuests::Feed(Condition condition, int32_t amount) {
    if (Feeds(condition)) IncrementQuestProgressCappedInternal(condition, amount);
}

void EventQuests::OnAdWatched(const AdWatchedEventData& data) {
    if (Listening() && data.IsSuccessful) Feed(Condition::WatchAds, 1);
}

// Only spending counts; any change of an event ticket also refreshes the badges.
void EventQuests::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    if (!Listening() || data.ChangeAmount == 0) return;
    const bool eventCurrency = std::find(_settings.eventCurrencies.begin(), _settings.eventCurrencies.end(),
                                         data.CurrencyType) != _settings.eventCurrencies.end();
    if (data.ChangeAmount < 0) {
        // The smallest int32 has no positive counterpart, so negating it would overflow; it counts
        // as the largest int32 instead.
        const int32_t spent = data.ChangeAmount == INT32_MIN ? INT32_MAX : -data.ChangeAmount;
        switch (data.CurrencyType) {
            case ECurrencyType::Stamina:
                Feed(Condition::ConsumeStamina, spent);
                break;
            case ECurrencyType::Gold:
                Feed(Condition::SpendGold, spent);
                break;
            case ECurrencyType::Gem:
                Feed(Condition::SpendGem, spent);
                break;
            default:
                // Stamina, gold and gems keep their own conditions even when listed as event
                // currencies; the event's condition takes the other listed ones.
                if (eventCurrency) Feed(_settings.eventCondition, spent);
                break;
        }
    }
    if (eventCurrency) _host->RefreshBadges();
}

void EventQuests::OnEnemyDied(const EnemyEventData& data) {
    if (!Listening() || !Feeds(Condition::KillEnemies)) return;
    // Unless plainBattleEvents is set, a kill counts only when the event carries a controller with
    // enemy data.
    if (!_settings.plainBattleEvents && (!data.EnemyController || !data.EnemyController->EnemyData)) return;
    if (_inStage)
        ++_killCountThisStage;
    else
        Feed(Condition::KillEnemies, 1);
}

void EventQuests::OnGachaDrawn(const GachaDrawEventData& data) {
    if (!Listening() || data.DrawCount < 1) return;
    Feed(Condition::DrawGacha, data.DrawCount);
    // An epic draw counts for both conditions: ten epic draws add 10 to each.
    if (_settings.swarmAndEpicConditions && data.GachaType == EGachaType::Epic)
        Feed(Condition::DrawEpicGacha, data.DrawCount);
}

void EventQuests::OnCardSelected() {
    if (Listening() && _inStage && Feeds(Condition::SelectCard)) ++_selectCardCountThisStage;
}

void EventQuests::OnStageStarted(const StageEventData& data) {
    if (!Listening()) return;
    // Tallies left from a stage that never reached a flush are dropped here, not carried into the
    // new one.
    _killCountThisStage = _selectCardCountThisStage = 0;
    _inStage = true;
    // The stage is already marked as running, so kills and picks are tallied even when its data is
    // absent; just the challenge quests need the id.
    if (!data.StageData) return;
    const int32_t id = data.StageData->stageID;
    if (InRange(id, kLuckyStageBase))
        Feed(Condition::ChallengeLuckyStage, 1);
    else if (_settings.swarmAndEpicConditions && InRange(id, kSwarmStageBase))
        Feed(Condition::ChallengeSwarmStage, 1);
}

void EventQuests::OnStageStopped() {
    // Stop, completion and game over all flush. Should more than one arrive for a battle, the
    // later ones find empty tallies and add nothing.
    if (Listening()) FlushStageAggregatesImmediate();
}
void EventQuests::OnStageCompleted(const StageEventData& data) {
    if (Listening() && (data.StageData || _settings.plainBattleEvents)) FlushStageAggregatesImmediate();
}
void EventQuests::OnGameOver() {
    if (Listening()) FlushStageAggregatesImmediate();
}

// A battle's kills and card picks go in at its end, with one save.
void EventQuests::FlushStageAggregatesImmediate() {
    bool counted = false;
    if (_killCountThisStage >= 1) {
        // The tally is zeroed before the increment runs, so a flush set off by one of its signals
        // cannot count the same kills twice.
        IncrementQuestProgressCappedNoSave(Condition::KillEnemies, std::exchange(_killCountThisStage, 0));
        counted = true;
    }
    if (_selectCardCountThisStage >= 1) {
        IncrementQuestProgressCappedNoSave(Condition::SelectCard,
                                           std::exchange(_selectCardCountThisStage, 0));
        counted = true;
    }
    _inStage = false;
    // Without a kill or a pick there is nothing to store, so no save is asked for.
    if (!counted) return;
    _host->RequestSave();
    _host->RefreshBadges();
}

}  // namespace cb
