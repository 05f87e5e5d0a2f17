#include "events/lucky_roll/lucky_roll_pass_popup.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "core/managers/cb_constants.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/lucky_roll/lucky_roll_event_panel.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "lobby/badges/red_dot_component.h"
#include "lobby/badges/red_dot_manager.h"
#include "player/currency/currency_families.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(LuckyRollPassPopup, "_remainingTimeText", "_backgroundCloseButton", "_progressSlider",
                "_progressText", "_currentLevelText", "_premiumUnlockButtonText", "_scrollRect");
REGISTER_SCREEN(LuckyRoll2PassPopup, "_remainingTimeText", "_backgroundCloseButton", "_progressSlider",
                "_progressText", "_currentLevelText", "_premiumUnlockButtonText", "_scrollRect");
REGISTER_COMPONENT(LuckyRollPassItemUI, "_topGaugeBackground", "_topGaugeFill", "_bottomGaugeBackground",
                   "_bottomGaugeFill", "_firstRewardClaimableOverlay", "_firstRewardContainer",
                   "_firstRewardRarityBackground", "_firstRewardClaimedOverlay", "_levelNotReachedOverlay");
REGISTER_COMPONENT(LuckyRollPassRewardItemUI, "_itemRarityBackground", "_claimableOverlay", "_claimedOverlay",
                   "_lockedOverlay", "_unavailableOverlay");

namespace {

constexpr float kToastSeconds = 0.1f;
constexpr const char* kStoreHasNoPrice = "N/A";

void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void ShowDetail(ECurrencyType type, int32_t amount) {
    ScreenRegistry::ShowByName(IsSkinBoxType(type) ? "SkinBoxDetailPopupUI" : "ItemDetailPopupUI",
                               UIParams{type, static_cast<int>(amount)});
}

void ShowObtained(const EventPass::Rewards& rewards) {
    if (rewards.empty()) return;
    auto ui = UIManager::Find();
    if (auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr)
        popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("reward_obtained"),
                                         UIText::Get("reward_obtained_desc"), nullptr);
}

// The icon and rarity frame of a currency, each set only when its picture loads.
void SetCurrencyPictures(engine::UiImage* icon, engine::UiImage* frame, ECurrencyType type) {
    const CurrencyDataSO* data = ItemDisplayComponent::LoadCurrencyData(type);
    if (!data) return;
    if (icon && !data->iconPath.empty())
        if (auto sprite = ResourceUtility::LoadSprite(data->iconPath)) {
            icon->SetSprite(sprite->path);
            icon->color = engine::Color::White();
        }
    if (frame)
        if (auto sprite =
                ResourceUtility::LoadSprite(ResourceUtility::GetChipRarityFramePath(data->rarity))) {
            frame->SetSprite(sprite->path);
            frame->color = engine::Color::White();
        }
}

}  // namespace

// ---------------------------------------------------------------- a reward cell

void LuckyRollPassRewardItemUI::Awake() {
    if (_rewardButton) _rewardButton->OnClick(this, &LuckyRollPassRewardItemUI::OnClickReward);
}

void LuckyRollPassRewardItemUI::OnDestroy() {
    if (_rewardButton) _rewardButton->onClick.DisconnectOwner(this);
}

void LuckyRollPassRewardItemUI::Setup(LuckyRollManager* manager, int32_t level, ECurrencyType rewardType,
                                      int32_t rewardValue, bool isPremium) {
    _manager = engine::Ref<LuckyRollManager>(manager);
    _level = level;
    _rewardType = rewardType;
    _rewardValue = rewardValue;
    _isPremium = isPremium;
    UpdateDisplay();
    RefreshState();
}

void LuckyRollPassRewardItemUI::UpdateDisplay() {
    if (_rewardAmountText) _rewardAmountText->SetText(std::to_string(_rewardValue));
    SetCurrencyPictures(_rewardIcon.Get(), _itemRarityBackground.Get(), _rewardType);
}

// Several marks may show at once: locked and not yet reached, say.
void LuckyRollPassRewardItemUI::RefreshState() {
    auto* pass = _manager ? _manager->PassService() : nullptr;
    if (!pass) return;
    _canClaim = pass->CanClaimReward(_level, _isPremium);
    Show(_lockedOverlay, _isPremium && !pass->IsPremiumUnlocked());
    Show(_unavailableOverlay, pass->GetProgress().CurrentLevel < _level);
    Show(_claimableOverlay, _canClaim);
    bool freeClaimed = false, premiumClaimed = false;
    pass->TryGetClaimState(_level, freeClaimed, premiumClaimed);
    Show(_claimedOverlay, _isPremium ? premiumClaimed : freeClaimed);
    if (_rewardButton) _rewardButton->SetInteractable(_rewardValue > 0);
}

void LuckyRollPassRewardItemUI::OnClickReward() {
    auto* pass = _manager ? _manager->PassService() : nullptr;
    if (!_manager) return;
    if (!_canClaim || !pass) {
        ShowDetail(_rewardType, _rewardValue);
        return;
    }
    EventPass::Rewards rewards;
    if (!pass->TryClaimReward(_level, _isPremium, rewards)) return;
    RefreshState();
    ShowObtained(rewards);
}

// ---------------------------------------------------------------- a level row

void LuckyRollPassItemUI::Awake() {
    if (_firstRewardButton) _firstRewardButton->OnClick(this, &LuckyRollPassItemUI::OnClickFreeClaim);
}

void LuckyRollPassItemUI::OnDestroy() {
    if (_firstRewardButton) _firstRewardButton->onClick.DisconnectOwner(this);
}

LuckyRollPassService* LuckyRollPassItemUI::Pass() const {
    return _manager ? _manager->PassService() : nullptr;
}

void LuckyRollPassItemUI::Setup(LuckyRollManager* manager, const EventPassRow& data) {
    _manager = engine::Ref<LuckyRollManager>(manager);
    _data = data;
    _hasData = true;
    // The XP total that reaches the level, not the level's number.
    if (_levelText) {
        _levelText->SetText(std::to_string(data.battlePassLevelXP));
        _levelText->GetNode()->SetActive(data.battlePassLevelXP > 0);
    }
    SetupFreeReward();
    SetupPremiumReward();
    RefreshState();
}

void LuckyRollPassItemUI::SetupFreeReward() {
    if (_firstRewardAmountText) _firstRewardAmountText->SetText(std::to_string(_data.firstRewardValue));
    SetCurrencyPictures(_firstRewardIcon.Get(), _firstRewardRarityBackground.Get(), _data.firstRewardType);
}

void LuckyRollPassItemUI::SetupPremiumReward() {
    if (_premiumRewardItem || !_secondRewardContainer || _premiumRewardTemplate.Empty()) return;
    engine::Node* node = _premiumRewardTemplate.Instantiate(_secondRewardContainer.Get());
    auto* cell = node ? node->GetComponent<LuckyRollPassRewardItemUI>() : nullptr;
    if (!cell) {
        if (node) node->DestroyImmediate();
        return;
    }
    node->SetName("Premium");
    _premiumRewardItem = engine::Ref<LuckyRollPassRewardItemUI>(cell);
    cell->Setup(_manager.Get(), _data.level, _data.secondRewardType, _data.secondRewardValue, true);
}

// The top half joins the row to the level before, the bottom half to the level after.
void LuckyRollPassItemUI::UpdateGaugeState(int32_t playerLevel, int32_t maxLevel) {
    const int32_t level = _data.level;
    bool topShown = true, topFill = playerLevel >= level, bottomShown = true,
         bottomFill = playerLevel > level;
    if (level == 1) {
        topShown = topFill = false;
        bottomFill = playerLevel > 1;
    } else if (maxLevel > 0 && level == maxLevel) {
        bottomShown = bottomFill = false;
    }
    Show(_topGaugeBackground, topShown);
    Show(_topGaugeFill, topFill);
    Show(_bottomGaugeBackground, bottomShown);
    Show(_bottomGaugeFill, bottomFill);
}

void LuckyRollPassItemUI::RefreshState() {
    LuckyRollPassService* pass = Pass();
    if (!pass || !_hasData) return;
    const int32_t playerLevel = pass->GetProgress().CurrentLevel;
    UpdateGaugeState(playerLevel, pass->GetMaxLevel());
    bool freeClaimed = false, premiumClaimed = false;
    pass->TryGetClaimState(_data.level, freeClaimed, premiumClaimed);
    if (_firstRewardButton) _firstRewardButton->SetInteractable(!freeClaimed);
    Show(_firstRewardClaimedOverlay, freeClaimed);
    Show(_firstRewardClaimableOverlay, pass->CanClaimReward(_data.level, false));
    Show(_levelNotReachedOverlay, playerLevel < _data.level);
    if (_premiumRewardItem) _premiumRewardItem->RefreshState();
}

void LuckyRollPassItemUI::OnClickFreeClaim() {
    LuckyRollPassService* pass = Pass();
    if (pass && pass->CanClaimReward(_data.level, false))
        TryClaim(false);
    else
        ShowDetail(_data.firstRewardType, _data.firstRewardValue);
}

void LuckyRollPassItemUI::TryClaim(bool isPremium) {
    LuckyRollPassService* pass = Pass();
    EventPass::Rewards rewards;
    if (!pass || !pass->TryClaimReward(_data.level, isPremium, rewards)) return;
    RefreshState();
    ShowObtained(rewards);
}

// ---------------------------------------------------------------- the popup

void LuckyRollPassPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (auto& button : {_closeButton, _backgroundCloseButton})
        if (button) button->OnClick(this, &LuckyRollPassPopup::OnClickClose);
    if (_premiumUnlockButton) _premiumUnlockButton->OnClick(this, &LuckyRollPassPopup::OnClickUnlockPremium);
    if (_claimAllButton) _claimAllButton->OnClick(this, &LuckyRollPassPopup::OnClickClaimAll);
}

void LuckyRollPassPopup::OnDestroy() {
    for (auto& button : {_closeButton, _backgroundCloseButton, _premiumUnlockButton, _claimAllButton})
        if (button) button->onClick.DisconnectOwner(this);
    Unsubscribe();
    StopRemainingTimeCountdown();
}

LuckyRollPassService* LuckyRollPassPopup::Pass() const {
    return _manager ? _manager->PassService() : nullptr;
}

void LuckyRollPassPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _manager = Managers::Find<LuckyRollManager>();
    if (!_manager || !_manager->IsInitialized()) return;
    BuildList();
    RefreshProgress();
    RefreshPremiumButton();
    StartRemainingTimeCountdown();
    ScrollToBestItemAsync().Forget();
    SetupClaimAllButtonRedDot();
    Subscribe();
}

void LuckyRollPassPopup::Closed(const UIParams& params) {
    ClearList();
    StopRemainingTimeCountdown();
    Unsubscribe();
    UIBase::Closed(params);
}

void LuckyRollPassPopup::OnClickClose() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void LuckyRollPassPopup::Subscribe() {
    LuckyRollPassService* pass = Pass();
    if (!pass) return;
    Unsubscribe();
    pass->OnXPChanged.Connect(this, &LuckyRollPassPopup::HandleXPChanged);
    pass->OnLevelUp.Connect(this, &LuckyRollPassPopup::HandleLevelUp);
    pass->OnRewardClaimed.Connect(this, &LuckyRollPassPopup::HandleRewardClaim);
}

void LuckyRollPassPopup::Unsubscribe() {
    LuckyRollPassService* pass = Pass();
    if (!pass) return;
    pass->OnXPChanged.DisconnectOwner(this);
    pass->OnLevelUp.DisconnectOwner(this);
    pass->OnRewardClaimed.DisconnectOwner(this);
}

void LuckyRollPassPopup::HandleXPChanged(int32_t, int32_t) {
    RefreshProgress();
    RefreshItems();
    RefreshPremiumButton();
    UpdateClaimAllButtonRedDot();
}

void LuckyRollPassPopup::HandleLevelUp(int32_t) {
    HandleXPChanged(0, 0);
    ScrollToBestItemAsync().Forget();
}

void LuckyRollPassPopup::HandleRewardClaim(int32_t, bool) {
    RefreshItems();
    RefreshPremiumButton();
    UpdateClaimAllButtonRedDot();
}

void LuckyRollPassPopup::ClearList() {
    for (auto& item : _items)
        if (item) item->GetNode()->DestroyImmediate();
    _items.clear();
}

void LuckyRollPassPopup::BuildList() {
    ClearList();
    LuckyRollPassService* pass = Pass();
    if (!_contentRoot || _itemTemplate.Empty() || !pass) return;
    for (const EventPassRow& row : pass->GetPassData()) {
        if (row.level == 0 && row.firstRewardType == ECurrencyType::None &&
            row.secondRewardType == ECurrencyType::None)
            continue;
        engine::Node* node = _itemTemplate.Instantiate(_contentRoot.Get());
        auto* item = node ? node->GetComponent<LuckyRollPassItemUI>() : nullptr;
        if (!item) {
            if (node) node->DestroyImmediate();
            continue;
        }
        node->SetName("Level" + std::to_string(row.level));
        item->Setup(_manager.Get(), row);
        _items.emplace_back(item);
    }
}

void LuckyRollPassPopup::RefreshItems() {
    for (auto& item : _items)
        if (item) item->RefreshState();
}

// The bar runs from the current level's total to the next one's; the text shows the totals.
void LuckyRollPassPopup::RefreshProgress() {
    LuckyRollPassService* pass = Pass();
    const EventPassProgress progress = pass ? pass->GetProgress() : EventPassProgress{};
    const int32_t level = progress.CurrentLevel, xp = progress.CurrentXP;
    const int32_t max = pass ? pass->GetMaxLevel() : 0;
    const int32_t low = level >= 1 && pass ? pass->GetRequiredXPForLevel(level) : 0;
    const int32_t high = pass ? pass->GetRequiredXPForLevel(level + 1 > max ? max : level + 1) : 0;
    float value = 1;
    if (max > 0 && level < max && low < high)
        value = std::clamp(static_cast<float>(xp - low) / static_cast<float>(high - low), 0.0f, 1.0f);
    if (_progressSlider) _progressSlider->SetValue(value, false);
    if (_progressText) _progressText->SetText(max < 1 ? "0/0" : engine::Compose("{0}/{1}", xp, high));
    if (_currentLevelText) _currentLevelText->SetText(std::to_string(level));
}

std::string LuckyRollPassPopup::GetPremiumPriceText() const {
    auto iap = Managers::Find<IAPManager>();
    if (!iap || !iap->IsStoreInitialized()) return UIText::Get("loading");
    LuckyRollPassService* pass = Pass();
    const std::string product =
        pass ? pass->GetPremiumProductId() : std::string(CBConstants::LUCKYROLL_PREMIUM_PID_1);
    std::string price = iap->GetProductPrice(product);
    if (price.empty() || price == kStoreHasNoPrice) price = UIText::Get("iap_not_available");
    return price;
}

void LuckyRollPassPopup::RefreshPremiumButton() {
    LuckyRollPassService* pass = Pass();
    const bool unlocked = pass && pass->IsPremiumUnlocked();
    if (_premiumUnlockButton) _premiumUnlockButton->SetInteractable(!unlocked);
    if (_premiumUnlockButtonText)
        _premiumUnlockButtonText->SetText(unlocked ? UIText::Get("ui_unlocked") : GetPremiumPriceText());
}

// The store grants the track too, so the unlock does not hang on the popup staying open.
void LuckyRollPassPopup::OnClickUnlockPremium() {
    if (!_manager) return;
    auto iap = Managers::Find<IAPManager>();
    if (!iap || !iap->IsStoreInitialized()) {
        ToastManager::ShowToast(UIText::Get("iap_error_not_initialized"), kToastSeconds, ToastType::Default);
        return;
    }
    LuckyRollPassService* pass = Pass();
    const std::string product =
        pass ? pass->GetPremiumProductId() : std::string(CBConstants::LUCKYROLL_PREMIUM_PID_1);
    engine::Ref<LuckyRollPassPopup> self(this);
    iap->PurchaseProduct(product, [self](bool success, const std::string&) {
        ServerLoadingPopupUI::Hide();  // the store's waiting popup is its caller's to close
        if (!success || !self) return;
        if (LuckyRollPassService* pass = self->Pass()) pass->UnlockPremium(true);
        self->RefreshPremiumButton();
        self->RefreshItems();
        ToastManager::ShowToast(UIText::Get("toast_unlock"), kToastSeconds, ToastType::Default);
    });
}

void LuckyRollPassPopup::OnClickClaimAll() {
    if (!_manager) return;
    LuckyRollPassService* pass = Pass();
    EventPass::Rewards rewards;
    if (!pass || !pass->TryClaimAllRewards(rewards)) {
        ToastManager::ShowToast(UIText::Get("no_claimable_rewards"), kToastSeconds, ToastType::Default);
        return;
    }
    RefreshItems();
    RefreshProgress();
    ShowObtained(rewards);
}

void LuckyRollPassPopup::SetupClaimAllButtonRedDot() {
    if (!_claimAllButton) return;
    if (!_claimAllButtonRedDot)
        _claimAllButtonRedDot =
            engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_claimAllButton->GetNode()));
    const bool second = _manager && _manager->ActiveEventType() == EEventType::LuckyRoll2;
    if (_claimAllButtonRedDot)
        _claimAllButtonRedDot->SetNodeID(second ? "Lobby.Event.LuckyRoll2.Pass"
                                                : "Lobby.Event.LuckyRoll.Pass");
    UpdateClaimAllButtonRedDot();
}

void LuckyRollPassPopup::UpdateClaimAllButtonRedDot() {
    auto dots = Managers::Find<RedDotManager>();
    if (!dots || !_claimAllButtonRedDot || _claimAllButtonRedDot->NodeID().empty()) return;
    LuckyRollPassService* pass = Pass();
    dots->SetRedDotActive(_claimAllButtonRedDot->NodeID(), pass && pass->HasClaimableReward());
}

void LuckyRollPassPopup::StartRemainingTimeCountdown() {
    StopRemainingTimeCountdown();
    UpdateRemainingTimeText();
    RunRemainingTimeCountdownAsync(_countdownCts.Token()).Forget();
}

void LuckyRollPassPopup::StopRemainingTimeCountdown() {
    _countdownCts.Cancel();
    _countdownCts = engine::CancelSource();
}

engine::Task<> LuckyRollPassPopup::RunRemainingTimeCountdownAsync(engine::CancelToken token) {
    engine::Ref<LuckyRollPassPopup> self(this);
    while (co_await engine::Quietly(engine::Delay(1, token))) {
        if (!self) co_return;
        UpdateRemainingTimeText();
    }
}

// The first edition's page may run while the calendar lists only the second.
void LuckyRollPassPopup::UpdateRemainingTimeText() {
    if (!_remainingTimeText) return;
    auto calendar = Managers::Find<EventScheduleManager>();
    EventScheduleRef schedule;
    if (calendar && _manager) {
        schedule = calendar->GetActiveEventByType(_manager->ActiveEventType());
        if (!schedule && _manager->ActiveEventType() == EEventType::LuckyRoll)
            schedule = calendar->GetActiveEventByType(EEventType::LuckyRoll2);
    }
    if (!schedule || !LuckyRollManager::IsLuckyRollEventType(schedule->eventType)) {
        _remainingTimeText->SetText("");
        return;
    }
    auto clock = Managers::Find<ServerTimeManager>();
    const int64_t now =
        clock ? clock->NowUnscaled().ToUnixSeconds() : engine::DateTime::SystemUtcNow().ToUnixSeconds();
    _remainingTimeText->SetText(
        LuckyRollEventPanel::FormatCountdown(std::max<int64_t>(0, schedule->endTimestamp - now)));
}

int32_t LuckyRollPassPopup::GetBestScrollTargetLevel() const {
    LuckyRollPassService* pass = Pass();
    if (!pass || pass->GetPassData().empty()) return 0;
    for (const EventPassRow& row : pass->GetPassData())
        if (pass->CanClaimReward(row.level, false) || pass->CanClaimReward(row.level, true)) return row.level;
    return std::max(1, pass->GetProgress().CurrentLevel);
}

// Brings the best row's top to the viewport's top, as far as the list allows.
engine::Task<> LuckyRollPassPopup::ScrollToBestItemAsync() {
    if (!_scrollRect || !_contentRoot) co_return;
    const int32_t target = GetBestScrollTargetLevel();
    if (target < 1) co_return;
    engine::Ref<LuckyRollPassPopup> self(this);
    co_await engine::EndOfFrame();
    if (!self || !_scrollRect || !_scrollRect->content) co_return;
    LuckyRollPassItemUI* row = nullptr;
    for (auto& item : _items)
        if (item && item->Level() == target) row = item.Get();
    if (!row) co_return;
    engine::UiLayout::RebuildNow(_scrollRect->content->GetNode());
    auto* viewport = _scrollRect->viewport ? _scrollRect->viewport.Get()
                                           : _scrollRect->GetNode()->GetComponent<engine::RectTransform>();
    auto* rowRect = row->GetNode()->GetComponent<engine::RectTransform>();
    if (!viewport || !rowRect) co_return;
    const engine::Rect content = _scrollRect->content->WorldRect();
    const float scrollable = content.h - viewport->WorldRect().h;
    if (scrollable <= 0) {
        _scrollRect->SetNormalizedPosition(1, 1);
        co_return;
    }
    const float offset = std::clamp(content.Top() - rowRect->WorldRect().Top(), 0.0f, scrollable);
    _scrollRect->SetNormalizedPosition(1, 1 - offset / scrollable);
}

}  // namespace cb
