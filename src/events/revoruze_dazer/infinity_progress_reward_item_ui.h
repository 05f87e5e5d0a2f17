// A progress reward step of the RevoruzeDazer event, as a widget only: no screen places it and no
// table fills it. It compares its step against a ticket count of zero, so a step that needs no
// tickets stands available and every other one unavailable; a tap on an available step reports it,
// a tap on another opens the reward's details.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "events/revoruze_dazer/revoruze_dazer_records.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class Node;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class RevoruzeDazerManager;
class UIManager;

class InfinityProgressRewardItemUI : public engine::Component {
public:
    enum class RewardState : int32_t { Unavailable = 0, Available = 1, Claimed = 2 };

    engine::Ref<engine::UiImage> _rewardIcon, _rarityBackground;
    engine::Ref<engine::UiText> _rewardAmountText, _requiredTicketsText;
    engine::Ref<engine::Node> _unavailableOverlay, _availableOverlay, _claimedOverlay;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::Button> _touchButton;
    FIELDS(_rewardIcon, _rarityBackground, _rewardAmountText, _requiredTicketsText, _unavailableOverlay,
           _availableOverlay, _claimedOverlay, _progressSlider, _touchButton)

    engine::Signal<InfinityProgressRewardItemUI*> OnRewardClicked;

    void Setup(int32_t rewardIndex, int32_t requiredTickets, ECurrencyType rewardType, int32_t rewardAmount,
               bool isLoop);
    void Setup(const RevoruzeDazerProgressDataSO& row);
    void UpdateRewardState();

    int32_t RewardIndex() const { return _rewardIndex; }
    int32_t RequiredTickets() const { return _requiredTickets; }
    ECurrencyType RewardType() const { return _rewardType; }
    int32_t RewardAmount() const { return _rewardAmount; }
    RewardState CurrentState() const { return _currentState; }

private:
    void Awake() override;
    void OnDestroy() override;
    void RefreshDisplay();
    void RefreshOverlays();
    void OnTouched();

    engine::Ref<RevoruzeDazerManager> _manager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<UIManager> _uiManager;
    int32_t _rewardIndex = 0;
    int32_t _requiredTickets = 0;
    ECurrencyType _rewardType = ECurrencyType::None;
    int32_t _rewardAmount = 0;
    bool _isLoop = false;
    RewardState _currentState = RewardState::Unavailable;
};

}  // namespace cb
