// The LuckyRoll page's track of rewards by spins: a bar between the thresholds around the
// season's spin count, one cell a row in a scroll view and a fixed cell for the last row, claims
// one at a time or all at once, and a scroll to the reward that needs attention.
#include <algorithm>
#include <climits>

#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "events/lucky_roll/lucky_roll_event_panel.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/lucky_roll/lucky_roll_progress_reward_item_ui.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

constexpr float kToastSeconds = 0.1f;
constexpr float kScrollSeconds = 0.3f;
constexpr const char* kRewardSound = "VictoryResult";

using State = LuckyRollProgressRewardItemUI::RewardState;

void ShowClaimedRewards(const RouletteObtained& rewards, const RouletteChips& chips,
                        const RouletteEquipment& equipment) {
    auto ui = UIManager::Find();
    if (auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr)
        popup->ShowAlreadyClaimedRewards(rewards, chips, equipment, UIText::Get("congratulations"),
                                         UIText::Get("reward_received"), nullptr);
}

}  // namespace

void LuckyRollEventPanel::ClearProgressRewardItems() {
    for (auto& item : _progressRewardItems)
        if (item) {
            item->OnRewardClicked.DisconnectOwner(this);
            item->GetNode()->DestroyImmediate();
        }
    _progressRewardItems.clear();
    if (_lastProgressRewardItem) _lastProgressRewardItem->OnRewardClicked.DisconnectOwner(this);
}

// Every row but the last gets a cell in the list; the last goes to the fixed cell.
void LuckyRollEventPanel::SetupProgressRewardItems() {
    ClearProgressRewardItems();
    if (_progressRewardItemTemplate.Empty() || !_rouletteService || !_rouletteService->IsProgressDataLoaded())
        return;
    const std::vector<LuckyRollProgressRewardDataSO> rows = _rouletteService->GetAllProgressRewardData();
    if (rows.empty()) return;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        if (!_progressRewardContainer) break;
        engine::Node* node = _progressRewardItemTemplate.Instantiate(_progressRewardContainer.Get());
        auto* item = node ? node->GetComponent<LuckyRollProgressRewardItemUI>() : nullptr;
        if (!item) continue;
        node->SetName("Reward" + std::to_string(i));
        item->Setup(rows[i]);
        item->OnRewardClicked.Connect(this, &LuckyRollEventPanel::OnProgressRewardItemClicked);
        _progressRewardItems.emplace_back(item);
    }
    if (_lastProgressRewardItem) {
        _lastProgressRewardItem->Setup(rows.back());
        _lastProgressRewardItem->OnRewardClicked.Connect(this,
                                                         &LuckyRollEventPanel::OnProgressRewardItemClicked);
    }
}

void LuckyRollEventPanel::RefreshProgressRewardItems() {
    for (auto& item : _progressRewardItems)
        if (item) item->UpdateRewardState();
    if (_lastProgressRewardItem) _lastProgressRewardItem->UpdateRewardState();
}

// The bar runs from the last threshold below the count to the first above it.
void LuckyRollEventPanel::RefreshProgress() {
    if (!_manager) return;
    const int32_t count = _manager->GetSeasonTotalSpins();
    if (_progressSlider && _rouletteService) {
        const auto list = _rouletteService->GetProgressRewardList();
        int64_t next = INT_MAX;
        if (!list.empty()) {
            next = list.back().RequiredTickets;
            for (const auto& entry : list)
                if (entry.RequiredTickets > count) {
                    next = entry.RequiredTickets;
                    break;
                }
        }
        int64_t previous = 0;
        for (const auto& entry : list) {
            if (entry.RequiredTickets >= count) break;
            previous = entry.RequiredTickets;
        }
        const float value = previous < next
                                ? static_cast<float>(count - previous) / static_cast<float>(next - previous)
                                : 1.0f;
        _progressSlider->SetValue(value, false);
    }
    if (_progressText) _progressText->SetText(std::to_string(count));
    if (_claimAllProgressButton)
        _claimAllProgressButton->SetInteractable(_rouletteService &&
                                                 !_rouletteService->GetClaimableProgressIndices().empty());
}

void LuckyRollEventPanel::OnProgressRewardItemClicked(LuckyRollProgressRewardItemUI* item) {
    if (!item || !_rouletteService) return;
    AudioUtils::PlayButtonClick(1.0f);
    ClaimProgressRewardAsync(item->RewardIndex()).Forget();
}

engine::Task<> LuckyRollEventPanel::ClaimProgressRewardAsync(int32_t rewardIndex) {
    if (!_rouletteService) co_return;
    engine::Ref<LuckyRollEventPanel> self(this);
    ServerLoadingPopupUI::Show(UIText::Get("loading"));
    const RouletteProgressClaim claim = co_await _rouletteService->ClaimProgressRewardAsync(rewardIndex);
    ServerLoadingPopupUI::Hide();
    if (!self) co_return;
    if (!claim.success) {
        ToastManager::ShowToast(UIText::Get("claim_failed"), kToastSeconds, ToastType::Default);
        co_return;
    }
    AudioUtils::RequestPlaySFXUnscaled(kRewardSound);
    ShowClaimedRewards(claim.obtained, claim.chips, claim.equipment);
    RefreshProgress();
    RefreshProgressRewardItems();
}

void LuckyRollEventPanel::OnClaimAllProgressButtonClicked() {
    AudioUtils::PlayButtonClick(1.0f);
    ClaimAllProgressRewardsAsync().Forget();
}

engine::Task<> LuckyRollEventPanel::ClaimAllProgressRewardsAsync() {
    if (!_rouletteService) co_return;
    engine::Ref<LuckyRollEventPanel> self(this);
    ServerLoadingPopupUI::Show(UIText::Get("loading"));
    const RouletteProgressClaimAll claim = co_await _rouletteService->ClaimAllProgressRewardsAsync();
    ServerLoadingPopupUI::Hide();
    if (!self) co_return;
    if (claim.claimed.empty()) {
        ToastManager::ShowToast(UIText::Get("no_rewards_to_claim"), kToastSeconds, ToastType::Default);
        co_return;
    }
    AudioUtils::RequestPlaySFXUnscaled(kRewardSound);
    if (!claim.obtained.empty() || !claim.chips.empty() || !claim.equipment.empty())
        ShowClaimedRewards(claim.obtained, claim.chips, claim.equipment);
    RefreshProgress();
    RefreshProgressRewardItems();
}

// The first claimable cell, else the first not yet reached; the fixed cell after the list's.
engine::Task<> LuckyRollEventPanel::ScrollToTargetRewardDelayed() {
    engine::Ref<LuckyRollEventPanel> self(this);
    co_await engine::EndOfFrame();
    if (!self || !_progressScrollRect || !_progressRewardContainer || _progressRewardItems.empty()) co_return;
    for (State wanted : {State::Available, State::Unavailable}) {
        for (auto& item : _progressRewardItems)
            if (item && item->CurrentState() == wanted) {
                ScrollToItem(item.Get());
                co_return;
            }
        if (_lastProgressRewardItem && _lastProgressRewardItem->CurrentState() == wanted) {
            ScrollToItem(_lastProgressRewardItem.Get());
            co_return;
        }
    }
}

void LuckyRollEventPanel::ScrollToItem(LuckyRollProgressRewardItemUI* item) {
    engine::ScrollView* scroll = _progressScrollRect.Get();
    if (!scroll || !scroll->content) return;
    auto* viewportRect =
        scroll->viewport ? scroll->viewport.Get() : scroll->GetNode()->GetComponent<engine::RectTransform>();
    auto* itemRect = item->GetNode()->GetComponent<engine::RectTransform>();
    if (!viewportRect || !itemRect) return;
    // In world units on every side: only the ratios matter.
    const engine::Rect content = scroll->content->WorldRect();
    const engine::Rect view = viewportRect->WorldRect();
    const engine::Rect cell = itemRect->WorldRect();
    if (content.w <= view.w) return;
    const float x = cell.x - content.x;
    const float target = std::clamp((x + cell.w / 2 - view.w / 2) / (content.w - view.w), 0.0f, 1.0f);
    const float from = scroll->NormalizedPosition().x;
    engine::Ref<engine::ScrollView> ref(scroll);
    engine::Tweens::To<float>(
        scroll, [from] { return from; },
        [ref](const float& value) {
            if (ref) ref->SetNormalizedPosition(0, value);
        },
        target, kScrollSeconds)
        ->SetEase(engine::Ease::OutCubic);
}

}  // namespace cb
