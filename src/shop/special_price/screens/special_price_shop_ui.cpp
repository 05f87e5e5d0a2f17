/*
 * Shows the sale as a full screen with themed art, the bundle rows and a track of point rewards,
 * plus a small guide popup. Opening finds the managers first, because the theme, the rows and the
 * track all depend on them. The last reward goes to a fixed final cell when the screen has one,
 * and the others become steps instantiated from a template. A progress event reads the points once
 * and passes them to the steps and the final cell. Closing and destruction share one teardown,
 * which removes the handlers and the steps.
 */
#include "shop/special_price/screens/special_price_shop_ui.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/time/time_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/passes/reward_item_component.h"
#include "meta/skins/ui/skin_box_detail_popup.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "shop/common/shop_popups.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(SpecialPriceShopUI, "_titleText", "_minionThemeGroup", "_keyThemeGroup", "_relicThemeGroup",
                "_mainImage", "_timerText", "_tutorialButton", "_progressRoot", "_finalRewardItem",
                "_finalConnectorSlider", "_finalGlow", "_finalRequiredText");
REGISTER_SCREEN(SpecialPriceShopGuidePopup);
REGISTER_COMPONENT(SpecialPriceShopProgressComponent, "_firstPointText", "_secondPointText");

namespace {

constexpr const char* kPassTypeId = "SpecialPriceShop";

// Skips a missing node and one already in the wanted state, so SetActive runs only on a real
// change.
void SetActiveSafe(engine::Node* node, bool active) {
    if (node && node->ActiveSelf() != active) node->SetActive(active);
}

void ShowClaimed(const SpecialPriceShopManager::Rewards& rewards) {
    ShowClaimedRewards(rewards, UIText::Get("congratulations"), UIText::Get("rewards_received"), {});
}

// The first button inside a cell claims or explains its reward.
engine::Button* FirstButton(engine::Node* node) {
    return node ? node->GetComponentInChildren<engine::Button>(true) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the screen

void SpecialPriceShopUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::SubUI;
}

void SpecialPriceShopUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    Initialize();
}

void SpecialPriceShopUI::Initialize() {
    // Must come first: it fills _shopManager, which ApplyTheme and CreateProgressItems read.
    BeginShop();
    ApplyTheme();
    _list.Build(_contentParent.Get(), _itemTemplate, "");
    _list.UpdateAll();
    CreateProgressItems();
    EventManager::Subscribe(GameEventType::SpecialPriceShopProgressChanged, this,
                            &SpecialPriceShopUI::OnProgressChanged);
    // Both click handlers are connected at every opening, and UnregisterEvents removes them at
    // closing; without that pairing a reopened screen would answer one tap twice.
    if (_closeButton) _closeButton->OnClick(this, &SpecialPriceShopUI::ClosePopup);
    if (_tutorialButton) _tutorialButton->OnClick(this, &SpecialPriceShopUI::OnTutorialButtonClicked);
    StartTimerLoop().Forget();
}

const char* SpecialPriceShopUI::GetTitleKey(ESpecialPriceTheme theme) {
    switch (theme) {
        case ESpecialPriceTheme::Key:
            return "SpecialPriceShop_Key_Title";
        case ESpecialPriceTheme::Relic:
            return "SpecialPriceShop_Relic_Title";
        // Covers Minion as well as any value not listed, matching the fallback theme in
        // ApplyTheme.
        default:
            return "SpecialPriceShop_Minion_Title";
    }
}

void SpecialPriceShopUI::ApplyTheme() {
    ESpecialPriceTheme theme = ESpecialPriceTheme::Minion;
    // With no manager or no running theme the screen is dressed as Minion, so exactly one theme is
    // always chosen.
    if (_shopManager && !_shopManager->TryGetCurrentTheme(theme)) theme = ESpecialPriceTheme::Minion;
    SetActiveSafe(_minionThemeGroup.Get(), theme == ESpecialPriceTheme::Minion);
    SetActiveSafe(_keyThemeGroup.Get(), theme == ESpecialPriceTheme::Key);
    SetActiveSafe(_relicThemeGroup.Get(), theme == ESpecialPriceTheme::Relic);
    if (_titleText) _titleText->SetText(UIText::Get(GetTitleKey(theme)));
    const ThemeImageSet& set = theme == ESpecialPriceTheme::Relic ? _relicImageSet
                               : theme == ESpecialPriceTheme::Key ? _keyImageSet
                                                                  : _minionImageSet;
    if (_mainImage && !set.mainSprite.empty()) _mainImage->SetSprite(set.mainSprite);
    // Slots and sprites are paired by index up to the shorter list: three slots and two sprites
    // change the first two and leave the third as it was.
    for (size_t i = 0; i < std::min(_subImages.size(), set.subSprites.size()); ++i)
        if (_subImages[i] && !set.subSprites[i].empty()) _subImages[i]->SetSprite(set.subSprites[i]);
    // The key shop earns its points from chip draws the player sees elsewhere: no track, no guide.
    const bool track = theme != ESpecialPriceTheme::Key;
    SetActiveSafe(_progressRoot.Get(), track);
    if (_tutorialButton) SetActiveSafe(_tutorialButton->GetNode(), track);
    FitItemList(track);
}

// Without the track the bundles rise into the room it leaves, rather than under an empty band.
void SpecialPriceShopUI::FitItemList(bool track) {
    auto* scroll = _contentParent ? _contentParent->GetComponentInParent<engine::ScrollView>(true) : nullptr;
    auto* list = scroll ? scroll->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
    auto* room = _progressRoot ? _progressRoot->GetComponent<engine::RectTransform>() : nullptr;
    if (!list || !room) return;
    // The original placement is kept once and every later fit starts from it; measuring again
    // after a rise would add the rise on top of the last one.
    if (!_listPlacement) _listPlacement = ListPlacement{list->spec.sizeDelta, list->AnchoredPosition()};
    const float rise = track ? 0.0f : room->spec.sizeDelta.y;
    list->SetSizeDelta({_listPlacement->size.x, _listPlacement->size.y + rise});
    // Half the rise keeps the lower edge still when the pivot is at mid-height. A list 800 high at
    // y 0 spans -400 to 400; with a rise of 200 it is 1000 high at y 100 and spans -400 to 600.
    list->SetAnchoredPosition({_listPlacement->position.x, _listPlacement->position.y + rise / 2});
}

void SpecialPriceShopUI::Closed(const UIParams& params) {
    UnregisterEvents();
    UIBase::Closed(params);
}

void SpecialPriceShopUI::OnDestroy() { UnregisterEvents(); }

// Runs from Closed and again from OnDestroy, so it has to be harmless when nothing is connected
// any more.
void SpecialPriceShopUI::UnregisterEvents() {
    EndShop();
    EventManager::Unsubscribe(GameEventType::SpecialPriceShopProgressChanged, this,
                              &SpecialPriceShopUI::OnProgressChanged);
    if (_closeButton) _closeButton->onClick.DisconnectOwner(this);
    if (_tutorialButton) _tutorialButton->onClick.DisconnectOwner(this);
    ClearProgressItems();
}

void SpecialPriceShopUI::ClosePopup() {
    // The flag drops before the hide, so a time change in between can't start the expiry path.
    StopTimer();
    if (auto ui = UIManager::Find()) ui->Hide<SpecialPriceShopUI>();
}

void SpecialPriceShopUI::OnTutorialButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Show<SpecialPriceShopGuidePopup>();
}

// ---------------------------------------------------------------- the points track

void SpecialPriceShopUI::ClearProgressItems() {
    // A step may already be gone, hence the test; the list is emptied afterwards so that no dead
    // reference receives later progress.
    for (auto& step : _progressItems)
        if (step) step->GetNode()->Destroy();
    _progressItems.clear();
}

// The last reward is the final cell; the others are the track's steps.
void SpecialPriceShopUI::CreateProgressItems() {
    // Old steps go first, even if the checks below then stop the build, so a rebuild never doubles
    // the track.
    ClearProgressItems();
    if (!_shopManager || _progressTemplate.empty() || !_progressContainer) return;
    std::vector<SpecialPriceShopRewardDataData> rewards = _shopManager->GetProgressRewards();
    if (rewards.empty()) {
        // Without a final reward UpdateFinalReward returns at once, so progress events leave the
        // final cell untouched.
        _finalReward.reset();
        return;
    }
    // The rewards are taken to be in rising order of points. With 100, 300 and 600, the steps
    // cover 0 to 100 and 100 to 300, and the final cell covers 300 to 600. Without a final cell
    // all three become steps.
    size_t steps = rewards.size();
    if (_finalRewardItem) {
        SetupFinalReward(rewards.back(), rewards.size() > 1 ? rewards[rewards.size() - 2].requiredPoints : 0);
        --steps;
    }
    for (size_t i = 0; i < steps; ++i) {
        // Taken from the reward list rather than from the last step built, so a step that failed
        // to instantiate does not shift the next one's range.
        const int32_t prev = i == 0 ? 0 : rewards[i - 1].requiredPoints;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_progressTemplate, _progressContainer.Get());
        auto* step = node ? node->GetComponent<SpecialPriceShopProgressComponent>() : nullptr;
        // A template without the progress component is destroyed at once; otherwise an empty node
        // would stay in the container and ClearProgressItems would not know of it.
        if (!step) {
            if (node) node->Destroy();
            continue;
        }
        node->SetName("Step_" + std::to_string(i + 1));
        // The last argument alternates the side: the first step uses its first container, the
        // second its second, and so on.
        step->Setup({rewards[i]}, prev, _shopManager.Get(), false, false, i % 2 == 1);
        _progressItems.emplace_back(step);
    }
    ResetProgressScrollToStart();
}

void SpecialPriceShopUI::ResetProgressScrollToStart() {
    if (!_progressContainer || !_progressContainer->GetComponent<engine::RectTransform>()) return;
    // The layout is rebuilt before scrolling because the new steps change the content's size, and
    // the scroll position is relative to that size.
    engine::UiLayout::RebuildNow(_progressContainer.Get());
    if (auto* scroll = _progressContainer->GetComponentInParent<engine::ScrollView>(true))
        scroll->SetNormalizedPosition(0, 0);
}

void SpecialPriceShopUI::SetupFinalReward(const SpecialPriceShopRewardDataData& data, int32_t prevPoints) {
    _finalReward = data;
    _finalPrevPoints = prevPoints;
    if (_finalRequiredText) _finalRequiredText->SetText(std::to_string(data.requiredPoints));
    if (_finalRewardItem) {
        _finalRewardItem->SetupRewardItem(kPassTypeId, data.index, 0, 0, data.rewardType, data.rewardAmount);
        if (engine::Button* button = FirstButton(_finalRewardItem->GetNode())) {
            // The final cell belongs to the screen and survives ClearProgressItems, so the handler
            // of the previous opening must go before a new one is added.
            button->onClick.Clear();
            // Copied because data refers to an element of the caller's local list, which is gone
            // by the time of a tap.
            const int32_t index = data.index;
            button->OnClick(this, [this, index] { ClaimProgressAsync(index).Forget(); });
        }
    }
    // Paints the state at once instead of waiting for the first progress event.
    UpdateFinalReward(_shopManager ? _shopManager->GetProgressPoints() : 0);
}

void SpecialPriceShopUI::UpdateFinalReward(int32_t points) {
    if (!_finalReward) return;
    const bool reached = points >= _finalReward->requiredPoints;
    const bool claimed = _shopManager && _shopManager->IsProgressRewardClaimed(_finalReward->index);
    if (_finalRewardItem) _finalRewardItem->SetSingleTrackStatus(reached, claimed);
    // The glow marks a reward that is ready to take: off before the points are reached and off
    // again once claimed.
    if (_finalGlow) _finalGlow->SetActive(reached && !claimed);
    if (_finalConnectorSlider) {
        const int32_t span = _finalReward->requiredPoints - _finalPrevPoints;
        // The connector shows only the stretch after the previous reward. From 300 to 600, 450
        // points give 150 / 300 = 0.5, and 200 points give a negative value clamped to 0. A span
        // below 1 can't be divided by, so the bar is simply full or empty by whether the reward is
        // reached.
        const float value =
            span < 1 ? (reached ? 1.0f : 0.0f)
                     : std::clamp(static_cast<float>(points - _finalPrevPoints) / static_cast<float>(span),
                                  0.0f, 1.0f);
        _finalConnectorSlider->SetValue(value, false);
    }
}

// Serves the final cell's button. A claimable reward is claimed and its result shown, with nothing
// shown when the claim returns no value; a reward that can't be claimed opens its detail popup
// instead. The cell itself is repainted by UpdateFinalReward, not here.
engine::Task<> SpecialPriceShopUI::ClaimProgressAsync(int32_t index) {
    if (!_shopManager) co_return;
    if (_shopManager->CanClaimProgressReward(index)) {
        if (auto rewards = co_await _shopManager->ClaimProgressRewardAsync(index)) ShowClaimed(*rewards);
    } else if (_finalReward) {
        if (auto ui = UIManager::Find())
            ui->Show<ItemDetailPopupUI>(UIParams{_finalReward->rewardType, _finalReward->rewardAmount});
    }
}

// The points are read once, so every bar and the final connector work from the same total.
void SpecialPriceShopUI::OnProgressChanged() {
    const int32_t points = _shopManager ? _shopManager->GetProgressPoints() : 0;
    for (auto& step : _progressItems)
        if (step) step->UpdateProgress(points);
    UpdateFinalReward(points);
}

// ---------------------------------------------------------------- one step

void SpecialPriceShopProgressComponent::Setup(
    const std::vector<SpecialPriceShopRewardDataData>& rewardDataList, int32_t prevTargetPoints,
    SpecialPriceShopManager* manager, bool isFinal, bool /*isFirst*/, bool placeBottom) {
    // Only the first entry is used; an empty list leaves the reward unset on a new step, and the
    // later calls then do nothing.
    if (!rewardDataList.empty()) _rewardData = rewardDataList.front();
    _prevTargetPoints = prevTargetPoints;
    _manager = engine::Ref<SpecialPriceShopManager>(manager);
    _isFinal = isFinal;
    // A step carries two places for its cell and its points label; one pair is chosen here and the
    // other hidden, so neighbouring steps can sit on opposite sides.
    engine::Node* container = (placeBottom ? _secondRewardContainer : _firstRewardContainer).Get();
    engine::Node* other = (placeBottom ? _firstRewardContainer : _secondRewardContainer).Get();
    engine::UiText* pointText = (placeBottom ? _secondPointText : _firstPointText).Get();
    engine::UiText* otherText = (placeBottom ? _firstPointText : _secondPointText).Get();
    if (other) other->SetActive(false);
    if (otherText) otherText->GetNode()->SetActive(false);
    if (container) container->SetActive(true);
    if (pointText) {
        pointText->GetNode()->SetActive(true);
        if (_rewardData) pointText->SetText(std::to_string(_rewardData->requiredPoints));
    }
    if (_rewardData) CreateRewardItems(0, container, _rewardItems, *_rewardData);
    // Called separately because UpdateProgress returns early on a step without a slider, and the
    // cell still needs its reached and claimed marks.
    RefreshStatus();
    UpdateProgress(_manager ? _manager->GetProgressPoints() : 0);
}

void SpecialPriceShopProgressComponent::OnDestroy() {
    for (auto& cell : _rewardItems)
        if (cell) cell->GetNode()->Destroy();
    _rewardItems.clear();
}

void SpecialPriceShopProgressComponent::CreateRewardItems(
    int32_t trackIndex, engine::Node* container, std::vector<engine::Ref<RewardItemComponent>>& itemList,
    const SpecialPriceShopRewardDataData& data) {
    // The previous cells are destroyed before the checks, so a second Setup replaces the cell
    // rather than adding one.
    for (auto& cell : itemList)
        if (cell) cell->GetNode()->Destroy();
    itemList.clear();
    if (_rewardCellTemplate.empty() || !container) return;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_rewardCellTemplate, container);
    auto* cell = node ? node->GetComponent<RewardItemComponent>() : nullptr;
    if (!cell) {
        if (node) node->Destroy();
        return;
    }
    if (engine::RectTransform* icon = cell->IconRectTransform()) {
        // Anchors at opposite corners with a zero size delta stretch the icon over its whole
        // parent, whatever the cell's size.
        icon->SetAnchors({0, 0}, {1, 1});
        icon->SetSizeDelta({0, 0});
        icon->SetAnchoredPosition({0, 0});
    }
    cell->SetupRewardItem(kPassTypeId, data.index, trackIndex, 0, data.rewardType, data.rewardAmount);
    if (engine::Button* button = FirstButton(node)) {
        // Removes whatever the template's button was already connected to, so a tap has only the
        // one answer below.
        button->onClick.Clear();
        button->OnClick(this, [this, trackIndex] { OnItemClickedAsync(trackIndex).Forget(); });
    }
    itemList.emplace_back(cell);
}

// The filled share of this step's own stretch, from 0 to 1. From 100 to 300, a total of 250 gives
// 150 / 200 = 0.75, a total of 50 gives 0 and a total of 400 is clamped to 1. A span below 1
// counts as full, which also avoids dividing by zero.
float SpecialPriceShopProgressComponent::TargetValue(int32_t totalPoints) const {
    if (!_rewardData) return 0;
    const int32_t span = _rewardData->requiredPoints - _prevTargetPoints;
    if (span < 1) return 1;
    return std::clamp(
        static_cast<float>(std::max(0, totalPoints - _prevTargetPoints)) / static_cast<float>(span), 0.0f,
        1.0f);
}

void SpecialPriceShopProgressComponent::UpdateProgress(int32_t totalPoints) {
    if (!progressSlider || !_rewardData) return;
    const float target = TargetValue(totalPoints);
    // A difference within the tolerance starts no tween, so repeated events with unchanged points
    // don't animate a resting bar.
    if (std::abs(progressSlider->value - target) > kBarTolerance) {
        // A tween still running would go on writing its old target into the same slider, so it is
        // ended before the new one starts from the current value.
        engine::Tweens::Kill(progressSlider.Get());
        // The callbacks hold their own reference and test it at each use, so they depend neither
        // on this component nor on the slider still being there.
        engine::Ref<engine::Slider> bar = progressSlider;
        engine::Tweens::To<float>(
            progressSlider.Get(), [bar] { return bar ? bar->value : 0.0f; },
            [bar](const float& v) {
                if (bar) bar->SetValue(v, false);
            },
            target, kBarSeconds)
            ->SetEase(engine::Ease::OutQuad);
    }
    // Reached whether or not the bar moved, because a claim changes the marks without changing the
    // points.
    RefreshStatus();
}

void SpecialPriceShopProgressComponent::RefreshStatus() {
    if (!_manager || !_rewardData) return;
    // Reads the points from the manager instead of taking a total, so it can also be called right
    // after a claim.
    const bool reached = _manager->GetProgressPoints() >= _rewardData->requiredPoints;
    const bool claimed = _manager->IsProgressRewardClaimed(_rewardData->index);
    for (auto& cell : _rewardItems)
        if (cell) cell->SetSingleTrackStatus(reached, claimed);
}

engine::Task<> SpecialPriceShopProgressComponent::OnItemClickedAsync(int32_t) {
    if (!_rewardData || !_manager) co_return;
    // Copied before the wait below, so the reward shown afterwards is the one that was tapped.
    const SpecialPriceShopRewardDataData data = *_rewardData;
    // Too few points or an earlier claim turns the tap into a look at the reward's details; only a
    // reached, unclaimed reward goes on to the claim.
    if (_manager->GetProgressPoints() < data.requiredPoints ||
        _manager->IsProgressRewardClaimed(data.index)) {
        ShowItemDetail(data);
        co_return;
    }
    if (auto rewards = co_await _manager->ClaimProgressRewardAsync(data.index)) {
        RefreshStatus();
        // A successful claim with an empty list still shows something: the step's own reward type
        // and amount stand in for it.
        ShowClaimed(rewards->empty() ? SpecialPriceShopManager::Rewards{{data.rewardType, data.rewardAmount}}
                                     : *rewards);
    }
}

void SpecialPriceShopProgressComponent::ShowItemDetail(const SpecialPriceShopRewardDataData& data) {
    auto ui = UIManager::Find();
    // No detail popup is opened unless both the UI manager and the currency manager are present.
    if (!ui || !Managers::Find<CurrencyManager>()) return;
    const UIParams params{data.rewardType, data.rewardAmount};
    // Skin boxes have a detail popup of their own; both popups take the same type and amount.
    if (IsSkinBoxType(data.rewardType))
        ui->Show<SkinBoxDetailPopupUI>(params);
    else
        ui->Show<ItemDetailPopupUI>(params);
}

// ---------------------------------------------------------------- the guide

void SpecialPriceShopGuidePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void SpecialPriceShopGuidePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_messageText) _messageText->SetText(UIText::Get("SpecialPriceShop_progress_desc"));
    if (_closeButton) _closeButton->OnClick(this, &SpecialPriceShopGuidePopup::OnCloseButtonClicked);
}

void SpecialPriceShopGuidePopup::Closed(const UIParams& params) {
    // Undoes the connection made in Opened, so each opening of the guide has one close handler.
    if (_closeButton) _closeButton->onClick.DisconnectOwner(this);
    UIBase::Closed(params);
}

void SpecialPriceShopGuidePopup::OnCloseButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Hide<SpecialPriceShopGuidePopup>();
}

}  // namespace cb
