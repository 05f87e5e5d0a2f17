// The retry screens' answers on the global broker: a continue by advert (with the continues used
// before it) and the Ark revival. Every snake alive at that moment is pushed back.
#pragma once
#include <cstdint>

#include "core/events/event_payloads.h"

namespace cb {

struct OnClickAdContinue {
    bool Retry = false;
    bool IsTutorial = false;
    int32_t ReviveCount = 0;
};
struct OnClickArkRevival {
    bool Revival = false;
};

// Sent once a duel round is decided by a head reaching its end.
struct VanguardRoundDecidedEventData : Stamped {
    bool SelfWon = false;
};

}  // namespace cb
