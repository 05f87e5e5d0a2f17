// The returning player's progress and claims: the missions count from the daily quests' bus and
// from six sources of their own, whatever the event's state or the mission's day; missions pay
// points, milestones and attendance days pay rewards, and every claim is kept in the history. The
// first attendance day's skin is unlocked and worn as it is claimed.
#include <algorithm>

#include "battle/flow/tables/stage_rows.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "events/return_event/return_event_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/skins/unit_skin_records.h"
#include "modes/ark/ark_manager.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_rank_service.h"
#include "player/currency/currency_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

using Condition = EDailyQuestCondition;

// Ark stage ids carry an offset: 6012 lies within 6001 to 6999 and becomes stage 12 once the base
// is taken off.
constexpr int32_t kArkStageFirst = 6001, kArkStageLast = 6999, kArkStageBase = 6000;
constexpr float kToastSeconds = 0.1f;
constexpr const char* kQuest = "quest";
constexpr const char* kMilestone = "milestone";
constexpr const char* kAttendance = "attendance";

// Picks the row of rank 1, or the first row if no row has that rank. An empty group gives null,
// which the caller must check.
template <class Row>
const Row* BaseSkinOf(const std::vector<const Row*>& group) {
    for (const Row* row : group)
        if (row && row->SkinRank() == 1) return row;
    return group.empty() ? nullptr : group.front();
}
// The same choice for unit skins, whose rank is a field and not a method.
const UnitSkinDataSO* BaseUnitSkinOf(const std::vector<const UnitSkinDataSO*>& group) {
    for (const UnitSkinDataSO* row : group)
        if (row && row->skinRank == 1) return row;
    return group.empty() ? nullptr : group.front();
}

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Counted from their own sources, so the daily quests' reports of them are not counted again.
const std::set<EDailyQuestCondition> ReturnEventManager::_dedicatedConditions{
    Condition::LoginDaily,     Condition::ChallengeSimul, Condition::ChallengeRaceTower,
    Condition::GuildRaidEnter, Condition::VanguardRank,   Condition::ClearArkStage};

// ---------------------------------------------------------------- queries

ReturnEventQuestProgress* ReturnEventManager::ProgressOf(int32_t questId) {
    // The result points into the saved list, so it must not be kept across anything that adds to
    // or replaces that list. Null means that the record has no entry for the mission; callers
    // treat that as nothing to advance or claim.
    for (ReturnEventQuestProgress& entry : _saveData->questProgress)
        if (entry.questId == questId) return &entry;
    return nullptr;
}

const ReturnEventQuestProgress* ReturnEventManager::GetQuestProgress(int32_t questId) const {
    // Shares the lookup with the writable version; the cast changes nothing, and the caller gets a
    // const pointer back.
    return const_cast<ReturnEventManager*>(this)->ProgressOf(questId);
}

std::vector<ReturnMissionQuestDataData> ReturnEventManager::GetQuestsByDay(int32_t day) const {
    std::vector<ReturnMissionQuestDataData> rows;
    for (const ReturnMissionQuestDataData& row : _allQuests)
        if (row.dayIndex == day) rows.push_back(row);
    return rows;
}

std::vector<int32_t> ReturnEventManager::GetAvailableDays() const {
    // The set both sorts and removes duplicates: rows of days 3, 1, 3 give 1, 3.
    std::set<int32_t> days;
    for (const ReturnMissionQuestDataData& row : _allQuests) days.insert(row.dayIndex);
    return {days.begin(), days.end()};
}

const ReturnMissionRewardDataData* ReturnEventManager::GetAttendanceReward(int32_t day) const {
    // Attendance rows keep their day number in requiredPoints, the field that holds the point
    // threshold in milestone rows.
    for (const ReturnMissionRewardDataData& row : _attendanceRewards)
        if (row.requiredPoints == day) return &row;
    return nullptr;
}

bool ReturnEventManager::IsAttendanceClaimed(int32_t day) const {
    return Contains(_saveData->claimedAttendanceDays, day);
}

// Missed days stay open; days beyond the seventh never open.
bool ReturnEventManager::CanClaimAttendance(int32_t day) const {
    return !IsAttendanceClaimed(day) && GetCurrentEventDay() >= day;
}

// The event has one track; the second counts as taken.
bool ReturnEventManager::IsMilestoneClaimed(int32_t index, int32_t trackIndex) const {
    if (trackIndex == 1) return true;
    return Contains(_saveData->claimedMilestoneIndices, index);
}

// Looks at the given day alone and does not ask whether that day has come; HasClaimableQuestReward
// is the one that stops at today.
bool ReturnEventManager::HasClaimableQuestRewardForDay(int32_t day) const {
    return std::any_of(_allQuests.begin(), _allQuests.end(), [&](const ReturnMissionQuestDataData& row) {
        const ReturnEventQuestProgress* entry = GetQuestProgress(row.index);
        return row.dayIndex == day && entry && entry->isCompleted && !entry->isRewardClaimed;
    });
}

bool ReturnEventManager::HasClaimableQuestReward() const {
    const int32_t today = GetCurrentEventDay();
    return std::any_of(_allQuests.begin(), _allQuests.end(), [&](const ReturnMissionQuestDataData& row) {
        const ReturnEventQuestProgress* entry = GetQuestProgress(row.index);
        // Missions count whatever their day, so one of day 5 can be complete on day 2. It is left
        // out here until day 5.
        return row.dayIndex <= today && entry && entry->isCompleted && !entry->isRewardClaimed;
    });
}

bool ReturnEventManager::HasClaimableMilestone() const {
    return std::any_of(
        _allMilestones.begin(), _allMilestones.end(), [&](const ReturnMissionRewardDataData& row) {
            // Points are compared and not spent: a total of 100 opens the milestones at 50 and at
            // 100 together, and claiming one leaves the other open.
            return row.requiredPoints <= _saveData->totalPassExp && !IsMilestoneClaimed(row.index, 0);
        });
}

bool ReturnEventManager::HasClaimableAttendance() const {
    return std::any_of(
        _attendanceRewards.begin(), _attendanceRewards.end(),
        [&](const ReturnMissionRewardDataData& row) { return CanClaimAttendance(row.requiredPoints); });
}

bool ReturnEventManager::HasAnyClaimableReward() const {
    return HasClaimableQuestReward() || HasClaimableMilestone() || HasClaimableAttendance();
}

// ---------------------------------------------------------------- progress

bool ReturnEventManager::AdvanceMission(const ReturnMissionQuestDataData& row, int32_t amount) {
    ReturnEventQuestProgress* entry = ProgressOf(row.index);
    // False means that nothing changed, which lets the callers skip the signal and the save. A
    // completed mission stays as it is.
    if (amount <= 0 || !entry || entry->isCompleted) return false;
    // The sum is made in 64 bits, so a large amount cannot overflow. With 8 counted, 5 more and 10
    // required, reached is 13, current is stored as 10 and the mission completes.
    const int64_t reached = static_cast<int64_t>(entry->current) + amount;
    entry->current = static_cast<int32_t>(std::min<int64_t>(reached, row.requiredValue));
    if (reached >= row.requiredValue) entry->isCompleted = true;
    return true;
}

void ReturnEventManager::AdvanceConditionMissions(Condition condition, int32_t amount) {
    // The |= below still calls AdvanceMission for each matching row after one has changed; a
    // short-circuiting || would leave the later missions uncounted. The signal and the save then
    // happen once for all of them.
    bool changed = false;
    for (const ReturnMissionQuestDataData& row : _allQuests)
        if (row.condition == condition) changed |= AdvanceMission(row, amount);
    if (changed) NotifyAndSave();
}

// Progress never goes down.
void ReturnEventManager::SetReachMissionProgress(Condition condition, int32_t reachedValue) {
    // The value replaces the count and is not added to it. With 5 required, reaching 3 stores 3, a
    // later 2 changes nothing, and 7 stores 5 and completes the mission.
    bool changed = false;
    for (const ReturnMissionQuestDataData& row : _allQuests) {
        ReturnEventQuestProgress* entry = row.condition == condition ? ProgressOf(row.index) : nullptr;
        if (!entry || entry->isCompleted) continue;
        const int32_t target = std::min(reachedValue, row.requiredValue);
        if (entry->current < target) {
            entry->current = target;
            changed = true;
        }
        // Tested apart from the raise above, so that an entry already standing at its required
        // value but not yet marked is completed too.
        if (reachedValue >= row.requiredValue) {
            entry->isCompleted = true;
            changed = true;
        }
    }
    if (changed) NotifyAndSave();
}

// Kills come in a stream during a battle: they wait for the record's next save, or the game's end.
void ReturnEventManager::OnDailyConditionUpdated(const DailyQuestConditionEventData& data) {
    // These conditions arrive through their own handlers as well; without this return a single
    // guild raid entry could count twice.
    if (_dedicatedConditions.contains(data.Condition)) return;
    bool changed = false;
    for (const ReturnMissionQuestDataData& row : _allQuests)
        if (row.condition == data.Condition) changed |= AdvanceMission(row, data.Amount);
    if (!changed) return;
    if (data.Condition == Condition::KillEnemies)
        NotifyProgress();
    else
        NotifyAndSave();
}

void ReturnEventManager::OnPunchKingChallengeUsed() {
    AdvanceConditionMissions(Condition::ChallengeSimul, 1);
}
void ReturnEventManager::OnRaceTowerEntered() { AdvanceConditionMissions(Condition::ChallengeRaceTower, 1); }
void ReturnEventManager::OnGuildRaidEntered() { AdvanceConditionMissions(Condition::GuildRaidEnter, 1); }
void ReturnEventManager::OnVanguardTierChanged(const EmptyEventData&) { SyncVanguardTierProgress(); }

void ReturnEventManager::SyncVanguardTierProgress() {
    auto vanguard = Managers::Find<VanguardManager>();
    const VanguardRankService* rank = vanguard ? vanguard->RankService() : nullptr;
    if (!rank) return;
    // The tier's enum value serves as the progress, so the missions' required values must use the
    // same numbering, with better tiers higher.
    SetReachMissionProgress(Condition::VanguardRank, static_cast<int32_t>(rank->Tier()));
}

void ReturnEventManager::OnArkStageCompleted(const StageEventData& data) {
    // An event without stage data gets id 0, which the range check below turns away.
    const int32_t stageId = data.StageData ? data.StageData->stageID : 0;
    auto ark = Managers::Find<ArkManager>();
    if (stageId < kArkStageFirst || stageId > kArkStageLast || !ark) return;
    // The higher of the two counts: finishing 6003 while the last cleared stage is 12 reports 12,
    // so replaying an early stage still credits the furthest one.
    SetReachMissionProgress(Condition::ClearArkStage,
                            std::max(stageId - kArkStageBase, ark->GetLastClearStage()));
}

// Once a UTC date, at the start of the game on that date.
void ReturnEventManager::TryCountDailyLogin() {
    const int64_t today = TodayEncoded();
    if (today == _saveData->lastLoginCountedDate) return;
    // Stored before the missions advance, so a second call on the same date returns above and
    // counts nothing.
    _saveData->lastLoginCountedDate = today;
    // Set even if no login mission moves, because the new date itself has to reach the save.
    _hasPendingChanges = true;
    bool changed = false;
    for (const ReturnMissionQuestDataData& row : _allQuests)
        if (row.condition == Condition::LoginDaily) changed |= AdvanceMission(row, 1);
    if (changed) OnProgressChanged.Emit();
}

// ---------------------------------------------------------------- claims

bool ReturnEventManager::Grant(const ReturnMissionRewardDataData& row, Rewards& granted, Chips& chips) const {
    // Without a wallet nothing is granted. The claim methods write the false result into the
    // history and do not take the claim back.
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    std::vector<std::shared_ptr<Equipment>> equipment;
    return wallet->ModifyCurrency(row.rewardType, row.rewardAmount, granted, chips, equipment, false, true);
}

// Only appends to the record in memory; the claim methods save it with their closing
// NotifyAndSave. The id is a mission index, a milestone index or a day, depending on the kind.
void ReturnEventManager::RecordClaim(const std::string& kind, int32_t id, int32_t rewardType,
                                     int32_t rewardAmount, bool grantSucceeded) {
    _saveData->claimHistory.push_back({kind, id, rewardType, rewardAmount, grantSucceeded, Now().ToBinary()});
}

// Reports once for each record, whichever kind of reward comes first. The flag is set ahead of the
// report, so later claims leave at the first line.
void ReturnEventManager::TryLogFirstRewardClaim(const std::string& rewardKind) {
    if (_saveData->hasClaimedAnyReward) return;
    _saveData->hasClaimedAnyReward = true;
    _hasPendingChanges = true;
    ReturnEventAnalytics::FirstRewardClaimed(rewardKind, GetDaysSinceActivation());
}

bool ReturnEventManager::ClaimQuestReward(int32_t questId) {
    auto row =
        std::find_if(_allQuests.begin(), _allQuests.end(), [&](const auto& r) { return r.index == questId; });
    ReturnEventQuestProgress* entry = ProgressOf(questId);
    // Every refusal is decided before anything is written, so a false result leaves the record
    // untouched.
    if (row == _allQuests.end() || !entry || !entry->isCompleted || entry->isRewardClaimed) return false;
    entry->isRewardClaimed = true;
    // The points count at once: a total of 80 and a mission worth 30 make 110, which opens a
    // milestone at 100 straight away.
    _saveData->totalPassExp += row->passExp;
    // A mission pays points and no currency, so its history entry has -1 as the reward type and
    // the points as the amount.
    RecordClaim(kQuest, questId, -1, row->passExp, true);
    TryLogFirstRewardClaim(kQuest);
    NotifyAndSave();
    return true;
}

// A refused grant leaves the milestone claimed: the history keeps the refusal.
bool ReturnEventManager::ClaimMilestoneReward(int32_t milestoneIndex, int32_t trackIndex,
                                              std::optional<Rewards>& obtainedRewards,
                                              Chips& generatedChips) {
    // Cleared before the checks, so that a refused claim cannot hand back what an earlier call
    // left in the caller's variables.
    obtainedRewards.reset();
    generatedChips.clear();
    auto row = std::find_if(_allMilestones.begin(), _allMilestones.end(),
                            [&](const auto& r) { return r.index == milestoneIndex; });
    // Only track 0 can be claimed; a call for any other track is refused here.
    if (trackIndex != 0 || row == _allMilestones.end() || _saveData->totalPassExp < row->requiredPoints ||
        IsMilestoneClaimed(milestoneIndex, 0))
        return false;
    // Marked before the grant, so that a claim made again from within the grant is refused as
    // already taken.
    _saveData->claimedMilestoneIndices.push_back(milestoneIndex);
    Rewards granted;
    const bool ok = Grant(*row, granted, generatedChips);
    obtainedRewards = std::move(granted);
    RecordClaim(kMilestone, milestoneIndex, static_cast<int32_t>(row->rewardType), row->rewardAmount, ok);
    TryLogFirstRewardClaim(kMilestone);
    NotifyAndSave();
    return true;
}

bool ReturnEventManager::ClaimAttendanceReward(int32_t day, std::optional<Rewards>& obtainedRewards,
                                               Chips& generatedChips) {
    // True means that the day is now claimed, not that the wallet accepted the reward; that result
    // goes into the history alone. A refused claim leaves no value in obtainedRewards and no
    // chips.
    obtainedRewards.reset();
    generatedChips.clear();
    const ReturnMissionRewardDataData* row = GetAttendanceReward(day);
    if (!row || !CanClaimAttendance(day)) return false;
    _saveData->claimedAttendanceDays.push_back(day);
    Rewards granted;
    const bool ok = Grant(*row, granted, generatedChips);
    RecordClaim(kAttendance, day, static_cast<int32_t>(row->rewardType), row->rewardAmount, ok);
    // Has to come before the move below, which leaves granted without its contents; an empty map
    // would skip the skin.
    TryAutoEquipFirstAttendanceSkin(day, granted);
    obtainedRewards = std::move(granted);
    TryLogFirstRewardClaim(kAttendance);
    NotifyAndSave();
    return true;
}

bool ReturnEventManager::ClaimAllAttendanceRewards(std::optional<Rewards>& obtainedRewards,
                                                   Chips& generatedChips) {
    // Starts as an empty map to add to, so if no day is open the caller gets an empty map here,
    // where the single claim gives no value at all.
    obtainedRewards = Rewards();
    generatedChips.clear();
    bool claimedAny = false;
    for (const ReturnMissionRewardDataData& row : _attendanceRewards) {
        const int32_t day = row.requiredPoints;
        if (!CanClaimAttendance(day)) continue;
        claimedAny = true;
        // Each day is marked, granted and recorded by itself, so one refused grant does not stop
        // the days after it.
        _saveData->claimedAttendanceDays.push_back(day);
        Rewards granted;
        Chips chips;
        const bool ok = Grant(row, granted, chips);
        RecordClaim(kAttendance, day, static_cast<int32_t>(row.rewardType), row.rewardAmount, ok);
        if (granted.empty()) granted[row.rewardType] = row.rewardAmount;
        TryAutoEquipFirstAttendanceSkin(day, granted);
        // Equal currencies are added up: two days that give 100 and 200 of the same currency come
        // back as one entry of 300.
        for (const auto& [currency, amount] : granted) (*obtainedRewards)[currency] += amount;
        generatedChips.insert(generatedChips.end(), chips.begin(), chips.end());
    }
    if (!claimedAny) return false;
    // Runs once after the loop, so seven claimed days make one save and not seven.
    TryLogFirstRewardClaim(kAttendance);
    NotifyAndSave();
    return true;
}

// ---------------------------------------------------------------- the first day's skin

void ReturnEventManager::TryAutoEquipFirstAttendanceSkin(int32_t day, const Rewards& obtainedRewards) {
    if (obtainedRewards.empty() || _attendanceRewards.empty()) return;
    // The first day is whatever the table's first row says, so the order of the attendance rows
    // decides which day's skin is worn.
    if (day != _attendanceRewards.front().requiredPoints) return;
    // The claim does not wait for the skin. The coroutine takes its own copy of the rewards,
    // because the caller moves or drops its map while the unlock may still be running.
    AutoEquipSkinsAsync(obtainedRewards).Forget();
}

// A failure ends the sequence quietly: the player can unlock and wear the skin by hand.
engine::Task<> ReturnEventManager::AutoEquipSkinsAsync(Rewards obtainedRewards) {
    try {
        for (const auto& [currency, amount] : obtainedRewards) {
            // Looked up anew for each reward, since the waits in this loop give the managers time
            // to go away.
            engine::Ref<SkinManager> skins = Managers::Find<SkinManager>();
            if (skins)
                if (auto group = skins->GetSkinGroupByCurrencyType(currency); group && !group->empty()) {
                    co_await TryUnlockAndEquipHeroWeaponSkinAsync(skins, *group);
                    // A currency that has a group here is settled and is not tried as a unit skin
                    // as well.
                    continue;
                }
            engine::Ref<UnitSkinManager> unitSkins = Managers::Find<UnitSkinManager>();
            if (unitSkins)
                if (auto group = unitSkins->GetSkinGroupByCurrencyType(currency); group && !group->empty())
                    co_await TryUnlockAndEquipUnitSkinAsync(unitSkins, *group);
        }
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on and not logged as a failure; its handler stands before the
        // general one, which could otherwise catch it.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the returning player's skin was not worn: {}", error.what());
    }
}

// The manager reference and the group are taken by value, so they stay valid while the coroutine
// is suspended.
engine::Task<> ReturnEventManager::TryUnlockAndEquipHeroWeaponSkinAsync(
    engine::Ref<SkinManager> skins, std::vector<const SkinDataSO*> group) {
    const SkinDataSO* skin = BaseSkinOf(group);
    if (!skin || !skins) co_return;
    const int32_t id = skin->SkinID();
    if (!skins->IsSkinUnlocked(id)) {
        // A skin that may not be unlocked, or whose unlock fails, ends here without being worn.
        // One that is already unlocked skips this step and goes straight to equipping.
        if (!skins->CanUnlockSkin(id) || !co_await skins->UnlockSkinAsync(id)) co_return;
    }
    // The manager is tested again because it may have gone during the unlock, and a skin already
    // worn is not equipped twice.
    if (skins && !skins->IsEquipped(id, skin->SkinType())) co_await skins->EquipSkinAsync(id);
}

engine::Task<> ReturnEventManager::TryUnlockAndEquipUnitSkinAsync(engine::Ref<UnitSkinManager> unitSkins,
                                                                  std::vector<const UnitSkinDataSO*> group) {
    const UnitSkinDataSO* skin = BaseUnitSkinOf(group);
    if (!skin || !unitSkins) co_return;
    const int32_t id = skin->id;
    // The id and the name are copied before the first wait, so nothing after it reads the table
    // row.
    const std::string name = skin->unitSkinId + "_name";
    // Read before the unlock, so that a skin which the unlock itself puts on still gets its toast,
    // while one worn from the start gets none.
    const bool wasEquipped = unitSkins->IsEquipped(id);
    if (!unitSkins->IsSkinUnlocked(id)) {
        if (!unitSkins->CanUnlockSkin(id) || !co_await unitSkins->UnlockSkinAsync(id)) co_return;
    }
    if (unitSkins && !unitSkins->IsEquipped(id) && !co_await unitSkins->EquipSkinAsync(id)) co_return;
    // Asks the manager once more, so that the toast appears only if the skin is really worn at the
    // end.
    if (!wasEquipped && unitSkins && unitSkins->IsEquipped(id))
        ToastManager::ShowToast(LocalizationManager::GetLocalizedTextFormat(
                                    "skin_equip_success", LocalizationManager::GetLocalizedText(name)),
                                kToastSeconds, ToastType::Default);
}

}  // namespace cb
