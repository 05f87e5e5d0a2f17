#include "events/revoruze_dazer/infinity_progress_reward_item_ui.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/revoruze_dazer/revoruze_dazer_manager.h"
#include "meta/skins/ui/skin_box_detail_popup.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/detail/item_detail_popup_ui.h"

namespace cb {

REGISTER_COMPONENT(InfinityProgressRewardItemUI, "_rewardIcon", "_rarityBackground", "_rewardAmountText",
                   "_requiredTicketsText", "_unavailableOverlay", "_availableOverlay", "_claimedOverlay",
                   "_progressSlider", "_touchButton");

namespace {
// The widget has no ticket count of its own to compare with.
constexpr int32_t kTickets = 0;
}  // namespace

void InfinityProgressRewardItemUI::Awake() {
    _manager = Managers::Find<RevoruzeDazerManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _uiManager = UIManager::Find();
    if (_touchButton) _touchButton->OnClick(this, &InfinityProgressRewardItemUI::OnTouched);
}

void InfinityProgressRewardItemUI::OnDestroy() {
    if (_touchButton) _touchButton->onClick.DisconnectOwner(this);
}

void InfinityProgressRewardItemUI::Setup(int32_t rewardIndex, int32_t requiredTickets,
                                         ECurrencyType rewardType, int32_t rewardAmount, bool isLoop) {
    _rewardIndex = rewardIndex;
    _requiredTickets = requiredTickets;
    _rewardType = rewardType;
    _rewardAmount = rewardAmount;
    _isLoop = isLoop;
    RefreshDisplay();
    UpdateRewardState();
}

void InfinityProgressRewardItemUI::Setup(const RevoruzeDazerProgressDataSO& row) {
    Setup(row.index, row.requiredTickets, row.rewardType, row.rewardAmount, row.loop);
}

void InfinityProgressRewardItemUI::RefreshDisplay() {
    if (_rewardIcon) {
        const auto icon = ResourceUtility::GetCurrencyIcon(_rewardType);
        if (icon) _rewardIcon->SetSprite(icon->path);
        _rewardIcon->GetNode()->SetActive(icon.has_value());
    }
    if (_rarityBackground && _currencyManager)
        if (const CurrencyDataSO* data = _currencyManager->GetCurrencyData(_rewardType))
            if (auto frame = ResourceUtility::LoadSprite(
                    ResourceUtility::GetChipRarityFramePath(static_cast<EChipRarityType>(data->rarity))))
                _rarityBackground->SetSprite(frame->path);
    if (_rewardAmountText) _rewardAmountText->SetText(std::to_string(_rewardAmount));
    if (_requiredTicketsText) _requiredTicketsText->SetText(std::to_string(_requiredTickets));
}

void InfinityProgressRewardItemUI::UpdateRewardState() {
    _currentState = _requiredTickets <= kTickets ? RewardState::Available : RewardState::Unavailable;
    if (_progressSlider) _progressSlider->SetValue(_requiredTickets < kTickets ? 1.0f : 0.0f, false);
    RefreshOverlays();
}

void InfinityProgressRewardItemUI::RefreshOverlays() {
    for (engine::Node* overlay : {_unavailableOverlay.Get(), _availableOverlay.Get(), _claimedOverlay.Get()})
        if (overlay) overlay->SetActive(false);
    engine::Node* shown = _currentState == RewardState::Available ? _availableOverlay.Get()
                          : _currentState == RewardState::Claimed ? _claimedOverlay.Get()
                                                                  : _unavailableOverlay.Get();
    if (shown) shown->SetActive(true);
}

void InfinityProgressRewardItemUI::OnTouched() {
    AudioUtils::PlayButtonClick(1);
    if (_currentState == RewardState::Available) {
        OnRewardClicked.Emit(this);
        return;
    }
    if (!_uiManager) return;
    const UIParams params{_rewardType, _rewardAmount};
    if (IsSkinBoxType(_rewardType))
        _uiManager->Show<SkinBoxDetailPopupUI>(params);
    else
        _uiManager->Show<ItemDetailPopupUI>(params);
}

}  // namespace cb
