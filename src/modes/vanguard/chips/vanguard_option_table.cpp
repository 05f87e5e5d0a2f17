/*
 * Turns asset rows of slot prices into the price lists and column prices that callers ask for. The
 * first call that finds rows fills one shared cache with the rows by index and the two lists
 * derived from them, and later calls read from it. Each getter falls back to the defaults by
 * itself, so one missing row does not affect the other prices.
 */
#include "modes/vanguard/chips/vanguard_option_table.h"

#include <map>
#include <optional>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/managers/managers.h"
#include "engine/app/reset_registry.h"

namespace cb {

namespace {

constexpr std::string_view kFolder = "ScriptableObjects/VanguardOptionData2";
constexpr int32_t kDefaultColumn1Cost = 80;
constexpr int32_t kDefaultColumn2Cost = 150;
// The length of this list also decides how many prices Derive takes from a loaded row. Derive has
// six values to offer, so a seventh entry here would make it read past the end of its array.
const std::vector<int32_t> kDefaultGeneralCosts = {0, 40, 80, 120, 160, 200};
const std::vector<int32_t> kDefaultExclusiveCosts = {0, 80, 150, 250};

struct Loaded {
    std::map<int32_t, VanguardOptionData2SO> rows;
    // Each list stays empty when its own row is missing, even though other rows were loaded.
    std::optional<std::vector<int32_t>> general, exclusive;
};

engine::Resettable<std::optional<Loaded>> g_loaded("vanguard.optionRows");

const bool kRegistered = [] {
    RegisterRowAsset<VanguardOptionData2SO>("Vanguard slot price row");
    ResourceManager::RegisterAlias(std::string(kFolder), "tables/vanguard/option2");
    return true;
}();

// Prices 0 to n - 1 of a row: 0, then its costs in order.
std::optional<std::vector<int32_t>> Derive(const std::map<int32_t, VanguardOptionData2SO>& rows,
                                           int32_t index, size_t n) {
    auto row = rows.find(index);
    if (row == rows.end()) return std::nullopt;
    const int32_t costs[] = {0,
                             row->second.slotUnlockCost1,
                             row->second.slotUnlockCost2,
                             row->second.slotUnlockCost3,
                             row->second.slotUnlockCost4,
                             row->second.slotUnlockCost5};
    // Here n must not exceed 6. With n = 4 the result is 0 and the first three costs;
    // slotUnlockCost4 and slotUnlockCost5 are left out.
    return std::vector<int32_t>(costs, costs + n);
}

// Loaded once rows come back; a missing resource service or an empty folder tries again later.
const Loaded* Load() {
    if (!*g_loaded) {
        auto resources = Managers::Find<ResourceManager>();
        if (!resources) return nullptr;
        Loaded loaded;
        for (const auto& row : resources->LoadAllResourcesInFolder<VanguardOptionData2SO>(kFolder))
            if (row) loaded.rows[row->index] = *row;
        if (loaded.rows.empty()) return nullptr;
        loaded.general =
            Derive(loaded.rows, VanguardOptionTable::kGeneralChipSlots, kDefaultGeneralCosts.size());
        loaded.exclusive =
            Derive(loaded.rows, VanguardOptionTable::kExclusiveChipSlots, kDefaultExclusiveCosts.size());
        *g_loaded = std::move(loaded);
    }
    return &**g_loaded;
}

}  // namespace

const std::vector<int32_t>& VanguardOptionTable::GeneralChipSlotCosts() {
    const Loaded* loaded = Load();
    // The reference leads either into the cache or to the constant list, so nothing is copied.
    return loaded && loaded->general ? *loaded->general : kDefaultGeneralCosts;
}

const std::vector<int32_t>& VanguardOptionTable::ExclusiveChipSlotCosts() {
    const Loaded* loaded = Load();
    return loaded && loaded->exclusive ? *loaded->exclusive : kDefaultExclusiveCosts;
}

int32_t VanguardOptionTable::GetDeployColCost(int32_t col) {
    if (const VanguardOptionData2SO* row = GetRow(kDeployColumns))
        return col == 1 ? row->slotUnlockCost1 : row->slotUnlockCost2;
    return col == 1 ? kDefaultColumn1Cost : kDefaultColumn2Cost;
}

const VanguardOptionData2SO* VanguardOptionTable::GetRow(int32_t index) {
    const Loaded* loaded = Load();
    if (!loaded) return nullptr;
    auto found = loaded->rows.find(index);
    return found == loaded->rows.end() ? nullptr : &found->second;
}

}  // namespace cb
