#include "events/lucky_roll/lucky_roll_manager.h"

namespace cb {

void LuckyRollQuestService::Initialize(LuckyRollManager* manager, std::function<bool()> isEventActive) {
    _manager = engine::Ref<LuckyRollManager>(manager);
    _isEventActive = std::move(isEventActive);
    const bool second = manager->ActiveEventType() == EEventType::LuckyRoll2;
    EventQuests::Initialize(this, {second ? QuestResourcePath2 : QuestResourcePath,
                                   manager->ActiveEdition().ticketCurrency,
                                   ECurrencyType::LuckyRollXP,
                                   {ECurrencyType::LuckyRollCurrency, ECurrencyType::LuckyRoll2Currency},
                                   EDailyQuestCondition::LuckyRollEventCount});
}

std::optional<EventQuestHost::Fields> LuckyRollQuestService::QuestFields() {
    if (!_manager || !_manager->HasSaveData()) return std::nullopt;
    LuckyRollSaveData& record = *_manager->GetSaveData();
    return Fields{&record.lrConditionProgressList, &record.lrClaimedQuestIds, &record.lrDailyLastResetDate};
}

void LuckyRollQuestService::RequestSave() {
    if (_manager) _manager->RequestSave();
}

void LuckyRollQuestService::RefreshBadges() {
    if (_manager) _manager->RefreshEventBadges();
}

}  // namespace cb
