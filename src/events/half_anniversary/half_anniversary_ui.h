// The HalfAnniversary event's main screen: the kills of every player on the server and the player's
// own share, the track of kill milestones with the final reward in a slot of its own, the
// community's progress towards it as an animation, the time left, and the ways to the card flip,
// the purchase mileage and the event's description. A press on a claimable milestone claims every
// claimable one. All of it is read from the manager.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "events/half_anniversary/half_anniversary_records.h"
#include "events/schedule/event_panel.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
class RectTransform;
class ScrollView;
class TimeSpan;
class UiText;
}  // namespace engine

namespace cb {

class HalfAnniversaryManager;
class ItemDisplayComponent;

// One kill milestone on the track: its reward, its kill count, and the line to its neighbours.
class HalfAnniversaryKillRewardComponent : public engine::Component {
public:
    static constexpr int64_t MillionUnit = 1000000;

    engine::Ref<ItemDisplayComponent> _itemDisplay;
    engine::Ref<engine::Node> _dimmedObject, _claimableEffect;
    engine::Ref<engine::UiText> _killCountText;
    engine::Ref<engine::Node> _lineLeft, _lineLeftFill, _lineRightFill;
    FIELDS(_itemDisplay, _dimmedObject, _claimableEffect, _killCountText, _lineLeft, _lineLeftFill,
           _lineRightFill)

    void Setup(const HalfAnniversaryDataData& data, HalfAnniversaryManager* manager, bool useMillionFormat,
               bool setKillCountText);
    void Refresh();
    void SetTrackLine(bool isFirst, bool nextReached);
    void RefreshLine();
    // "0", else the count in millions with at most one decimal: 1.5M, 2M, 250M.
    static std::string FormatMillion(int64_t count);
    const HalfAnniversaryDataData& Data() const { return _data; }
    bool IsClaimed() const;

private:
    void OnDestroy() override;
    void OnItemClicked(ECurrencyType currencyType, int amount);
    engine::Task<> ClaimAsync();
    bool IsReached() const;

    HalfAnniversaryDataData _data;
    bool _hasData = false;
    engine::Ref<HalfAnniversaryManager> _manager;
    bool _isFirst = false;
    bool _nextReached = false;
    bool _isClaiming = false;
};

class HalfAnniversaryUI : public UIBase, public IEventRelatedUI {
public:
    static constexpr const char* MyKillCountLocKey = "HalfAnniversary_MyKillCount";
    static constexpr const char* ProgressTriggerHalfBelow = "1";
    static constexpr const char* ProgressTriggerHalfAbove = "2";
    static constexpr const char* ProgressTriggerComplete = "3";

    engine::Ref<engine::UiText> _titleText, _totalKillText, _myKillText, _countdownText;
    engine::Ref<engine::ScrollView> _rewardScroll;
    engine::Ref<engine::Node> _rewardContainer;
    engine::TemplateRef _slotTemplate;
    engine::Ref<HalfAnniversaryKillRewardComponent> _finalRewardSlot;
    engine::Ref<engine::Animator> _progressAnimator;
    engine::Ref<engine::Button> _closeButton, _flipButton, _mileageButton, _descriptionButton;
    FIELDS(_titleText, _totalKillText, _myKillText, _countdownText, _rewardScroll, _rewardContainer,
           _slotTemplate, _finalRewardSlot, _progressAnimator, _closeButton, _flipButton, _mileageButton,
           _descriptionButton)

    // Whole hours (past 24 too), minutes and seconds: "74:05:09".
    static std::string FormatCountdown(engine::TimeSpan remain);
    // The trigger of a community total against the final milestone's count.
    static const char* ProgressTriggerFor(int64_t total, int64_t finalKillCount);
    const std::vector<engine::Ref<HalfAnniversaryKillRewardComponent>>& RewardSlots() const {
        return _rewardSlots;
    }
    const std::string& LastProgressTrigger() const { return _lastProgressTrigger; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void Unsubscribe();

    void BuildRewardTrack();
    void ClearRewardTrack();
    void RefreshTrackLines();
    void CenterScrollOnCurrentSlot();
    void RefreshUI();
    void RefreshProgressAnimator();
    std::string FormatMyKillCount(int64_t count) const;
    void UpdateCountdownText(engine::TimeSpan remain);
    void HandleEventExpired();

    void OnFlipClicked();
    void OnMileageClicked();
    void OnDescriptionClicked();
    void OnCloseClicked();

    engine::Ref<HalfAnniversaryManager> _manager;
    std::string _lastProgressTrigger;  // empty after each open
    std::vector<engine::Ref<HalfAnniversaryKillRewardComponent>> _rewardSlots;
    std::vector<HalfAnniversaryDataData> _scrollRewards;
};

}  // namespace cb
