/*
 * Ties the shared quest logic to the LuckyRoll manager, giving it the edition's quest table and
 * ticket, and access to the quest fields of the save record.
 */
#include "events/lucky_roll/lucky_roll_manager.h"

namespace cb {

// The manager must not be null. The edition is read once here, so a change of edition needs
// another call.
void LuckyRollQuestService::Initialize(LuckyRollManager* manager, std::function<bool()> isEventActive) {
    const bool second = manager->ActiveEventType() == EEventType::LuckyRoll2;
    Bind(manager, std::move(isEventActive),
         {second ? QuestResourcePath2 : QuestResourcePath,
          manager->ActiveEdition().ticketCurrency,
          ECurrencyType::LuckyRollXP,
          {ECurrencyType::LuckyRollCurrency, ECurrencyType::LuckyRoll2Currency},
          EDailyQuestCondition::LuckyRollEventCount});
}

// Hands out pointers into the live record, so changes made through them land in the save data;
// without a record there is nothing to point at.
std::optional<EventQuestHost::Fields> LuckyRollQuestService::QuestFields() {
    if (!_manager || !_manager->HasSaveData()) return std::nullopt;
    LuckyRollSaveData& record = *_manager->GetSaveData();
    return Fields{&record.lrConditionProgressList, &record.lrClaimedQuestIds, &record.lrDailyLastResetDate};
}

}  // namespace cb
