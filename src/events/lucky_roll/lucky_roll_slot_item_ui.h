// One slot of the LuckyRoll wheel. A skin choice lasts for one slot of one season of one edition
// (the wheel sets the key's prefix); a chosen unit skin shows the unit's own picture.
#pragma once
#include "events/kit/ticket_slot_item_ui.h"

namespace cb {

class LuckyRollSlotItemUI : public TicketSlotItemUI {
public:
    static constexpr const char* kDefaultKeyPrefix = "luckyroll";

protected:
    std::optional<std::string> ChosenSkinIcon() const override;

private:
    void Awake() override;
    // The wheel turns under its slots; each slot turns back by as much, so that its picture and
    // amount read upright wherever the wheel stops.
    void LateUpdate() override;
};

}  // namespace cb
