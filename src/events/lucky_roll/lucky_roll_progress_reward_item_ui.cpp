#include "events/lucky_roll/lucky_roll_progress_reward_item_ui.h"

#include <algorithm>
#include <climits>

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "player/currency/currency_families.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(LuckyRollProgressRewardItemUI, "_rarityBackground", "_progressSlider");

void LuckyRollProgressRewardItemUI::Awake() {
    _manager = Managers::Find<LuckyRollManager>();
    if (_touchButton) _touchButton->OnClick(this, &LuckyRollProgressRewardItemUI::OnTouchButtonClicked);
}

void LuckyRollProgressRewardItemUI::OnDestroy() {
    if (_touchButton) _touchButton->onClick.DisconnectOwner(this);
}

LuckyRollManager* LuckyRollProgressRewardItemUI::Manager() {
    if (!_manager) _manager = Managers::Find<LuckyRollManager>();
    return _manager.Get();
}

void LuckyRollProgressRewardItemUI::Setup(const LuckyRollProgressRewardDataSO& row) {
    Setup(row.index, row.requiredTickets, row.rewardType, row.rewardAmount, row.loop);
}

void LuckyRollProgressRewardItemUI::Setup(int32_t rewardIndex, int32_t requiredTickets,
                                          ECurrencyType rewardType, int32_t rewardAmount, bool loop) {
    _rewardIndex = rewardIndex;
    _requiredTickets = requiredTickets;
    _rewardType = rewardType;
    _rewardAmount = rewardAmount;
    _isLoop = loop;
    UpdateRewardDisplay();
    UpdateRewardState();
}

void LuckyRollProgressRewardItemUI::UpdateRewardDisplay() {
    if (_rewardIcon) {
        auto icon = ResourceUtility::GetCurrencyIcon(_rewardType);
        if (icon) _rewardIcon->SetSprite(icon->path);
        _rewardIcon->GetNode()->SetActive(icon.has_value());
    }
    if (_rarityBackground)
        if (const CurrencyDataSO* data = ItemDisplayComponent::LoadCurrencyData(_rewardType))
            if (auto frame =
                    ResourceUtility::LoadSprite(ResourceUtility::GetChipRarityFramePath(data->rarity)))
                _rarityBackground->SetSprite(frame->path);
    if (_rewardAmountText) _rewardAmountText->SetText(std::to_string(_rewardAmount));
    if (_requiredTicketsText) _requiredTicketsText->SetText(std::to_string(_requiredTickets));
}

void LuckyRollProgressRewardItemUI::UpdateRewardState() {
    LuckyRollManager* manager = Manager();
    if (!manager) return;
    if (manager->IsProgressRewardClaimed(_rewardIndex))
        _currentState = RewardState::Claimed;
    else if (manager->GetSeasonTotalSpins() >= _requiredTickets)
        _currentState = RewardState::Available;
    else
        _currentState = RewardState::Unavailable;
    UpdateOverlays();
    UpdateProgressLine();
}

void LuckyRollProgressRewardItemUI::UpdateOverlays() {
    for (auto& overlay : {_unavailableOverlay, _availableOverlay, _claimedOverlay})
        if (overlay) overlay->SetActive(false);
    const engine::Ref<engine::Node>& shown = _currentState == RewardState::Claimed     ? _claimedOverlay
                                             : _currentState == RewardState::Available ? _availableOverlay
                                                                                       : _unavailableOverlay;
    if (shown) shown->SetActive(true);
}

// Fills while the season's spins move from this step's threshold to the next step's.
void LuckyRollProgressRewardItemUI::UpdateProgressLine() {
    if (!_progressSlider) return;
    LuckyRollManager* manager = Manager();
    const int64_t spins = manager ? manager->GetSeasonTotalSpins() : 0;
    int64_t next = INT_MAX;
    if (manager && manager->RouletteService())
        if (const auto* row = manager->RouletteService()->GetProgressRewardDataByIndex(_rewardIndex + 1))
            next = row->requiredTickets;
    const int64_t span = next - _requiredTickets;
    const float value =
        span < 1
            ? 1.0f
            : std::clamp(static_cast<float>(spins - _requiredTickets) / static_cast<float>(span), 0.0f, 1.0f);
    _progressSlider->SetValue(value, false);
}

// A claimable step is the page's to claim; any other shows what it gives.
void LuckyRollProgressRewardItemUI::OnTouchButtonClicked() {
    AudioUtils::PlayButtonClick();
    if (_currentState == RewardState::Available)
        OnRewardClicked.Emit(this);
    else
        ShowItemDetailPopup();
}

void LuckyRollProgressRewardItemUI::ShowItemDetailPopup() {
    ScreenRegistry::ShowByName(IsSkinBoxType(_rewardType) ? "SkinBoxDetailPopupUI" : "ItemDetailPopupUI",
                               UIParams{_rewardType, static_cast<int>(_rewardAmount)});
}

}  // namespace cb
