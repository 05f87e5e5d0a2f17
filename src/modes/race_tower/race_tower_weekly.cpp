// The race tower's clock-driven side: the daily reset of the counters, the weekly rank check that
// turns the player's server ranks into rank buffs, their announcement, and the server prizes.
#include <algorithm>

#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "player/save/progress_records.h"
#include "server/server_manager.h"
#include "server/services/race_tower_records.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {
namespace {

constexpr int kDaysPerWeek = 7;
constexpr const char* kLobbyScreen = "RaceTowerLobbyUI";
constexpr const char* kRankRewardPopup = "RaceTowerRankRewardPopup";

// A missing UIManager or an unregistered screen name counts as closed, so the caller falls back to
// the saved flag instead of failing.
bool IsScreenOpen(const char* name) {
    auto screens = Managers::Find<UIManager>();
    const ScreenRegistry::Entry* entry = ScreenRegistry::FindByName(name);
    return screens && entry && screens->OpenScreen(entry->type);
}

// The two lists run in parallel: the rank at an index belongs to the buff at the same index. They
// travel as parameters 0 and 1 of the popup.
void ShowRankRewardPopup(std::vector<int32_t> buffIds, std::vector<int32_t> ranks) {
    if (!Managers::Find<UIManager>()) return;
    ScreenRegistry::ShowIfBuilt(kRankRewardPopup, UIParams{std::move(buffIds), std::move(ranks)});
}

// A reply passes three tests in turn: it exists, carries no error flag and holds data. Callers
// read reply->data only after this returned true.
template <class T>
bool Succeeded(const ServerReply<T>& reply) {
    return reply && !reply->hasError && reply->data;
}

}  // namespace

// Record by record: each one last reset on an earlier date starts the day afresh, stamped now.
void RaceTowerManager::CheckAndProcessDailyReset() {
    // The clock is read once, so all records of a pass are compared with, and stamped by, the same
    // moment.
    const engine::DateTime now = race_tower::Now();
    bool reset = false;
    for (RaceTowerDailySaveData& daily : _saveData->dailyDataList) {
        // Zero marks a record that was never stamped; it is not unpacked, and a default DateTime
        // stands in for it.
        const engine::DateTime last =
            daily.lastResetTime == 0 ? engine::DateTime() : UnpackDate(daily.lastResetTime);
        // Only dates count, not hours: a record stamped at 23:50 is due again at 00:10. A record
        // dated today or later keeps its counters.
        if (last.Date() >= now.Date()) continue;
        daily.usedChallengeCount = daily.usedRewardCount = daily.additionalPurchaseCount = 0;
        daily.lastResetTime = PackDate(now);
        reset = true;
    }
    // With nothing reset there is nothing to save, so repeated calls on one day cost no write.
    if (!reset) return;
    StartSave();
    RefreshRedDots();
}

// Both tasks are started without waiting, so the rank check must not rely on the daily reset
// having finished. The weekday comes from the event's own reset time, not from the clock.
void RaceTowerManager::OnDailyReset(const TimeEventData& data) {
    ProcessDailyResetQuietlyAsync().Forget();
    if (data.ResetDateTime.WeekDay() == engine::DayOfWeek::Saturday) CheckWeeklyRankRewardAsync().Forget();
}

// Nobody awaits this task, so a failed save ends here. The counters were zeroed in memory before
// the save began and stay so.
engine::Task<> RaceTowerManager::ProcessDailyResetQuietlyAsync() {
    try {
        co_await ProcessDailyResetAsync();
    } catch (const std::exception&) {
    }
}

// Decided from the first record; every record then starts the day at 00:00.
engine::Task<> RaceTowerManager::ProcessDailyResetAsync() {
    if (!_saveData) co_return;
    const engine::DateTime today = race_tower::Now().Date();
    // An empty list is treated like a zero stamp and goes on to the save below; the loop then has
    // nothing to change.
    const int64_t first =
        _saveData->dailyDataList.empty() ? 0 : _saveData->dailyDataList.front().lastResetTime;
    const engine::DateTime last = first == 0 ? engine::DateTime() : UnpackDate(first);
    if (today <= last.Date()) co_return;
    for (RaceTowerDailySaveData& daily : _saveData->dailyDataList) {
        daily.usedChallengeCount = daily.usedRewardCount = daily.additionalPurchaseCount = 0;
        // This stamp is midnight while CheckAndProcessDailyReset stores the time of day. Both
        // compare dates only, so a reset by one keeps the other from repeating it that day.
        daily.lastResetTime = PackDate(today);
    }
    co_await race_tower::SaveDocumentAsync(_saveData);
    RefreshRedDots();
}

// The check goes through _weeklyCheck, and whatever it throws is logged here because the caller
// has forgotten the task.
engine::Task<> RaceTowerManager::CheckWeeklyRankRewardAsync() {
    try {
        co_await _weeklyCheck->RunAsync([this] { return RunWeeklyRankCheckAsync(); });
    } catch (const std::exception& error) {
        engine::Log::Debug("the race tower's weekly rank check stopped: {}", error.what());
    }
}

// Every early return, and any exception, leaves before lastWeeklyRankCheckTime is written. A week
// whose tables, server or ranks could not be had therefore stays open, and the next call tries
// again.
engine::Task<> RaceTowerManager::RunWeeklyRankCheckAsync() {
    const engine::DateTime cycleStart = race_tower::StartOfWeek(race_tower::Now());
    // The stored stamp is the start of the week that was checked, not the moment of the check. A
    // stamp equal to this week's start therefore means done.
    if (_saveData->lastWeeklyRankCheckTime >= PackDate(cycleStart)) co_return;
    try {
        co_await EnsureDataLoadedAsync();
    } catch (const std::exception&) {
        co_return;
    }
    if (_rankRewardDataDict.empty()) co_return;
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    ServerReply<std::vector<RaceMyRankItem>> reply = co_await server->GetRaceAllMyRankAsync();
    if (!Succeeded(reply)) co_return;
    // Expiry is counted from the start of the week, not from now. If the week began on the 3rd, a
    // check on the 8th still gives buffs that end on the 10th.
    const int64_t expiry = PackDate(cycleStart.AddDays(kDaysPerWeek));
    std::vector<int32_t> buffIds, ranks;
    for (const RaceMyRankItem& item : *reply->data) {
        if (item.myRank < kFirstRewardedRank || item.myRank > kLastRewardedRank) continue;
        // The server sends the race as a plain number; one with no reward rows is skipped by the
        // lookup below.
        const auto race = static_cast<EUnitRaceType>(item.raceType);
        auto rows = _rankRewardDataDict.find(race);
        if (rows == _rankRewardDataDict.end()) continue;
        // Both ends of a row's range belong to it: a row from 2 to 5 takes ranks 2 and 5 but not
        // 6. Should rows overlap, the first one wins.
        auto row =
            std::find_if(rows->second.begin(), rows->second.end(), [&](const RaceTowerRankRewardDataSO& r) {
                return r.rankStart <= item.myRank && item.myRank <= r.rankEnd;
            });
        if (row == rows->second.end()) continue;
        // The id is copied out before the wait below, so nothing after it has to read through the
        // row iterator.
        const int32_t buffId = row->buffId;
        co_await _buffService->ApplyRankBuffAsync(race, buffId, expiry, item.myRank);
        buffIds.push_back(buffId);
        ranks.push_back(item.myRank);
    }
    // The flag is raised first and lowered again below if the popup can be shown now. Otherwise it
    // stays for ShowPendingRankRewardPopupIfAny.
    if (!buffIds.empty()) _saveData->needShowRankRewardPopup = true;
    // The week is closed even if no rank earned a buff, so the server is not asked again until the
    // next one.
    _saveData->lastWeeklyRankCheckTime = PackDate(cycleStart);
    if (!buffIds.empty() && IsScreenOpen(kLobbyScreen)) {
        _saveData->needShowRankRewardPopup = false;
        ShowRankRewardPopup(std::move(buffIds), std::move(ranks));
    }
    // One save covers the flag and the stamp, whichever way the popup went.
    StartSave();
}

// The lists of the weekly check are gone by now, so the popup's content is rebuilt from the saved
// rank buffs.
void RaceTowerManager::ShowPendingRankRewardPopupIfAny() {
    if (!_saveData->needShowRankRewardPopup) return;
    const engine::DateTime now = race_tower::Now();
    std::vector<int32_t> buffIds, ranks;
    for (const RaceTowerRankBuffSaveData& buff : _saveData->rankBuffList) {
        // A zero id or a zero expiry marks a slot without a buff. A buff that ends exactly now
        // already counts as over.
        if (buff.buffId == 0 || buff.buffExpireTime == 0 || !(now < UnpackDate(buff.buffExpireTime)))
            continue;
        buffIds.push_back(buff.buffId);
        ranks.push_back(buff.rank);
    }
    // The flag is dropped even if every buff has run out meanwhile, so a late visit does not leave
    // it pending.
    _saveData->needShowRankRewardPopup = false;
    StartSave();
    if (!buffIds.empty()) ShowRankRewardPopup(std::move(buffIds), std::move(ranks));
}

// Returns a copy the caller may keep or change; a race without rewards gives an empty list.
std::vector<RaceTowerRankRewardDataSO> RaceTowerManager::GetRankRewards(EUnitRaceType race) const {
    auto found = _rankRewardDataDict.find(race);
    return found == _rankRewardDataDict.end() ? std::vector<RaceTowerRankRewardDataSO>{} : found->second;
}

// The five towers are asked at once and judged together once all have answered.
engine::Task<> RaceTowerManager::LoadServerPrizesAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    std::vector<engine::Task<ServerReply<RaceTowerServerPrizeResponse>>> requests;
    for (EUnitRaceType race : RaceTowerUtility::AllRaceTypes)
        requests.push_back(server->GetRaceTowerServerPrizeAsync(race));
    // Request i was made for race i of AllRaceTypes, so both loops must walk that list in the same
    // order.
    for (size_t i = 0; i < requests.size(); ++i) {
        const EUnitRaceType race = RaceTowerUtility::AllRaceTypes[i];
        ServerReply<RaceTowerServerPrizeResponse> reply = co_await std::move(requests[i]);
        // A failed reply stores false as well, replacing an earlier true for that race.
        bool claimable = false;
        if (Succeeded(reply))
            for (const RaceTowerServerPriceDataSO& prize : _serverPriceList) {
                if (HasClaimedServerPrize(race, prize.id)) continue;
                const auto& reached = reply->data->prizes;
                // A prize counts as reached if any reported stage is at or above its own: a prize
                // at stage 30 is met by an entry at 42. One such unclaimed prize settles the race.
                if (std::any_of(reached.begin(), reached.end(),
                                [&](const auto& p) { return p.stage >= prize.stage; })) {
                    claimable = true;
                    break;
                }
            }
        _claimableServerPrize[race] = claimable;
    }
    RefreshRedDots();
}

// Answers from the result of the last LoadServerPrizesAsync and asks no server; a race not yet
// loaded reads as false.
bool RaceTowerManager::HasClaimableServerPrize(EUnitRaceType race) const {
    auto found = _claimableServerPrize.find(race);
    return found != _claimableServerPrize.end() && found->second;
}

// A claim is the pair of race and prize id, so the same prize can be claimed once for each race.
bool RaceTowerManager::HasClaimedServerPrize(EUnitRaceType race, int32_t prizeId) const {
    const auto number = static_cast<int32_t>(race);
    return std::any_of(
        _saveData->claimedServerPriceIds.begin(), _saveData->claimedServerPriceIds.end(),
        [&](const RaceTowerClaimedServerPrices& p) { return p.raceType == number && p.prizeId == prizeId; });
}

// The check keeps one entry per pair, and a repeated call neither grows the list nor saves.
void RaceTowerManager::AddClaimedServerPrize(EUnitRaceType race, int32_t prizeId) {
    if (HasClaimedServerPrize(race, prizeId)) return;
    _saveData->claimedServerPriceIds.push_back({static_cast<int32_t>(race), prizeId});
    StartSave();
}

}  // namespace cb
