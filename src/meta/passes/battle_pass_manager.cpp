// The passes' start, saving and seasons: which passes exist and when they are made, the move of
// records from before seasons, the expiry sweep at start, and the restart of an expired season
// with its leftovers granted.
#include "meta/passes/battle_pass_manager.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "events/event_shop/event_shop_manager.h"
#include "events/schedule/event_type.h"
#include "meta/passes/battle_pass_reward_claim_result.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/ark/ark_badges.h"
#include "modes/ark/ark_manager.h"
#include "modes/vanguard/vanguard_badges.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "shop/purchase/iap_manager.h"

namespace cb {

namespace {

constexpr int kGatherPlace = 26;

const ManagerRegistration<BattlePassManager> kBattlePassManagerRow("BattlePassManager");
const SaveKindRecord<BattlePassSaveDataType> kBattlePassKind(ESaveDataType::BattlePass);

// The full collection of all documents lists the passes that still run.
engine::Task<engine::AnyRecord> GatherBattlePasses(engine::DateTime) {
    // Without the manager an empty record goes back, which is not the same as a record with an
    // empty list of passes.
    engine::Ref<BattlePassManager> passes = Managers::Find<BattlePassManager>();
    if (!passes) co_return engine::AnyRecord();
    BattlePassSaveDataType record;
    // Expired passes are left out here, while BuildSaveRecord writes them too, so the two
    // documents can differ for a season that is over but not yet restarted.
    for (const std::string& id : passes->GetActiveBattlePassTypes())
        if (const BattlePassProgressSaveData* progress = passes->GetBattlePassProgress(id))
            record.activeBattlePasses.push_back(*progress);
    record.pendingTrackGrants = passes->PendingTrackGrants();
    co_return engine::ShareRecord(std::move(record));
}
const SaveGatherRegistration kGather(ESaveDataType::BattlePass, kGatherPlace, &GatherBattlePasses);

// The end of a pass whose season never ends.
const engine::DateTime kNeverEnds = engine::DateTime::Make(2099, 12, 31, 23, 59, 59);

// The passes that the opening of a content creates.
struct ContentPasses {
    EContentType content;
    const char* first;
    // Null when the content opens a single pass; OnContentUnlocked tests it before use.
    const char* second;
};
// The Ark and Vanguard passes have no row here because no content unlock creates them directly:
// the Ark pass also needs an active Ark schedule, and the Vanguard pass needs only its schedule
// row.
constexpr ContentPasses kContentPasses[] = {
    {EContentType::Feature_BattlePass, PassIds::Daily, PassIds::Level},
    {EContentType::Dungeon_Horde, PassIds::Horde, nullptr},
    {EContentType::Feature_RankingBoard, PassIds::Skin, nullptr},
    {EContentType::Feature_Minion, PassIds::Minion, nullptr},
};

}  // namespace

// The signal is built on the first call and belongs to the class, so it outlives a single manager;
// subscribers stay until Cleanup clears them. The three signals below work the same way.
engine::Signal<const std::string&, int32_t, int32_t>& BattlePassManager::OnXPChanged() {
    static engine::Signal<const std::string&, int32_t, int32_t> changed;
    return changed;
}

engine::Signal<const std::string&, int32_t>& BattlePassManager::OnLevelUp() {
    static engine::Signal<const std::string&, int32_t> levelUp;
    return levelUp;
}

engine::Signal<const std::string&, int32_t, int32_t>& BattlePassManager::OnRewardClaimed() {
    static engine::Signal<const std::string&, int32_t, int32_t> claimed;
    return claimed;
}

engine::Signal<const std::string&>& BattlePassManager::OnBattlePassExpired() {
    static engine::Signal<const std::string&> expired;
    return expired;
}

engine::DateTime BattlePassManager::Now() const {
    if (auto clock = Managers::Find<ServerTimeManager>()) return clock->NowUnscaled();
    return engine::DateTime::SystemUtcNow();
}

// ---------------------------------------------------------------- start and clean-up

engine::Task<> BattlePassManager::InitializeAsync() {
    // The tables and the schedule come before the records, because the later steps lean on them:
    // CreateBattlePassOnUnlock makes no pass without a schedule row, and levels are worked out
    // from experience.
    LoadJsonTables();
    co_await engine::NextFrame();
    LoadSchedule();
    co_await LoadBattlePassDataAsync();
    // The sweep must run before the missing passes are made. An expired record still counts as
    // existing, so in the other order EnsureDefaultBattlePassAsync would skip it, the sweep would
    // then remove it, and the player would be left without that pass.
    co_await RemoveExpiredPassesAsync();
    co_await EnsureDefaultBattlePassAsync();
    // A repeated start must not subscribe twice, or each event would be handled twice; Cleanup
    // lowers the flag again.
    if (!_subscribed) {
        EventManager::Subscribe<PlayerLevelChangedData>(GameEventType::PlayerLevelChanged, this,
                                                        &BattlePassManager::OnPlayerLevelChanged);
        EventManager::Subscribe<ContentUnlockEventData>(GameEventType::ContentUnlocked, this,
                                                        &BattlePassManager::OnContentUnlocked);
        _subscribed = true;
    }
    co_await BaseManager::InitializeAsync();
    // CreateBattlePassOnUnlock already tries the waiting grants for a pass it makes. This call
    // serves the passes that came from the save and were not created in this start.
    TryApplyPendingTrackGrants();
    // An order paid for before the passes ran waited with the store; it can be granted now.
    if (auto store = Managers::Find<IAPManager>()) store->ProcessPendingPurchases();
}

void BattlePassManager::Cleanup() {
    if (!IsInitialized()) return;
    try {
        if (_subscribed) {
            EventManager::Unsubscribe<PlayerLevelChangedData>(GameEventType::PlayerLevelChanged, this,
                                                              &BattlePassManager::OnPlayerLevelChanged);
            EventManager::Unsubscribe<ContentUnlockEventData>(GameEventType::ContentUnlocked, this,
                                                              &BattlePassManager::OnContentUnlocked);
            _subscribed = false;
        }
        // The document is built before the records go.
        SaveBattlePassDataAsync().Forget();
        _activeBattlePasses.clear();
        _battlePassDataCache.clear();
        _levelBattlePassDataCache.clear();
        _hordeBattlePassDataCache.clear();
        _skinBattlePassDataCache.clear();
        _minionBattlePassDataCache.clear();
        _arkPassDataCache.clear();
        _vanguardPassDataCache.clear();
        // The flags fall together with their caches; left true, they would mark the emptied Ark
        // and Vanguard rows as loaded and the next query would not fetch them.
        _arkPassDataLoaded = _vanguardPassDataLoaded = false;
        _chipSelectInFlight.clear();
        OnXPChanged().Clear();
        OnLevelUp().Clear();
        OnRewardClaimed().Clear();
        OnBattlePassExpired().Clear();
    } catch (const std::exception& error) {
        engine::Log::Debug("the passes' clean-up stopped early: {}", error.what());
    }
    // This stands outside the try block, so the base clean-up runs even when a step above threw a
    // standard exception.
    BaseManager::Cleanup();
}

engine::Task<> BattlePassManager::LoadBattlePassDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    std::shared_ptr<BattlePassSaveDataType> document =
        co_await saves->LoadDataAsync<BattlePassSaveDataType>(ESaveDataType::BattlePass);
    // Cleared before the document is checked, so that grants from an earlier load do not survive
    // when there is no document.
    _pendingTrackGrants.clear();
    if (!document) co_return;
    // A later record of one id replaces an earlier one.
    for (const BattlePassProgressSaveData& record : document->activeBattlePasses)
        if (!record.battlePassTypeID.empty()) _activeBattlePasses[record.battlePassTypeID] = record;
    _pendingTrackGrants = document->pendingTrackGrants;
}

// A season that ended while the game was closed is dropped, its leftovers with it.
engine::Task<> BattlePassManager::RemoveExpiredPassesAsync() {
    // The ids are collected first because erasing from the map inside its own loop would break the
    // iteration. The signals then go out before the records are erased, so a subscriber can still
    // read the record of the season that ended.
    std::vector<std::string> expired;
    for (const auto& [id, record] : _activeBattlePasses)
        if (IsBattlePassExpired(record)) expired.push_back(id);
    for (const std::string& id : expired) OnBattlePassExpired().Emit(id);
    for (const std::string& id : expired) _activeBattlePasses.erase(id);
    if (!expired.empty()) co_await SaveBattlePassDataAsync();
}

// ---------------------------------------------------------------- which passes exist

engine::Task<> BattlePassManager::EnsureDefaultBattlePassAsync() {
    bool changed = false;
    // The move comes before the Ark check further down, which would otherwise find no Ark pass and
    // create a fresh one beside the player's old progress.
    if (MoveOldArkPass()) co_await SaveBattlePassDataAsync();
    auto gate = Managers::Find<ContentUnlockManager>();
    // Without the unlock manager no content counts as open.
    auto open = [&gate](EContentType content) { return gate && gate->IsContentUnlocked(content); };
    if (gate) {
        if (open(EContentType::Feature_BattlePass)) {
            changed |= co_await EnsurePassAsync(PassIds::Daily);
            // The level pass does not go through EnsurePassAsync: an existing one is brought up to
            // the player's level on every start, which catches levels gained while no pass was
            // listening.
            if (BattlePassProgressSaveData* level = GetBattlePassProgress(PassIds::Level)) {
                changed |= RaiseLevelPassToPlayerLevel(*level);
            } else {
                co_await CreateBattlePassOnUnlock(PassIds::Level, Now());
                changed = true;
            }
        }
        if (open(EContentType::Dungeon_Horde)) changed |= co_await EnsurePassAsync(PassIds::Horde);
        if (open(EContentType::Feature_RankingBoard)) changed |= co_await EnsurePassAsync(PassIds::Skin);
        // Two conditions hold for the Ark pass: the battle pass feature is open and the Ark
        // schedule is running. Outside an Ark season nothing is made here, and
        // EnsureArkPassCreatedAsync can add the pass later.
        auto ark = Managers::Find<ArkManager>();
        if (open(EContentType::Feature_BattlePass) && ark && ark->IsArkScheduleActive() &&
            !GetBattlePassProgress(PassIds::Ark)) {
            co_await CreateBattlePassOnUnlock(PassIds::Ark, Now());
            changed = true;
        }
        if (open(EContentType::Feature_Minion)) changed |= co_await EnsurePassAsync(PassIds::Minion);
    }
    // This stands outside the gate on purpose of its rule: the Vanguard pass depends on its
    // schedule row alone, not on any unlocked content.
    if (Schedule(PassIds::Vanguard) && !GetBattlePassProgress(PassIds::Vanguard)) {
        co_await CreateBattlePassOnUnlock(PassIds::Vanguard, Now());
        changed = true;
    }
    // Creating a pass saves by itself, but raising the level pass and migrating a record only
    // change memory, so this save is what keeps them.
    if (changed) co_await SaveBattlePassDataAsync();
}

// Creates a pass that is missing, or moves one from before seasons to them; whether it did.
engine::Task<bool> BattlePassManager::EnsurePassAsync(std::string passTypeId) {
    BattlePassProgressSaveData* record = GetBattlePassProgress(passTypeId);
    if (!record) {
        co_await CreateBattlePassOnUnlock(passTypeId, Now());
        co_return true;
    }
    // An unlock time of 0 marks a record from before seasons. The migration sets a real time, so
    // the next start leaves the record alone.
    if (record->unlockTime != 0) co_return false;
    co_await MigrateBattlePassToNewSystem(passTypeId);
    co_return true;
}

// The Ark pass's earlier id: its schedule row serves the new id too, and its record moves to the
// new id once, with its stored id rewritten, so that the Ark season rules see it.
bool BattlePassManager::MoveOldArkPass() {
    if (!_battlePassSchedules.contains(PassIds::Ark))
        if (auto old = _battlePassSchedules.find(PassIds::OldArk); old != _battlePassSchedules.end())
            _battlePassSchedules[PassIds::Ark] = old->second;
    auto old = _activeBattlePasses.find(PassIds::OldArk);
    if (old == _activeBattlePasses.end() || _activeBattlePasses.contains(PassIds::Ark)) return false;
    // The record is moved out before the erase, which ends the life of the iterator and of what it
    // points to.
    BattlePassProgressSaveData moved = std::move(old->second);
    _activeBattlePasses.erase(old);
    moved.battlePassTypeID = PassIds::Ark;
    _activeBattlePasses[PassIds::Ark] = std::move(moved);
    return true;
}

// The level pass is only raised to what the player level has earned, never lowered.
bool BattlePassManager::RaiseLevelPassToPlayerLevel(BattlePassProgressSaveData& progress) {
    auto player = Managers::Find<PlayerDataManager>();
    const int32_t earned =
        CalculateCumulativeXPForPlayerLevel(PassIds::Level, player ? player->CurrentLevel : 1);
    // With 700 XP held and 500 earned by player level, nothing changes. With 300 held, the XP
    // becomes 500 and the level is worked out again from it, so the two fields stay in step.
    if (progress.currentXP >= earned) return false;
    progress.currentXP = earned;
    progress.currentLevel = CalculateLevel(PassIds::Level, earned);
    return true;
}

// The pointer leads into the map and stays good while other rows are added, but not after its own
// row is removed. A null means that the pass has no schedule and cannot start a season.
const BattlePassScheduleData* BattlePassManager::Schedule(const std::string& passTypeId) const {
    auto found = _battlePassSchedules.find(passTypeId);
    return found == _battlePassSchedules.end() ? nullptr : &found->second;
}

// A season lasts whole days from its starting moment, not until midnight: a start on 1 March at
// 10:00 with a cycle of 7 ends on 8 March at 10:00. A cycle below 1 gives the fixed far end.
int64_t BattlePassManager::SeasonEnd(engine::DateTime start, int32_t cycleDay) {
    if (cycleDay < 1) return kNeverEnds.ToBinary();
    return start.AddDays(cycleDay).ToBinary();
}

BattlePassProgressSaveData BattlePassManager::NewSeasonRecord(const std::string& passTypeId,
                                                              engine::DateTime start,
                                                              int32_t cycleDay) const {
    BattlePassProgressSaveData record;
    record.battlePassTypeID = passTypeId;
    // All three times take the same start. The unlock time matters most, since a value other than
    // 0 tells EnsurePassAsync that the record already follows seasons.
    record.startTime = record.creationTime = record.unlockTime = start.ToBinary();
    record.endTime = SeasonEnd(start, cycleDay);
    return record;
}

// The id is taken by value because a coroutine keeps its own copy across waits, while a reference
// could outlive the caller's string.
engine::Task<> BattlePassManager::CreateBattlePassOnUnlock(std::string passTypeId,
                                                           engine::DateTime unlockTime) {
    const BattlePassScheduleData* schedule = Schedule(passTypeId);
    // An existing pass or a missing schedule row ends the call quietly, so callers may repeat it
    // without resetting progress.
    if (GetBattlePassProgress(passTypeId) || !schedule) co_return;
    BattlePassProgressSaveData record = NewSeasonRecord(passTypeId, unlockTime, schedule->cycleDay);
    if (passTypeId == PassIds::Level) {
        auto player = Managers::Find<PlayerDataManager>();
        // The pass starts with the experience that the player's level has already earned, not from
        // zero; without player data, level 1 is assumed.
        record.currentXP = CalculateCumulativeXPForPlayerLevel(passTypeId, player ? player->CurrentLevel : 1);
        record.currentLevel = CalculateLevel(passTypeId, record.currentXP);
    } else if (passTypeId == PassIds::Ark) {
        auto ark = Managers::Find<ArkManager>();
        const int32_t stage = ark ? std::max(ark->GetLastClearStage(), 1) : 1;
        // The Ark pass stores the last cleared stage as its XP, at least 1, and derives the level
        // from that stage.
        record.currentXP = stage;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. With a maximum level of 0, for instance, the range becomes 1 to 1 and
        // the level is 1.
        record.currentLevel =
            std::clamp(GetArkPassLevelForStage(stage), 1, std::max(GetMaxLevel(passTypeId), 1));
    }
    // Stored before the first wait, so a second request for the id finds it.
    _activeBattlePasses[passTypeId] = std::move(record);
    co_await SaveBattlePassDataAsync();
    // A paid track bought before this pass existed waits in the pending list and can be opened
    // now.
    TryApplyPendingTrackGrants();
}

void BattlePassManager::OnContentUnlocked(const ContentUnlockEventData& data) {
    // Unlocks that arrive before the manager is ready are ignored here; the start checks the open
    // contents itself.
    if (!IsReady()) return;
    const engine::DateTime now = Now();
    for (const ContentPasses& passes : kContentPasses) {
        if (passes.content != data.ContentType) continue;
        // Nothing is awaited, yet the record is in the map when the call returns, because it is
        // stored before the first wait. Both passes of one content share the same starting moment.
        CreateBattlePassOnUnlock(passes.first, now).Forget();
        if (passes.second) CreateBattlePassOnUnlock(passes.second, now).Forget();
    }
}

// Only the season times change; experience, level and claimed slots are kept. Without a schedule
// row the unlock time stays 0, so the next start tries again. Saving is left to the caller.
engine::Task<> BattlePassManager::MigrateBattlePassToNewSystem(std::string passTypeId) {
    BattlePassProgressSaveData* record = GetBattlePassProgress(passTypeId);
    const BattlePassScheduleData* schedule = Schedule(passTypeId);
    if (record && schedule) {
        const engine::DateTime now = Now();
        record->unlockTime = record->startTime = now.ToBinary();
        record->endTime = SeasonEnd(now, schedule->cycleDay);
    }
    co_await engine::NextFrame();
}

// ---------------------------------------------------------------- queries

const BattlePassProgressSaveData* BattlePassManager::GetBattlePassProgress(
    const std::string& passTypeId) const {
    auto found = _activeBattlePasses.find(passTypeId);
    return found == _activeBattlePasses.end() ? nullptr : &found->second;
}

// The pointer stays good while other passes come and go, but not once this pass is erased by a
// restart, a reset or the sweep. Look the record up again after a wait instead of keeping the
// pointer.
BattlePassProgressSaveData* BattlePassManager::GetBattlePassProgress(const std::string& passTypeId) {
    auto found = _activeBattlePasses.find(passTypeId);
    return found == _activeBattlePasses.end() ? nullptr : &found->second;
}

std::vector<std::string> BattlePassManager::GetActiveBattlePassTypes() const {
    std::vector<std::string> ids;
    for (const auto& [id, record] : _activeBattlePasses)
        if (!IsBattlePassExpired(record)) ids.push_back(id);
    return ids;
}

bool BattlePassManager::IsBattlePassExpired(const BattlePassProgressSaveData& progress) const {
    // The rule is chosen by the id inside the record, not by the map key, so a record must carry
    // the id it is stored under.
    const std::string& id = progress.battlePassTypeID;
    if (id == PassIds::Level) return false;
    if (id == PassIds::Ark) {
        auto ark = Managers::Find<ArkManager>();
        // The Ark pass follows the Ark schedule and ignores its own end time. While the Ark
        // manager or its season data is absent, the pass counts as running, so missing data cannot
        // drop a player's progress.
        return ark && ark->CurrentSeasonData() && !ark->IsArkScheduleActive();
    }
    // The comparison is strict: at the exact end moment the pass still runs.
    return Now().Ticks() > engine::DateTime::FromBinary(progress.endTime).Ticks();
}

bool BattlePassManager::RunsWithoutSeason(const std::string& passTypeId) const {
    const BattlePassProgressSaveData* record = GetBattlePassProgress(passTypeId);
    return record && engine::DateTime::FromBinary(record->endTime).Ticks() >= kNeverEnds.Ticks();
}

int64_t BattlePassManager::GetBattlePassRemainingTime(const std::string& passTypeId) const {
    const BattlePassProgressSaveData* record = GetBattlePassProgress(passTypeId);
    if (!record) return 0;
    const int64_t ticks = engine::DateTime::FromBinary(record->endTime).Ticks() - Now().Ticks();
    // Part seconds are cut, so 1.9 seconds left gives 1 and 0.9 gives 0. A result of 0 therefore
    // does not prove that the pass is over; IsBattlePassExpired decides that, and for the Ark pass
    // by another rule.
    return ticks <= 0 ? 0 : ticks / engine::TimeSpan::kTicksPerSecond;
}

// ---------------------------------------------------------------- saving

BattlePassSaveDataType BattlePassManager::BuildSaveRecord() const {
    BattlePassSaveDataType document;
    for (const auto& [id, record] : _activeBattlePasses)
        if (!id.empty()) document.activeBattlePasses.push_back(record);
    document.pendingTrackGrants = _pendingTrackGrants;
    return document;
}

// A task starts at once, so the document is built at the call, before any wait: the clean-up
// starts a save and then clears the records.
engine::Task<> BattlePassManager::SaveBattlePassDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    // Without the save service nothing is written and the caller is not told.
    if (!saves) co_return;
    engine::AnyRecord document = engine::ShareRecord(BuildSaveRecord());
    co_await saves->SaveDataAsync(ESaveDataType::BattlePass, std::move(document));
}

void BattlePassManager::StartSave() { SaveBattlePassDataAsync().Forget(); }

// ---------------------------------------------------------------- seasons

engine::Task<std::shared_ptr<BattlePassRewardClaimResult>>
BattlePassManager::HandleExpiredBattlePassAndRestartAsync(std::string battlePassTypeID) {
    BattlePassProgressSaveData* found = GetBattlePassProgress(battlePassTypeID);
    if (battlePassTypeID == PassIds::Level || !found || !IsBattlePassExpired(*found)) co_return nullptr;
    // The old record leaves before the first wait, so a second call finds the new season.
    BattlePassProgressSaveData expired = std::move(*found);
    _activeBattlePasses.erase(battlePassTypeID);

    auto result = std::make_shared<BattlePassRewardClaimResult>();
    // Levels run from 1 up to and including the reached one: a record at level 3 is checked for
    // levels 1, 2 and 3, on each track in turn.
    for (int32_t level = 1; level <= expired.currentLevel; ++level)
        for (int32_t track = 0; track < PassTracks::Count; ++track) {
            // The check takes the record itself, because the pass has already left the map and a
            // lookup by id would not find it.
            if (!CanClaimRewardForExpired(expired, level, track)) continue;
            std::optional<Rewards> rewards = GetLevelReward(expired.battlePassTypeID, level, track);
            if (!rewards) continue;
            SetClaimed(expired, level, track);
            BattlePassRewardClaimResult granted;
            // The last false puts off saving for each slot; the wallet is saved once after the
            // loop.
            GrantRewards(expired.battlePassTypeID, *rewards, false, false, granted);
            result->Merge(&granted);
        }

    if (const BattlePassScheduleData* schedule = Schedule(battlePassTypeID)) {
        // The new season is put in place in the same step as the grants, with no wait since the
        // old record left, so no other code can find the pass missing in between. Without a
        // schedule row no new season starts.
        _activeBattlePasses[battlePassTypeID] = NewSeasonRecord(battlePassTypeID, Now(), schedule->cycleDay);
        TryApplyPendingTrackGrants();
        co_await engine::NextFrame();
    }
    if (battlePassTypeID == PassIds::Skin)
        if (auto shop = Managers::Find<EventShopManager>()) shop->OnSeasonChanged(EEventType::SkinPass, 0);
    if (auto wallet = Managers::Find<CurrencyManager>()) co_await wallet->SaveCurrencyDataAsync();
    co_await SaveBattlePassDataAsync();
    // A null here can also follow a restart that had nothing left to grant, so a caller must not
    // read it as a sign that the season did not change.
    co_return result->HasRewards() ? result : nullptr;
}

engine::Task<> BattlePassManager::ResetArkPassOnSeasonChangeAsync() {
    if (!GetBattlePassProgress(PassIds::Ark)) co_return;
    // The old record has to go first, since CreateBattlePassOnUnlock does nothing while the pass
    // exists. Unlike HandleExpiredBattlePassAndRestartAsync, this reset grants no unclaimed
    // rewards.
    _activeBattlePasses.erase(PassIds::Ark);
    auto ark = Managers::Find<ArkManager>();
    if (ark && ark->IsArkScheduleActive()) co_await CreateBattlePassOnUnlock(PassIds::Ark, Now());
    // Needed even when no new pass was made, because otherwise the saved document would still hold
    // the removed record.
    co_await SaveBattlePassDataAsync();
    if (auto* badges = FeatureBadges::Find<ArkBadges>()) badges->CheckArkPassRewardAvailability();
}

engine::Task<> BattlePassManager::ResetVanguardPassOnSeasonChangeAsync() {
    if (!GetBattlePassProgress(PassIds::Vanguard)) co_return;
    _activeBattlePasses.erase(PassIds::Vanguard);
    // The same erase, create and save order as the Ark reset, but the new season depends only on a
    // schedule row.
    if (Schedule(PassIds::Vanguard)) co_await CreateBattlePassOnUnlock(PassIds::Vanguard, Now());
    co_await SaveBattlePassDataAsync();
    if (auto* badges = FeatureBadges::Find<VanguardBadges>()) badges->CheckVanguardPassRewardAvailability();
}

engine::Task<> BattlePassManager::EnsureArkPassCreatedAsync() {
    auto ark = Managers::Find<ArkManager>();
    // Does nothing when the pass exists or no Ark season runs, so it may be called repeatedly.
    if (GetBattlePassProgress(PassIds::Ark) || !ark || !ark->IsArkScheduleActive()) co_return;
    co_await CreateBattlePassOnUnlock(PassIds::Ark, Now());
    co_await SaveBattlePassDataAsync();
    // A new Ark pass starts at the level of the last cleared stage, so it can have rewards to
    // claim at once and the badge is checked right after it is made.
    if (auto* badges = FeatureBadges::Find<ArkBadges>()) badges->CheckArkPassRewardAvailability();
}

}  // namespace cb
