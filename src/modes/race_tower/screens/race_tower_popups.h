// The race tower's small screens: the sweep of the highest cleared floor, the warning before a
// challenge that pays nothing, and the overlay that covers a battle while it plays itself.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Toggle;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RaceTowerManager;
class RedDotComponent;

class RaceTowerSweepPopup : public UIBase {
public:
    static constexpr const char* KEY_SWEEP_WITH_COUNT = "racetower_sweepCount";
    static constexpr const char* kItemCellTemplate = "ItemCell";

    engine::Ref<engine::Button> _backgroundButton, _closeButton, _sweepOnceButton, _sweepMaxButton;
    engine::Ref<engine::UiText> _sweepOnceText, _sweepMaxText, _remainRewardCountText, _clearStageText;
    engine::Ref<RedDotComponent> _sweepMaxRedDot;
    engine::Ref<engine::Node> _rewardPreviewRoot;
    // Said in the preview's place when the floor's sweep pays nothing, so that its box is not left empty.
    engine::Ref<engine::Node> _noRewardNote;
    FIELDS(_backgroundButton, _closeButton, _sweepOnceButton, _sweepMaxButton, _sweepOnceText, _sweepMaxText,
           _remainRewardCountText, _clearStageText, _sweepMaxRedDot, _rewardPreviewRoot, _noRewardNote)

    void RefreshUI();
    void RefreshRewardPreview(int32_t stageId);
    void UpdateSweepButtons(int32_t remaining);

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnDestroy() override;
    void OnClickSweepOnce();
    void OnClickSweepMax();
    engine::Task<> ExecuteSweepAsync(int32_t count);
    void OnClickClose();

    engine::Ref<RaceTowerManager> _manager;
    EUnitRaceType _currentRaceType = EUnitRaceType::Human;
    std::function<void()> _onRefreshCallback;
    std::vector<engine::Ref<engine::Node>> _rewardItems;
};

// How the overlay stands: covering the battle, or letting touches through while a mode waits.
CB_ENUM(EFastAutoDisplayState, int32_t, AutoActive = 0, ManualIdle = 1, Countdown = 2)

class RaceTowerFastAutoProgressUI : public UIBase {
public:
    using DisplayState = EFastAutoDisplayState;

    engine::Ref<engine::Button> _touchArea;
    engine::Ref<engine::UiText> _countdownText;
    // The panel round the text, gone while the player has taken over, and the caption that says
    // what the countdown counts down to.
    engine::Ref<engine::Node> _band;
    engine::Ref<engine::Node> _countdownCaption;
    FIELDS(_touchArea, _countdownText, _band, _countdownCaption)

    void SetDisplayState(DisplayState state, int32_t countdownSeconds = 0);
    DisplayState State() const { return _state; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnTouchAreaClicked();

    DisplayState _state = DisplayState::AutoActive;
};

class RaceTowerNoRewardWarningPopup : public UIBase {
public:
    static constexpr const char* noRewardWarningKey = "racetower_noRewarWarning_desc";

    engine::Ref<engine::Toggle> _dontShowTodayToggle;
    engine::Ref<engine::UiText> _warningText;
    engine::Ref<engine::Button> _confirmButton, _cancelButton, _warningTextButton;
    FIELDS(_dontShowTodayToggle, _warningText, _confirmButton, _cancelButton, _warningTextButton)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnDestroy() override;
    void OnClickConfirm();
    void OnClickCancel();
    void OnClickText();

    engine::Ref<RaceTowerManager> _manager;
    EUnitRaceType _currentRaceType = EUnitRaceType::Human;
    std::function<void()> _onConfirmCallback;
};

}  // namespace cb
