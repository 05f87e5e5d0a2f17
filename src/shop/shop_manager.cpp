/*
 * Holds the shop's current tab and answers lookups of selection boxes and their entries. The rows
 * come from two resource folders and are sorted into two maps, one by box id and one by group id.
 * Each lookup builds these maps first if needed, so it also works before InitializeAsync has
 * finished. A box id leads to its row, and that row's group id leads to the entries.
 */
#include "shop/shop_manager.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "engine/values/stable_sort.h"
#include "shop/gacha/gacha_manager.h"

namespace cb {

namespace {

const ManagerRegistration<ShopManager> kShopManagerRow("ShopManager");

// The lambda runs during static initialisation for its side effects; the bool only gives it a
// variable to initialise. The aliases tie the folder names used by the loader calls below to the
// table folders.
const bool kRegistered = [] {
    RegisterRowAsset<SelectionBoxDataSO>("selection box row");
    RegisterRowAsset<SelectionBoxGroupDataSO>("selection box entry row");
    ResourceManager::RegisterAlias(std::string(ShopManager::kBoxFolder), "tables/shop/SelectionBoxData");
    ResourceManager::RegisterAlias(std::string(ShopManager::kEntryFolder),
                                   "tables/shop/SelectionBoxGroupData");
    return true;
}();

// Lets GetSkinSelectionEntries return a reference for an unknown group too; a temporary would
// dangle.
const std::vector<SelectionBoxGroupDataSO> kNoEntries;

}  // namespace

// Both managers share a priority, so the gacha manager may be made after this one; the wait is for
// it to exist, never for its initialisation, and gives up after about five seconds.
engine::Task<> ShopManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // The test comes before each delay, so a manager that already exists costs no wait. The cache
    // is built whether or not it turns up.
    for (int check = 0; check < kGachaWaitChecks && !Managers::Find<GachaManager>(); ++check)
        co_await engine::RealDelayMs(kGachaWaitStepMs);
    BuildSkinSelectionCache();
}

void ShopManager::ChangeShopTab(EShopTabType tab) {
    if (tab == _currentTab) return;
    // Stored before the signal, so a listener that reads CurrentTab() sees the new tab.
    _currentTab = tab;
    OnShopTabChanged.Emit(tab);
}

bool ShopManager::TryGetSkinSelectionBox(int32_t boxId, SelectionBoxDataSO& box) {
    BuildSkinSelectionCache();
    auto found = _boxes.find(boxId);
    if (found == _boxes.end()) return false;
    // The caller gets a copy; when the box is unknown, its variable is left untouched.
    box = found->second;
    return true;
}

const std::vector<SelectionBoxGroupDataSO>& ShopManager::GetSkinSelectionEntries(int32_t groupId) {
    BuildSkinSelectionCache();
    auto found = _entries.find(groupId);
    return found == _entries.end() ? kNoEntries : found->second;
}

bool ShopManager::IsEntryOfBox(int32_t boxId, ECurrencyType pick) {
    SelectionBoxDataSO box;
    // None is refused up front because it is the default of an entry's currencyType, so an
    // unfilled entry would otherwise match.
    if (pick == ECurrencyType::None || !TryGetSkinSelectionBox(boxId, box)) return false;
    const auto& entries = GetSkinSelectionEntries(box.groupId);
    return std::any_of(entries.begin(), entries.end(),
                       [pick](const SelectionBoxGroupDataSO& entry) { return entry.currencyType == pick; });
}

void ShopManager::BuildSkinSelectionCache() {
    if (_cacheBuilt) return;
    _boxes.clear();
    _entries.clear();
    if (auto resources = Managers::Find<ResourceManager>()) {
        try {
            // Of two rows with the same box id, the later one wins, whereas entries of a group add
            // up.
            for (const auto& row : resources->LoadAllResourcesInFolder<SelectionBoxDataSO>(kBoxFolder))
                if (row) _boxes[row->boxId] = *row;
            for (const auto& row : resources->LoadAllResourcesInFolder<SelectionBoxGroupDataSO>(kEntryFolder))
                if (row) _entries[row->groupId].push_back(*row);
        } catch (const std::exception& error) {
            engine::Log::Warn("the selection boxes did not load: {}", error.what());
        }
    }
    // Sorted by the currency's numeric value; the stable sort keeps entries of equal currency in
    // load order.
    for (auto& [group, list] : _entries)
        engine::StableSort(list, [](const auto& a, const auto& b) {
            return static_cast<int32_t>(a.currencyType) < static_cast<int32_t>(b.currencyType);
        });
    _cacheBuilt = true;
}

}  // namespace cb
