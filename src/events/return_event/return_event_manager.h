// The returning-player event: attendance, day quests and milestone rewards for a player who comes
// back. Only what the lobby asks is declared so far.
#pragma once
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/signals/signal.h"

namespace cb {

class ReturnEventManager : public BaseManager {
public:
    // True once per server day while the event runs: the attendance screen is due.
    bool TryConsumeDailyAttendancePopup() {
        UNBUILT("returning-player event");
        return false;
    }
    // Starts the event for a player whom the server marked as returning.
    void TryActivateForReturningUser() { UNBUILT("returning-player event"); }
    // An activation date is stored.
    bool IsActivated() const {
        UNBUILT("returning-player event");
        return false;
    }
    // False before activation; afterwards whether server time has reached the event's end.
    bool IsExpired() const {
        UNBUILT("returning-player event");
        return false;
    }
    // A quest, milestone or attendance reward can be claimed.
    bool HasAnyClaimableReward() const {
        UNBUILT("returning-player event");
        return false;
    }
    // Marks and logs the event's first opening; later calls do nothing.
    void TryLogFirstEventOpen() { UNBUILT("returning-player event"); }

    engine::Signal<> OnProgressChanged;
};

}  // namespace cb
