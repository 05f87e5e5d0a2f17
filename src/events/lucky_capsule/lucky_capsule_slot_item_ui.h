// One slot of the LuckyCapsule machine. A skin choice carries no season: it stays for the slot
// across seasons.
#pragma once
#include "events/kit/ticket_slot_item_ui.h"

namespace cb {

class LuckyCapsuleSlotItemUI : public TicketSlotItemUI {
public:
    static constexpr const char* kKeyPrefix = "luckycapsule";

private:
    void Awake() override;
};

}  // namespace cb
