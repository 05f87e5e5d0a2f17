/*
 * Keeps which bunker skins the player owns, at what rank, which one is worn and which fill the
 * skill slots, and turns that into bonuses. SetTable must run before ApplySaveRecord, because
 * saved entries are matched against the table's rows and dropped when no row is found. Lookups go
 * from a numeric row id or a text id to a family of rows, and from there to the row of the
 * player's current rank. The unlock, rank-up and equip actions check first, then change the state
 * in memory, emit signals and finally await the save. Bonus and equipment getters compute their
 * answers from that same state on request.
 */
#include "battle/bunker/progress/bunker_skin_manager.h"

#include <algorithm>

#include "battle/bunker/progress/bunker_mode.h"
#include "core/assets/resource_manager.h"
#include "core/managers/manager_definition.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {
const ManagerRegistration<BunkerSkinManager> kBunkerSkinManagerRow("BunkerSkinManager");
const SaveKindRecord<BunkerSkinSaveDataType> kBunkerSkinKind(ESaveDataType::BunkerSkin);

constexpr int kGatherPlace = 232;
const SaveGatherRegistration kGatherBunkerSkins(ESaveDataType::BunkerSkin, kGatherPlace,
                                                &GatherRecordOf<BunkerSkinManager>);

// Slots are numbered from zero: with kSlotCount at 3, indexes 0, 1 and 2 pass, while -1 and 3 are
// refused.
bool IsSlot(int32_t slotIndex) { return slotIndex >= 0 && slotIndex < BunkerSkinManager::kSlotCount; }

void ShowDefaultToast(const std::string& text) { ToastManager::ShowToast(text, 0.1f, ToastType::Default); }
}  // namespace

engine::Task<> BunkerSkinManager::InitializeAsync() {
    _currencyManager = GetManager<CurrencyManager>();
    _saveDataManager = GetManager<SaveDataManager>();
    // The table has to be in place before the save record is read below, since ApplySaveRecord
    // discards skins whose row id it can't find.
    if (auto resources = GetManager<ResourceManager>()) {
        std::vector<BunkerSkinDataSO> rows;
        for (const auto& row : co_await resources->LoadAllAsync<BunkerSkinDataSO>(std::string(kTablePath)))
            if (row) rows.push_back(*row);
        SetTable(std::move(rows));
    }
    if (_saveDataManager) {
        auto record =
            co_await _saveDataManager->LoadDataAsync<BunkerSkinSaveDataType>(ESaveDataType::BunkerSkin);
        if (record) ApplySaveRecord(*record);
    }
    // Runs after the save record is applied, because it looks at the unlocked ranks; earlier it
    // would find no skin at the conversion rank.
    RegisterMaxRankConversions();
    co_await BaseManager::InitializeAsync();
}

// The three indexes hold raw pointers into _rows, so they are emptied before the rows are
// released. The version bump tells holders of a computed bonus that it is out of date.
void BunkerSkinManager::Cleanup() {
    BaseManager::Cleanup();
    _bunkerSkinDataDict.Clear();
    _bunkerSkinGroups.Clear();
    _skinsByNumericId.Clear();
    _rows.clear();
    _unlockedSkins.Clear();
    _equippedSkills.clear();
    _equippedSkinId = 0;
    _bonusVersion.Bump();
}

// Replaces the table and rebuilds its indexes. Row pointers obtained before this call must not be
// used after it, unless something else shares ownership of the row. Unlocked skins and slots are
// left as they are.
void BunkerSkinManager::SetTable(std::vector<BunkerSkinDataSO> rows) {
    _bunkerSkinDataDict.Clear();
    _bunkerSkinGroups.Clear();
    _skinsByNumericId.Clear();
    _rows.clear();
    for (auto& row : rows) {
        // The text id is the family key, and lookups elsewhere treat an empty one as no skin, so
        // such a row could not be reached.
        if (row.skinId.empty()) continue;
        // Each row gets its own heap allocation, so the raw pointers in the indexes stay valid
        // when _rows grows and moves its elements.
        _rows.push_back(std::make_shared<BunkerSkinDataSO>(std::move(row)));
        const BunkerSkinDataSO* stored = _rows.back().get();
        _bunkerSkinGroups[stored->skinId].push_back(stored);
        // If two rows carry the same numeric id, the later one answers FindRow, though both stay
        // in their family's list.
        _skinsByNumericId.InsertOrAssign(stored->id, stored);
    }
    // Sorting waits until the whole table is read, so rows may come in any order. Afterwards
    // front() of a family is its lowest rank, which GetSkinData and RegisterMaxRankConversions
    // rely on.
    for (auto& [skinId, group] : _bunkerSkinGroups) {
        engine::StableSort(
            group, [](const BunkerSkinDataSO* a, const BunkerSkinDataSO* b) { return a->rank < b->rank; });
        for (const BunkerSkinDataSO* row : group)
            _bunkerSkinDataDict.InsertOrAssign(GetCompositeKey(skinId, row->rank), row);
    }
    _bonusVersion.Bump();
}

// Replaces the in-memory state with the saved one. The unlocked skins are restored first because
// the slots are then checked against them.
void BunkerSkinManager::ApplySaveRecord(const BunkerSkinSaveDataType& record) {
    _unlockedSkins.Clear();
    _bonusVersion.Bump();
    for (const auto& saved : record.unlockedSkins) {
        // A skin whose saved row id is no longer in the table is dropped here, and with it go the
        // slots that depend on its unlock record.
        if (!FindRow(saved.skinId)) continue;
        _unlockedSkins.InsertOrAssign(saved.groupKey,
                                      UnlockedBunkerSkinData{saved.groupKey, saved.skinId, saved.rank,
                                                             engine::DateTime::FromBinary(saved.unlockTime)});
    }
    _equippedSkills.clear();
    for (const auto& saved : record.equippedSkills)
        if (FindRow(saved.skinId)) _equippedSkills.push_back({saved.skinId, saved.slotIndex});
    // A slot always names the current rank's row of an unlocked skin.
    for (size_t i = 0; i < _equippedSkills.size();) {
        // Goes from the slot's row to its text id and then to the unlock record, so a slot saved
        // with an older rank's row still finds its skin.
        const BunkerSkinDataSO* row = FindRow(_equippedSkills[i].skinId);
        const UnlockedBunkerSkinData* unlocked = row ? UnlockedRecord(row->skinId) : nullptr;
        if (!unlocked) {
            // The index is not advanced after an erase, because the next slot has just moved into
            // this position.
            _equippedSkills.erase(_equippedSkills.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // For example, if a slot names row 101 while the skin's unlock record names row 103, the
        // slot becomes 103.
        if (unlocked->skinId != 0 && unlocked->skinId != _equippedSkills[i].skinId)
            _equippedSkills[i].skinId = unlocked->skinId;
        ++i;
    }
    _equippedSkinId = record.equippedSkinId;
    // An equipped id without a row becomes 0, the value that means no skin is equipped.
    if (_equippedSkinId != 0 && !FindRow(_equippedSkinId)) _equippedSkinId = 0;
}

// The reverse of ApplySaveRecord. It fills a fresh record with copies, so changes made to the
// skins while a save is pending don't reach the data being written. It reads the fields directly,
// so the mode check in the public getters doesn't affect what is saved.
std::shared_ptr<BunkerSkinSaveDataType> BunkerSkinManager::BuildSaveRecord() const {
    auto record = std::make_shared<BunkerSkinSaveDataType>();
    for (const auto& [key, unlocked] : _unlockedSkins)
        record->unlockedSkins.push_back(
            {unlocked.groupKey, unlocked.skinId, unlocked.rank, unlocked.unlockTime.ToBinary()});
    for (const auto& slot : _equippedSkills) record->equippedSkills.push_back({slot.skinId, slot.slotIndex});
    record->equippedSkinId = _equippedSkinId;
    return record;
}

engine::Task<> BunkerSkinManager::SaveBunkerSkinDataAsync() {
    // Without a save manager the change stays in memory only, and the calling action still reports
    // success.
    if (!_saveDataManager) co_return;
    co_await _saveDataManager->SaveDataAsync(ESaveDataType::BunkerSkin,
                                             engine::ShareRecord(BuildSaveRecord()));
}

// ---- rows and ranks ----

const BunkerSkinDataSO* BunkerSkinManager::FindRow(int32_t id) const {
    // The index stores pointers, so Find returns a pointer to a pointer; it is null for an unknown
    // id, which has to be checked before dereferencing.
    const BunkerSkinDataSO* const* row = _skinsByNumericId.Find(id);
    return row ? *row : nullptr;
}

// A non-null result has at least one row, so callers may use front() without another check.
const std::vector<const BunkerSkinDataSO*>* BunkerSkinManager::RowsOf(const std::string& skinId) const {
    const auto* rows = _bunkerSkinGroups.Find(skinId);
    return rows && !rows->empty() ? rows : nullptr;
}

// Null means the skin is locked. The pointer refers to the entry inside _unlockedSkins, so it
// should not be kept across changes to that map.
const UnlockedBunkerSkinData* BunkerSkinManager::UnlockedRecord(const std::string& skinId) const {
    return skinId.empty() ? nullptr : _unlockedSkins.Find(skinId);
}

// Picks the row at the player's rank, then the rank 1 row for a locked skin, then the lowest rank
// there is. With ranks 1 to 3, a skin unlocked at rank 2 gives the rank 2 row and a locked one
// gives rank 1.
const BunkerSkinDataSO* BunkerSkinManager::GetSkinData(const std::string& skinId) const {
    const auto* rows = skinId.empty() ? nullptr : RowsOf(skinId);
    if (!rows) return nullptr;
    if (const UnlockedBunkerSkinData* unlocked = UnlockedRecord(skinId))
        for (const BunkerSkinDataSO* row : *rows)
            if (row->rank == unlocked->rank) return row;
    for (const BunkerSkinDataSO* row : *rows)
        if (row->rank == 1) return row;
    return rows->front();
}

// The id only selects the family: the answer is the row of the player's current rank, which may
// differ from the row with this id. Use FindRow to get exactly the named row.
const BunkerSkinDataSO* BunkerSkinManager::GetSkinData(int32_t id) const {
    const BunkerSkinDataSO* row = FindRow(id);
    return row ? GetSkinData(row->skinId) : nullptr;
}

const BunkerSkinDataSO* BunkerSkinManager::GetNextSkinData(const std::string& skinId) const {
    const auto* rows = skinId.empty() ? nullptr : RowsOf(skinId);
    if (!rows) return nullptr;
    // A locked skin counts as rank 1 here, so its next row is rank 2.
    const int32_t next = GetSkinRank(skinId) + 1;
    for (const BunkerSkinDataSO* row : *rows)
        if (row->rank == next) return row;
    return nullptr;
}

// Counts from the rank of the given row, not from the player's rank. Given the rank 2 row of a
// skin owned at rank 4, this returns rank 3, where the text id overload looks for rank 5.
const BunkerSkinDataSO* BunkerSkinManager::GetNextSkinData(int32_t id) const {
    const BunkerSkinDataSO* given = FindRow(id);
    const auto* rows = given ? RowsOf(given->skinId) : nullptr;
    if (!rows) return nullptr;
    for (const BunkerSkinDataSO* row : *rows)
        if (row->rank == given->rank + 1) return row;
    return nullptr;
}

// Returns 0 for an unknown skin, which keeps HasNextRank false for it.
int32_t BunkerSkinManager::GetMaxRank(const std::string& skinId) const {
    const auto* rows = RowsOf(skinId);
    int32_t best = 0;
    if (rows)
        for (const BunkerSkinDataSO* row : *rows) best = std::max(best, row->rank);
    return best;
}

bool BunkerSkinManager::IsSkinUnlocked(const std::string& skinId) const {
    return UnlockedRecord(skinId) != nullptr;
}
bool BunkerSkinManager::IsSkinUnlocked(int32_t id) const {
    const BunkerSkinDataSO* row = FindRow(id);
    return row && IsSkinUnlocked(row->skinId);
}

// Returns 0 for a locked skin, so a caller can tell it apart from one owned at rank 1. GetSkinRank
// returns 1 in both cases.
int32_t BunkerSkinManager::GetUnlockedSkinRank(const std::string& skinId) const {
    const UnlockedBunkerSkinData* unlocked = UnlockedRecord(skinId);
    return unlocked ? unlocked->rank : 0;
}
int32_t BunkerSkinManager::GetUnlockedSkinRank(int32_t id) const {
    const BunkerSkinDataSO* row = FindRow(id);
    return row ? GetUnlockedSkinRank(row->skinId) : 0;
}

int32_t BunkerSkinManager::GetSkinRank(const std::string& skinId) const {
    const UnlockedBunkerSkinData* unlocked = UnlockedRecord(skinId);
    return unlocked ? unlocked->rank : 1;
}

// The maximum alone is not enough, because the ranks may have a gap. With rows for ranks 1, 2 and
// 4, a skin at rank 2 is below the maximum of 4 but has no rank 3 row to move to.
bool BunkerSkinManager::HasNextRank(const std::string& skinId) const {
    return IsSkinUnlocked(skinId) && GetSkinRank(skinId) < GetMaxRank(skinId) &&
           GetNextSkinData(skinId) != nullptr;
}

// ---- costs ----

bool BunkerSkinManager::TryGetUnlockCost(const std::string& skinId, ECurrencyType& type,
                                         int32_t& cost) const {
    // The outputs are reset before the lookup, so a failed call leaves a zero type and cost
    // instead of the caller's old values. The price is one unit of the row's first currency.
    type = ECurrencyType{};
    cost = 0;
    const BunkerSkinDataSO* row = GetSkinData(skinId);
    if (!row) return false;
    type = row->costType1;
    cost = 1;
    return true;
}

bool BunkerSkinManager::TryGetUnlockCost(int32_t id, ECurrencyType& type, int32_t& cost) const {
    type = ECurrencyType{};
    cost = 0;
    // Reads the currency from exactly the named row, whereas the text id overload reads it from
    // the row GetSkinData picks.
    const BunkerSkinDataSO* row = FindRow(id);
    if (!row) return false;
    type = row->costType1;
    cost = 1;
    return true;
}

namespace {
// Shared by both rank-up overloads, which differ only in how they find the next row. The two costs
// are alternatives, one unit each, and a null row clears the outputs and returns false.
bool CostsOf(const BunkerSkinDataSO* next, ECurrencyType& type1, int32_t& cost1, ECurrencyType& type2,
             int32_t& cost2) {
    type1 = type2 = ECurrencyType{};
    cost1 = cost2 = 0;
    if (!next) return false;
    type1 = next->costType1;
    type2 = next->costType2;
    cost1 = cost2 = 1;
    return true;
}
}  // namespace

bool BunkerSkinManager::TryGetRankUpCosts(const std::string& skinId, ECurrencyType& type1, int32_t& cost1,
                                          ECurrencyType& type2, int32_t& cost2) const {
    return CostsOf(GetNextSkinData(skinId), type1, cost1, type2, cost2);
}
bool BunkerSkinManager::TryGetRankUpCosts(int32_t id, ECurrencyType& type1, int32_t& cost1,
                                          ECurrencyType& type2, int32_t& cost2) const {
    return CostsOf(GetNextSkinData(id), type1, cost1, type2, cost2);
}

// A currency type of zero means the table names no price, and it counts as not payable instead of
// free. A missing currency manager gives the same answer.
bool BunkerSkinManager::CanAfford(ECurrencyType type, int32_t amount, bool showPopup) const {
    if (static_cast<int32_t>(type) == 0 || amount < 1 || !_currencyManager) return false;
    return _currencyManager->CanAfford(type, amount, showPopup);
}

// Passes false for the popup, so asking whether a skin can be unlocked doesn't bother the player;
// UnlockSkinAsync passes true when the player really tries.
bool BunkerSkinManager::CanUnlockSkin(const std::string& skinId) const {
    if (skinId.empty() || IsSkinUnlocked(skinId)) return false;
    ECurrencyType type{};
    int32_t cost = 0;
    return TryGetUnlockCost(skinId, type, cost) && CanAfford(type, cost, false);
}
bool BunkerSkinManager::CanUnlockSkin(int32_t id) const {
    const BunkerSkinDataSO* row = FindRow(id);
    return row && CanUnlockSkin(row->skinId);
}

bool BunkerSkinManager::CanRankUpSkin(const std::string& skinId) const {
    if (skinId.empty() || !IsSkinUnlocked(skinId) || !HasNextRank(skinId)) return false;
    ECurrencyType type1{}, type2{};
    int32_t cost1 = 0, cost2 = 0;
    if (!TryGetRankUpCosts(skinId, type1, cost1, type2, cost2)) return false;
    // One of the two currencies is enough, as the player pays with either.
    return CanAfford(type1, cost1, false) || CanAfford(type2, cost2, false);
}
bool BunkerSkinManager::CanRankUpSkin(int32_t id) const {
    const BunkerSkinDataSO* row = FindRow(id);
    return row && CanRankUpSkin(row->skinId);
}

// ---- actions ----

void BunkerSkinManager::Spend(ECurrencyType type, int32_t amount) {
    // The price goes in as a negative change. Callers check CanAfford first, which also refuses
    // when there is no currency manager.
    if (_currencyManager) _currencyManager->ModifyCurrency(type, -amount, false, true);
}

// Sets a persistent flag the first time a skin is unlocked and leaves it alone afterwards. A
// standard exception from the settings store is logged and swallowed, because the skin has already
// been paid for and the unlock still has to reach its save.
void BunkerSkinManager::MarkFirstUnlock() {
    try {
        engine::KeyValueStore* store = engine::Device::CurrentSettings();
        if (!store) return;
        engine::KeyValueStore& settings = *store;
        if (settings.GetInt(kFirstUnlockKey, 0) != 0) return;
        settings.SetInt(kFirstUnlockKey, 1);
        settings.Flush();
    } catch (const std::exception& error) {
        engine::Log::Warn("the first bunker skin mark was not kept: {}", error.what());
    }
}

// The text id is taken by value so that the coroutine owns its copy while it is suspended.
// Payment, the unlock record and the equipped id all change before the save is awaited.
engine::Task<bool> BunkerSkinManager::UnlockSkinAsync(std::string skinId) {
    if (IsSkinUnlocked(skinId)) co_return false;
    const BunkerSkinDataSO* row = GetSkinData(skinId);
    if (!row) co_return false;
    const ECurrencyType type = row->costType1;
    if (static_cast<int32_t>(type) == 0) co_return false;
    if (!CanAfford(type, 1, true)) co_return false;
    Spend(type, 1);
    // The record takes the rank of the row found, which is rank 1, or the family's lowest rank if
    // it has no rank 1 row.
    _unlockedSkins.InsertOrAssign(row->skinId, UnlockedBunkerSkinData{row->skinId, row->id, row->rank,
                                                                      ServerTimeManager::NowOrSystemTime()});
    // Bumped before the signal, so a listener that compares versions already sees the new bonus.
    _bonusVersion.Bump();
    OnSkinUnlocked.Emit(row->id);
    MarkFirstUnlock();
    // When nothing is equipped, the new skin is put on at once. This covers the first unlock and
    // also a later one made after the player took the skin off.
    if (_equippedSkinId == 0) {
        _equippedSkinId = row->id;
        OnSkinEquipped.Emit(row->id);
    }
    co_await SaveBunkerSkinDataAsync();
    ShowDefaultToast(LocalizationManager::GetLocalizedText(row->skinId + "_name") + " " +
                     LocalizationManager::GetLocalizedText("toast_unlock") + "!");
    co_return true;
}

engine::Task<bool> BunkerSkinManager::UnlockSkinAsync(int32_t id) {
    const BunkerSkinDataSO* row = FindRow(id);
    if (!row) co_return false;
    co_return co_await UnlockSkinAsync(row->skinId);
}

// Raises an owned skin by one rank, paid in the currency the caller chose. The choice must match
// one of the next row's two cost types; otherwise nothing is spent.
engine::Task<bool> BunkerSkinManager::RankUpSkinAsync(std::string skinId, ECurrencyType useCostType) {
    if (skinId.empty() || !IsSkinUnlocked(skinId)) co_return false;
    const BunkerSkinDataSO* next = GetNextSkinData(skinId);
    ECurrencyType type1{}, type2{};
    int32_t cost1 = 0, cost2 = 0;
    if (!next || !TryGetRankUpCosts(skinId, type1, cost1, type2, cost2)) co_return false;
    int32_t amount = 0;
    // If both cost types are the same, the first cost applies.
    if (useCostType == type1)
        amount = cost1;
    else if (useCostType == type2)
        amount = cost2;
    else
        co_return false;
    if (amount < 1 || !CanAfford(useCostType, amount, false)) co_return false;
    Spend(useCostType, amount);

    // Replaces the whole record, so the unlock time becomes the time of this rank-up.
    _unlockedSkins.InsertOrAssign(
        skinId, UnlockedBunkerSkinData{skinId, next->id, next->rank, ServerTimeManager::NowOrSystemTime()});
    _bonusVersion.Bump();
    // Slots store row ids, so the slot holding this skin is moved to the new rank's row, as
    // ApplySaveRecord does on loading.
    for (auto& slot : _equippedSkills) {
        const BunkerSkinDataSO* row = FindRow(slot.skinId);
        if (row && row->skinId == skinId) slot.skinId = next->id;
    }
    // IsEquipped by text id compares the current rank's row with _equippedSkinId. Left on the old
    // row, the worn skin would show as not equipped after ranking up.
    if (const BunkerSkinDataSO* equipped = FindRow(_equippedSkinId); equipped && equipped->skinId == skinId)
        _equippedSkinId = next->id;
    OnSkinRankUp.Emit(next->id, next->rank);
    // Reached at rank 5 and above. The currency manager is told about the pair right away, so the
    // conversion doesn't wait for the next start, when RegisterMaxRankConversions does the same
    // from the loaded ranks.
    if (next->rank >= kConversionRank && _currencyManager) {
        _currencyManager->ConvertOwnedSkinCurrency(next->costType1, next->costType2);
        _currencyManager->RegisterSkinCurrencyConversion(next->costType1, next->costType2);
    }
    co_await SaveBunkerSkinDataAsync();
    ShowDefaultToast(LocalizationManager::GetLocalizedText("rank_up"));
    co_return true;
}

engine::Task<bool> BunkerSkinManager::RankUpSkinAsync(int32_t id, ECurrencyType useCostType) {
    const BunkerSkinDataSO* row = FindRow(id);
    if (!row) co_return false;
    co_return co_await RankUpSkinAsync(row->skinId, useCostType);
}

// Repeats for loaded skins what RankUpSkinAsync does at the moment a skin reaches the conversion
// rank. It needs the table, the unlocked skins and the currency manager to be set up.
void BunkerSkinManager::RegisterMaxRankConversions() {
    if (!_currencyManager) return;
    for (const auto& [skinId, rows] : _bunkerSkinGroups) {
        const UnlockedBunkerSkinData* unlocked = UnlockedRecord(skinId);
        if (rows.empty() || !unlocked || unlocked->rank < kConversionRank) continue;
        const BunkerSkinDataSO* first = rows.front();
        // A conversion needs a source and a target, so a family with either currency type at zero
        // is passed over.
        if (static_cast<int32_t>(first->costType1) == 0 || static_cast<int32_t>(first->costType2) == 0)
            continue;
        _currencyManager->ConvertOwnedSkinCurrency(first->costType1, first->costType2);
        _currencyManager->RegisterSkinCurrencyConversion(first->costType1, first->costType2);
    }
}

// Works as a toggle: choosing the worn skin again takes it off. Switching to another skin emits
// only OnSkinEquipped with the new id, with no OnSkinUnequipped for the previous one.
engine::Task<bool> BunkerSkinManager::EquipSkinAsync(std::string skinId) {
    if (!IsSkinUnlocked(skinId)) co_return false;
    const BunkerSkinDataSO* row = GetSkinData(skinId);
    if (!row) co_return false;
    if (row->id == _equippedSkinId) co_return co_await UnequipSkinAsync();
    _equippedSkinId = row->id;
    OnSkinEquipped.Emit(row->id);
    co_await SaveBunkerSkinDataAsync();
    co_return true;
}

engine::Task<bool> BunkerSkinManager::EquipSkinAsync(int32_t id) {
    const BunkerSkinDataSO* row = FindRow(id);
    if (!row) co_return false;
    co_return co_await EquipSkinAsync(row->skinId);
}

engine::Task<bool> BunkerSkinManager::UnequipSkinAsync() {
    if (_equippedSkinId == 0) co_return false;
    _equippedSkinId = 0;
    OnSkinUnequipped.Emit();
    co_await SaveBunkerSkinDataAsync();
    co_return true;
}

// Puts an owned skin's skill into a slot. A skin that already sits in a slot is refused, even for
// that same slot, so moving it means calling UnequipSkillAsync first.
engine::Task<bool> BunkerSkinManager::EquipSkillAsync(int32_t id, int32_t slotIndex) {
    if (!IsSlot(slotIndex)) co_return false;
    const BunkerSkinDataSO* row = FindRow(id);
    if (!row || !IsSkinUnlocked(row->skinId)) co_return false;
    // One skin fills one slot, whichever of its ranks the other slot names.
    for (const auto& slot : _equippedSkills) {
        const BunkerSkinDataSO* placed = FindRow(slot.skinId);
        if (slot.skinId == id || (placed && placed->skinId == row->skinId)) co_return false;
    }
    // The slot's previous skill is replaced without OnSkillUnequipped; listeners learn of it
    // through OnSkillEquipped for the same slot index.
    std::erase_if(_equippedSkills,
                  [&](const EquippedBunkerSkinSkill& slot) { return slot.slotIndex == slotIndex; });
    // The caller may pass any rank's row id, but the slot stores the current rank's. Given the
    // rank 1 row of a skin owned at rank 3, the rank 3 row's id is stored and emitted.
    const BunkerSkinDataSO* current = GetSkinData(row->skinId);
    const int32_t placedId = current ? current->id : id;
    _equippedSkills.push_back({placedId, slotIndex});
    OnSkillEquipped.Emit(placedId, slotIndex);
    _onEquipmentStateChanged.Emit();
    co_await SaveBunkerSkinDataAsync();
    co_return true;
}

engine::Task<bool> BunkerSkinManager::EquipSkillAsync(std::string skinId, int32_t slotIndex) {
    // Ownership is not checked here, since GetSkinData also answers for locked skins; the id
    // overload refuses them.
    const BunkerSkinDataSO* row = GetSkinData(skinId);
    if (!row) co_return false;
    co_return co_await EquipSkillAsync(row->id, slotIndex);
}

engine::Task<bool> BunkerSkinManager::UnequipSkillAsync(int32_t slotIndex) {
    if (!IsSlot(slotIndex)) co_return false;
    auto it = std::find_if(_equippedSkills.begin(), _equippedSkills.end(),
                           [&](const EquippedBunkerSkinSkill& slot) { return slot.slotIndex == slotIndex; });
    // An empty slot answers false without a signal or a save.
    if (it == _equippedSkills.end()) co_return false;
    _equippedSkills.erase(it);
    OnSkillUnequipped.Emit(slotIndex);
    _onEquipmentStateChanged.Emit();
    co_await SaveBunkerSkinDataAsync();
    co_return true;
}

// ---- what is equipped ----

bool BunkerSkinManager::IsSuppressedMode() const { return bunker_mode::IsProgressSuppressed(); }

// Only the answer is masked in the suppressed modes. The stored id stays, so the skin is back as
// soon as the mode ends.
int32_t BunkerSkinManager::GetEquippedSkinId() const { return IsSuppressedMode() ? 0 : _equippedSkinId; }

std::optional<std::string> BunkerSkinManager::GetEquippedSkinStringId() const {
    if (IsSuppressedMode() || _equippedSkinId == 0) return std::nullopt;
    const BunkerSkinDataSO* row = FindRow(_equippedSkinId);
    if (!row) return std::nullopt;
    return row->skinId;
}

// Resolves the text id to the current rank's row before comparing. The numeric overload compares
// the id as given, so an earlier rank's id of the worn skin gives false there.
bool BunkerSkinManager::IsEquipped(const std::string& skinId) const {
    if (IsSuppressedMode()) return false;
    const BunkerSkinDataSO* row = GetSkinData(skinId);
    return row && row->id == _equippedSkinId;
}

bool BunkerSkinManager::IsEquipped(int32_t id) const { return !IsSuppressedMode() && id == _equippedSkinId; }

int32_t BunkerSkinManager::GetEquippedBunkerId() const {
    if (IsSuppressedMode() || _equippedSkinId == 0) return 1;
    const BunkerSkinDataSO* row = FindRow(_equippedSkinId);
    // Bunker 1 is the default body: a missing row or a bunkerId of 0 or 1 gives 1, while 3 gives
    // 3.
    return row && row->bunkerId > 1 ? row->bunkerId : 1;
}

std::vector<EquippedBunkerSkinSkill> BunkerSkinManager::GetEquippedSkills() const {
    if (IsSuppressedMode()) return {};
    return _equippedSkills;
}

std::optional<EquippedBunkerSkinSkill> BunkerSkinManager::GetEquippedSkill(int32_t slotIndex) const {
    if (IsSuppressedMode()) return std::nullopt;
    for (const auto& slot : _equippedSkills)
        if (slot.slotIndex == slotIndex) return slot;
    return std::nullopt;
}

// ---- bonuses ----

float BunkerSkinManager::GetSkillEffect(EBunkerSkinSkillType skillType) const {
    // Adds up the values of all slotted skills of the requested type, so two skins with the same
    // type at 10 and 15 give 25. The value comes from the skin's current rank.
    if (IsSuppressedMode()) return 0;
    float sum = 0;
    for (const auto& slot : _equippedSkills) {
        const BunkerSkinDataSO* row = GetSkinData(slot.skinId);
        if (row && row->skillType == skillType) sum += row->skillValue;
    }
    return sum;
}

// Counts every unlocked skin, worn or not, but only the row of its current rank. With bonuses of
// 5, 8 and 12 for ranks 1 to 3, a skin at rank 3 adds 12, not 25.
float BunkerSkinManager::GetTotalMaxHpBonus() const {
    if (IsSuppressedMode()) return 0;
    float sum = 0;
    for (const auto& [key, unlocked] : _unlockedSkins) {
        const BunkerSkinDataSO* row = FindRow(unlocked.skinId);
        if (!row) {
            // If the recorded row id is not in the table, the family's row of the same rank is
            // used, and failing that its lowest rank.
            if (const auto* rows = RowsOf(unlocked.groupKey)) {
                row = rows->front();
                for (const BunkerSkinDataSO* candidate : *rows)
                    if (candidate->rank == unlocked.rank) row = candidate;
            }
        }
        if (row) sum += row->addMaxHp;
    }
    return sum;
}

// Reads addMaxHp as the attack amount too. The sum depends only on the table and the unlocked
// skins, not on what is equipped, so a cached result holds until _bonusVersion changes.
float BunkerSkinManager::TotalBunkerSkinAttackIncrease() const {
    float sum = 0;
    for (const auto& [key, unlocked] : _unlockedSkins)
        if (const BunkerSkinDataSO* row = FindRow(unlocked.skinId)) sum += row->addMaxHp;
    return sum;
}

// ---- lists and texts ----

std::vector<UnlockedBunkerSkinData> BunkerSkinManager::GetUnlockedSkins() const {
    std::vector<UnlockedBunkerSkinData> list;
    for (const auto& [key, unlocked] : _unlockedSkins) list.push_back(unlocked);
    return list;
}

std::vector<const BunkerSkinDataSO*> BunkerSkinManager::GetAllSkinsData() const {
    std::vector<const BunkerSkinDataSO*> rows;
    for (const auto& [key, row] : _bunkerSkinDataDict) rows.push_back(row);
    // Orders by text id and then by rank as a number, so rank 10 comes after rank 2.
    engine::StableSort(rows, [](const BunkerSkinDataSO* a, const BunkerSkinDataSO* b) {
        if (a->skinId != b->skinId) return a->skinId < b->skinId;
        return a->rank < b->rank;
    });
    return rows;
}

// Builds a list with one row per skin: the owned rank, or rank 1 for a locked skin, or the lowest
// rank as a last resort.
std::vector<const BunkerSkinDataSO*> BunkerSkinManager::GetPickedSkinsFromGroups() const {
    std::vector<const BunkerSkinDataSO*> picked;
    for (const auto& [skinId, rows] : _bunkerSkinGroups) {
        if (rows.empty()) continue;
        const BunkerSkinDataSO* choice = nullptr;
        if (const UnlockedBunkerSkinData* unlocked = UnlockedRecord(skinId))
            for (const BunkerSkinDataSO* row : rows)
                if (row->rank == unlocked->rank) choice = row;
        if (!choice)
            for (const BunkerSkinDataSO* row : rows)
                if (row->rank == 1 && !choice) choice = row;
        picked.push_back(choice ? choice : rows.front());
    }
    // Unlocked skins come first, then higher ranks. Owned skins at ranks 2 and 4 and a locked one
    // at rank 1 are listed as 4, 2, locked; ties keep their earlier order.
    engine::StableSort(picked, [this](const BunkerSkinDataSO* a, const BunkerSkinDataSO* b) {
        const bool ua = IsSkinUnlocked(a->skinId), ub = IsSkinUnlocked(b->skinId);
        if (ua != ub) return ua;
        return a->rank > b->rank;
    });
    return picked;
}

std::string BunkerSkinManager::GetEffectDescription(const BunkerSkinDataSO* row) const {
    if (!row) return {};
    std::string text = LocalizationManager::GetLocalizedText(row->desc);
    // The format shows at most two decimals and no trailing zeros: 12.5 stays 12.5 and 10 is
    // written without a decimal point.
    const std::string value = engine::Compose("{0:0.##}", row->skillValue);
    // The text files write the placeholder with doubled braces, as every literal brace.
    for (std::string_view placeholder : {std::string_view("{{value}}"), std::string_view("{value}")})
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    return text;
}

// Joins text id and rank with a hash sign, so a skin id of abc at rank 2 becomes abc#2. SetTable
// uses this as the key of _bunkerSkinDataDict, where a repeated pair of id and rank keeps the last
// row.
std::string BunkerSkinManager::GetCompositeKey(const std::string& skinId, int32_t rank) {
    return engine::Compose("{0}#{1}", skinId, rank);
}

}  // namespace cb
