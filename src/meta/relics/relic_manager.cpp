// The relic manager's start-up, its saved document and its table queries.
#include "meta/relics/relic_manager.h"

#include <algorithm>
#include <stdexcept>

#include "battle/damage/damage_calculation_manager.h"
#include "core/data/balance_data_manager.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/values/stable_sort.h"
#include "meta/relics/relic_gacha_service.h"
#include "meta/relics/relic_tables.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

// Reads the relic tables into lookups and keeps the player's relic records in a map by relic id,
// beside an array of equipped slots. The stored document arrives either through the start-up load
// or through the apply hook, and both end in TakeDocument, which rebuilds the map and the slots
// from it. SaveRelicDataAsync goes the other way: it rewrites the document's list from the map and
// hands the document to the save service. Replacing tables or records ends in InvalidateCache,
// because the cached bonuses are worked out from them. The start-up also creates the gacha
// service, after the tables and any stored relics are in place.
const ManagerRegistration<RelicManager> kRelicManagerRow("RelicManager");
const SaveKindRecord<RelicSystemSaveData> kRelicsKind(ESaveDataType::Relics);

constexpr int kApplyPlace = 20;
constexpr int kGatherPlace = 27;  // among the records taken whole
constexpr const char* kUnreadDocument =
    "the stored relic document could not be read; it is kept as it stands";

// The first entry of rows sorted by key whose key is not before `key`.
template <typename Rows, typename Key>
auto FirstNotBefore(Rows& rows, const Key& key) {
    // A binary search, so rows must already be sorted by key. The result can be the end or the
    // next larger key; callers have to check for both before they treat it as a match.
    return std::lower_bound(rows.begin(), rows.end(), key,
                            [](const auto& entry, const Key& wanted) { return entry.first < wanted; });
}

// The launch loads the player's state after the managers have started: it reaches the manager here.
engine::Task<> ApplyRelics(std::shared_ptr<RelicSystemSaveData> document) {
    auto relics = Managers::Find<RelicManager>();
    // A manager that has not started ignores the document. It loses nothing by that, since
    // InitializeAsync asks the save service itself once the stored state is loaded.
    if (relics && relics->IsInitialized()) relics->AdoptLoadedDocument(std::move(document));
    co_return;
}
engine::Task<engine::AnyRecord> GatherRelics(engine::DateTime) {
    auto relics = Managers::Find<RelicManager>();
    // Answers with an empty record until the manager has started; otherwise GetRelicSystemSaveData
    // would supply a blank document that looks like real progress.
    if (!relics || !relics->IsInitialized()) co_return engine::AnyRecord();
    co_return engine::ShareRecord(relics->GetRelicSystemSaveData());
}
const SaveApplyRegistration<RelicSystemSaveData> kApply(ESaveDataType::Relics, kApplyPlace, &ApplyRelics);
const SaveGatherRegistration kGather(ESaveDataType::Relics, kGatherPlace, &GatherRelics);

}  // namespace

RelicManager::RelicManager() = default;
RelicManager::~RelicManager() = default;

// ---------------------------------------------------------------- start-up

engine::Task<> RelicManager::InitializeAsync() {
    // A repeated call on a started manager does nothing, so the tables and the gacha service are
    // not rebuilt under their users.
    if (IsInitialized()) co_return;
    co_await BaseManager::InitializeAsync();
    _saveDataManager = Managers::Find<SaveDataManager>();
    _damageCalculationManager = Managers::Find<DamageCalculationManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    LoadTables();
    try {
        // Before the player's state is loaded (the launch) the document comes with the loaded state.
        if (!_saveDataManager || _saveDataManager->IsDataLoaded) co_await LoadSaveDataAsync();
        // The service needs its tables and must exist before its own document can load. A failure
        // in that load also lands in the catch below and fails the whole start-up.
        StartGacha();
        co_await _gachaService->LoadSaveDataAsync();
    } catch (...) {
        // A failed start-up is tried again from the beginning.
        BaseManager::Cleanup();
        throw;
    }
}

void RelicManager::LoadTables() {
    RelicTables::ReadInto(RelicTables::kRelicTable, _relicDataMap, &RelicDataSOParser::FromJson,
                          [](const RelicData& row) { return row.id; });
    RelicTables::ReadInto(RelicTables::kUpgradeTable, _upgradeDataByLevel,
                          &RelicUpgradeDataSOParser::FromJson,
                          [](const RelicUpgradeDataData& row) { return row.level; });
    // A table that does not load leaves the rows of the previous load in place; the clear happens
    // once the new rows are at hand. The skill table below works the same way.
    if (auto rows = RelicTables::Load<RelicRankupDataJsonData>(RelicTables::kRankupTable)) {
        _rankupDataMap.clear();
        for (const auto& raw : *rows) {
            RelicRankupDataData row = RelicRankupDataSOParser::FromJson(raw);
            PutRankupRow(row);
        }
    }
    if (auto rows = RelicTables::Load<RelicSkillDataJsonData>(RelicTables::kSkillTable)) {
        _relicSkillDataById.Clear();
        _relicSkillDataByType.clear();
        for (const auto& raw : *rows) {
            RelicSkillDataData row = RelicSkillDataSOParser::FromJson(raw);
            _relicSkillDataById.InsertOrAssign(row.id, row);
            // Rows without a skill type can be found by id but not by type. The two lookups also
            // treat a repeated id differently: the id lookup keeps the last row, while the type
            // list keeps each of them.
            if (row.skillType != ERelicSkillType::None) _relicSkillDataByType[row.skillType].push_back(row);
        }
        // The rank lookups stop at the first row above the wanted rank, so each list has to
        // ascend: ranks 3, 1, 2 become 1, 2, 3. The stable sort leaves rows of equal rank in table
        // order.
        for (auto& [type, list] : _relicSkillDataByType)
            engine::StableSort(list, [](const RelicSkillDataData& a, const RelicSkillDataData& b) {
                return a.rank < b.rank;
            });
    }
    InvalidateCache();
}

void RelicManager::SetTablesForTest(std::vector<RelicData> relics, std::vector<RelicUpgradeDataData> levels,
                                    std::vector<RelicRankupDataData> ranks,
                                    std::vector<RelicSkillDataData> skills) {
    // An empty argument leaves that table as it is, so a test can replace one table and keep the
    // others.
    if (!relics.empty()) _relicDataMap.Clear();
    for (RelicData& row : relics) _relicDataMap.InsertOrAssign(row.id, std::move(row));
    if (!levels.empty()) _upgradeDataByLevel.Clear();
    for (const RelicUpgradeDataData& row : levels) _upgradeDataByLevel.InsertOrAssign(row.level, row);
    if (!ranks.empty()) _rankupDataMap.clear();
    for (const RelicRankupDataData& row : ranks) PutRankupRow(row);
    if (!skills.empty()) {
        _relicSkillDataById.Clear();
        _relicSkillDataByType.clear();
    }
    for (const RelicSkillDataData& row : skills) {
        _relicSkillDataById.InsertOrAssign(row.id, row);
        if (row.skillType != ERelicSkillType::None) _relicSkillDataByType[row.skillType].push_back(row);
    }
    for (auto& [type, list] : _relicSkillDataByType)
        engine::StableSort(
            list, [](const RelicSkillDataData& a, const RelicSkillDataData& b) { return a.rank < b.rank; });
    InvalidateCache();
}

// A stored document that could not be read is kept as it stands: starting over with an empty one
// would save it over the player's relics. The start-up fails instead and is tried again.
engine::Task<> RelicManager::LoadSaveDataAsync() {
    // Without a save service no document is taken: _saveData stays as it was, and while it is null
    // SaveRelicDataAsync does nothing.
    if (!_saveDataManager) co_return;
    auto document = co_await _saveDataManager->LoadDataAsync<RelicSystemSaveData>(ESaveDataType::Relics);
    // A null document that passes this check belongs to a player with no stored relics, and
    // TakeDocument then starts an empty one.
    if (!document && !IsAbsentDocumentSafe()) throw std::runtime_error(kUnreadDocument);
    TakeDocument(std::move(document));
}

// No document is the player's real state only when the stored state is loaded and holds no relic
// document, not even one that did not read.
bool RelicManager::IsAbsentDocumentSafe() const {
    auto saves = Managers::Find<SaveDataManager>();
    // While the stored state is still loading the answer is no, because a missing document proves
    // nothing yet. With no save service there is nothing stored that could be overwritten.
    return !saves || (saves->IsDataLoaded && !saves->CachedRecord(ESaveDataType::Relics));
}

void RelicManager::AdoptLoadedDocument(std::shared_ptr<RelicSystemSaveData> document) {
    // The same object coming back must not be taken again: the map may hold records added since
    // the last save, and a rebuild from the document's list would drop them.
    if (document && document == _saveData) return;
    // Unlike the start-up load, this path does not throw. It logs the error and the manager goes
    // on with the state it already has.
    if (!document && !IsAbsentDocumentSafe()) {
        engine::Log::Error("{}", kUnreadDocument);
        return;
    }
    TakeDocument(std::move(document));
}

void RelicManager::TakeDocument(std::shared_ptr<RelicSystemSaveData> document) {
    if (!document) document = std::make_shared<RelicSystemSaveData>();
    // From here the manager shares the document with whoever delivered it, so the identity check
    // in AdoptLoadedDocument can recognise it later.
    _saveData = std::move(document);
    _playerRelicMap.Clear();
    _equippedSlots = {};
    for (const Record& record : _saveData->playerRelics) {
        // Null entries are skipped, which lets the other methods use the map's records without a
        // null check. When two entries share a relic id, the later one stays in the map.
        if (!record) continue;
        _playerRelicMap.InsertOrAssign(record->relicId, record);
        // A record marked equipped with a slot of -1 or MAX_EQUIP_SLOTS stays in the map but fills
        // no slot; without the range check it would write outside the array. If two records name
        // the same slot, the later one gets it.
        if (record->isEquipped && record->slotIndex >= 0 && record->slotIndex < MAX_EQUIP_SLOTS)
            _equippedSlots[static_cast<size_t>(record->slotIndex)] = record;
    }
    InvalidateCache();
}

void RelicManager::StartGacha() {
    if (_gachaService) _gachaService->Cleanup();
    // The service has to be owned by a shared_ptr, because its LoadSaveDataAsync calls
    // shared_from_this.
    _gachaService = std::make_shared<RelicGachaService>();
    _gachaService->LoadTableData(Managers::Find<BalanceDataManager>().Get(),
                                 Managers::Find<ServerTimeManager>().Get());
}

void RelicManager::Cleanup() {
    _relicDataMap.Clear();
    _relicSkillDataById.Clear();
    _relicSkillDataByType.clear();
    _upgradeDataByLevel.Clear();
    _rankupDataMap.clear();
    _playerRelicMap.Clear();
    _equippedSlots = {};
    InvalidateCache();
    _saveData.reset();
    _saveDataManager = {};
    _currencyManager = {};
    // A load still in progress holds its own reference to the service, so reset alone might not
    // end it; Cleanup is called explicitly first. The relic document is not saved on this path, so
    // changes must have been saved before.
    if (_gachaService) _gachaService->Cleanup();
    _gachaService.reset();
    BaseManager::Cleanup();
}

void RelicManager::InvalidateCache() const {
    // Called after each replacement of tables or records. Bumping the version as well as clearing
    // the caches marks bonuses computed earlier as out of date.
    _typeBonusCache.clear();
    _unitBonusCache.clear();
    _bonusVersion.Bump();
}

// Started without waiting after every change; the save service keeps the document object itself.
void RelicManager::SaveRelicDataAsync() {
    if (!_saveDataManager || !_saveData) return;
    // The map is the authority, so the list is rebuilt from it in full. Null entries and repeated
    // ids that came with the loaded document disappear at the first save.
    _saveData->playerRelics.clear();
    for (const auto& [id, record] : _playerRelicMap) _saveData->playerRelics.push_back(record);
    _saveDataManager->SaveDataAsync(ESaveDataType::Relics, engine::ShareRecord(_saveData)).Forget();
}

CurrencyManager* RelicManager::Wallet() const { return _currencyManager.Get(); }

// ---------------------------------------------------------------- queries

std::vector<const RelicData*> RelicManager::GetAllRelicData() const {
    // The pointers lead into the table map, so they must not be kept across a table reload or
    // Cleanup.
    std::vector<const RelicData*> rows;
    rows.reserve(_relicDataMap.size());
    for (const auto& [id, row] : _relicDataMap) rows.push_back(&row);
    return rows;
}

std::vector<RelicManager::Record> RelicManager::GetOwnedRelics() const {
    std::vector<Record> owned;
    for (const auto& [id, record] : _playerRelicMap)
        if (record->isOwned) owned.push_back(record);
    return owned;
}

const RelicData* RelicManager::GetEquippedRelicData(int32_t slotIndex) const {
    if (slotIndex < 0 || slotIndex >= MAX_EQUIP_SLOTS) return nullptr;
    const Record& record = _equippedSlots[static_cast<size_t>(slotIndex)];
    // Null covers a slot out of range, an empty slot and an equipped relic that has no table row.
    return record ? GetRelicData(record->relicId) : nullptr;
}

std::shared_ptr<RelicSystemSaveData> RelicManager::GetRelicSystemSaveData() const {
    // The fallback document is not stored in the manager, so changes made to it are lost.
    return _saveData ? _saveData : std::make_shared<RelicSystemSaveData>();
}

RelicManager::Record RelicManager::GetSaveData(int32_t relicId) const {
    const Record* record = _playerRelicMap.Find(relicId);
    return record ? *record : nullptr;
}

RelicManager::Record RelicManager::GetSaveData(ERelicSkillType skillType) const {
    const RelicSkillDataData* first = GetRelicSkillData(skillType);
    // The id of the type's lowest-rank skill row is used as the relic id.
    return first ? GetSaveData(first->id) : nullptr;
}

const RelicData* RelicManager::GetRelicData(int32_t relicId) const { return _relicDataMap.Find(relicId); }

const RelicData* RelicManager::GetRelicDataByPieceCurrency(ECurrencyType currency) const {
    for (const auto& [id, row] : _relicDataMap)
        if (row.rankupCurrency == currency) return &row;
    return nullptr;
}

const RelicSkillDataData* RelicManager::GetRelicSkillData(int32_t skillRowId) const {
    return _relicSkillDataById.Find(skillRowId);
}

const RelicSkillDataData* RelicManager::GetRelicSkillData(ERelicSkillType skillType) const {
    auto it = _relicSkillDataByType.find(skillType);
    return it == _relicSkillDataByType.end() || it->second.empty() ? nullptr : &it->second.front();
}

const RelicSkillDataData* RelicManager::GetRelicSkillData(ERelicSkillType skillType,
                                                          int32_t currentRank) const {
    auto it = _relicSkillDataByType.find(skillType);
    if (it == _relicSkillDataByType.end()) return nullptr;
    const RelicSkillDataData* found = nullptr;
    for (const RelicSkillDataData& row : it->second) {
        // Picks the highest rank not above currentRank: with rows of rank 1, 3 and 5, a
        // currentRank of 4 gives the row of rank 3, and 0 gives null.
        if (row.rank > currentRank) break;
        found = &row;
    }
    return found;
}

std::vector<RelicSkillDataData> RelicManager::GetRelicSkillDataList(ERelicSkillType skillType,
                                                                    int32_t currentRank) const {
    std::vector<RelicSkillDataData> rows;
    auto it = _relicSkillDataByType.find(skillType);
    if (it == _relicSkillDataByType.end()) return rows;
    for (const RelicSkillDataData& row : it->second) {
        // Collects each row reached so far, not just the highest: with ranks 1, 3 and 5, a
        // currentRank of 4 returns the rows of 1 and 3. They are copies, so they outlive a table
        // reload.
        if (row.rank > currentRank) break;
        rows.push_back(row);
    }
    return rows;
}

const RelicUpgradeDataData* RelicManager::GetUpgradeData(int32_t level) const {
    return _upgradeDataByLevel.Find(level);
}

// A later row of the same grade and rank replaces the earlier one.
void RelicManager::PutRankupRow(const RelicRankupDataData& row) {
    const GradeRank key{row.grade, row.rank};
    // Inserting at the found place keeps the rows sorted, which this search and the one in
    // GetRankupData depend on; appending would break both.
    auto at = FirstNotBefore(_rankupDataMap, key);
    if (at != _rankupDataMap.end() && at->first == key)
        at->second = row;
    else
        _rankupDataMap.emplace(at, key, row);
}

const RelicRankupDataData* RelicManager::GetRankupData(ERelicGrade grade, int32_t rank) const {
    const GradeRank key{grade, rank};
    auto it = FirstNotBefore(_rankupDataMap, key);
    // The search may stop at a neighbouring key, so the key is compared again; a missing rank
    // gives null instead of the costs of another.
    return it == _rankupDataMap.end() || it->first != key ? nullptr : &it->second;
}

bool RelicManager::IsOwned(int32_t relicId) const {
    const Record record = GetSaveData(relicId);
    return record && record->isOwned;
}

bool RelicManager::IsMaxRank(int32_t relicId) const {
    const Record record = GetSaveData(relicId);
    return record && record->currentRank >= MAX_RANK;
}

bool RelicManager::IsMaxEnhance(int32_t relicId) const {
    const RelicData* row = GetRelicData(relicId);
    // Rare relics count as fully enhanced whatever their level, even when the player has no record
    // of them.
    if (row && row->grade == ERelicGrade::Rare) return true;
    const Record record = GetSaveData(relicId);
    return record && record->enhanceLevel >= MAX_ENHANCE_LEVEL;
}

// A box's named relic gives the pieces that its first rank takes.
std::optional<RelicUnlockPieces> RelicManager::UnlockPiecesOf(int32_t relicId) const {
    const RelicData* relic = GetRelicData(relicId);
    if (!relic) return std::nullopt;
    // An unknown relic gives no result at all, while a known relic without a rank 1 row still
    // gives its currency with perRelic left empty. If that row asks for 30 fragments, perRelic is
    // 30.
    RelicUnlockPieces pieces{relic->rankupCurrency, std::nullopt};
    if (const RelicRankupDataData* unlock = GetRankupData(relic->grade, 1))
        pieces.perRelic = unlock->fragmentAmount;
    return pieces;
}

}  // namespace cb
