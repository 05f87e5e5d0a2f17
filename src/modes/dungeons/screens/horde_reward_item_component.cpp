/*
 * Runs one cell of a stage's reward track: its picture, amount, required level and claim state.
 * SetupRewardItem stores the reward and then refreshes the cell, with UpdateRewardState deciding
 * between claimed, available and unavailable from the manager's progress. The same pass judges the
 * following reward, so the cell can mark the link to it. A touch passes an available reward to the
 * OnRewardClicked callback and otherwise opens the item's details; the cell grants nothing itself.
 */
#include "modes/dungeons/screens/horde_reward_item_component.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/detail/item_detail_popup_ui.h"

namespace cb {

REGISTER_COMPONENT(HordeRewardItemComponent);

namespace {
// The clear reward's index is also the highest one, which the check for a next reward below relies
// on.
constexpr int32_t kClearIndex = HordeDungeonManager::kClearRewardIndex;

void Show(engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}
}  // namespace

void HordeRewardItemComponent::Awake() {
    if (_touchButton) _touchButton->OnClick(this, &HordeRewardItemComponent::OnTouched);
}

// Can be called again to reuse the cell for another reward. The fields are stored before the two
// updates because both read them. Without a wallet the currency data is null and the icon is left
// alone.
void HordeRewardItemComponent::SetupRewardItem(int32_t stageId, int32_t rewardIndex, ECurrencyType rewardType,
                                               int32_t amount, int32_t requiredLevel) {
    _stageID = stageId;
    _rewardIndex = rewardIndex;
    _rewardType = rewardType;
    _rewardAmount = amount;
    _requiredLevel = requiredLevel;
    auto wallet = Managers::Find<CurrencyManager>();
    _currencyData = wallet ? wallet->GetCurrencyData(rewardType) : nullptr;
    UpdateDisplay();
    UpdateRewardState();
}

// A reward without a picture keeps the one the cell showed.
void HordeRewardItemComponent::UpdateDisplay() {
    if (_rewardIcon && _currencyData && !_currencyData->iconPath.empty())
        if (auto sprite = ResourceUtility::LoadSprite(_currencyData->iconPath)) {
            _rewardIcon->SetSprite(sprite->path);
            // White leaves the sprite's own colours untinted.
            _rewardIcon->color = engine::Color::White();
        }
    if (_rewardAmountText) _rewardAmountText->SetText(std::to_string(_rewardAmount));
    if (_requiredLevelText)
        _requiredLevelText->SetText(_rewardIndex == kClearIndex ? UIText::Get("horde_reward_clear")
                                                                : std::to_string(_requiredLevel));
}

// Being claimed outranks being available. With a required level of 10, a best level of 12 makes
// the reward available until its index is among the claimed ones; a best of 9 leaves it
// unavailable. The clear reward ignores levels and asks whether the stage was completed.
void HordeRewardItemComponent::UpdateRewardState() {
    auto horde = Managers::Find<HordeDungeonManager>();
    if (!horde) return;
    // Read once, so this reward and the next are judged from the same progress.
    const HordeDungeonProgress progress = horde->GetDungeonProgress(_stageID);
    const auto claimed = [&](int32_t index) {
        return std::find(progress.claimedRewardIndices.begin(), progress.claimedRewardIndices.end(), index) !=
               progress.claimedRewardIndices.end();
    };
    if (claimed(_rewardIndex))
        _currentState = RewardState::Claimed;
    else if (_rewardIndex == kClearIndex ? progress.isCompleted : progress.maxReachedLevel >= _requiredLevel)
        _currentState = RewardState::Available;
    else
        _currentState = RewardState::Unavailable;
    Show(_unavailableOverlay, _currentState == RewardState::Unavailable);
    Show(_availableOverlay, _currentState == RewardState::Available);
    Show(_claimedOverlay, _currentState == RewardState::Claimed);

    RewardState next = RewardState::Unavailable;
    const int32_t nextIndex = _rewardIndex + 1;
    // For the clear reward the next index lies past the end, so the state stays Unavailable and
    // UpdateNextRewardIndicators hides both marks.
    if (nextIndex <= kClearIndex) {
        if (claimed(nextIndex))
            next = RewardState::Claimed;
        else if (nextIndex == kClearIndex
                     ? progress.isCompleted
                     : progress.maxReachedLevel >= HordeDungeonManager::GetRequiredLevelForReward(nextIndex))
            next = RewardState::Available;
    }
    UpdateNextRewardIndicators(next);
}

// The clear cell is the last: it has no next cell to mark.
void HordeRewardItemComponent::UpdateNextRewardIndicators(RewardState next) {
    const bool last = _rewardIndex == kClearIndex;
    Show(_nextRewardActiveImage, !last && next != RewardState::Unavailable);
    Show(_nextRewardInactiveImage, !last && next == RewardState::Unavailable);
}

// The state is not changed here, so UpdateRewardState has to run again after a claim for the cell
// to show it.
void HordeRewardItemComponent::OnTouched() {
    if (_currentState == RewardState::Available) {
        if (OnRewardClicked) OnRewardClicked(this);
        return;
    }
    if (auto ui = UIManager::Find()) ui->Show<ItemDetailPopupUI>({_rewardType, _rewardAmount});
}

// Null when the cell has no icon assigned.
const engine::UiImage* HordeRewardItemComponent::ShownRewardPicture() const { return _rewardIcon.Get(); }
const engine::UiText* HordeRewardItemComponent::ShownRewardAmountText() const {
    return _rewardAmountText.Get();
}

}  // namespace cb
