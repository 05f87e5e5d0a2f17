// The CurtainCall modules beside the mini game and the ranking: the quests, the packages, the
// pass and the progress rewards.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "events/curtain_call/curtain_call_module.h"
#include "events/curtain_call/curtain_call_pass_service.h"
#include "events/curtain_call/curtain_call_progress_service.h"
#include "events/curtain_call/curtain_call_shop_service.h"
#include "events/kit/event_quest_bus.h"
#include "events/kit/event_quests.h"

namespace cb {

using CurtainCallQuestDataSO = EventQuestRow;
using CurtainCallQuestProgress = EventQuestProgress;

// The season's quests, counted in the record; they pay the event's tickets. Spending tickets is
// playing the event.
class CurtainCallQuestService : public CurtainCallModuleBase, public EventQuests, private EventQuestHost {
public:
    static constexpr const char* QuestResourcePath = "ScriptableObjects/CurtainCallQuestData";

protected:
    void OnInitialize() override;
    void OnCleanup() override;

private:
    std::optional<Fields> QuestFields() override;
    bool IsEventRunning() const override;
    void RequestSave() override;
    void RefreshBadges() override;

    // What the quests count comes from the bus while the service is initialised.
    EventQuestBus _questBus{[this]() -> EventQuests* { return this; }};
};

}  // namespace cb
