// The RevoruzeDazer event: a conveyor of rewards. Only what the lobby and the store ask is
// declared so far.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/data/table_converters.h"
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace cb {

// The conveyor's table as it arrives: {"datas": [rows]}.
struct RevoruzeDazerTableDataListWrapper {
    std::vector<RevoruzeDazerTableDataJsonData> datas;
    FIELDS(datas)
};

class RevoruzeDazerSequenceService {
public:
    // The table has a row that the conveyor can show: levels from 1 and a reward.
    static bool HasValidRows(const RevoruzeDazerTableDataListWrapper* /*wrapper*/) {
        UNBUILT("RevoruzeDazer event");
        return false;
    }
};

class RevoruzeDazerManager : public BaseManager {
public:
    // Brings the conveyor into that season; cheap and repeatable.
    engine::Task<> PrepareForSeasonAsync(int32_t /*newSeason*/) {
        UNBUILT("RevoruzeDazer event");
        return engine::Task<>::Completed();
    }
    bool IsEventActive() const {
        UNBUILT("RevoruzeDazer event");
        return false;
    }
    // No claim animation runs and the current slot is free and holds a valid reward.
    bool CanClaim() const {
        UNBUILT("RevoruzeDazer event");
        return false;
    }
    // The grant of a paid slot bought in the store: claims the conveyor's current paid slot; the
    // rewards it gave, none when nothing was claimed.
    bool OnIapPurchased(std::optional<engine::OrderedMap<ECurrencyType, int32_t>>& obtainedRewards) {
        UNBUILT("RevoruzeDazer event");
        obtainedRewards.reset();
        return false;
    }
};

}  // namespace cb
