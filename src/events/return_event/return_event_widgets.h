// The returning player's widgets: one mission row, one milestone cell of the track, one attendance
// day card (shared by the main screen and the attendance popup), and the steps both screens take
// to show a reward's details or what a claim granted.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "events/return_event/return_event_manager.h"
#include "player/tables/currency_tables.h"

namespace engine {
class Button;
class Node;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
class RewardItemComponent;

namespace return_event {
// The details of a reward: the skin box's own popup for a skin box, else the item's.
void ShowRewardDetail(ECurrencyType currency, int32_t amount);
// What a claim granted, in the shared rewards popup; nothing for an empty map.
void ShowClaimedRewards(const ReturnEventManager::Rewards& rewards, const ReturnEventManager::Chips& chips);
// What to show for a claim: what the wallet granted, else the row's own reward.
ReturnEventManager::Rewards RewardsToShow(const std::optional<ReturnEventManager::Rewards>& obtained,
                                          ECurrencyType ownType, int32_t ownAmount);
// Slides the bar to the value unless it is already within a hundredth of it.
void TweenSlider(engine::Slider* slider, float target, float seconds);
}  // namespace return_event

class ReturnEventQuestItemUI : public engine::Component {
public:
    using ClaimCallback = std::function<void(engine::Vec2 worldPosition)>;
    static constexpr float kBarTweenSeconds = 0.3f;

    engine::Ref<engine::UiText> _descriptionText, _progressText;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::Button> _claimButton, _shortcutButton;
    engine::Ref<ItemDisplayComponent> _rewardItem;
    engine::Color _incompleteColor = engine::Color::White();
    engine::Ref<engine::Node> _claimableOverlay, _claimedOverlay;
    FIELDS(_descriptionText, _progressText, _progressSlider, _claimButton, _shortcutButton, _rewardItem,
           _incompleteColor, _claimableOverlay, _claimedOverlay)

    engine::Task<> Initialize(const ReturnMissionQuestDataData& row, engine::Ref<ReturnEventManager> manager,
                              ClaimCallback onClaimed);
    void RefreshUI(bool instant);
    const ReturnMissionQuestDataData& QuestData() const { return _row; }
    // Hidden at once for the list's entrance; then slides in from `offset` left of its place.
    void PrepareEntrance();
    void PlayEntrance(engine::Vec2 restPosition, float offset, float delay, float duration);
    // The shortcut of a mission's condition; none for those that lead nowhere.
    static std::optional<EAcquisitionRouteType> RouteOf(EDailyQuestCondition condition);

private:
    void OnClaimClicked();
    void OnShortcutClicked();
    void OnDestroy() override;

    ReturnMissionQuestDataData _row;
    engine::Ref<ReturnEventManager> _manager;
    ClaimCallback _onClaimed;
    int32_t _cachedProgress = -1;
    bool _cachedCompleted = false, _cachedClaimed = false;
    bool _isRankMission = false;
};

class ReturnEventRewardComponent : public engine::Component {
public:
    static constexpr float kBarTweenSeconds = 0.5f;

    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::Node> _topRewardContainer, _bottomRewardContainer;
    std::string _rewardCellTemplate;  // a template carrying RewardItemComponent
    engine::Ref<engine::UiText> _topPointText, _bottomPointText;
    FIELDS(_progressSlider, _topRewardContainer, _bottomRewardContainer, _rewardCellTemplate, _topPointText,
           _bottomPointText)

    void Setup(const std::vector<ReturnMissionRewardDataData>& rows, int32_t previousThreshold,
               engine::Ref<ReturnEventManager> manager, bool bottom);
    void UpdateProgress(int32_t totalPoints);
    void RefreshStatus();

private:
    void CreateRewardCells(engine::Node* container);
    void OnCellTapped();

    ReturnMissionRewardDataData _row;
    engine::Ref<ReturnEventManager> _manager;
    int32_t _previousThreshold = 0;
    std::vector<engine::Ref<RewardItemComponent>> _cells;
};

// One attendance day: its reward, the day's name, and its state; a tap in any state goes to the
// screen, which claims or shows the details.
class ReturnEventDayCard : public engine::Component {
public:
    static constexpr const char* AttendancePassId = "ReturnEventAttendance";

    engine::Ref<engine::UiImage> _cardImage;
    engine::Ref<RewardItemComponent> _rewardItem;
    engine::Ref<engine::UiText> _dayText;
    engine::Ref<engine::Button> _button;
    engine::Color _normalColor = engine::Color::White();
    engine::Color _claimedColor{0.45f, 0.45f, 0.45f, 1};
    FIELDS(_cardImage, _rewardItem, _dayText, _button, _normalColor, _claimedColor)

    void Setup(int32_t day, ECurrencyType rewardType, int32_t amount, std::function<void(int32_t)> onTapped);
    void SetStatus(bool available, bool claimed);
    void ScheduleApply();
    int32_t Day() const { return _day; }
    bool HasData() const { return _hasData; }

private:
    void OnEnable() override;
    void OnDisable() override { _applyScheduled = false; }
    void Update() override;
    void Apply();
    void OnTapped();

    int32_t _day = 0;
    ECurrencyType _rewardType = ECurrencyType::None;
    int32_t _amount = 0;
    bool _available = false, _claimed = false;
    bool _hasData = false, _applyScheduled = false;
    uint64_t _scheduledFrame = 0;
    std::function<void(int32_t)> _onTapped;
};

}  // namespace cb
