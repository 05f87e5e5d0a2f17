/*
 * Ties the shared event quest logic to CurtainCall by supplying its settings, its record's quest
 * lists and its active state. Saves go to the owning manager and badge checks to the badges, and
 * either is skipped when its receiver is absent.
 */
#include "events/curtain_call/curtain_call_badges.h"
#include "events/curtain_call/curtain_call_manager.h"

namespace cb {

void CurtainCallQuestService::OnInitialize() {
    // Settings go in before the subscriptions, so that no event arrives at quests not yet set up.
    EventQuests::Initialize(this, {QuestResourcePath,
                                   ECurrencyType::CurtainCallCurrency,
                                   ECurrencyType::None,
                                   {ECurrencyType::CurtainCallCurrency},
                                   EDailyQuestCondition::CurtainCallEventCount});
    SubscribeToEvents();
    _questBus.Subscribe();
    RefreshBadges();
}

void CurtainCallQuestService::OnCleanup() {
    // Saved first, then both subscriptions end before Dispose.
    RequestSave();
    _questBus.Unsubscribe();
    UnsubscribeFromEvents();
    Dispose();
}

std::optional<EventQuestHost::Fields> CurtainCallQuestService::QuestFields() {
    CurtainCallManager* owner = Owner();
    std::shared_ptr<CurtainCallSaveData> record = owner ? owner->CurrentRecord() : nullptr;
    if (!record) return std::nullopt;
    // These pointers lead into the record, so changes land there directly.
    return Fields{&record->ccConditionProgressList, &record->ccClaimedQuestIds,
                  &record->ccDailyLastResetDate};
}

bool CurtainCallQuestService::IsEventRunning() const { return Owner() && Owner()->IsEventActive(); }

void CurtainCallQuestService::RequestSave() {
    if (CurtainCallManager* owner = Owner()) owner->RequestSave();
}

void CurtainCallQuestService::RefreshBadges() {
    if (auto* badges = FeatureBadges::Find<CurtainCallBadges>()) badges->CheckAll();
}

}  // namespace cb
