/*
 * Prices an index from asset rows that are read on first use and then kept in a shared cache.
 * GetCost asks GetRow, which loads through Rows, and turns to fixed prices when no row can be had.
 * Row pointers lead into the cached map, so they live no longer than its contents.
 */
#include "modes/vanguard/chips/vanguard_cost_table.h"

#include <map>
#include <optional>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/managers/managers.h"
#include "engine/app/reset_registry.h"

namespace cb {

namespace {

constexpr std::string_view kFolder = "ScriptableObjects/VanguardOptionData1";

engine::Resettable<std::optional<std::map<int32_t, VanguardOptionData1SO>>> g_rows("vanguard.costRows");

const bool kRegistered = [] {
    RegisterRowAsset<VanguardOptionData1SO>("Vanguard price row");
    ResourceManager::RegisterAlias(std::string(kFolder), "tables/vanguard/option1");
    return true;
}();

// Loaded once rows come back; a missing resource service or an empty folder tries again later.
const std::map<int32_t, VanguardOptionData1SO>* Rows() {
    if (!*g_rows) {
        auto resources = Managers::Find<ResourceManager>();
        if (!resources) return nullptr;
        std::map<int32_t, VanguardOptionData1SO> byIndex;
        // Null entries are skipped, and of two rows with the same index the later one wins.
        for (const auto& row : resources->LoadAllResourcesInFolder<VanguardOptionData1SO>(kFolder))
            if (row) byIndex[row->index] = *row;
        if (byIndex.empty()) return nullptr;
        *g_rows = std::move(byIndex);
    }
    return &**g_rows;
}

}  // namespace

const VanguardOptionData1SO* VanguardCostTable::GetRow(int32_t index) {
    const auto* rows = Rows();
    if (!rows) return nullptr;
    auto found = rows->find(index);
    return found == rows->end() ? nullptr : &found->second;
}

int32_t VanguardCostTable::GetCost(int32_t index, int32_t useCount) {
    // A row with cost 50 and increasePerUse 10 gives 50 + 2 * 10 = 70 for a useCount of 2.
    if (const VanguardOptionData1SO* row = GetRow(index)) return row->cost + useCount * row->increasePerUse;
    return FallbackCost(index, useCount);
}

int32_t VanguardCostTable::FallbackCost(int32_t index, int32_t useCount) {
    switch (index) {
        case kFortressAttack:
            // Among the fallback prices this is the one that rises with use.
            return 50 + 10 * useCount;
        case kStandardChest:
        case kPremiumFortressAttack:
        case kSpecialChest:
            return 100;
        default:
            return 0;
    }
}

}  // namespace cb
