// The LuckyRoll quests, for the edition the manager serves: its tickets are that edition's.
#pragma once
#include "events/kit/event_quest_popup.h"

namespace cb {

class LuckyRollManager;

class LuckyRollQuestItemUI : public EventQuestItemUI {};

class LuckyRollQuestPopup : public EventQuestPopupOf<LuckyRollManager> {
protected:
    const EventQuestPopupSettings& Settings() const override;
    ECurrencyType RewardCurrency() const override;
};

class LuckyRoll2QuestPopup : public LuckyRollQuestPopup {};

}  // namespace cb
