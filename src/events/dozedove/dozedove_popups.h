// The small pieces around the golden-Dozedove screen: the popup of other players' notable wins and
// its row, the guide popup that leads to the odds, and one slot of the strip of rare rewards with
// its three lights.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "events/kit/event_page_parts.h"
#include "events/kit/notable_wins_popup.h"

namespace engine {
class Node;
}  // namespace engine

namespace cb {

class EventDozedoveManager;
class ItemDisplayComponent;

namespace dozedove {
// A light of a tile or a rare slot, made from its template under `owner` at first use and kept;
// switching it on plays its sound. Nothing happens without a template.
void ToggleEffect(engine::Node* owner, engine::Ref<engine::Node>& effect,
                  const engine::TemplateRef& effectTemplate, const char* sound, bool isActive);
}  // namespace dozedove

class DozedoveEventRewardInfo : public NotableWinRow {};

// The season's notable wins as the screen last fetched them; the popup asks for none of its own.
class EventDozedoveRewardInfoListPopup : public NotableWinsPopup {
protected:
    bool HasManager() const override { return _manager.Get() != nullptr; }
    engine::Task<> FetchListAsync() override { return engine::Task<>::Completed(); }
    std::vector<DrawRecordListItem> List() const override;
    void Opened(const UIParams& params) override;

private:
    engine::Ref<EventDozedoveManager> _manager;
};

class EventDozedoveTutorialPopup : public EventTutorialPopupBase {
protected:
    EventRewardProbabilitySource ProbabilitySource() const override {
        return EventRewardProbabilitySource::Dozedove;
    }
};

// One rare reward of the strip: its cell, a cover while it can still be won and another once it is
// won in this rare cycle, and the running light and two stop highlights of the rare sweep.
class DozedoveRewardItemSlot : public engine::Component {
public:
    static constexpr const char* kSelectSound = "event_rare_reward_select";
    static constexpr const char* kFinalSelectSound = "event_final_reward_select";

    engine::Ref<ItemDisplayComponent> _itemDisplay;
    engine::Ref<engine::Node> _cover, _receiveCover;
    engine::TemplateRef _neonEffectTemplate, _selectEffectTemplate, _finalSelectEffectTemplate;
    FIELDS(_itemDisplay, _cover, _receiveCover, _neonEffectTemplate, _selectEffectTemplate,
           _finalSelectEffectTemplate)

    void SetSlot(int32_t rewardIndex, bool canReward);
    bool CanReward() const { return _canReward; }
    void SetNeonEffectActive(bool isActive);
    void SetSelectEffectActive(bool isActive);
    void SetFinalSelectEffectActive(bool isActive);

private:
    void OnEnable() override;

    engine::Ref<EventDozedoveManager> _eventDozedoveManager;
    engine::Ref<engine::Node> _neonEffect, _selectEffect, _finalSelectEffect;
    bool _canReward = false;
};

}  // namespace cb
