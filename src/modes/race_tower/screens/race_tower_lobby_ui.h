// The race tower's lobby: one tower at a time, open towers first, switched with the arrows. It shows
// the three floors around the one to climb, the race's units, the day's counts and the time to the
// reset, the rank buff and the closed notice, and starts, sweeps and buys challenges. Every rule is
// the manager's; the screen reads it and calls it.
#pragma once
#include <cstdint>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class RaceTowerManager;
class RaceTowerFloorCell;
class RaceTowerTowerSwitchController;
class RaceTowerBuffIcon;
// The event handlers take these by const reference, so a declaration is enough here; the source
// file includes the full definitions.
struct TimeEventData;
struct CurrencyChangedEventData;
// The fixed underlying type lets GetFloorState return the enum without its full definition. It
// must match the type given where the enum is defined, or the code will not compile.
enum class EFloorState : int32_t;

class RaceTowerLobbyUI : public UIBase {
public:
    static constexpr const char* KEY_CHALLENGERESET = "racetower_challengeReset";
    static constexpr const char* KEY_MAX_STAGE_TOAST = "race_tower_max_stage_toast";
    static constexpr const char* KEY_NOT_ENOUGH_TRY_COUNT = "race_tower_not_enough_try_count";
    static constexpr const char* KEY_NOTOPENED = "racetower_notOpened";
    static constexpr bool SKIP_FEATURE_ENABLED = false;
    // Upper bound for the focus floor. The locked cell stands one above the focus, so the highest
    // number it can show is 501.
    static constexpr int32_t kHighestFocusFloor = 500;

    engine::Ref<engine::UiText> _curTowerName, _challengeCountText, _rewardCountText, _resetTimeText,
        _closedOverlayText, _additionalPurchaseTitleText, _additionalPurchasePriceText,
        _additionalPurchaseDescText;
    engine::Ref<engine::Button> _prevButton, _nextButton, _exchangeButton, _rankingButton, _achieveButton,
        _closeButton, _infoButton, _additionalPurchaseConfirmButton, _additionalPurchaseCancelButton;
    engine::Ref<RaceTowerFloorCell> _lockedCell, _currentCell, _clearedCell;
    engine::Ref<RaceTowerTowerSwitchController> _switchController;
    // _lobbyContent: the lobby's own figures, set aside while the purchase panel stands over them.
    engine::Ref<engine::Node> _buffBox, _unitIconRoot, _closedOverlay, _loadingPanel,
        _additionalPurchasePanel, _lobbyContent;
    engine::Ref<RaceTowerBuffIcon> _bufficon;
    FIELDS(_curTowerName, _challengeCountText, _rewardCountText, _resetTimeText, _closedOverlayText,
           _additionalPurchaseTitleText, _additionalPurchasePriceText, _additionalPurchaseDescText,
           _prevButton, _nextButton, _exchangeButton, _rankingButton, _achieveButton, _closeButton,
           _infoButton, _additionalPurchaseConfirmButton, _additionalPurchaseCancelButton, _lockedCell,
           _currentCell, _clearedCell, _switchController, _buffBox, _unitIconRoot, _closedOverlay,
           _loadingPanel, _additionalPurchasePanel, _bufficon, _lobbyContent)

    EUnitRaceType CurrentRaceType() const;
    void SetCurrentRaceType(EUnitRaceType race);
    const std::vector<EUnitRaceType>& DisplayRaceTypes() const { return _displayRaceTypes; }
    // Returns a stage ID, or a value below 1 when there is nothing to challenge.
    // GetFocusStageNumber returns a floor number instead, so the two must not be mixed.
    int32_t GetChallengeStageID() const;
    int32_t GetFocusStageNumber() const;
    EFloorState GetFloorState(int32_t floor, int32_t focus) const;
    void RefreshAll();
    void RefreshCounterTexts();
    engine::Task<> OnConfirmSkipAsync(EUnitRaceType race, int32_t targetStageId);

private:
    void OnCreate() override;
    // Takes the parameters by value because a coroutine's frame keeps its own copy, while a
    // reference might not last. Closed runs straight through and can take a reference.
    engine::Task<> OpenedAsync(UIParams params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;

    void BuildSortedRaceTypes();
    bool IsOpenToday(EUnitRaceType race) const;
    engine::Task<> EnterAndRefreshAsync();
    engine::Task<> RefreshAfterLoadAsync();
    engine::Task<> ResetTimerLoopAsync(engine::CancelToken token);
    void RefreshTower();
    void RefreshWeeklyOpenOverlay();
    void RefreshRankBuff();
    void RefreshUnitIcons();
    void OnDailyReset(const TimeEventData& data);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnClickPrev();
    void OnClickNext();
    void Switch(int step, bool toRight);
    void OnSetupNextTower();
    void OnChallenge(int32_t floor);
    engine::Task<> ExecuteChallengeAsync();
    void OnSweep(int32_t floor);
    void OnStageInfoByCell(int32_t floor);
    void ShowAdditionalPurchasePanel();
    void RefreshAdditionalPurchasePanel();
    void OnClickAdditionalPurchaseConfirm();
    engine::Task<> OnClickAdditionalPurchaseConfirmAsync();
    void OnClickAdditionalPurchaseCancel();
    void HideAdditionalPurchasePanel();
    void OnClickExchange();
    void OnClickRanking();
    void OnClickAchieve();
    void OnClickClose();
    void OnClickInfo();
    // While the constant is false, OnChallenge and OnSweep pass this test and carry on. A true
    // result makes both return at once.
    bool TryOfferSkip() const { return SKIP_FEATURE_ENABLED; }

    engine::Ref<RaceTowerManager> _manager;
    // The order the arrows walk through. It depends on the weekday, so it is rebuilt on opening,
    // after the load and at the daily reset.
    std::vector<EUnitRaceType> _displayRaceTypes;
    // A position in _displayRaceTypes, not a race value. The race on display is read from the
    // manager through CurrentRaceType().
    int32_t _currentRaceIndex = 0;
    // Belongs to the countdown of the current opening: replaced in OpenedAsync and cancelled in
    // Closed.
    engine::CancelSource _resetTimerCts;
    // The icons made by the last RefreshUnitIcons, kept so that the next one can destroy them.
    std::vector<engine::Ref<engine::Node>> _spawnedUnitIcons;
    // True from the start of a skip grant until its result has been handled.
    bool _isProcessingSkip = false;
    // Keeps the event subscriptions paired: OpenedAsync subscribes only when it is false, and
    // Closed unsubscribes only when it is true.
    bool _subscribed = false;
};

}  // namespace cb
