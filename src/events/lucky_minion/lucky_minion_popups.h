// The LuckyMinion ticket packages and the season's notable wins of other players, on the kit's
// package popup and win list with the event's own texts and badges.
#pragma once
#include "events/kit/notable_wins_popup.h"
#include "events/kit/ticket_package_popup.h"

namespace cb {

class LuckyMinionManager;

class LuckyMinionPackageSlot : public TicketPackageSlot {};

class LuckyMinionPackagePopup : public EventTicketPackagePopup<LuckyMinionManager> {
public:
    const TicketPackagePopupSettings& Settings() const override;
};

class LuckyMinionRewardInfo : public NotableWinRow {};

class LuckyMinionRewardInfoListPopup : public EventNotableWinsPopup<LuckyMinionManager> {};

}  // namespace cb
