// One step of the LuckyRoll page's track of rewards by spins: its reward, its threshold, a line
// toward the next step, and which of unavailable, claimable or claimed it is. A tap on a claimable
// step asks the page to claim it; any other tap shows the reward's details.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "events/lucky_roll/lucky_roll_roulette_service.h"

namespace engine {
class Button;
class Node;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class LuckyRollManager;

class LuckyRollProgressRewardItemUI : public engine::Component {
public:
    enum class RewardState : int32_t { Unavailable = 0, Available = 1, Claimed = 2 };

    engine::Ref<engine::UiImage> _rewardIcon, _rarityBackground;
    engine::Ref<engine::UiText> _rewardAmountText, _requiredTicketsText;
    engine::Ref<engine::Node> _unavailableOverlay, _availableOverlay, _claimedOverlay;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::Button> _touchButton;
    FIELDS(_rewardIcon, _rarityBackground, _rewardAmountText, _requiredTicketsText, _unavailableOverlay,
           _availableOverlay, _claimedOverlay, _progressSlider, _touchButton)

    engine::Signal<LuckyRollProgressRewardItemUI*> OnRewardClicked;

    void Setup(const LuckyRollProgressRewardDataSO& row);
    void Setup(int32_t rewardIndex, int32_t requiredTickets, ECurrencyType rewardType, int32_t rewardAmount,
               bool loop);
    void UpdateRewardDisplay();
    void UpdateRewardState();
    void UpdateOverlays();
    void UpdateProgressLine();
    void OnTouchButtonClicked();
    void ShowItemDetailPopup();

    int32_t RewardIndex() const { return _rewardIndex; }
    int32_t RequiredTickets() const { return _requiredTickets; }
    ECurrencyType RewardType() const { return _rewardType; }
    int32_t RewardAmount() const { return _rewardAmount; }
    RewardState CurrentState() const { return _currentState; }

private:
    void Awake() override;
    void OnDestroy() override;
    LuckyRollManager* Manager();

    int32_t _rewardIndex = 0;
    int32_t _requiredTickets = 0;
    ECurrencyType _rewardType = ECurrencyType::None;
    int32_t _rewardAmount = 0;
    bool _isLoop = false;
    RewardState _currentState = RewardState::Unavailable;
    engine::Ref<LuckyRollManager> _manager;
};

}  // namespace cb
