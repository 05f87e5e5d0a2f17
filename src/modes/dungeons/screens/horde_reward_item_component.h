// One cell of a horde stage's reward track: the reward, the battle level that earns it (or the
// clear), an overlay for its state and two marks for whether the next cell is earned. A tap on a
// ready cell asks the lobby to claim; on any other, it shows the reward's detail.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/currency/currency_type.h"
#include "ui/widgets/shown_reward.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct CurrencyDataSO;

class HordeRewardItemComponent : public engine::Component, public ShownReward {
public:
    int64_t ShownRewardAmount() const override { return _rewardAmount; }
    const engine::UiImage* ShownRewardPicture() const override;
    const engine::UiText* ShownRewardAmountText() const override;
    enum class RewardState { Unavailable = 0, Available = 1, Claimed = 2 };

    engine::Ref<engine::UiImage> _rewardIcon;
    engine::Ref<engine::UiText> _rewardAmountText, _requiredLevelText;
    engine::Ref<engine::Node> _unavailableOverlay, _availableOverlay, _claimedOverlay, _nextRewardActiveImage,
        _nextRewardInactiveImage;
    engine::Ref<engine::Button> _touchButton;
    FIELDS(_rewardIcon, _rewardAmountText, _requiredLevelText, _unavailableOverlay, _availableOverlay,
           _claimedOverlay, _nextRewardActiveImage, _nextRewardInactiveImage, _touchButton)

    std::function<void(HordeRewardItemComponent*)> OnRewardClicked;

    void SetupRewardItem(int32_t stageId, int32_t rewardIndex, ECurrencyType rewardType, int32_t amount,
                         int32_t requiredLevel);
    void UpdateRewardState();

    int32_t RewardIndex() const { return _rewardIndex; }
    int32_t StageID() const { return _stageID; }
    ECurrencyType RewardType() const { return _rewardType; }
    int32_t RewardAmount() const { return _rewardAmount; }
    int32_t RequiredLevel() const { return _requiredLevel; }
    RewardState CurrentState() const { return _currentState; }

private:
    void Awake() override;
    void UpdateDisplay();
    void UpdateNextRewardIndicators(RewardState next);
    void OnTouched();

    int32_t _rewardIndex = 0;
    int32_t _stageID = 0;
    ECurrencyType _rewardType = ECurrencyType::Gold;
    int32_t _rewardAmount = 0;
    int32_t _requiredLevel = 0;
    RewardState _currentState = RewardState::Unavailable;
    const CurrencyDataSO* _currencyData = nullptr;
};

}  // namespace cb
