/*
 * Keeps the player's enemy book: which enemy kinds were met, how often each was killed, the level
 * reached and the damage bonus it gives. Table rows are loaded at start-up and looked up by enemy
 * id, while the player's entries come from the save and grow through play. A spawn unlocks an
 * entry, and only then do kills count towards levels and can the one-time reward be claimed.
 * Bonuses are kept between lookups, so every change to rows or levels must be followed by
 * BonusesChanged. Rows have to be in place before a save is applied, because each entry's enemy
 * type is read from them.
 */
#include "lobby/enemy_book/enemy_book_manager.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/data/balance_data_manager.h"
#include "core/data/static_tables.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/tasks/waits.h"
#include "engine/values/enum_names.h"
#include "lobby/enemy_book/enemy_book_reward_badges.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

// Nothing refers to these constants by name; constructing them during static initialisation is
// what ties the manager and its save kind to the program.
const ManagerRegistration<EnemyBookManager> kRow("EnemyBookManager");
const SaveKindRecord<EnemyBookSaveDataType> kKind(ESaveDataType::EnemyBook);
constexpr int kApplyPlace = 60;
constexpr int kGatherPlace = 60;

engine::Task<> ApplyEnemyBook(std::shared_ptr<EnemyBookSaveDataType> record) {
    if (auto book = Managers::Find<EnemyBookManager>())
        co_await book->ApplyLoadedDataAsync(std::move(record));
}
// Without a manager the result is an empty record; otherwise it is a fresh copy of the entries,
// detached from later kills. The time argument is not used.
engine::Task<engine::AnyRecord> GatherEnemyBook(engine::DateTime) {
    auto book = Managers::Find<EnemyBookManager>();
    if (!book) co_return engine::AnyRecord();
    co_return engine::ShareRecord(std::make_shared<EnemyBookSaveDataType>(book->GetSaveData()));
}
const SaveApplyRegistration<EnemyBookSaveDataType> kApply(ESaveDataType::EnemyBook, kApplyPlace,
                                                          &ApplyEnemyBook);
const SaveGatherRegistration kGather(ESaveDataType::EnemyBook, kGatherPlace, &GatherEnemyBook);

// The comma expression turns the call into an initialiser, so the alias is registered during
// static initialisation, before any table is loaded.
const bool kPackedAlias =
    (ResourceManager::RegisterAlias(EnemyBookManager::kPackedPath, "tables/enemies/enemy_book"), true);

// "Never" is MinValue in memory and 0 in the save. FromTicks reverses exactly this mapping, so the
// two have to change together.
int64_t ToTicks(engine::DateTime time) { return time == engine::DateTime::MinValue() ? 0 : time.ToBinary(); }
engine::DateTime FromTicks(int64_t ticks) {
    return ticks == 0 ? engine::DateTime::MinValue() : engine::DateTime::FromBinary(ticks);
}

}  // namespace

engine::Task<> EnemyBookManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    co_await LoadAllEnemyBookDataAsync();
}

// The bonuses are derived from the data cleared above, so they must be dropped as well, or lookups
// could still return values of the old rows.
void EnemyBookManager::Cleanup() {
    _enemyBookEntries.Clear();
    _enemyBookDataCache.clear();
    _allEnemyBookData.clear();
    BonusesChanged();
    BaseManager::Cleanup();
}

EnemyBookDataSO EnemyBookManager::FromJson(const EnemyBookJsonData& row) {
    EnemyBookDataSO out;
    out.enemyID = row.enemyID;
    out.enemyName = row.enemyName;
    out.enemyType = static_cast<EEnemyType>(row.enemyType);
    out.typeName = static_cast<EEnemyRaceType>(row.typeName);
    out.enemyDescription = row.enemyDescription;
    // A unit name that does not parse is left out, so the list can be shorter than in the table.
    for (const std::string& name : row.unitType)
        if (auto unit = engine::ParseEnum<EUnitType>(name)) out.unitType.push_back(*unit);
    out.killsPerLevel = row.killsPerLevel;
    out.damageBoostLevel1 = row.damageBoostLevel1;
    out.damageBoostLevel2 = row.damageBoostLevel2;
    out.damageBoostLevel3 = row.damageBoostLevel3;
    out.damageBoostLevel4 = row.damageBoostLevel4;
    out.damageBoostLevel5 = row.damageBoostLevel5;
    out.currencyType = static_cast<ECurrencyType>(row.currencyType);
    out.amount = row.amount;
    return out;
}

// The text is parsed before anything is cleared, so a failed read keeps the rows already loaded.
// If an id occurs twice, the list holds both rows and the lookup the later one. A successful load
// invalidates pointers obtained earlier from GetEnemyBookData.
bool EnemyBookManager::LoadRows(const std::string& json) {
    auto rows = StaticTables::ReadRows<EnemyBookJsonData>(json);
    if (!rows) return false;
    _allEnemyBookData.clear();
    _enemyBookDataCache.clear();
    BonusesChanged();
    for (const EnemyBookJsonData& raw : *rows) {
        EnemyBookDataSO row = FromJson(raw);
        _allEnemyBookData.push_back(row);
        _enemyBookDataCache[row.enemyID] = row;
    }
    return true;
}

// The balance table first, then the copy packed with the game.
engine::Task<> EnemyBookManager::LoadAllEnemyBookDataAsync() {
    if (!Managers::Find<BalanceDataManager>()) co_return;
    std::string balance = StaticTables::BalanceText(kTableName);
    // Any non-empty balance text ends the load here, whether or not it can be read; the packed
    // copy is used only when that text is empty.
    if (!balance.empty()) {
        if (LoadRows(balance)) co_await engine::NextFrame();
        co_return;
    }
    LoadRows(StaticTables::PackedText(kPackedPath));
}

engine::DateTime EnemyBookManager::NowUtc() { return ServerTimeManager::NowOrSystemTime(); }

void EnemyBookManager::Dispatch(GameEventType type, const EnemyBookEntry& entry) {
    EnemyBookEventData data;
    data.EnemyID = entry.EnemyID;
    data.NewLevel = entry.CurrentLevel;
    data.KillCount = entry.KillCount;
    // Read through the kept bonuses, so a caller that has just changed a level must call
    // BonusesChanged before dispatching.
    data.DamageBonus = GetDamageBonus(entry.EnemyID);
    data.UpdateTimestamp();
    EventManager::Dispatch(type, data);
}

// Runs for each spawn but acts once per enemy kind: ids without a row and entries already unlocked
// return early. An entry that exists but is still locked is unlocked in place and keeps its
// counts.
void EnemyBookManager::RegisterEnemyOnSpawn(int32_t enemyId, int32_t enemyType) {
    if (!GetEnemyBookData(enemyId)) return;
    EnemyBookEntry* entry = _enemyBookEntries.Find(enemyId);
    if (entry && entry->IsUnlocked) return;
    if (!entry) {
        EnemyBookEntry created;
        created.EnemyID = enemyId;
        created.EnemyType = static_cast<EEnemyType>(enemyType);
        entry = &_enemyBookEntries.InsertOrAssign(enemyId, created);
    }
    entry->IsUnlocked = true;
    entry->FirstKillTime = NowUtc();
    // The event marks the first sighting, so a newly created entry goes out with a kill count of
    // 0.
    Dispatch(GameEventType::EnemyBookFirstKill, *entry);
}

// Kills of a kind that was never registered by a spawn are ignored. The count changes in memory
// only and reaches the save with the next snapshot from GetSaveData.
void EnemyBookManager::RecordEnemyKill(int32_t enemyId) {
    const EnemyBookDataSO* row = GetEnemyBookData(enemyId);
    EnemyBookEntry* entry = _enemyBookEntries.Find(enemyId);
    if (!row || !entry || !entry->IsUnlocked) return;
    ++entry->KillCount;
    entry->LastKillTime = NowUtc();
    int32_t level = CalculateLevel(entry->KillCount, row->killsPerLevel);
    // Levels only rise here: a saved level above what the kills would give stays, and no event is
    // sent for it.
    if (level <= entry->CurrentLevel) return;
    entry->CurrentLevel = level;
    BonusesChanged();
    Dispatch(GameEventType::EnemyBookLevelUp, *entry);
}

int32_t EnemyBookManager::CalculateLevel(int32_t killCount, int32_t killsPerLevel) {
    // Guards the division below against zero. With 10 kills per level, 25 kills give 25 / 10 = 2,
    // and results above kMaxLevel are cut to it.
    if (killsPerLevel < 1) return 0;
    return std::clamp(killCount / killsPerLevel, 0, kMaxLevel);
}

float EnemyBookManager::BonusAtLevel(const EnemyBookDataSO& row, int32_t level) const {
    switch (level) {
        case 1:
            return row.damageBoostLevel1;
        case 2:
            return row.damageBoostLevel2;
        case 3:
            return row.damageBoostLevel3;
        case 4:
            return row.damageBoostLevel4;
        case 5:
            return row.damageBoostLevel5;
        default:
            // Level 0 and anything beyond 5 give no bonus.
            return 0;
    }
}

const EnemyBookManager::KeptBonus& EnemyBookManager::KeepDamageBonus(int32_t enemyId) const {
    // The unsigned cast keeps the index in range for negative ids. Ids that share a slot overwrite
    // each other, which is why the id and version are stored with the value. A bonus of 25 percent
    // is kept with the factor 1.25. The returned reference shows new contents once the slot is
    // refilled.
    KeptBonus& kept = _keptBonuses[static_cast<uint32_t>(enemyId) % kKeptBonusSlots];
    const float bonus = LookUpDamageBonus(enemyId);
    kept = {enemyId, _bonusVersion, bonus, 1 + bonus / 100};
    return kept;
}

float EnemyBookManager::LookUpDamageBonus(int32_t enemyId) const {
    const EnemyBookDataSO* row = GetEnemyBookData(enemyId);
    return row ? BonusAtLevel(*row, GetEnemyLevel(enemyId)) : 0;
}

const EnemyBookEntry* EnemyBookManager::GetEnemyBookEntry(int32_t enemyId) const {
    return _enemyBookEntries.Find(enemyId);
}
// Returns copies, so changing them does not affect the book.
std::vector<EnemyBookEntry> EnemyBookManager::GetAllEntries() const {
    std::vector<EnemyBookEntry> out;
    for (const auto& [id, entry] : _enemyBookEntries) out.push_back(entry);
    return out;
}
EEnemyType EnemyBookManager::GetEnemyType(int32_t enemyId) const {
    const EnemyBookDataSO* row = GetEnemyBookData(enemyId);
    return row ? row->enemyType : EEnemyType::Normal;
}
int32_t EnemyBookManager::GetEnemyLevel(int32_t enemyId) const {
    const EnemyBookEntry* entry = GetEnemyBookEntry(enemyId);
    return entry ? entry->CurrentLevel : 0;
}
const EnemyBookDataSO* EnemyBookManager::GetEnemyBookData(int32_t enemyId) const {
    auto found = _enemyBookDataCache.find(enemyId);
    return found == _enemyBookDataCache.end() ? nullptr : &found->second;
}
int32_t EnemyBookManager::GetKillsToNextLevel(int32_t enemyId) const {
    const EnemyBookDataSO* row = GetEnemyBookData(enemyId);
    const EnemyBookEntry* entry = GetEnemyBookEntry(enemyId);
    int32_t level = entry ? entry->CurrentLevel : 0;
    int32_t kills = entry ? entry->KillCount : 0;
    if (!row || level > 4) return 0;
    // With 10 kills per level, level 2 and 25 kills, 10 * 3 - 25 leaves 5. A loaded level can lag
    // behind its kills, and the lower bound then keeps the result from going negative: level 1
    // with 25 kills gives 0, not -5.
    return std::max(0, row->killsPerLevel * (level + 1) - kills);
}

// Claimed on the device: the wallet saves the reward, the book saves the claim.
engine::Task<std::optional<std::map<ECurrencyType, int32_t>>> EnemyBookManager::ClaimFirstKillRewardAsync(
    int32_t enemyId) {
    const EnemyBookDataSO* row = GetEnemyBookData(enemyId);
    EnemyBookEntry* entry = _enemyBookEntries.Find(enemyId);
    // No value means that the claim was refused, whereas an empty map means that it succeeded on a
    // row without a reward.
    if (!row || !entry || entry->HasClaimedReward || !entry->IsUnlocked) co_return std::nullopt;
    std::map<ECurrencyType, int32_t> reward;
    if (row->amount > 0) {
        reward[row->currencyType] = row->amount;
        if (auto wallet = Managers::Find<CurrencyManager>())
            wallet->ModifyCurrency(row->currencyType, row->amount);
    }
    // Marked before the save takes its snapshot, before the badge is checked and before the first
    // suspension, so a second call made while this one waits is refused.
    entry->HasClaimedReward = true;
    SaveDataAsync().Forget();
    if (auto* dots = FeatureBadges::Find<EnemyBookRewardBadges>()) dots->CheckEnemyBookRewardAvailability();
    co_await engine::NextFrame();
    co_return reward;
}

EnemyBookSaveDataType EnemyBookManager::GetSaveData() const {
    EnemyBookSaveDataType record;
    // The values are matched by position, so their order must follow the fields of
    // EnemyBookEntrySaveData. The enemy type is not saved; loading takes it from the table.
    for (const auto& [id, entry] : _enemyBookEntries)
        record.entries.push_back({entry.EnemyID, entry.KillCount, entry.CurrentLevel, entry.IsUnlocked,
                                  entry.HasClaimedReward, ToTicks(entry.FirstKillTime),
                                  ToTicks(entry.LastKillTime)});
    return record;
}

engine::Task<> EnemyBookManager::SaveDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    co_await saves->SaveDataAsync(
        ESaveDataType::EnemyBook,
        engine::ShareRecord(std::make_shared<EnemyBookSaveDataType>(GetSaveData())));
}

// Levels are taken as saved, not recomputed from the kills.
engine::Task<> EnemyBookManager::ApplyLoadedDataAsync(std::shared_ptr<EnemyBookSaveDataType> record) {
    // A null record keeps the current entries; any other replaces them all, even when it is empty.
    if (!record) co_return;
    _enemyBookEntries.Clear();
    for (const EnemyBookEntrySaveData& saved : record->entries) {
        EnemyBookEntry entry;
        entry.EnemyID = saved.enemyID;
        // Falls back to Normal when the table has no row for this id.
        entry.EnemyType = GetEnemyType(saved.enemyID);
        entry.KillCount = saved.killCount;
        entry.CurrentLevel = saved.currentLevel;
        entry.IsUnlocked = saved.isUnlocked;
        entry.HasClaimedReward = saved.hasClaimedReward;
        entry.FirstKillTime = FromTicks(saved.firstKillTime);
        entry.LastKillTime = FromTicks(saved.lastKillTime);
        _enemyBookEntries.InsertOrAssign(entry.EnemyID, entry);
    }
    // The levels behind the kept bonuses have just been replaced, so this comes before the wait,
    // during which other code may ask for a bonus.
    BonusesChanged();
    co_await engine::NextFrame();
}

}  // namespace cb
