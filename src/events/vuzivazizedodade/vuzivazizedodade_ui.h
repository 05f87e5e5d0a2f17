// The watering event's main screen, inside its hub page: the tree in the stage its cycle has
// reached, the cycle's bar with a chest at 25, 50, 75 and 100, the water held, the season and the
// time left, two watering buttons (one unit, or all that fits) and the ways to the event's quests,
// pass, exchange, water packages and guide. The rules are the manager's; the screen plays out each
// watering: a splash, or the tree's evolution (skippable), the full tree's end and return to a
// sprout at a cycle's end, then the rewards popup, whose closing ends the manager's play-out.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "events/schedule/event_panel.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
class Slider;
class TimeSpan;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class EventScheduleManager;
class RewardPreviewPopup;
class ServerTimeManager;
class TopCurrencyBoxComponent;
class UIManager;
struct SimpleEventData;

// One stage of the tree: its node shows only while it is the stage shown, and its animator plays
// the stage's end when the tree evolves past it.
class TreeVisual : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::string endTriggerName = "End";  // empty: the screen's own
    FIELDS(animator, endTriggerName)

    engine::Node* root() const { return GetNode(); }
};

class VuzivazizEdodadeUI : public UIBase, public IEventRelatedUI {
public:
    using Rewards = VuzivazizEdodadeManager::Rewards;
    static constexpr int32_t kMilestonePercents[] = {25, 50, 75, 100};
    static constexpr float kTreeEndSeconds = 1.6f;
    static constexpr const char* kNoRewardInfo = "보상 정보를 찾을 수 없습니다.";

    engine::Ref<engine::UiText> _seasonText, _progressText, _countdownText, _waterAmountText;
    engine::Ref<engine::Button> _waterOnceButton, _waterMaxButton, _missionsButton, _shopButton, _passButton,
        _tutorialButton, _waterShopButton, _closeButton, _skipEvolutionButton;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::Slider> _progressSlider;
    std::vector<engine::Ref<engine::UiImage>> _milestoneBoxes;
    std::vector<engine::Ref<engine::Button>> _milestoneButtons;
    std::string _boxClosedSprite, _boxOpenSprite;
    engine::Ref<RewardPreviewPopup> _rewardPreviewPopup;
    engine::Ref<engine::UiImage> _waterIconImage;
    engine::Ref<engine::Node> _growUPEffect;
    std::vector<engine::Ref<TreeVisual>> _treeStages;
    engine::Ref<engine::UiGroup> _skipButtonFadeGroup;
    float _skipFadeDuration = 0.25f;
    float _rewardPopupDelay = 1;
    float _nonEvolutionWaterEffectDuration = 3;
    std::string _treeEndTriggerName = "End";
    FIELDS(_seasonText, _progressText, _countdownText, _waterAmountText, _waterOnceButton, _waterMaxButton,
           _missionsButton, _shopButton, _passButton, _tutorialButton, _waterShopButton, _closeButton,
           _skipEvolutionButton, _topCurrencyBox, _progressSlider, _milestoneBoxes, _milestoneButtons,
           _boxClosedSprite, _boxOpenSprite, _rewardPreviewPopup, _waterIconImage, _growUPEffect, _treeStages,
           _skipButtonFadeGroup, _skipFadeDuration, _rewardPopupDelay, _nonEvolutionWaterEffectDuration,
           _treeEndTriggerName)

    // "{0}d {1}h {2}m left" from a day, "{0}h {1}m left" from an hour, else "{0}m {1}s left".
    static std::string FormatCountdown(engine::TimeSpan span);
    // The stage a cycle's count shows: a quarter of the cycle a stage, the last at 100.
    static int32_t StageIndexForWaterCount(int32_t wateredCount, int32_t stageCount);
    static std::optional<Rewards> BuildMilestoneReward(int32_t milestoneValue);
    int32_t CurrentTreeStage() const { return _currentTreeStage; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Refresh();
    void SetButtonsInteractable(bool interactable);
    void UpdateWaterDisplay();
    void HandleWaterAmountChanged(int32_t /*amount*/) { UpdateWaterDisplay(); }
    void SetupTopBox();
    void TryAttachRedDot(engine::Button* button, const std::string& nodeId);
    void HideRelatedPopupsIfEventClosed();
    void EnsureEventTimeManagers();

    void UpdateMilestoneBoxes(int32_t currentValue, int32_t maxValue);
    void AnimateProgress(int32_t targetValue, int32_t maxValue);
    engine::Task<> AnimateProgressAsync(int32_t targetValue, int32_t maxValue, engine::CancelToken token);
    void UpdateProgressText(int32_t current, int32_t maxValue);
    void CancelProgressAnimation();

    void SetupMilestoneButtons();
    void OnClickMilestone(size_t index);
    void ShowMilestoneRewardPreview(int32_t milestoneValue, engine::Node* anchor);

    void OnClickWaterOnce();
    void OnClickWaterMax();
    bool HasEnoughWater(int32_t required);
    void ShowWaterShortageToast();

    int32_t GetStageIndexForWaterCount(int32_t wateredCount) const;
    int32_t GetStageIndexForMilestone(int32_t milestone) const;
    void ApplyTreeStageImmediate(int32_t stageIndex);
    void SetTreeActive(int32_t stageIndex, bool active);
    TreeVisual* GetTree(int32_t index) const;
    void TriggerTreeEnd(int32_t stageIndex);
    static bool AnimatorHasTrigger(engine::Animator* animator, const std::string& triggerName);
    void CancelEvolutionSequence();
    void CancelCycleResetSequence();

    // ---- the play-out of a watering
    void HandleWateringProcessed(const WREventWateringResult& result);
    engine::Task<> PlayOutWateringAsync(WREventWateringResult result);
    engine::Task<bool> RunTreeEvolutionAsync(int32_t targetStage);
    engine::Task<> WaitForTreeEndAsync(engine::CancelToken token);
    engine::Task<> ShowSkipButtonAsync(bool show);
    void OnClickSkipEvolution();
    engine::Task<bool> RunCycleCompletionResetAsync(WREventWateringResult result);
    bool EnsureWaterEffectActive();
    engine::Task<> FlashWaterEffectAsync();
    void ShowAggregatedRewards(const Rewards& rewards, bool endsPlayOut);
    void OnRewardPopupClosed(const SimpleEventData& data);
    void SubscribeRewardPopupClosed(bool subscribe);

    void StartCountdownForCurrentEvent();
    engine::Task<> UpdateCountdownLoop(int64_t endTimestamp, engine::CancelToken token);
    void StopCountdown();

    void OnClickMissions();
    void OnClickShop();
    void OnClickPass();
    void OnClickWaterPackageShop();
    void OnClickTutorial();
    void OnClose();

    engine::Ref<VuzivazizEdodadeManager> _wrManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    engine::Ref<EventScheduleManager> _eventScheduleManager;
    std::optional<engine::CancelSource> _progressAnimCts, _countdownCts, _evolutionCts, _cycleResetCts;
    bool _skipRequested = false;
    int32_t _currentTreeStage = 0;
    bool _listeningForRewardPopup = false;
    // The popup it waits for closes the play-out of a watering that set the manager's mark.
    bool _rewardPopupEndsPlayOut = false;
};

}  // namespace cb
