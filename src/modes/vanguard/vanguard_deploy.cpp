// The duel season's unit pool (the ban table's units, the hero never among them), the season's bans
// and featured units, and the lineup: the deploy screens edit a copy, the commit saves and uploads.
#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/data/shared_enums.h"
#include "engine/values/enum_names.h"
#include "engine/values/stable_sort.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_season_service.h"
#include "modes/vanguard/vanguard_unit_pool.h"

namespace cb {

namespace {

// The registering happens in the initialiser of this constant; its value only gives the lambda a
// reason to run before the pool is first loaded.
const bool kRegistered = [] {
    RegisterRowAsset<VanguardUnitBanDataSO>("Vanguard unit pool row");
    ResourceManager::RegisterAlias(std::string(VanguardManager::UnitBanDataFolder),
                                   "tables/vanguard/unit_bans");
    return true;
}();

}  // namespace

// Accepts only a text that equals the declared name of the value it parses to, so a number or
// another spelling is refused even if the parser takes it. Marine is refused too, which keeps it
// out of the pool and out of both ban maps.
std::optional<EUnitType> ParseVanguardPoolUnit(std::string_view unitType) {
    std::optional<EUnitType> unit = engine::ParseEnum<EUnitType>(unitType);
    const bool declaredName = unit && engine::EnumIndex(*unit) && engine::EnumName(*unit) == unitType;
    if (!declaredName || *unit == EUnitType::Marine) return std::nullopt;
    return unit;
}

// A filled pool is kept until Cleanup clears it. When there is no resource manager or no row, the
// pool stays empty and the next call tries again.
void VanguardManager::EnsureUnitPoolLoaded() {
    if (!_vanguardUnitPool.empty()) return;
    auto resources = GetManager<ResourceManager>();
    if (!resources) return;
    std::vector<VanguardUnitBanDataSO> rows;
    for (const auto& row : resources->LoadAllResourcesInFolder<VanguardUnitBanDataSO>(UnitBanDataFolder))
        if (row) rows.push_back(*row);
    if (rows.empty()) return;
    // Pool order follows the row id, whatever order the folder was read in.
    engine::StableSortBy(rows, [](const VanguardUnitBanDataSO& row) { return row.id; });
    std::vector<EUnitType> pool;
    std::map<EUnitType, int32_t> toBan;
    std::map<int32_t, EUnitType> toUnit;
    for (const VanguardUnitBanDataSO& row : rows) {
        std::optional<EUnitType> unit = ParseVanguardPoolUnit(row.UnitType);
        if (!unit) continue;
        // The row with the lowest id stands for its unit; a later row for the same unit is dropped
        // from the pool and from both maps.
        if (std::find(pool.begin(), pool.end(), *unit) != pool.end()) continue;
        pool.push_back(*unit);
        toBan[*unit] = row.id;
        toUnit[row.id] = *unit;
    }
    // Built aside and moved in together, so the pool and its maps change as one.
    _vanguardUnitPool = std::move(pool);
    _unitToBanId = std::move(toBan);
    _banIdToUnit = std::move(toUnit);
}

const std::vector<EUnitType>& VanguardManager::GetVanguardUnitPool() {
    EnsureUnitPoolLoaded();
    return _vanguardUnitPool;
}

// The server names bans by row id, not by unit value, so the unit is first turned into its id. A
// unit without a row counts as not banned.
bool VanguardManager::IsUnitBanned(EUnitType unit) {
    if (_bannedUnitIds.empty()) return false;
    EnsureUnitPoolLoaded();
    auto id = _unitToBanId.find(unit);
    return id != _unitToBanId.end() &&
           std::find(_bannedUnitIds.begin(), _bannedUnitIds.end(), id->second) != _bannedUnitIds.end();
}

std::vector<EUnitType> VanguardManager::GetSeasonUnits() {
    EnsureUnitPoolLoaded();
    std::vector<EUnitType> units;
    if (const VanguardEnterResponse* last = _seasonService ? _seasonService->LastEnterResponse() : nullptr)
        for (int32_t id : last->weeklyTurretIds)
            if (auto unit = _banIdToUnit.find(id); unit != _banIdToUnit.end()) units.push_back(unit->second);
    // The weekly list decides as soon as one of its ids is known in the pool; unknown ids are
    // passed over. With none known, the season's units are the whole pool without the bans.
    if (!units.empty()) return units;
    for (EUnitType unit : _vanguardUnitPool)
        if (!IsUnitBanned(unit)) units.push_back(unit);
    return units;
}

// The record takes the lineup before the first wait, and the local save comes before the upload.
// The upload's result is not looked at, so true means that the record took the lineup.
engine::Task<bool> VanguardManager::CommitDeployAsync(std::vector<VanguardUnitSlotData> slots) {
    if (!_saveData) co_return false;
    _saveData->equippedUnits = std::move(slots);
    co_await SaveDataAsync();
    co_await SaveLoadoutAsync();
    co_return true;
}

// Made on first use, when its constructor copies the lineup out of the record. The const overload
// makes nothing and returns null until then.
VanguardDeployProvider* VanguardManager::DeployProvider() {
    if (!_deployProvider) _deployProvider = std::make_unique<VanguardDeployProvider>(this);
    return _deployProvider.get();
}

const VanguardDeployProvider* VanguardManager::DeployProvider() const { return _deployProvider.get(); }

// ---- the deploy screens' copy ----

VanguardDeployProvider::VanguardDeployProvider(VanguardManager* manager) : _manager(manager) {
    ReloadFromSave();
}

std::vector<EUnitType> VanguardDeployProvider::GetAvailableUnits() const {
    std::vector<EUnitType> units;
    if (!_manager) return units;
    for (EUnitType unit : _manager->GetVanguardUnitPool())
        if (!_manager->IsUnitBanned(unit)) units.push_back(unit);
    return units;
}

std::optional<EUnitType> VanguardDeployProvider::GetSlotUnit(int32_t slotIndex) const {
    auto found = _slots.find(slotIndex);
    return found == _slots.end() ? std::nullopt : std::optional<EUnitType>(found->second);
}

// No unit clears the slot by removing its entry, so the map holds filled slots only. Listeners are
// told even when the slot keeps the same unit.
void VanguardDeployProvider::SetSlotUnit(int32_t slotIndex, std::optional<EUnitType> unit) {
    if (unit)
        _slots[slotIndex] = *unit;
    else
        _slots.erase(slotIndex);
    _onChanged.Emit();
}

bool VanguardDeployProvider::IsUnitDeployed(EUnitType unitType) const {
    return std::any_of(_slots.begin(), _slots.end(),
                       [&](const auto& slot) { return slot.second == unitType; });
}

engine::Task<bool> VanguardDeployProvider::CommitAsync() {
    if (!_manager) return engine::Task<bool>::FromResult(false);
    std::vector<VanguardUnitSlotData> slots;
    // Empty slots produce no entry; BuildTurretSlots later fills the gaps with kEmptySlot.
    for (const auto& [index, unit] : _slots) slots.push_back({index, static_cast<int32_t>(unit)});
    return _manager->CommitDeployAsync(std::move(slots));
}

// Edits that were not committed are lost here. If the record names a slot twice, the later entry
// stays.
void VanguardDeployProvider::ReloadFromSave() {
    _slots.clear();
    if (const VanguardSaveData* save = _manager ? _manager->SaveData() : nullptr)
        for (const VanguardUnitSlotData& entry : save->equippedUnits)
            if (entry.unitType != VanguardManager::kEmptySlot)
                _slots[entry.slotIndex] = static_cast<EUnitType>(entry.unitType);
    _onChanged.Emit();
}

}  // namespace cb
