// The LuckyRoll page's track of rewards by spins, on the kit's strip.
#include "engine/tasks/waits.h"
#include "events/lucky_roll/lucky_roll_event_panel.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/lucky_roll/lucky_roll_progress_reward_item_ui.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

TicketProgressTrack& LuckyRollEventPanel::Track() {
    // Built on first use. The track gets the addresses of the panel's fields, not their values, so
    // a field filled in later is seen through the same pointer, and the track must not outlive the
    // panel.
    if (!_track)
        _track = std::make_unique<TicketProgressTrack>(
            this, TicketProgressTrackParts{&_progressSlider, &_progressText, &_claimAllProgressButton,
                                           &_progressScrollRect, &_progressRewardContainer,
                                           &_progressRewardItemTemplate, &_lastProgressRewardItemBase});
    return *_track;
}

void LuckyRollEventPanel::SetupProgressRewardItems() {
    // The track knows the last cell by its base type, so the base reference is filled from the
    // panel's own field before Setup runs.
    _lastProgressRewardItemBase = engine::Ref<TicketProgressRewardItemUI>(_lastProgressRewardItem.Get());
    Track().Setup(_rouletteService,
                  [this](TicketProgressRewardItemUI* item) { OnProgressRewardItemClicked(item); });
}

void LuckyRollEventPanel::RefreshProgress() {
    // Without a manager there is no spin total to show, and the bar keeps its former state.
    if (_manager) Track().RefreshBar(_rouletteService, _manager->GetSeasonTotalSpins());
}

void LuckyRollEventPanel::RefreshProgressRewardItems() { Track().RefreshCells(); }

void LuckyRollEventPanel::OnProgressRewardItemClicked(TicketProgressRewardItemUI* item) {
    if (!item || !_rouletteService) return;
    AudioUtils::PlayButtonClick(1.0f);
    ClaimProgressRewardAsync(item->RewardIndex()).Forget();
}

// A refused claim says so as the LuckyRoll twin does.
engine::Task<> LuckyRollEventPanel::ClaimProgressRewardAsync(int32_t rewardIndex) {
    if (!_rouletteService) co_return;
    engine::Ref<LuckyRollEventPanel> self(this);
    ServerLoadingPopupUI::Show(UIText::Get("loading"));
    const RouletteProgressClaim claim = co_await _rouletteService->ClaimProgressRewardAsync(rewardIndex);
    // Hidden before the panel is checked, so the loading popup goes away even when the page was
    // closed during the request.
    ServerLoadingPopupUI::Hide();
    if (!self) co_return;
    TicketProgressTrack::PresentClaim(claim, "claim_failed");
    // A refusal has been presented by now; the bar and the cells are redrawn after a success.
    if (!claim.success) co_return;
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
    TicketProgressTrack::PresentClaimAll(claim);
    // The list of claimed rewards decides here: if it is empty, nothing is redrawn.
    if (claim.claimed.empty()) co_return;
    RefreshProgress();
    RefreshProgressRewardItems();
}

engine::Task<> LuckyRollEventPanel::ScrollToTargetRewardDelayed() {
    engine::Ref<LuckyRollEventPanel> self(this);
    // The scroll waits for the end of the frame, and the page may be gone by then, hence the check
    // on the next line.
    co_await engine::EndOfFrame();
    if (self) Track().ScrollToTarget();
}

}  // namespace cb
