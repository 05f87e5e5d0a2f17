// The minions that an event's exchange shop offers, read from its pieces: the LuckyMinion board's
// preview turns through them.
#pragma once
#include <cstdint>
#include <vector>

#include "events/schedule/event_type.h"
#include "player/currency/currency_type.h"

namespace cb {

struct MinionEventShopUtility {
    static constexpr const char* kPiecePrefix = "MinionPiece_";

    // The minion of a piece currency ("MinionPiece_2102" is minion 2102).
    static bool TryGetMinionIdFromCurrency(ECurrencyType currency, int32_t& minionId);
    // Distinct, in the order the tab's active items (and a selection box's entries) first name them.
    static std::vector<int32_t> GetRotationMinionIds(EEventType eventType);
};

}  // namespace cb
