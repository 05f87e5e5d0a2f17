// The CurtainCall missions: one row a condition with the next quest of it not yet claimed, rows
// ready to claim first; each pays the event's tickets. The list is rebuilt at every change.
#pragma once
#include <optional>
#include <string>

#include "engine/object/ref.h"
#include "events/curtain_call/curtain_call_services.h"
#include "events/kit/event_quest_list.h"

namespace cb {

class CurtaincallQuestItemUI : public EventQuestBarItemUI {
public:
    void Setup(CurtainCallQuestService* questService, const CurtainCallQuestDataSO& quest,
               const std::optional<CurtainCallQuestProgress>& progress);
    // Without a view of its progress a quest reads as nothing done of one.
    void RefreshProgress(const std::optional<CurtainCallQuestProgress>& progress);
};

class CurtaincallQuestUI : public EventQuestListPopup {
protected:
    bool FindOwner() override;
    EventQuests* Quests() const override { return _questService.Get(); }
    std::string TitleText() const override;
    // Gacha draws count and light the badge, but their quests are not listed here.
    bool Lists(const ShownQuest& quest) const override;
    engine::Component* SetupRow(engine::Node& node, const ShownQuest& quest) override;

private:
    engine::Ref<CurtainCallQuestService> _questService;
};

}  // namespace cb
