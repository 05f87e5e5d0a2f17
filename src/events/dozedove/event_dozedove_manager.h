// The golden-Dozedove pick board, a small live event.
#pragma once
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class EventDozedoveManager : public BaseManager {
public:
    // The last free pick was made before today's server date.
    bool CheckFreeDozedoveSelectable() const {
        UNBUILT("golden Dozedove");
        return false;
    }
};

}  // namespace cb
