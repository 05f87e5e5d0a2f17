/*
 * Loads the unit skin table and the player's saved skins, and answers which skins are owned, worn
 * or placed as skills. SetTable builds the lookups by group, id, rank and unit over one set of
 * shared rows. Owned skins are kept by group key and worn skins by unit; worn and placed entries
 * store a row id that is moved along when the skin ranks up. The table must be read before the
 * save record, because ApplySaveRecord drops ids the table does not know. Unlocking and ranking up
 * spend currency, change the state in memory, emit their signals and then save.
 */
#include "meta/skins/unit_skin_manager.h"

#include <algorithm>
#include <stdexcept>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/managers/manager_definition.h"
#include "core/text/localization_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "engine/values/composite_format.h"
#include "engine/values/invariant_text.h"
#include "engine/values/stable_sort.h"
#include "meta/skins/skin_modes.h"
#include "meta/skins/stored_skin_document.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {
const ManagerRegistration<UnitSkinManager> kUnitSkinManagerRow("UnitSkinManager");
const SaveKindRecord<UnitSkinSaveDataType> kUnitSkinKind(ESaveDataType::UnitSkin);

constexpr int kGatherPlace = 233;
const SaveGatherRegistration kGatherUnitSkins(ESaveDataType::UnitSkin, kGatherPlace,
                                              &GatherRecordOf<UnitSkinManager>);

// The lambda runs during static initialisation, so the row types and path aliases are registered
// without anyone calling it. The constant only gives it a place to run.
const bool kRegistered = [] {
    RegisterRowAsset<UnitSkinDataSO>("unit skin row");
    RegisterRowAsset<UnitSkinResourceConfigSO>("unit skin battle resources");
    ResourceManager::RegisterAlias(std::string(UnitSkinManager::kTablePath), "tables/skins/unit");
    ResourceManager::RegisterAlias(std::string(UnitSkinResourceConfigSO::kPath),
                                   "tables/skins/UnitSkinResourceConfig");
    return true;
}();

constexpr float kToastDuration = 0.1f;
void ShowDefaultToast(const std::string& text) {
    ToastManager::ShowToast(text, kToastDuration, ToastType::Default);
}
}  // namespace

// ---- start-up and saving ----

engine::Task<> UnitSkinManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _currencyManager = GetManager<CurrencyManager>();
    _saveDataManager = GetManager<SaveDataManager>();
    auto resources = GetManager<ResourceManager>();
    // A table or document that cannot be read fails the start-up: carrying on would overwrite the
    // player's skins with a partial state at the next save.
    if (resources) {
        std::vector<UnitSkinDataSO> rows;
        // Null entries are skipped, and the rows are copied out because SetTable moves what it is
        // given into rows of its own.
        for (const auto& row : co_await resources->LoadAllAsync<UnitSkinDataSO>(std::string(kTablePath)))
            if (row) rows.push_back(*row);
        // A table that gave no row did not load: reading the document against it would drop every
        // owned skin, and the next save would make that permanent.
        if (rows.empty()) {
            BaseManager::Cleanup();
            throw std::runtime_error("unit skin table " + std::string(kTablePath) + ": no rows read");
        }
        SetTable(std::move(rows));
    }
    if (_saveDataManager) {
        auto record = co_await _saveDataManager->LoadDataAsync<UnitSkinSaveDataType>(ESaveDataType::UnitSkin);
        // A null record can mean two things: nothing was ever stored, as for a new player, or the
        // stored document could not be read. Only the first may go on with no skins.
        if (!record &&
            !co_await stored_skin_document::IsAbsentAsync(_saveDataManager, ESaveDataType::UnitSkin)) {
            BaseManager::Cleanup();
            throw std::runtime_error(stored_skin_document::kUnread);
        }
        // ApplySaveRecord returns true when it had to move placed skills between slots. Saving at
        // once makes the stored placement match the one in memory.
        if (record && ApplySaveRecord(*record)) co_await SaveUnitSkinDataAsync();
    }
    if (resources) {
        // Unlike the table, the battle resources may be absent: a failure here is logged and the
        // start-up goes on, since no owned skin depends on them.
        try {
            SetResourceConfig(co_await resources->LoadResourceAsync<UnitSkinResourceConfigSO>(
                std::string(UnitSkinResourceConfigSO::kPath)));
        } catch (const engine::TaskCanceled&) {
            // Caught ahead of std::exception, so that a cancelled start-up stops and is not logged
            // as a missing resource.
            throw;
        } catch (const std::exception& error) {
            engine::Log::Warn("unit skins play with their units' own parts: {}", error.what());
        }
        co_await engine::NextFrame();
    }
    // Comes last because it needs both the table's groups and the owned ranks from the save
    // record.
    RegisterMaxRankConversions();
}

void UnitSkinManager::Cleanup() {
    BaseManager::Cleanup();
    _unitSkinDataDict.Clear();
    _unlockedSkins.Clear();
    _equippedSkills.clear();
    _equippedSkins.Clear();
    // The bonus sums are computed from the containers just emptied, so this counts as a change of
    // bonus.
    _bonusVersion.Bump();
}

void UnitSkinManager::SetTable(std::vector<UnitSkinDataSO> rows) {
    // The lookups hold plain pointers into rows that _rows owns. They are emptied before the rows
    // are released, so none is left pointing at a freed row.
    _unitSkinDataDict.Clear();
    _unitSkinGroups.Clear();
    _skinsByNumericId.Clear();
    _groupKeysByUnitType.Clear();
    _rows.clear();
    for (UnitSkinDataSO& source : rows) {
        // The group key is how rows are found and owned, and the lookups treat an empty key as no
        // skin, so a row without one is left out.
        if (source.unitSkinId.empty()) continue;
        // Each row is allocated on its own, so the pointers stored in the lookups stay valid while
        // _rows grows.
        _rows.push_back(std::make_shared<UnitSkinDataSO>(std::move(source)));
        const UnitSkinDataSO* row = _rows.back().get();
        _unitSkinGroups[row->unitSkinId].push_back(row);
        // If two rows share an id, the later one is found by id.
        _skinsByNumericId.InsertOrAssign(row->id, row);
    }
    for (auto& [key, group] : _unitSkinGroups) {
        // Other methods rely on front() being the lowest rank. Rows of equal rank keep their table
        // order.
        engine::StableSort(group, [](const UnitSkinDataSO* a, const UnitSkinDataSO* b) {
            return a->skinRank < b->skinRank;
        });
        for (const UnitSkinDataSO* row : group)
            _unitSkinDataDict.InsertOrAssign(GetCompositeKey(key, row->skinRank), row);
        // The group is filed under the unit of its lowest rank, so all ranks of a skin are
        // expected to name the same unit.
        if (!group.empty()) _groupKeysByUnitType[group.front()->targetUnit].push_back(key);
    }
    _bonusVersion.Bump();
}

bool UnitSkinManager::ApplySaveRecord(const UnitSkinSaveDataType& record) {
    _bonusVersion.Bump();
    // Owned skins are restored first, because the placed skills below are checked against them.
    _unlockedSkins.Clear();
    for (const UnlockedUnitSkinSaveData& saved : record.unlockedSkins) {
        // A skin whose id is no longer in the table is dropped. If a group key appears twice, the
        // later entry stays.
        if (!FindRow(saved.skinId)) continue;
        _unlockedSkins.InsertOrAssign(
            saved.groupKey, UnlockedUnitSkinData{saved.groupKey, saved.skinId, saved.groupKey, saved.rank,
                                                 engine::DateTime::FromBinary(saved.unlockTime)});
    }
    _equippedSkills.clear();
    for (const EquippedUnitSkinSkillSaveData& saved : record.equippedSkills)
        if (FindRow(saved.skinId)) _equippedSkills.push_back({saved.skinId, saved.slotIndex, saved.subIndex});
    // A placed skill always names the owned rank's row of an owned skin.
    std::erase_if(_equippedSkills, [this](const EquippedUnitSkinSkill& skill) {
        // FindRow cannot return null here, since the loop above kept only ids that have a row.
        return !UnlockedRecord(FindRow(skill.skinId)->unitSkinId);
    });
    for (EquippedUnitSkinSkill& skill : _equippedSkills) {
        const UnlockedUnitSkinData* owned = UnlockedRecord(FindRow(skill.skinId)->unitSkinId);
        // With rank 3 owned as id 103, a saved skill that still names the rank 1 id 101 becomes
        // 103. An owned record with id 0 names no row, so the skill keeps its own id.
        if (owned->skinId != 0) skill.skinId = owned->skinId;
    }
    // Runs once the list holds only owned skills under their final ids. The result goes back to
    // InitializeAsync, which saves when something moved.
    const bool moved = ConsolidateSlotsByUnit();
    _equippedSkins.Clear();
    for (const EquippedUnitSkinSaveData& saved : record.equippedSkins)
        if (FindRow(saved.skinId)) _equippedSkins.InsertOrAssign(saved.unitType, saved.skinId);
    return moved;
}

std::shared_ptr<UnitSkinSaveDataType> UnitSkinManager::BuildSaveRecord() const {
    auto record = std::make_shared<UnitSkinSaveDataType>();
    // Writes the three lists that ApplySaveRecord reads back. The group key is the key on loading,
    // so unitSkinId stands in when it is empty.
    for (const auto& [key, owned] : _unlockedSkins)
        record->unlockedSkins.push_back({owned.groupKey.empty() ? owned.unitSkinId : owned.groupKey,
                                         owned.skinId, owned.rank, owned.unlockTime.ToBinary()});
    for (const EquippedUnitSkinSkill& skill : _equippedSkills)
        record->equippedSkills.push_back({skill.skinId, skill.slotIndex, skill.subIndex});
    for (const auto& [unit, id] : _equippedSkins) record->equippedSkins.push_back({unit, id});
    return record;
}

engine::Task<> UnitSkinManager::SaveUnitSkinDataAsync() {
    if (!_saveDataManager) co_return;
    try {
        // BuildSaveRecord makes a fresh record, so changes to the manager while the save is
        // running do not reach into the data being written.
        co_await _saveDataManager->SaveDataAsync(ESaveDataType::UnitSkin,
                                                 engine::ShareRecord(BuildSaveRecord()));
    } catch (const engine::TaskCanceled&) {
        // Cancellation passes on to the awaiting change, while other failures end here and let it
        // finish.
        throw;
    } catch (const std::exception&) {
        // The save service keeps the last good copy; the next change writes again.
    }
}

std::string UnitSkinManager::GetCompositeKey(const std::string& unitSkinId, int32_t rank) {
    // "archer_01" at rank 2 gives "archer_01#2". The lookups for the next rank build the same key,
    // so the format must stay the same for writing and reading.
    return engine::Compose("{0}#{1}", unitSkinId, rank);
}

// ---- rows and ranks ----

bool UnitSkinManager::IsSuppressedMode() const { return skin_modes::SkinsSuppressed(); }

const UnitSkinDataSO* UnitSkinManager::FindRow(int32_t id) const {
    // The map stores pointers, so Find returns a pointer to one: the outer is null for an unknown
    // id, and the inner is the row.
    const UnitSkinDataSO* const* row = _skinsByNumericId.Find(id);
    return row ? *row : nullptr;
}

const std::vector<const UnitSkinDataSO*>* UnitSkinManager::RowsOf(const std::string& groupKey) const {
    // An empty key, an unknown key and a group without rows all give null, so callers that get a
    // list may use front() without checking its size.
    if (groupKey.empty()) return nullptr;
    const auto* rows = _unitSkinGroups.Find(groupKey);
    return rows && !rows->empty() ? rows : nullptr;
}

const UnlockedUnitSkinData* UnitSkinManager::UnlockedRecord(const std::string& groupKey) const {
    return groupKey.empty() ? nullptr : _unlockedSkins.Find(groupKey);
}

bool UnitSkinManager::TryGetGroupList(const std::string& groupKey,
                                      std::vector<const UnitSkinDataSO*>& rows) const {
    // The caller's list is emptied even when the group is unknown, so it never keeps rows from an
    // earlier call.
    rows.clear();
    const auto* group = RowsOf(groupKey);
    if (!group) return false;
    rows = *group;
    return true;
}

bool UnitSkinManager::IsSkinUnlocked(const std::string& groupKey) const {
    return UnlockedRecord(groupKey) != nullptr;
}
bool UnitSkinManager::IsSkinUnlocked(int32_t id) const {
    const UnitSkinDataSO* row = FindRow(id);
    return row && IsSkinUnlocked(row->unitSkinId);
}

const UnitSkinDataSO* UnitSkinManager::GetSkinData(const std::string& groupKey) const {
    // Looks for the owned rank, then rank 1, then the lowest rank there is. A skin that is not
    // owned is therefore shown and priced by its rank 1 row if it has one.
    const auto* rows = RowsOf(groupKey);
    if (!rows) return nullptr;
    if (const UnlockedUnitSkinData* owned = UnlockedRecord(groupKey))
        for (const UnitSkinDataSO* row : *rows)
            if (row->skinRank == owned->rank) return row;
    for (const UnitSkinDataSO* row : *rows)
        if (row->skinRank == 1) return row;
    return rows->front();
}

const UnitSkinDataSO* UnitSkinManager::GetSkinData(int32_t id) const {
    // The id only picks the skin. With rank 3 owned, the rank 1 id returns the rank 3 row, whereas
    // FindRow would return the rank 1 row itself.
    const UnitSkinDataSO* row = FindRow(id);
    return row ? GetSkinData(row->unitSkinId) : nullptr;
}

int32_t UnitSkinManager::GetUnlockedSkinRank(const std::string& groupKey) const {
    const UnlockedUnitSkinData* owned = UnlockedRecord(groupKey);
    // Rank 0 means not owned. HasNextRank and the conversion checks depend on this, so use this
    // method and not GetSkinRank to test ownership.
    return owned ? owned->rank : 0;
}
int32_t UnitSkinManager::GetUnlockedSkinRank(int32_t id) const {
    const UnitSkinDataSO* row = FindRow(id);
    return row ? GetUnlockedSkinRank(row->unitSkinId) : 0;
}

int32_t UnitSkinManager::GetSkinRank(const std::string& groupKey) const {
    if (groupKey.empty()) return 0;
    const UnlockedUnitSkinData* owned = UnlockedRecord(groupKey);
    // A skin that is not owned counts as rank 1 here, which suits showing it and working out its
    // next rank.
    return owned ? owned->rank : 1;
}
int32_t UnitSkinManager::GetSkinRank(int32_t id) const {
    const UnitSkinDataSO* row = FindRow(id);
    return row ? GetSkinRank(row->unitSkinId) : 1;
}

int32_t UnitSkinManager::GetMaxRank(const std::string& groupKey) const {
    const auto* rows = RowsOf(groupKey);
    int32_t best = 0;
    if (rows)
        for (const UnitSkinDataSO* row : *rows) best = std::max(best, row->skinRank);
    return best;
}

bool UnitSkinManager::HasNextRank(const std::string& groupKey) const {
    const int32_t rank = GetUnlockedSkinRank(groupKey);
    // The last test covers gaps in the table. With ranks 1, 2 and 4 and rank 2 owned, 2 is below
    // the maximum of 4, but there is no row for rank 3, so the answer is no.
    return rank > 0 && rank < GetMaxRank(groupKey) &&
           _unitSkinDataDict.Contains(GetCompositeKey(groupKey, rank + 1));
}

const UnitSkinDataSO* UnitSkinManager::GetNextSkinData(const std::string& groupKey) const {
    if (!RowsOf(groupKey)) return nullptr;
    // For a skin that is not owned this finds rank 2, since GetSkinRank then gives 1.
    const UnitSkinDataSO* const* row =
        _unitSkinDataDict.Find(GetCompositeKey(groupKey, GetSkinRank(groupKey) + 1));
    return row ? *row : nullptr;
}

const UnitSkinDataSO* UnitSkinManager::GetNextSkinData(int32_t id) const {
    const UnitSkinDataSO* given = FindRow(id);
    if (!given) return nullptr;
    // Steps on from the rank of the given row and not from the owned rank: the rank 1 id gives
    // rank 2 even when rank 3 is owned.
    const UnitSkinDataSO* const* row =
        _unitSkinDataDict.Find(GetCompositeKey(given->unitSkinId, given->skinRank + 1));
    return row ? *row : nullptr;
}

bool UnitSkinManager::TryGetUnlockCost(const std::string& groupKey, ECurrencyType& type,
                                       int32_t& amount) const {
    // Both outputs are reset first, so a failed call leaves None and 0 and not the caller's old
    // values.
    type = ECurrencyType::None;
    amount = 0;
    const UnitSkinDataSO* row = GetSkinData(groupKey);
    if (!row) return false;
    type = row->costType1;
    // An unlock costs one of the row's first currency. UnlockSkinAsync spends that 1 on its own,
    // so the two must change together.
    amount = 1;
    return true;
}
bool UnitSkinManager::TryGetUnlockCost(int32_t id, ECurrencyType& type, int32_t& amount) const {
    type = ECurrencyType::None;
    amount = 0;
    const UnitSkinDataSO* row = FindRow(id);
    if (!row) return false;
    type = row->costType1;
    amount = 1;
    return true;
}

namespace {
bool CostsOf(const UnitSkinDataSO* next, ECurrencyType& type1, int32_t& amount1, ECurrencyType& type2,
             int32_t& amount2) {
    type1 = type2 = ECurrencyType::None;
    amount1 = amount2 = 0;
    if (!next) return false;
    // The costs stand on the row of the rank being reached. They are alternatives and not a sum:
    // RankUpSkinAsync takes one of a single currency.
    type1 = next->costType1;
    type2 = next->costType2;
    amount1 = amount2 = 1;
    return true;
}
}  // namespace

bool UnitSkinManager::TryGetRankUpCosts(const std::string& groupKey, ECurrencyType& type1, int32_t& amount1,
                                        ECurrencyType& type2, int32_t& amount2) const {
    return CostsOf(GetNextSkinData(groupKey), type1, amount1, type2, amount2);
}
bool UnitSkinManager::TryGetRankUpCosts(int32_t id, ECurrencyType& type1, int32_t& amount1,
                                        ECurrencyType& type2, int32_t& amount2) const {
    return CostsOf(GetNextSkinData(id), type1, amount1, type2, amount2);
}

bool UnitSkinManager::CanAfford(ECurrencyType type, int32_t amount, bool showPopup) const {
    // None is never affordable, so callers can ask about both cost types of a row without first
    // checking that each is set.
    if (type == ECurrencyType::None || amount < 1 || !_currencyManager) return false;
    return _currencyManager->CanAfford(type, amount, showPopup);
}

bool UnitSkinManager::CanUnlockSkin(const std::string& groupKey) const {
    ECurrencyType type{};
    int32_t amount = 0;
    return !IsSkinUnlocked(groupKey) && TryGetUnlockCost(groupKey, type, amount) &&
           CanAfford(type, amount, false);
}
bool UnitSkinManager::CanUnlockSkin(int32_t id) const {
    const UnitSkinDataSO* row = FindRow(id);
    return row && CanUnlockSkin(row->unitSkinId);
}

bool UnitSkinManager::CanRankUpSkin(const std::string& groupKey) const {
    ECurrencyType type1{}, type2{};
    int32_t amount1 = 0, amount2 = 0;
    if (!IsSkinUnlocked(groupKey) || !HasNextRank(groupKey) ||
        !TryGetRankUpCosts(groupKey, type1, amount1, type2, amount2))
        return false;
    // Either currency is enough. The popup is kept off, as this only asks and spends nothing.
    return CanAfford(type1, amount1, false) || CanAfford(type2, amount2, false);
}
bool UnitSkinManager::CanRankUpSkin(int32_t id) const {
    ECurrencyType type1{}, type2{};
    int32_t amount1 = 0, amount2 = 0;
    if (!IsSkinUnlocked(id) || !HasNextRank(id) || !TryGetRankUpCosts(id, type1, amount1, type2, amount2))
        return false;
    return CanAfford(type1, amount1, false) || CanAfford(type2, amount2, false);
}

bool UnitSkinManager::IsEquipped(const std::string& groupKey) const {
    const UnitSkinDataSO* row = GetSkinData(groupKey);
    const int32_t* worn = row ? _equippedSkins.Find(row->targetUnit) : nullptr;
    // Compares with the owned rank's row, which is the id that equipping and ranking up write into
    // the worn entry.
    return worn && *worn == row->id;
}

// Any rank of a skin asks after the same skin: callers hold rank-1 ids while the worn entry
// follows the owned rank.
bool UnitSkinManager::IsEquipped(int32_t id) const {
    const UnitSkinDataSO* row = FindRow(id);
    if (!row) return false;
    const int32_t* worn = _equippedSkins.Find(row->targetUnit);
    const UnitSkinDataSO* wornRow = worn ? FindRow(*worn) : nullptr;
    return wornRow && wornRow->unitSkinId == row->unitSkinId;
}

// ---- lists ----

std::optional<std::string> UnitSkinManager::GetEquippedSkinId(EUnitType unitType) const {
    // In the suppressed modes a unit counts as wearing nothing, though its worn entry is kept and
    // returns when the mode ends.
    if (IsSuppressedMode()) return std::nullopt;
    const int32_t* worn = _equippedSkins.Find(unitType);
    const UnitSkinDataSO* row = worn ? FindRow(*worn) : nullptr;
    if (!row) return std::nullopt;
    return row->unitSkinId;
}

int32_t UnitSkinManager::GetEquippedSkinNumericId(EUnitType unitType) const {
    // Gives the stored entry in every mode, with 0 for a unit that wears nothing.
    return _equippedSkins.GetOr(unitType, 0);
}

std::vector<UnlockedUnitSkinData> UnitSkinManager::GetUnlockedSkins(std::optional<EUnitType> unitType) const {
    std::vector<UnlockedUnitSkinData> records;
    for (const auto& [key, owned] : _unlockedSkins) {
        if (unitType) {
            // The record does not hold a unit, so it is taken from the skin's row. Without a
            // filter the row is not looked up and every record is returned.
            const UnitSkinDataSO* row = GetSkinData(key);
            if (!row || row->targetUnit != *unitType) continue;
        }
        records.push_back(owned);
    }
    return records;
}

std::vector<const UnitSkinDataSO*> UnitSkinManager::GetAllSkinsData(std::optional<EUnitType> unitType) const {
    std::vector<const UnitSkinDataSO*> rows;
    for (const auto& [key, row] : _unitSkinDataDict)
        if (!unitType || row->targetUnit == *unitType) rows.push_back(row);
    // Sorts by the unit's enum value, then group key, then rank, so the ranks of one skin stand
    // together in rising order.
    engine::StableSort(rows, [](const UnitSkinDataSO* a, const UnitSkinDataSO* b) {
        if (a->targetUnit != b->targetUnit)
            return static_cast<int32_t>(a->targetUnit) < static_cast<int32_t>(b->targetUnit);
        if (a->unitSkinId != b->unitSkinId) return a->unitSkinId < b->unitSkinId;
        return a->skinRank < b->skinRank;
    });
    return rows;
}

const std::vector<std::string>& UnitSkinManager::GetSkinGroupKeysForUnit(EUnitType unitType) const {
    const auto* keys = _groupKeysByUnitType.Find(unitType);
    // The method returns a reference, so an unknown unit gets a member list that stays empty and
    // not a temporary. References to a unit's keys do not survive SetTable.
    return keys ? *keys : _emptyGroupKeys;
}

std::vector<const UnitSkinDataSO*> UnitSkinManager::GetPickedSkinsFromGroups(
    std::optional<EUnitType> unitType) const {
    std::vector<const UnitSkinDataSO*> picked;
    for (const auto& [key, rows] : _unitSkinGroups) {
        if (rows.empty() || (unitType && rows.front()->targetUnit != *unitType)) continue;
        // One row stands for each group: the owned rank's, or the fallback GetSkinData chooses.
        // The group has rows, so the result is not null and the sort below can read it.
        picked.push_back(GetSkinData(key));
    }
    engine::StableSort(picked, [this](const UnitSkinDataSO* a, const UnitSkinDataSO* b) {
        // Owned skins come first, and higher ranks first within each half: owned rank 3, owned
        // rank 1, then one that is not owned.
        const bool ua = IsSkinUnlocked(a->unitSkinId), ub = IsSkinUnlocked(b->unitSkinId);
        if (ua != ub) return ua;
        return a->skinRank > b->skinRank;
    });
    return picked;
}

int32_t UnitSkinManager::ResolvePreferredSkinIdForGroup(const std::string& groupKey) const {
    // A record with id 0 names no row, so it falls through to the same choice as a skin that is
    // not owned: rank 1, else the lowest rank, else 0 for an unknown group.
    if (const UnlockedUnitSkinData* owned = UnlockedRecord(groupKey); owned && owned->skinId != 0)
        return owned->skinId;
    const auto* rows = RowsOf(groupKey);
    if (!rows) return 0;
    for (const UnitSkinDataSO* row : *rows)
        if (row->skinRank == 1) return row->id;
    return rows->front()->id;
}

std::optional<std::vector<const UnitSkinDataSO*>> UnitSkinManager::GetSkinGroupByCurrencyType(
    ECurrencyType currency) const {
    // None marks an unused cost, so searching for it would match an unrelated group. For a real
    // currency the first group whose lowest rank uses it in either cost is returned as a copy.
    if (currency == ECurrencyType::None) return std::nullopt;
    for (const auto& [key, rows] : _unitSkinGroups)
        if (!rows.empty() && (rows.front()->costType1 == currency || rows.front()->costType2 == currency))
            return rows;
    return std::nullopt;
}

bool UnitSkinManager::IsSkinMaxRankByCurrencyType(ECurrencyType currency) const {
    auto rows = GetSkinGroupByCurrencyType(currency);
    return rows && GetUnlockedSkinRank(rows->front()->unitSkinId) >= kConversionRank;
}

bool UnitSkinManager::IsLegendarySkinCurrency(ECurrencyType currency) {
    // Goes by the enumerator's name in lower case, so renaming a currency can change the answer.
    return engine::AsciiLower(engine::EnumName(currency)).find("legendary") != std::string::npos;
}

// ---- changes ----

void UnitSkinManager::MarkFirstUnlock(EUnitType unit) {
    try {
        engine::KeyValueStore* store = engine::Device::CurrentSettings();
        if (!store) return;
        engine::KeyValueStore& settings = *store;
        const std::string key = engine::Compose(kFirstUnlockKeyFormat, engine::EnumName(unit));
        // The mark is written once per unit, and later unlocks for that unit leave it alone.
        if (settings.GetInt(key, 0) != 0) return;
        settings.SetInt(key, 1);
        settings.Flush();
    } catch (const std::exception& error) {
        // A mark that cannot be stored is only logged, because the unlock that called this has
        // already been paid for and must go on.
        engine::Log::Warn("the first unit skin mark was not kept: {}", error.what());
    }
}

// The key is taken by value because the coroutine can outlive the string its caller passed.
engine::Task<bool> UnitSkinManager::UnlockSkinAsync(std::string groupKey) {
    if (IsSkinUnlocked(groupKey)) co_return false;
    const UnitSkinDataSO* row = GetSkinData(groupKey);
    if (!row || row->costType1 == ECurrencyType::None) co_return false;
    // This check may show the popup, as the player has asked to buy. It also proves that
    // _currencyManager is set, which the next line relies on.
    if (!CanAfford(row->costType1, 1, true)) co_return false;
    _currencyManager->ModifyCurrency(row->costType1, -1, false, true);
    // The coroutine does not pause between the payment and this record, so no awaited step can
    // leave the skin paid for but not owned.
    _unlockedSkins.InsertOrAssign(groupKey, UnlockedUnitSkinData{groupKey, row->id, groupKey, row->skinRank,
                                                                 engine::DateTime::SystemUtcNow()});
    _bonusVersion.Bump();
    OnSkinUnlocked.Emit(row->id);
    MarkFirstUnlock(row->targetUnit);
    // A unit's first skin is put on by itself. Later unlocks leave the worn skin alone.
    if (!_equippedSkins.Contains(row->targetUnit)) {
        _equippedSkins.InsertOrAssign(row->targetUnit, row->id);
        OnSkinEquipped.Emit(row->id);
    }
    co_await AutoEquipSkillForSkinAsync(row->id);
    // Saves after the skill has been offered a slot, so the stored record holds the new skin, the
    // worn entry and the placement together.
    co_await SaveUnitSkinDataAsync();
    ShowDefaultToast(LocalizationManager::GetLocalizedText(row->unitSkinId + "_name") + " " +
                     LocalizationManager::GetLocalizedText("toast_unlock") + "!");
    co_return true;
}

engine::Task<bool> UnitSkinManager::UnlockSkinAsync(int32_t id) {
    const UnitSkinDataSO* row = FindRow(id);
    if (!row) co_return false;
    co_return co_await UnlockSkinAsync(row->unitSkinId);
}

engine::Task<bool> UnitSkinManager::RankUpSkinAsync(std::string groupKey, ECurrencyType useCostType) {
    if (groupKey.empty() || !IsSkinUnlocked(groupKey)) co_return false;
    const UnitSkinDataSO* next = GetNextSkinData(groupKey);
    if (!next) co_return false;
    // The caller picks which of the two costs to pay. Anything else is refused before currency is
    // touched, and None is turned away by CanAfford below.
    if (useCostType != next->costType1 && useCostType != next->costType2) co_return false;
    if (!CanAfford(useCostType, 1, false)) co_return false;
    _currencyManager->ModifyCurrency(useCostType, -1, false, true);
    // Read now, because the next statement replaces the record that holds it.
    const int32_t previousId = UnlockedRecord(groupKey)->skinId;
    _unlockedSkins.InsertOrAssign(groupKey, UnlockedUnitSkinData{groupKey, next->id, groupKey, next->skinRank,
                                                                 engine::DateTime::SystemUtcNow()});
    _bonusVersion.Bump();
    // Placed skills name the owned rank's row, so they move to the new id and keep their slot and
    // place. Ranking up from id 102 to 103 turns a placed 102 into 103.
    for (EquippedUnitSkinSkill& skill : _equippedSkills)
        if (const UnitSkinDataSO* row = FindRow(skill.skinId); row && row->unitSkinId == groupKey)
            skill.skinId = next->id;
    // The worn skin stays worn at its new rank.
    if (int32_t* worn = _equippedSkins.Find(next->targetUnit)) {
        const UnitSkinDataSO* wornRow = FindRow(*worn);
        // The group key test also catches a worn entry that names some other rank of this skin.
        // Another skin worn by the same unit is left as it is.
        if (*worn == previousId || (wornRow && wornRow->unitSkinId == groupKey)) *worn = next->id;
    }
    OnSkinRankUp.Emit(next->id, next->skinRank);
    // From this rank on, the skin's two currencies are given to the currency manager for
    // conversion. RegisterMaxRankConversions does the same at start-up for skins that had already
    // reached it.
    if (next->skinRank >= kConversionRank && _currencyManager) {
        _currencyManager->ConvertOwnedSkinCurrency(next->costType1, next->costType2);
        _currencyManager->RegisterSkinCurrencyConversion(next->costType1, next->costType2);
    }
    co_await SaveUnitSkinDataAsync();
    ShowDefaultToast(LocalizationManager::GetLocalizedText("rank_up"));
    co_return true;
}

engine::Task<bool> UnitSkinManager::RankUpSkinAsync(int32_t id, ECurrencyType useCostType) {
    const UnitSkinDataSO* row = FindRow(id);
    if (!row) co_return false;
    co_return co_await RankUpSkinAsync(row->unitSkinId, useCostType);
}

void UnitSkinManager::RegisterMaxRankConversions() {
    if (!_currencyManager) return;
    for (const auto& [key, rows] : _unitSkinGroups) {
        // A skin that is not owned has rank 0 here and is passed over.
        if (rows.empty() || GetUnlockedSkinRank(key) < kConversionRank) continue;
        const UnitSkinDataSO* first = rows.front();
        // The conversion takes a pair of currencies, so a skin with only one set is skipped.
        if (first->costType1 == ECurrencyType::None || first->costType2 == ECurrencyType::None) continue;
        _currencyManager->ConvertOwnedSkinCurrency(first->costType1, first->costType2);
        _currencyManager->RegisterSkinCurrencyConversion(first->costType1, first->costType2);
    }
}

engine::Task<bool> UnitSkinManager::EquipSkinAsync(std::string groupKey) {
    if (!IsSkinUnlocked(groupKey)) co_return false;
    const UnitSkinDataSO* row = GetSkinData(groupKey);
    if (!row) co_return false;
    // Equipping the skin that is already worn takes it off, so one button can serve both ways. The
    // call still returns true, and the signal sent is OnSkinUnequipped.
    if (_equippedSkins.GetOr(row->targetUnit, 0) == row->id)
        co_return co_await UnequipSkinAsync(row->targetUnit);
    _equippedSkins.InsertOrAssign(row->targetUnit, row->id);
    OnSkinEquipped.Emit(row->id);
    co_await SaveUnitSkinDataAsync();
    co_return true;
}

engine::Task<bool> UnitSkinManager::EquipSkinAsync(int32_t id) {
    const UnitSkinDataSO* row = FindRow(id);
    if (!row) co_return false;
    co_return co_await EquipSkinAsync(row->unitSkinId);
}

engine::Task<bool> UnitSkinManager::UnequipSkinAsync(EUnitType unitType) {
    // Erase reports whether the unit wore anything. If not, there is no signal and no save.
    if (!_equippedSkins.Erase(unitType)) co_return false;
    OnSkinUnequipped.Emit(unitType);
    co_await SaveUnitSkinDataAsync();
    co_return true;
}

}  // namespace cb
