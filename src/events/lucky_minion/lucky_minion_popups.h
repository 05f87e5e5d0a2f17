// The LuckyMinion ticket packages, quests, pass and season's notable wins of other players, on the
// kit's popups with the event's own texts and badges.
#pragma once
#include "events/kit/event_pass_popup_of.h"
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

class LuckyMinionPassRewardItemUI : public EventPassRewardItemUI {};
class LuckyMinionPassItemUI : public EventPassItemUI {};

// Its rows are labelled by the XP that reaches them.
class LuckyMinionPassPopup : public EventPassPopupOf<LuckyMinionManager> {
public:
    const EventPassPopupSettings& Settings() const override;

protected:
    EEventType EventKind() const override { return EEventType::LuckyMinion; }
};

class LuckyMinionRewardInfo : public NotableWinRow {};

class LuckyMinionRewardInfoListPopup : public EventNotableWinsPopup<LuckyMinionManager> {};

}  // namespace cb
