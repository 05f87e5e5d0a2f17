// The returning-player event. Only what the lobby's popup sequence asks is declared so far.
#pragma once
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class ReturnEventManager : public BaseManager {
public:
    // True once per server day while the event runs: the attendance screen is due.
    bool TryConsumeDailyAttendancePopup() {
        UNBUILT("returning-player event");
        return false;
    }
};

}  // namespace cb
