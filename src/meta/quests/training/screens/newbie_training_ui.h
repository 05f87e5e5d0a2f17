// The beginner training screen: the time left, one tab per quest day, the selected day's quests,
// the milestone track with a free and a premium reward per threshold, and the premium purchase.
// It keeps only what it shows; every rule lives in NewbieTrainingManager.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/values/time_span.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct NewbieTrainingQuestEventData;
struct NewbieTrainingMilestoneEventData;
class NewbieTrainingManager;
class NewbieTrainingQuestItemUI;
class NewbieTrainingRewardComponent;

// One day tab: its button, the look while selected and while not, and its caption.
class NewbieTrainingDayTab : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Node> onObj;
    engine::Ref<engine::UiImage> offObj;
    engine::Ref<engine::UiText> text;
    FIELDS(button, onObj, offObj, text)

    int32_t Day() const { return _day; }
    void SetDay(int32_t day) { _day = day; }

private:
    int32_t _day = 0;
};

class NewbieTrainingUI : public UIBase {
public:
    static constexpr int32_t kCountdownStepMs = 1000;
    static constexpr float kFirstBarWidth = 100;
    static constexpr float kFirstBarY = -65;

    engine::Ref<engine::Node> _milestoneContainer;
    std::string milestonePrefab;  // a template carrying NewbieTrainingRewardComponent
    std::vector<engine::Ref<NewbieTrainingDayTab>> _dayTabs;
    engine::Ref<engine::Node> _missionListParent;
    std::string missionPrefab;  // a template carrying NewbieTrainingQuestItemUI
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _premiumButton;
    engine::Ref<engine::UiText> _premiumBtnTitleText;
    engine::Ref<engine::UiText> _premiumBtnPriceText;
    engine::Ref<engine::UiText> _countdownText;
    FIELDS(_milestoneContainer, milestonePrefab, _dayTabs, _missionListParent, missionPrefab, _closeButton,
           _premiumButton, _premiumBtnTitleText, _premiumBtnPriceText, _countdownText)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // "05:04:03" under a day, "3d 05:04:03" from a day on.
    static std::string FormatRemaining(engine::TimeSpan remaining);

protected:
    void OnCreate() override;

private:
    void LateUpdate() override;
    void OnDestroy() override;
    void Subscribe();
    void Unsubscribe();
    void MarkDirty() { _isDirty = true; }
    void OnQuestCompleted(const NewbieTrainingQuestEventData&) { MarkDirty(); }
    void OnMilestoneClaimed(const NewbieTrainingMilestoneEventData&) { MarkDirty(); }
    void OnDateChanged();

    void RefreshAll();
    void BuildDayTabs();
    void ShowDayTab(NewbieTrainingDayTab& tab, int32_t tabIndex, int32_t day, bool locked);
    void UpdateTabStates();
    void OnTabPressed(int32_t tabIndex);
    void RefreshQuestList();
    NewbieTrainingQuestItemUI* MissionItemAt(size_t index);
    void BuildMilestones();
    void RefreshMilestones();
    void RefreshPremiumButton();
    void OnPremiumClicked();
    void OnCloseClicked();
    engine::Task<> RunCountdownAsync(engine::CancelToken token);

    engine::Ref<NewbieTrainingManager> _manager;
    engine::Fresh<engine::CancelSource> _countdownCts;
    int32_t _selectedDay = 1;
    std::vector<engine::Ref<NewbieTrainingQuestItemUI>> _activeMissionItems;
    std::vector<engine::Ref<NewbieTrainingRewardComponent>> _rewardComponents;
    bool _isDirty = false;
    bool _subscribed = false;
};

}  // namespace cb
