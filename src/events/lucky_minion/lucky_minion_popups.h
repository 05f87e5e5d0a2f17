// The LuckyMinion ticket packages, quests and season's notable wins of other players, on the kit's
// package popup, quest popup and win list with the event's own texts and badges.
#pragma once
#include "events/kit/event_quest_popup.h"
#include "events/kit/notable_wins_popup.h"
#include "events/kit/ticket_package_popup.h"

namespace cb {

class LuckyMinionManager;

class LuckyMinionPackageSlot : public TicketPackageSlot {};

class LuckyMinionPackagePopup : public EventTicketPackagePopup<LuckyMinionManager> {
public:
    const TicketPackagePopupSettings& Settings() const override;
};

class LuckyMinionQuestItemUI : public EventQuestItemUI {};

class LuckyMinionQuestPopup : public EventQuestPopupOf<LuckyMinionManager> {
protected:
    const EventQuestPopupSettings& Settings() const override;
    ECurrencyType RewardCurrency() const override { return ECurrencyType::LuckyMinionCurrency; }
};

class LuckyMinionRewardInfo : public NotableWinRow {};

class LuckyMinionRewardInfoListPopup : public EventNotableWinsPopup<LuckyMinionManager> {};

}  // namespace cb
