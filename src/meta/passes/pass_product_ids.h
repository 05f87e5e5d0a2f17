// The store products of the paid tracks: the pass id list pairs a fixed index, standing for one
// (pass, track), with a product id. The pairs themselves are the store's
// (IAPManager::GetBattlePassInfoFromIndex), so that both directions change together.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct PassIDListData {
    int32_t index = 0;
    std::string productId;
    FIELDS(index, productId)
};

// The list as the store and the pass screens read it (the packed file).
struct PassIDListRootData {
    std::vector<PassIDListData> datas;
    FIELDS(datas)
};

// The same list as the pass panels read it (the server's balance table first).
struct PassIDListRootDataForPanel {
    std::vector<PassIDListData> datas;
    FIELDS(datas)
};

namespace PassProductIds {
inline constexpr std::string_view kPackedPath = "JsonFiles/PassIDList";
inline constexpr std::string_view kBalanceTable = "PassIDList";

// The index of a (pass, track) pair; none for a pair that the store does not sell.
std::optional<int32_t> IndexOf(const std::string& passTypeId, int32_t trackIndex);
// The panels' lookup: every sold pair, the balance table first and the packed file second.
std::optional<std::string> ForPanel(const std::string& passTypeId, int32_t trackIndex);
// The screens' lookup: the daily, level and horde pairs alone, from the packed file only.
std::optional<std::string> ForScreen(const std::string& passTypeId, int32_t trackIndex);
}  // namespace PassProductIds

}  // namespace cb
