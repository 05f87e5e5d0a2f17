// The minion manager's start-up, saved state and table queries.
#include "meta/minions/minion_manager.h"

#include <limits>
#include <stdexcept>

#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/values/stable_sort.h"
#include "meta/minions/minion_gacha_service.h"
#include "meta/minions/screens/minion_utility.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

const ManagerRegistration<MinionManager> kMinionManagerRow("MinionManager");
const SaveKindRecord<MinionSystemSaveData> kMinionKind(ESaveDataType::Minion);

constexpr int kApplyPlace = 12;
constexpr int kGatherPlace = 18;
// Start values for the rank searches: any real rank is below the first, and any rank above 0 beats
// the second.
constexpr int32_t kUnsetMinRank = std::numeric_limits<int32_t>::max();
constexpr int32_t kUnsetMaxRank = 0;
constexpr int32_t kFallbackMinLevel = 1;
constexpr const char* kUnreadRecord = "the stored minion record could not be read; it is kept as it stands";

// The loaded state reaches a manager that started before it (the launch) here; a manager that
// starts later reads it itself.
engine::Task<> ApplyMinions(std::shared_ptr<MinionSystemSaveData> record) {
    auto minions = Managers::Find<MinionManager>();
    if (minions && minions->IsInitialized()) minions->AdoptLoadedRecord(std::move(record));
    co_return;
}
engine::Task<engine::AnyRecord> GatherMinions(engine::DateTime) {
    auto minions = Managers::Find<MinionManager>();
    // Until the manager has started, an empty record is handed over instead of the blank one
    // GetSaveData would make up, which could pass for the player's state.
    if (!minions || !minions->IsInitialized()) co_return engine::AnyRecord();
    co_return engine::ShareRecord(minions->GetSaveData());
}
const SaveApplyRegistration<MinionSystemSaveData> kApply(ESaveDataType::Minion, kApplyPlace, &ApplyMinions);
const SaveGatherRegistration kGather(ESaveDataType::Minion, kGatherPlace, &GatherMinions);

}  // namespace

// Defined here because destroying the owned MinionGachaService needs its full type, which this
// file includes.
MinionManager::MinionManager() = default;
MinionManager::~MinionManager() = default;

// ---------------------------------------------------------------- start-up

engine::Task<> MinionManager::InitializeAsync() {
    // A finished start is not repeated. A start that threw while loading can be called again and
    // goes through all the steps.
    if (IsInitialized()) co_return;
    // The tables must come first: taking over the record adds entries for minions it lacks, and
    // those are read from the tables.
    LoadTables();
    _gachaService = std::make_unique<MinionGachaService>(this);
    // Before the player's state is loaded (the launch), the record comes with the loaded state.
    if (auto saves = Managers::Find<SaveDataManager>(); !saves || saves->IsDataLoaded) {
        co_await LoadSaveDataAsync();
        RecordContentOpen();
    }
    // The flag keeps a repeated start from subscribing the handler twice, and tells Cleanup
    // whether there is anything to undo.
    if (!_subscribed) {
        EventManager::Subscribe(GameEventType::DailyReset, this, &MinionManager::HandleDailyReset);
        _subscribed = true;
    }
    // Runs last, so a throw from LoadSaveDataAsync leaves the base start undone.
    co_await BaseManager::InitializeAsync();
}

void MinionManager::LoadTables() {
    auto resources = Managers::Find<ResourceManager>();
    _tables.Load(resources.Get());
    // Ranks found in the earlier tables must not outlast them.
    ResetRankSpan();
    _bonusVersion.Bump();
}

// A stored record that could not be read or loaded is kept as it stands: starting over with a
// blank one would save it over the player's minions. The start-up fails instead and is tried again.
engine::Task<> MinionManager::LoadSaveDataAsync() {
    std::shared_ptr<MinionSystemSaveData> record;
    auto saves = Managers::Find<SaveDataManager>();
    if (saves) {
        record = co_await saves->LoadDataAsync<MinionSystemSaveData>(ESaveDataType::Minion);
        // Thrown before TakeRecord, so neither the member nor the stored record has been touched.
        // Without a save manager the record is simply null, and TakeRecord starts a blank one.
        if (!record && !IsAbsentRecordSafe()) throw std::runtime_error(kUnreadRecord);
    }
    TakeRecord(std::move(record));
}

void MinionManager::AdoptLoadedRecord(std::shared_ptr<MinionSystemSaveData> record) {
    // The same record applied again changes nothing, which spares another round of missing entries
    // and saving.
    if (record && record == _saveData) return;
    // Here an unreadable record is only logged and the current state stays, whereas
    // LoadSaveDataAsync throws and stops the start.
    if (!record && !IsAbsentRecordSafe()) {
        engine::Log::Error("{}", kUnreadRecord);
        return;
    }
    TakeRecord(std::move(record));
    RecordContentOpen();
}

// No record is the player's real state only when the stored state is loaded and holds no minion
// document, not even one that did not read.
bool MinionManager::IsAbsentRecordSafe() const {
    // Without a save manager there is no stored record to overwrite, so a missing one is accepted.
    auto saves = Managers::Find<SaveDataManager>();
    return !saves || (saves->IsDataLoaded && !saves->CachedRecord(ESaveDataType::Minion));
}

// Makes a record the current one; the order matters. Empty entries go first, because the bonus
// sums dereference each entry unchecked. The member is set next, since AddMissingEntries,
// SaveAsync and CheckDailyReset all work on it and not on the parameter. A null record becomes a
// blank one, which is then filled from the tables.
void MinionManager::TakeRecord(std::shared_ptr<MinionSystemSaveData> record) {
    if (!record) record = std::make_shared<MinionSystemSaveData>();
    record->DropEmptyEntries();
    _saveData = std::move(record);
    _bonusVersion.Bump();
    if (AddMissingEntries()) SaveAsync();
    CheckDailyReset();
}

// Gives each minion in the tables an entry at the lowest level, with its own starting rarity.
// Existing entries are left alone, so a second run adds nothing, and an entry whose minion is no
// longer in the tables is kept. True means the record changed and the caller has to save it.
bool MinionManager::AddMissingEntries() {
    if (!_saveData) return false;
    bool added = false;
    for (const auto& [id, row] : _tables.Minions()) {
        if (_saveData->GetMinionData(id)) continue;
        auto entry = std::make_shared<MinionSaveData>();
        entry->minionId = id;
        entry->level = GetMinLevel();
        entry->currentRarity = row.minionRarity;
        entry->currentRank = GetMinRankForRarity(row.minionRarity);
        _saveData->minions.push_back(std::move(entry));
        added = true;
    }
    return added;
}

// Mirrors the content gate into the record in both directions, so the flag can also go back to
// false. It saves only on a change; otherwise each start would write the record again.
void MinionManager::RecordContentOpen() {
    auto gate = Managers::Find<ContentUnlockManager>();
    if (!gate || !_saveData) return;
    const bool open = gate->IsContentUnlocked(EContentType::Feature_Minion);
    if (open == _saveData->isUnlockLevelReached) return;
    _saveData->isUnlockLevelReached = open;
    SaveAsync();
}

// Undoes the subscription, the spawned list and the service, then runs the base clean-up. The
// tables and the record are not cleared here, so queries can still be answered from them.
void MinionManager::Cleanup() {
    if (_subscribed) {
        EventManager::Unsubscribe(GameEventType::DailyReset, this, &MinionManager::HandleDailyReset);
        _subscribed = false;
    }
    _spawnedControllers.clear();
    _gachaService.reset();
    BaseManager::Cleanup();
}

void MinionManager::OnApplicationPause(bool paused) {
    // Only going into the background saves, and at once, since the app may not come back from
    // there. Coming back does nothing.
    if (!paused) return;
    if (auto saves = Managers::Find<SaveDataManager>()) saves->SaveImmediateAsync().Forget();
}

void MinionManager::HandleDailyReset() { CheckDailyReset(); }

// Compares calendar dates, not elapsed hours. With a last reset at 23:50, a check at 00:10 the
// next day resets after twenty minutes, while further checks on that day do nothing. A clock set
// back to an earlier date does not reset either. Called both when a record is taken and on the
// DailyReset event, so days missed while the game was closed are caught too.
void MinionManager::CheckDailyReset() {
    auto clock = Managers::Find<ServerTimeManager>();
    if (!_saveData || !clock) return;
    const engine::DateTime now = clock->NowUnscaled();
    const engine::DateTime last = engine::DateTime::FromUnixSeconds(_saveData->lastDailyResetTime);
    if (now.Date() <= last.Date()) return;
    _saveData->dailyPurchasedCount = 0;
    // Both tick counts are cut to whole seconds and then subtracted, which gives the Unix seconds
    // that FromUnixSeconds reads back above. A moment 10.7 seconds after the epoch is stored as
    // 10.
    _saveData->lastDailyResetTime = now.Ticks() / engine::TimeSpan::kTicksPerSecond -
                                    engine::DateTime::kUnixEpochTicks / engine::TimeSpan::kTicksPerSecond;
    SaveAsync();
}

// Also marks the bonuses as changed, because they are worked out from the record; this happens
// even when there is no record to save. The save is started and not awaited, so callers go on at
// once and do not learn its outcome.
void MinionManager::SaveAsync() {
    _bonusVersion.Bump();
    if (!_saveData) return;
    if (auto saves = Managers::Find<SaveDataManager>())
        saves->SaveDataAsync(ESaveDataType::Minion, engine::ShareRecord(_saveData)).Forget();
}

void MinionManager::SetTablesForTest(MinionTables tables) {
    _tables = std::move(tables);
    ResetRankSpan();
    _bonusVersion.Bump();
}

// Unlike TakeRecord, a null record stays null here and no daily reset is checked. Set the tables
// first, as the missing entries are filled from them.
void MinionManager::SetSaveDataForTest(std::shared_ptr<MinionSystemSaveData> record) {
    _saveData = std::move(record);
    _bonusVersion.Bump();
    if (!_saveData) return;
    _saveData->DropEmptyEntries();
    if (AddMissingEntries()) SaveAsync();
}

// ---------------------------------------------------------------- queries

const MinionDataSO* MinionManager::GetMinionData(int32_t minionId) const { return _tables.Minion(minionId); }

std::optional<Sprite> MinionManager::GetMinionIcon(int32_t minionId) const {
    return MinionIconProvider::Instance().GetIcon(minionId, GetMinionData(minionId));
}

BaseMinionController* MinionManager::GetMinionPrefab(int32_t minionId) const {
    return MinionIconProvider::Instance().GetPrefab(minionId, GetMinionData(minionId));
}

// Sorted by index, with rows of equal index left in table order. The pointers lead into the tables
// and must not be kept across a reload.
std::vector<const MinionDataSO*> MinionManager::GetAllMinionData() const {
    std::vector<const MinionDataSO*> rows;
    for (const auto& [id, row] : _tables.Minions()) rows.push_back(&row);
    engine::StableSortBy(rows, [](const MinionDataSO* row) { return row->index; });
    return rows;
}

std::shared_ptr<MinionSaveData> MinionManager::GetMinionSaveData(int32_t minionId) const {
    return _saveData ? _saveData->GetMinionData(minionId) : nullptr;
}

// Never null. Without a record each call makes a new blank one that is not stored, so changes
// written to it are lost.
std::shared_ptr<MinionSystemSaveData> MinionManager::GetSaveData() const {
    return _saveData ? _saveData : std::make_shared<MinionSystemSaveData>();
}

bool MinionManager::IsUnlocked(int32_t minionId) const {
    auto entry = GetMinionSaveData(minionId);
    return entry && entry->isUnlocked;
}

const MinionUpgradeDataSO* MinionManager::GetUpgradeData(int32_t level) const { return _tables.Level(level); }
const MinionSkillDataSO* MinionManager::GetSkillData(int32_t skillId) const { return _tables.Skill(skillId); }
const std::vector<MinionDropDataSO>& MinionManager::GetDropDataList() const { return _tables.Drops(); }

// An unknown id answers Gem, a real currency, so the result alone does not show that the minion
// exists.
ECurrencyType MinionManager::GetFragmentCurrencyType(int32_t minionId) const {
    const MinionDataSO* row = GetMinionData(minionId);
    return row ? row->rankupCurrencyType : ECurrencyType::Gem;
}

// A missing step gives default values, so callers need no null check but cannot tell it from a row
// holding those same values.
MinionGradeValues MinionManager::GetGradeDataByStartRarity(EMinionRarity startRarity,
                                                           EMinionRarity currentRarity, int32_t rank) const {
    const MinionGradeDataSO* step = _tables.Grade(startRarity, currentRarity, rank);
    if (!step) return {};
    return {step->atkInheritance, step->eliteBossDmgBonus, step->fragmentCost};
}

// Takes the start rarity from the minion's own row, so callers pass only the rarity and rank of
// the step they ask about.
MinionGradeValues MinionManager::GetGradeDataByMinionId(int32_t minionId, EMinionRarity currentRarity,
                                                        int32_t rank) const {
    const MinionDataSO* row = GetMinionData(minionId);
    if (!row) return {};
    return GetGradeDataByStartRarity(row->minionRarity, currentRarity, rank);
}

// The rarity passed in is that of the step being priced, not the start rarity, which is looked up
// through the id.
int32_t MinionManager::GetRequiredFragmentsByStartRarity(int32_t minionId, EMinionRarity currentRarity,
                                                         int32_t rank) const {
    return GetGradeDataByMinionId(minionId, currentRarity, rank).fragmentCost;
}

MinionGradeInfo MinionManager::GetGradeInfo(int32_t minionId, EMinionRarity currentRarity,
                                            int32_t rank) const {
    const MinionGradeValues values = GetGradeDataByMinionId(minionId, currentRarity, rank);
    return {currentRarity, rank, values.atkInheritance, values.eliteBossDmgBonus, values.fragmentCost};
}

void MinionManager::ResetRankSpan() {
    minRankPerRarity = kUnsetMinRank;
    maxRankPerRarity = kUnsetMaxRank;
}

int32_t MinionManager::GetMinRankForRarity(EMinionRarity rarity) const {
    if (minRankPerRarity != kUnsetMinRank) return minRankPerRarity;
    for (const MinionGradeDataSO& row : *_tables.GradeRows(EMinionRarity::Uncommon))
        if (row.minionRarity == rarity && row.rank < minRankPerRarity) minRankPerRarity = row.rank;
    return minRankPerRarity;
}

int32_t MinionManager::GetMaxRankForRarity(EMinionRarity rarity) const {
    if (maxRankPerRarity != kUnsetMaxRank) return maxRankPerRarity;
    for (const MinionGradeDataSO& row : *_tables.GradeRows(EMinionRarity::Uncommon))
        if (row.minionRarity == rarity && row.rank > maxRankPerRarity) maxRankPerRarity = row.rank;
    return maxRankPerRarity;
}

// Counts on the rarities being numbered one after the other. Mythic returns itself, which
// GetNextPromotionInfo takes as the end of the ladder.
EMinionRarity MinionManager::GetNextRarity(EMinionRarity rarity) {
    if (rarity == EMinionRarity::Mythic) return EMinionRarity::Mythic;
    return static_cast<EMinionRarity>(static_cast<int32_t>(rarity) + 1);
}

// The lowest level in the table, but at least 1: levels 3, 1 and 2 give 1, and so does a table
// that starts at 0. The rows need not be sorted.
int32_t MinionManager::GetMinLevel() const {
    const auto& levels = _tables.Levels();
    if (levels.empty()) return kFallbackMinLevel;
    int32_t lowest = levels.front().level;
    for (const MinionUpgradeDataSO& row : levels) lowest = std::min(lowest, row.level);
    return std::max(lowest, 1);
}

// Finds the step after the current one without changing the entry. Below the top rank it is the
// next rank of the same rarity; at the top it is the lowest rank of the next rarity. With a top
// rank of 3, rank 2 leads to rank 3, and rank 3 leads to the next rarity. At the top of the last
// rarity the current step comes back with hasCost false.
MinionPromotionStep MinionManager::GetNextPromotionInfo(int32_t minionId, const MinionSaveData& entry) const {
    MinionPromotionStep next{entry.currentRarity, entry.currentRank + 1, false};
    if (entry.currentRank >= GetMaxRankForRarity(entry.currentRarity)) {
        const EMinionRarity rarity = GetNextRarity(entry.currentRarity);
        if (rarity == entry.currentRarity) return {entry.currentRarity, entry.currentRank, false};
        next = {rarity, GetMinRankForRarity(rarity), false};
    }
    // A step counts as payable only with a cost above 0, so a step whose cost is 0 is reported as
    // having none.
    next.hasCost = GetRequiredFragmentsByStartRarity(minionId, next.rarity, next.rank) > 0;
    return next;
}

MinionPromotionPreview MinionManager::GetNextPromotionInfoForUI(int32_t minionId,
                                                                const MinionSaveData& entry) const {
    const MinionPromotionStep next = GetNextPromotionInfo(minionId, entry);
    // With no payable step the preview repeats the current rarity and rank beside an empty grade
    // info, so the screen never shows a step that has no price.
    if (!next.hasCost) return {entry.currentRarity, entry.currentRank, MinionGradeInfo{}};
    return {next.rarity, next.rank, GetGradeInfo(minionId, next.rarity, next.rank)};
}

// Without a record the list is empty, so the spawning and loadout loops simply do nothing.
std::vector<std::shared_ptr<MinionSaveData>> MinionManager::GetEquippedMinions() const {
    return _saveData ? _saveData->GetEquippedMinions() : std::vector<std::shared_ptr<MinionSaveData>>{};
}

// Goes through GetAllMinionData, so the pieces come in the same index order as the minions.
std::vector<MinionPieceRow> MinionManager::MinionPieceRows() const {
    std::vector<MinionPieceRow> rows;
    for (const MinionDataSO* row : GetAllMinionData())
        rows.push_back({row->minionRarity, row->index, row->rankupCurrencyType});
    return rows;
}

}  // namespace cb
