/*
 * Shows the player's progress towards the next milestone, claims what has come due and lists all
 * milestones in a scrolling grid. A point change from the mini game service starts a fill of the
 * bar, frame by frame, and a fill that reaches the target claims through the progress service and
 * moves on to the next stretch. In the popup, the grid creates slots only for the rows near the
 * view and reuses them from a pool. A press on a slot travels through the callback stored by the
 * grid to the popup, which claims and refreshes the grid. The grid needs Init before SetData,
 * because it draws nothing until it is initialized.
 */
#include "events/curtain_call/screens/curtain_call_progress_ui.h"

#include <algorithm>
#include <cmath>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/curtain_call/curtain_call_progress_service.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(CurtaincallProgressUI, "_progressBar", "_progressText", "_firstRewardIcon");
REGISTER_COMPONENT(CurtaincallProgressRewardSlot, "_reqStageText", "_itemDisplayComponent", "_dimmedImage",
                   "_highlightImage", "_button");
REGISTER_COMPONENT(CurtaincallProgressRewardRecycleView, "_scrollRect", "_content", "_viewport");
REGISTER_SCREEN(CurtaincallRewardListPopup);

namespace {

using Rewards = CurtainCallProgressService::Rewards;

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------- the bar

std::string CurtaincallProgressUI::ProgressText(float point, int32_t max) {
    // Rounds to a whole number while the bar moves: 12.6 of 50 reads "13/50". Halves go to the
    // even neighbour in the default rounding mode, so 2.5 reads 2.
    return std::to_string(static_cast<int64_t>(std::nearbyint(point))) + "/" + std::to_string(max);
}

void CurtaincallProgressUI::SetText(float point, int32_t max) {
    if (_progressText) _progressText->SetText(ProgressText(point, max));
}

// Without a manager both services are null, and the methods that use them test for that.
void CurtaincallProgressUI::InitializeService() {
    _ccManager = Managers::Find<CurtainCallManager>();
    _progressService =
        engine::Ref<CurtainCallProgressService>(_ccManager ? _ccManager->ProgressService() : nullptr);
    _miniGameService =
        engine::Ref<CurtainCallMiniGameService>(_ccManager ? _ccManager->MiniGameService() : nullptr);
}

void CurtaincallProgressUI::OnEnable() {
    InitializeService();
    if (_firstRewardIcon) {
        // Disconnecting first keeps one connection however often the bar is enabled; two would
        // handle each press twice.
        _firstRewardIcon->OnItemClicked.DisconnectOwner(this);
        _firstRewardIcon->OnItemClicked.Connect(this, &CurtaincallProgressUI::OnClickItem);
        // A press on this icon opens the reward list, so the item's own detail popup is turned
        // off.
        _firstRewardIcon->SetShowDetailPopup(false);
    }
    if (_miniGameService) {
        _miniGameService->OnPointChanged.DisconnectOwner(this);
        _miniGameService->OnPointChanged.Connect(this, &CurtaincallProgressUI::HandlePointChanged);
    }
    RefreshUI();
}

void CurtaincallProgressUI::OnDisable() {
    if (_miniGameService) _miniGameService->OnPointChanged.DisconnectOwner(this);
    if (_firstRewardIcon) _firstRewardIcon->OnItemClicked.DisconnectOwner(this);
    // Stopping the fill also stops the claim that would follow it, so a hidden bar doesn't open a
    // rewards popup.
    StopAnimation();
}

void CurtaincallProgressUI::RefreshUI() {
    if (!_progressService) InitializeService();
    if (!_progressService) return;
    // The services may have been made since the bar was shown.
    if (_miniGameService) {
        _miniGameService->OnPointChanged.DisconnectOwner(this);
        _miniGameService->OnPointChanged.Connect(this, &CurtaincallProgressUI::HandlePointChanged);
    }
    UpdateProgressBar();
    UpdateFirstClaimableReward();
    // Last, because it may claim: it then redraws the icon and the bar for the state after the
    // claim.
    CheckAndClaimPendingRewards();
}

void CurtaincallProgressUI::UpdateProgressBar() {
    if (!_progressService) return;
    const int32_t current = _progressService->CurProgress();
    int32_t before = 0;
    // The bar covers one stretch, from the milestone before to the target. With before 100, target
    // 250 and 180 points it runs from 100 to 250 and stands at 180.
    const int32_t target = _progressService->GetTargetProgressForUI(before);
    if (_progressBar) {
        _progressBar->minValue = static_cast<float>(before);
        // Without a target the slider still gets a maximum to work with, from kEmptyTargetMax.
        _progressBar->maxValue = static_cast<float>(target >= 1 ? target : kEmptyTargetMax);
        // The bar is held within the stretch but the text is not: 300 points against a target of
        // 250 show a full bar and "300/250".
        _progressBar->SetValue(static_cast<float>(std::max(std::min(current, target), before)), false);
    }
    SetText(static_cast<float>(current), target);
    // The next fill starts from this value, so it must follow whatever the bar was last set to.
    _lastPoint = current;
}

void CurtaincallProgressUI::UpdateFirstClaimableReward() {
    if (!_progressService || !_firstRewardIcon) return;
    // When the service has no row to display, the icon keeps its last reward.
    if (const auto row = _progressService->GetDisplayRewardForUI())
        _firstRewardIcon->SetupItem(row->currencyType, row->amount);
}

void CurtaincallProgressUI::CheckAndClaimPendingRewards() {
    Rewards rewards;
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;
    // The call both claims and fills the three lists; false means there is nothing to show or
    // redraw.
    if (!_progressService || !_progressService->ProcessAutoRewardClaim(rewards, chips, equipment)) return;
    ShowRewardPopup(rewards, chips, equipment);
    // A claim can change the next reward and the stretch of the bar, so both are drawn again.
    UpdateFirstClaimableReward();
    UpdateProgressBar();
}

void CurtaincallProgressUI::ShowRewardPopup(const Rewards& rewards,
                                            const std::vector<std::shared_ptr<Chip>>& chips,
                                            const std::vector<std::shared_ptr<Equipment>>& equipment) {
    auto ui = UIManager::Find();
    // The rewards are already claimed at this point, so a missing UI manager costs only the
    // display.
    if (!ui || (rewards.empty() && chips.empty() && equipment.empty())) return;
    if (auto* popup = ui->Show<RewardClaimPopupUI>())
        popup->ShowAlreadyClaimedRewards(
            rewards, chips, equipment, LocalizationManager::GetLocalizedText("reward_received"),
            LocalizationManager::GetLocalizedText("reward_obtained_desc"), nullptr);
}

void CurtaincallProgressUI::HandlePointChanged(int32_t newPoint) {
    int32_t before = 0;
    // Without the service the target falls back to the configured maximum, at least 1.
    const int32_t target =
        _progressService ? _progressService->GetTargetProgressForUI(before) : std::max(_progressMaxPoint, 1);
    // _lastPoint has to be read here before the next line overwrites it, or the fill would start
    // where it ends.
    AnimateProgress(_lastPoint, newPoint, target);
    _lastPoint = newPoint;
    UpdateFirstClaimableReward();
}

void CurtaincallProgressUI::StopAnimation() {
    // The running fill holds its own token, so it sees the cancel even after the source is reset.
    if (_progressAnimCts) _progressAnimCts->Cancel();
    _progressAnimCts.reset();
}

void CurtaincallProgressUI::AnimateProgress(int32_t from, int32_t to, int32_t max) {
    if (!_progressBar) {
        // Without a bar there is nothing to animate, so the text goes straight to the new value.
        SetText(static_cast<float>(to), max);
        return;
    }
    // A fill still running is ended first; otherwise two of them would write to the bar in turn.
    StopAnimation();
    _progressAnimCts.emplace();
    RunProgressAnimationAsync(from, to, max, _progressAnimCts->Token()).Forget();
}

engine::Task<> CurtaincallProgressUI::RunProgressAnimationAsync(int32_t from, int32_t to, int32_t max,
                                                                engine::CancelToken token) {
    // The component can be destroyed while the coroutine waits for a frame, so self is tested
    // before members are used again.
    engine::Ref<CurtaincallProgressUI> self(this);
    const float duration = std::max(_progressAnimDuration, kMinAnimSeconds);
    // Both ends are held within 0 and max: from 80 to 130 with max 100 fills from 80 to 100, while
    // the full 130 is still passed on at the end. The inner max keeps the upper bound from
    // dropping below 0, which std::clamp doesn't allow.
    const float a = static_cast<float>(std::clamp(from, 0, std::max(max, 0)));
    const float b = static_cast<float>(std::clamp(to, 0, std::max(max, 0)));
    for (float elapsed = 0; elapsed < duration;) {
        if (token.IsCancelled() || !self) co_return;
        // Unscaled time keeps the fill moving when the game's time is slowed or paused.
        elapsed += engine::Time::UnscaledDelta();
        // The share of time is capped at 1, so a long frame can't overshoot b. From 80 to 100 over
        // 0.5 seconds, the bar stands at 90 after 0.25.
        const float v = a + (b - a) * std::clamp(elapsed / duration, 0.0f, 1.0f);
        if (_progressBar) _progressBar->SetValue(v, false);
        SetText(v, max);
        // A cancelled wait ends the fill here, before the final values and the claim.
        if (!co_await engine::Quietly(engine::NextFrame(token))) co_return;
    }
    if (!self) co_return;
    // Sets the exact end value, as the blend above can miss it by a rounding error.
    if (_progressBar) _progressBar->SetValue(b, false);
    SetText(b, max);
    // The clamped b is compared, so points beyond the target count as reaching it too. A fill that
    // stops short claims nothing.
    if (b >= static_cast<float>(max) && _progressService) co_await HandleProgressComplete(to, token);
}

// The milestone reached pays, and the bar moves on to the next stretch.
engine::Task<> CurtaincallProgressUI::HandleProgressComplete(int32_t point, engine::CancelToken token) {
    Rewards rewards;
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;
    // When nothing can be claimed the chain ends here and the bar stays as the fill left it.
    if (!_progressService || !_progressService->ProcessAutoRewardClaim(rewards, chips, equipment)) co_return;
    engine::Ref<CurtaincallProgressUI> self(this);
    ShowRewardPopup(rewards, chips, equipment);
    UpdateFirstClaimableReward();
    // The pause lets the full bar be seen before it changes. The component, the token and the
    // service may all have changed during it, so each is tested again.
    if (!co_await engine::Quietly(engine::DelayMs(kNextSegmentPauseMs, token)) || !self || !_progressService)
        co_return;
    int32_t before = 0;
    const int32_t target = _progressService->GetTargetProgressForUI(before);
    // The usual case: the points lie inside the next stretch, or there is none. With 130 points
    // and a stretch from 100 to 200, the bar is redrawn at 130.
    if (target < 1 || point < target) {
        UpdateProgressBar();
        co_return;
    }
    if (_progressBar) {
        _progressBar->minValue = static_cast<float>(before);
        _progressBar->maxValue = static_cast<float>(target);
        _progressBar->SetValue(0, false);
    }
    SetText(0, target);
    RunProgressAnimationAsync(0, 0, target, token).Forget();
}

void CurtaincallProgressUI::OnClickItem(ECurrencyType, int) {
    // The string has to match the class registered above; the compiler doesn't check it.
    if (UIManager::Find()) ScreenRegistry::ShowByName("CurtaincallRewardListPopup");
}

// ---------------------------------------------------------------- a cell

void CurtaincallProgressRewardSlot::Setup(int32_t index, int32_t reqStage, ECurrencyType currencyType,
                                          int32_t amount, bool isClaimable, bool isClaimed, bool isRepeatable,
                                          std::function<void(int32_t)> onClicked) {
    // Slots are reused for other milestones, so every state is set on each call, whether on or
    // off; anything left out would show the previous milestone.
    _onClicked = std::move(onClicked);
    _index = index;
    if (_reqStageText) {
        // Tested before isClaimed, because the repeatable milestone never reads as received: a
        // requirement of 1000 shows "1000+" even after a claim.
        if (isRepeatable)
            _reqStageText->SetText(std::to_string(reqStage) + "+");
        else if (isClaimed)
            _reqStageText->SetText(LocalizationManager::GetLocalizedText("reward_received"));
        else
            _reqStageText->SetText(std::to_string(reqStage));
    }
    if (_itemDisplayComponent) {
        _itemDisplayComponent->SetupItem(currencyType, amount);
        _itemDisplayComponent->SetShowDetailPopup(true);
    }
    SetShown(_dimmedImage.Get(), isClaimed && !isRepeatable);
    // Highlight and button follow the same value, so a lit cell is one that can be pressed.
    const bool open = isClaimable && !isClaimed;
    SetShown(_highlightImage.Get(), open);
    if (!_button) return;
    _button->SetInteractable(open);
    // A closed cell's button graphic doesn't catch the pointer either.
    if (_button->targetGraphic) _button->targetGraphic->raycastTarget = open;
    // Removes the handler of the milestone this slot showed before.
    _button->onClick.Clear();
    if (_onClicked)
        _button->onClick.Connect(this, [this] {
            if (_onClicked) _onClicked(_index);
        });
}

void CurtaincallProgressRewardSlot::OnDestroy() {
    if (_button) _button->onClick.Clear();
}

// ---------------------------------------------------------------- the grid

void CurtaincallProgressRewardRecycleView::Init(CurtainCallProgressService* progressService,
                                                std::function<void(int32_t)> onSlotClicked) {
    _progressService = engine::Ref<CurtainCallProgressService>(progressService);
    _onSlotClicked = std::move(onSlotClicked);
    // The scroll view's own content and viewport serve when none are set.
    if (_scrollRect && !_content) _content = _scrollRect->content;
    if (_scrollRect && !_viewport) _viewport = _scrollRect->viewport;
    // The popup calls Init at every opening, so the old connection is dropped before a new one is
    // made.
    if (_scrollRect) {
        _scrollRect->onValueChanged.DisconnectOwner(this);
        _scrollRect->onValueChanged.Connect(this, &CurtaincallProgressRewardRecycleView::OnScroll);
    }
    _initialized = true;
}

void CurtaincallProgressRewardRecycleView::OnDestroy() {
    if (_scrollRect) _scrollRect->onValueChanged.DisconnectOwner(this);
}

void CurtaincallProgressRewardRecycleView::SetData(int32_t totalItemCount) {
    _totalItemCount = std::max(totalItemCount, 0);
    // A column count below 1 is taken as 1, which avoids a division by zero. UpdateVisibleItems
    // applies the same rule, and the two must agree or the height won't fit the rows.
    const int32_t columns = std::max(_columnCount, 1);
    // Rounds up, so a part-filled row counts: 10 items in 4 columns give (10 + 3) / 4 = 3 rows.
    const int32_t rows = (_totalItemCount + columns - 1) / columns;
    if (_content) {
        // The content gets the height of all rows although few have slots, so the scroll range is
        // right. With a top padding of 10, cells 100 high and a spacing of 5, 3 rows take 10 + 300
        // + 10 = 320.
        const float height = _paddingTop + _cellSize.y * static_cast<float>(rows) +
                             _spacing.y * static_cast<float>(std::max(rows - 1, 0));
        _content->SetSizeWithCurrentAnchors(1, height);
    }
    Refresh();
}

void CurtaincallProgressRewardRecycleView::Refresh() {
    if (!_initialized) return;
    // UpdateVisibleItems skips indexes that already have a slot, so all slots are returned first;
    // without this a new claim wouldn't show on the cells in view.
    CleanUp();
    UpdateVisibleItems();
}

void CurtaincallProgressRewardRecycleView::CleanUp() {
    // The slots are hidden and kept for reuse, not destroyed.
    for (auto& [index, slot] : _activeSlots) ReturnToPool(slot.Get());
    _activeSlots.clear();
}

void CurtaincallProgressRewardRecycleView::OnScroll(engine::Vec2) {
    if (_initialized) UpdateVisibleItems();
}

// The rows in view and one more; cells that left the view go back to the pool.
void CurtaincallProgressRewardRecycleView::UpdateVisibleItems() {
    if (_totalItemCount == 0 || !_progressService || !_content) return;
    const int32_t columns = std::max(_columnCount, 1);
    const float scrolled = _content->AnchoredPosition().y;
    const float rowHeight = _cellSize.y + _spacing.y;
    const float viewportHeight = _viewport ? _viewport->Size().y : 0;
    // With 4 columns, rows 105 apart, top padding 10, scrolled 220 and a view 300 high, first is 4
    // * floor(210 / 105) = 8 and last is 4 * (ceil(510 / 105) + 1) - 1 = 23, unless the list ends
    // sooner. Pulling the content past its top gives a negative row, which the max turns into 0.
    const int32_t first =
        columns * std::max(static_cast<int32_t>(std::floor((scrolled - _paddingTop) / rowHeight)), 0);
    const int32_t last = std::min(
        columns *
                (static_cast<int32_t>(std::ceil((viewportHeight + scrolled - _paddingTop) / rowHeight)) + 1) -
            1,
        _totalItemCount - 1);
    // Slots that left the view are returned before new ones are taken, so a scroll reuses them at
    // once instead of creating more.
    for (auto it = _activeSlots.begin(); it != _activeSlots.end();) {
        if (it->first < first || it->first > last) {
            ReturnToPool(it->second.Get());
            it = _activeSlots.erase(it);
        } else {
            ++it;
        }
    }
    for (int32_t i = first; i <= last; ++i) {
        // A cell that stays in view keeps its slot and isn't set up again.
        if (_activeSlots.count(i)) continue;
        CurtaincallProgressRewardSlot* slot = GetFromPool();
        if (!slot) return;
        engine::Node* node = slot->GetNode();
        if (node->Parent() != _content->GetNode()) node->SetParent(_content->GetNode(), false);
        if (auto* rect = node->GetComponent<engine::RectTransform>()) {
            // Anchored and pivoted at the top left, so offsets count right and down, and down is
            // negative. With the numbers above, item 9 is in column 1 of row 2 and its y is -(10 +
            // 2 * 105) = -220.
            rect->SetAnchors({0, 1}, {0, 1});
            rect->SetPivot({0, 1});
            rect->SetAnchoredPosition(
                {_paddingLeft + (_cellSize.x + _spacing.x) * static_cast<float>(i % columns),
                 -(_paddingTop + rowHeight * static_cast<float>(i / columns))});
            rect->SetSizeDelta(_cellSize);
        }
        SetupSlot(slot, i);
        _activeSlots[i] = engine::Ref<CurtaincallProgressRewardSlot>(slot);
    }
}

CurtaincallProgressRewardSlot* CurtaincallProgressRewardRecycleView::GetFromPool() {
    // Slots destroyed while in the pool are dropped until a live one is found; the template is
    // used only when none is left.
    while (!_slotPool.empty()) {
        engine::Ref<CurtaincallProgressRewardSlot> slot = _slotPool.front();
        _slotPool.pop_front();
        if (!slot) continue;
        slot->GetNode()->SetActive(true);
        return slot.Get();
    }
    if (_cellTemplate.Empty() || !_content) return nullptr;
    engine::Node* node = _cellTemplate.Instantiate(_content->GetNode());
    return node ? node->GetComponent<CurtaincallProgressRewardSlot>() : nullptr;
}

void CurtaincallProgressRewardRecycleView::ReturnToPool(CurtaincallProgressRewardSlot* slot) {
    // Null when the slot of an active entry has been destroyed; there is nothing to keep then.
    if (!slot) return;
    slot->GetNode()->SetActive(false);
    _slotPool.emplace_back(slot);
}

void CurtaincallProgressRewardRecycleView::SetupSlot(CurtaincallProgressRewardSlot* slot, int32_t itemIndex) {
    // The grid counts from 0 and the service from 1, so item 0 shows milestone 1.
    const int32_t index = itemIndex + 1;
    const std::optional<CurtainCallProgressDataSO> row = _progressService->GetRewardDataForIndex(index);
    if (!row) {
        // An index without a row leaves an empty place. The slot still counts as active, so
        // scrolling doesn't set it up again while it is in view.
        slot->GetNode()->SetActive(false);
        return;
    }
    slot->GetNode()->SetActive(true);
    slot->Setup(index, _progressService->GetAccumulatedReqStage(index), row->currencyType, row->amount,
                _progressService->CanClaimRewardByIndex(index), _progressService->HasRewardedByIndex(index),
                index == _progressService->RepeatableRewardIndex(), _onSlotClicked);
}

// ---------------------------------------------------------------- the popup

void CurtaincallRewardListPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void CurtaincallRewardListPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _ccManager = Managers::Find<CurtainCallManager>();
    _progressService =
        engine::Ref<CurtainCallProgressService>(_ccManager ? _ccManager->ProgressService() : nullptr);
    for (engine::Button* button : {_closeButton.Get(), _backgroundCloseButton.Get()}) {
        if (!button) continue;
        // Opened runs at each opening, so earlier handlers are cleared to keep one press from
        // closing twice.
        button->onClick.Clear();
        button->OnClick(this, &CurtaincallRewardListPopup::OnClickClose);
    }
    if (_recycleView && _progressService) {
        _recycleView->Init(_progressService.Get(), [this](int32_t index) { OnRewardSlotClicked(index); });
        // The index of the repeatable milestone serves as the item count: with 20, items 0 to 19
        // show milestones 1 to 20 and the repeatable one is the last cell.
        _recycleView->SetData(_progressService->RepeatableRewardIndex());
    }
}

// A press claims every milestone that can be, and the rewards popup shows what it gave.
void CurtaincallRewardListPopup::OnRewardSlotClicked(int32_t) {
    if (!_progressService) return;
    Rewards rewards;
    if (!_progressService->ClaimRewardsIfCan(rewards)) return;
    // Refreshed right after the claim and before the exits below, so the cells change even when no
    // popup follows.
    if (_recycleView) _recycleView->Refresh();
    auto ui = UIManager::Find();
    if (!ui || rewards.empty()) return;
    if (auto* popup = ui->Show<RewardClaimPopupUI>())
        popup->ShowAlreadyClaimedRewards(rewards, LocalizationManager::GetLocalizedText("reward_obtained"),
                                         LocalizationManager::GetLocalizedText("reward_obtained_desc"),
                                         nullptr);
}

void CurtaincallRewardListPopup::OnClickClose() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void CurtaincallRewardListPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    // The slots go to the pool and the next opening takes them from there.
    if (_recycleView) _recycleView->CleanUp();
}

}  // namespace cb
