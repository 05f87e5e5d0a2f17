/*
 * Finds the store product of a paid track in two steps: the (pass, track) pair becomes a list
 * index, and the index is looked up in the pass id list. Panels and screens share both steps but
 * differ in the pairs they accept and the texts they read.
 */
#include "meta/passes/pass_product_ids.h"

#include "core/data/static_tables.h"
#include "engine/records/record_json.h"
#include "meta/passes/battle_pass_records.h"
#include "shop/purchase/iap_manager.h"

namespace cb::PassProductIds {

namespace {

// The highest index the list uses.
constexpr int32_t kLastIndex = 13;

// The first row of the index with a product id; none otherwise. A text that does not read gives
// none, the caller's message follows.
template <class Root>
std::optional<std::string> Find(const std::string& text, int32_t index) {
    if (text.empty()) return std::nullopt;
    try {
        const Root root = engine::ReadJsonText<Root>(text);
        for (const PassIDListData& row : root.datas) {
            if (row.index != index) continue;
            // The first row of the index decides: an empty product id there ends the search even
            // if a later row repeats the index.
            if (row.productId.empty()) return std::nullopt;
            return row.productId;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace

std::optional<int32_t> IndexOf(const std::string& passTypeId, int32_t trackIndex) {
    // Inverts the store's mapping by trying each index, the lowest match winning; a pair beyond
    // kLastIndex is not found until that constant is raised.
    for (int32_t index = 1; index <= kLastIndex; ++index) {
        auto [pass, track] = IAPManager::GetBattlePassInfoFromIndex(index);
        if (!pass.empty() && pass == passTypeId && track == trackIndex) return index;
    }
    return std::nullopt;
}

std::optional<std::string> ForPanel(const std::string& passTypeId, int32_t trackIndex) {
    const std::optional<int32_t> index = IndexOf(passTypeId, trackIndex);
    if (!index) return std::nullopt;
    // The packed list also steps in when the server's table is unreadable or its row has no
    // product id.
    if (auto fromServer = Find<PassIDListRootDataForPanel>(StaticTables::BalanceText(kBalanceTable), *index))
        return fromServer;
    return Find<PassIDListRootDataForPanel>(StaticTables::PackedText(kPackedPath), *index);
}

std::optional<std::string> ForScreen(const std::string& passTypeId, int32_t trackIndex) {
    // A newly sold pair stays unknown to the screens until it is added here.
    const bool known = (passTypeId == PassIds::Daily && (trackIndex == 1 || trackIndex == 2)) ||
                       (passTypeId == PassIds::Level && trackIndex == 1) ||
                       (passTypeId == PassIds::Horde && trackIndex == 2);
    if (!known) return std::nullopt;
    const std::optional<int32_t> index = IndexOf(passTypeId, trackIndex);
    if (!index) return std::nullopt;
    return Find<PassIDListRootData>(StaticTables::PackedText(kPackedPath), *index);
}

}  // namespace cb::PassProductIds
