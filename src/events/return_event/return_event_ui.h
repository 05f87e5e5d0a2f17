// The returning player's main screen: the milestone track with the point total, the missions of
// the chosen event day (later days locked), the seven attendance cards, and the time left. A tab bar
// switches between the missions and the attendance cards. Every rule is the manager's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "events/return_event/return_event_records.h"
#include "events/schedule/event_panel.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Slider;
class UiImage;
class UiText;
class Tween;
}  // namespace engine

namespace cb {

class RedDotComponent;
class ReturnEventDayCard;
class ReturnEventManager;
class ReturnEventQuestItemUI;
class ReturnEventRewardComponent;
class RewardItemComponent;

// One day tab: its button, its look while chosen and while not, its caption and its lock.
class TabItem : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Node> onObj, offObj, lockObj;
    engine::Ref<engine::UiText> text;
    FIELDS(button, onObj, offObj, lockObj, text)

    int32_t day = 0;
};

// The switch between the missions and the attendance cards; missions whenever it shows.
class ReturnEventTabBar : public engine::Component {
public:
    static constexpr float TabAnimDuration = 0.2f;

    engine::Ref<engine::Node> _questPanel, _attendancePanel;
    engine::Ref<engine::Button> _questTabButton, _attendanceTabButton;
    engine::Ref<engine::Node> _tabIndicator;
    FIELDS(_questPanel, _attendancePanel, _questTabButton, _attendanceTabButton, _tabIndicator)

    engine::Button* QuestTabButton() const { return _questTabButton.Get(); }
    engine::Button* AttendanceTabButton() const { return _attendanceTabButton.Get(); }
    void ShowQuest() { SetState(true, false); }
    void ShowAttendance() { SetState(false, false); }
    void SetState(bool questPanel, bool instant);

private:
    void Awake() override;
    void OnEnable() override { SetState(true, true); }
    void OnDisable() override;

    engine::Ref<engine::Tween> _indicatorTween;
};

class ReturnEventUI : public UIBase {
public:
    static constexpr float MissionEntranceOffsetX = 700;
    static constexpr float MissionEntranceStagger = 0.07f;
    static constexpr float MissionEntranceDuration = 0.35f;
    static constexpr int kCountdownStepMs = 1000;

    engine::Ref<engine::Node> _milestoneContainer;
    std::string _milestoneTemplate;  // a template carrying ReturnEventRewardComponent
    engine::Ref<RewardItemComponent> _finalRewardItem;
    engine::Ref<engine::Slider> _finalSlider;
    std::vector<engine::Ref<TabItem>> _dayTabs;
    engine::Ref<engine::Node> _missionListParent;
    std::string _missionTemplate;  // a template carrying ReturnEventQuestItemUI
    engine::Ref<engine::Node> _coinFlyTarget, _coinFlyLayer;
    int32_t _coinCount = 8;
    float _coinSize = 60;
    std::vector<engine::Ref<ReturnEventDayCard>> _dayCards;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::UiText> _countdownText, _countdownText2, _pointText;
    FIELDS(_milestoneContainer, _milestoneTemplate, _finalRewardItem, _finalSlider, _dayTabs,
           _missionListParent, _missionTemplate, _coinFlyTarget, _coinFlyLayer, _coinCount, _coinSize,
           _dayCards, _closeButton, _countdownText, _countdownText2, _pointText)

    // "05:04:03" under a day, "3d 05:04:03" from a day on.
    static std::string FormatRemaining(engine::TimeSpan remaining);
    int32_t SelectedDay() const { return _selectedDay; }

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void MarkDirty() { _isDirty = true; }
    void RefreshAll();

    void BuildDayTabs();
    void UpdateTabStates();
    void OnTabPressed(int32_t day);
    void RefreshQuestList();
    ReturnEventQuestItemUI* MissionItemAt(size_t index);
    engine::Task<> PlayEntranceAsync(size_t count, engine::CancelToken token);
    void SetListLayoutEnabled(bool enabled);
    void FlyCoins(engine::Vec2 from);

    void BuildMilestones();
    void RefreshMilestones();
    void OnFinalRewardTapped();

    void SetupAttendance();
    void RefreshAttendance();
    void OnAttendanceTapped(int32_t day);

    void BuildBadges();
    void RefreshBadges();
    void RefreshPoints();
    void OnCloseClicked();
    engine::Task<> RunCountdownAsync(engine::CancelToken token);

    engine::Ref<ReturnEventManager> _manager;
    engine::Fresh<engine::CancelSource> _countdownCts, _entranceCts;
    int32_t _selectedDay = 1;
    std::vector<engine::Ref<ReturnEventQuestItemUI>> _activeMissionItems;
    std::vector<engine::Ref<ReturnEventRewardComponent>> _milestoneCells;
    std::optional<ReturnMissionRewardDataData> _finalMilestone;
    int32_t _finalPreviousThreshold = 0;
    bool _milestonesBuilt = false;
    bool _isDirty = false;
    std::string _coinSprite;
    engine::Ref<ReturnEventTabBar> _tabBar;
    engine::Ref<RedDotComponent> _missionTabDot, _attendanceTabDot;
    std::vector<engine::Ref<RedDotComponent>> _dayTabDots;
    bool _pendingEntrance = false;
};

}  // namespace cb
