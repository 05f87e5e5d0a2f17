// The golden-Dozedove pick board, a small live event.
#pragma once
#include <cstdint>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"

namespace cb {

// One reward of the pick board.
struct GoldenDozedoveSO {
    ECurrencyType currencyType{};
    int32_t amount = 0;
    int32_t weight = 0;
};

class EventDozedoveManager : public BaseManager {
public:
    // The season stored in the event's record.
    int32_t GetPlayerCurrentSeasonNumber() const {
        UNBUILT("golden Dozedove");
        return 0;
    }
    // A new record with every reward flag cleared.
    void ResetDozedoveData() { UNBUILT("golden Dozedove"); }
    void SetDozedoveEventSeasonNumber(int32_t /*seasonNumber*/) { UNBUILT("golden Dozedove"); }
    engine::Task<> SaveDozedoveData() {
        UNBUILT("golden Dozedove");
        return engine::Task<>::Completed();
    }
    // The event's end in Unix seconds, for its countdown.
    void SetDozedoveEventEndTime(int64_t /*endTimestamp*/) { UNBUILT("golden Dozedove"); }
    std::vector<GoldenDozedoveSO> GetNormalRewardList() const {
        UNBUILT("golden Dozedove");
        return {};
    }
    std::vector<GoldenDozedoveSO> GetRareRewardList() const {
        UNBUILT("golden Dozedove");
        return {};
    }
    // The last free pick was made before today's server date.
    bool CheckFreeDozedoveSelectable() const {
        UNBUILT("golden Dozedove");
        return false;
    }
};

}  // namespace cb
