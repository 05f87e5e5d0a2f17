// The RevoruzeDazer screen: the reward conveyor with the current row at its action position, one
// claim button (free, or paid at the store price), the final reward of the player's level band, a
// siren the current row chooses, the time left and the skip setting. A claim grants through the
// manager, opens the box, shows the rewards, slides the conveyor and steps to the next row.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "events/schedule/event_panel.h"
#include "events/schedule/event_schedule_rows.h"
#include "ui/framework/ui_base.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class EventScheduleManager;
class IAPManager;
class ItemDisplayComponent;
class RedDotComponent;
class RevoruzeDazerConveyorController;
class RevoruzeDazerManager;
class ServerTimeManager;
class UIManager;

class RevoruzeDazerEventUI : public UIBase, public IEventRelatedUI {
public:
    static constexpr const char* ClaimRedDotNodeID = "Lobby.Event.RevoruzeDazer.Claim";

    engine::Ref<RevoruzeDazerConveyorController> _conveyorController;
    engine::Ref<engine::Button> _freeClaimButton, _paidClaimButton, _closeButton, _skipToggleButton;
    engine::Ref<engine::Node> _freeClaimIndicator, _paidClaimIndicator, _skipCheckmark;
    engine::Ref<engine::UiText> _paidPriceText, _remainingTimeText;
    engine::Ref<ItemDisplayComponent> _targetItem;
    std::vector<engine::Ref<engine::Node>> _sirenVfxObjects;
    FIELDS(_conveyorController, _freeClaimButton, _paidClaimButton, _closeButton, _skipToggleButton,
           _freeClaimIndicator, _paidClaimIndicator, _skipCheckmark, _paidPriceText, _remainingTimeText,
           _targetItem, _sirenVfxObjects)

    // Days, hours and minutes from a day, hours and minutes from an hour, else minutes and seconds;
    // "00:00:00" at the end.
    static std::string FormatRemaining(int64_t remainingSeconds);
    bool IsClaimInProgress() const { return _isClaimInProgress; }

private:
    void OnCreate() override;
    engine::Task<> OpenedAsync(UIParams params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;

    void FindServices();
    void BindButtons();
    void UnbindButtons();
    void PlaceLevelTransition();
    void RefreshActionControls();
    void RefreshSiren();
    void RefreshTargetItem();
    void RefreshSkipCheckmark();

    void OnFreeClaimClicked();
    void OnPaidClaimClicked();
    void OnSkipToggled();
    void OnCloseClicked();
    engine::Task<> ClaimAsync(bool isPaid);
    engine::Task<bool> PurchaseCurrentRowAsync();
    // Static: a claim cut short by the closing goes on after the screen is gone.
    static engine::Task<> ShowRewardsAsync(engine::Ref<UIManager> screens,
                                           RewardClaimPopupUI::Rewards rewards,
                                           RewardClaimPopupUI::Chips chips,
                                           RewardClaimPopupUI::EquipmentList equipment);
    static void StepTransitionMarker(RevoruzeDazerManager& manager);
    static int32_t NextRowAfterClaim(const RevoruzeDazerManager& manager,
                                     const RevoruzeDazerConveyorController* conveyor, int32_t claimed,
                                     bool fastForward, int32_t heldNext);

    void StartCountdown();
    void StopCountdown();
    engine::Task<> RunCountdown(engine::CancelToken token);

    engine::Ref<RevoruzeDazerManager> _manager;
    engine::Ref<IAPManager> _iapManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    engine::Ref<EventScheduleManager> _eventScheduleManager;
    engine::Ref<RedDotComponent> _claimRedDot;
    EventScheduleRef _schedule;
    std::optional<engine::CancelSource> _countdownCts, _claimCts;
    bool _isClaimInProgress = false;
};

}  // namespace cb
