#include "events/kit/ticket_roulette_page.h"

#include "engine/tasks/waits.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

TicketProgressTrack& TicketRoulettePage::Track() {
    if (!_track) _track = std::make_unique<TicketProgressTrack>(this, TrackParts());
    return *_track;
}

void TicketRoulettePage::ClearTrack() {
    if (_track) _track->Clear();
}

void TicketRoulettePage::SetupProgressRewardItems() {
    Track().Setup(PageRoulette(),
                  [this](TicketProgressRewardItemUI* item) { OnProgressRewardItemClicked(item); });
}

void TicketRoulettePage::RefreshProgress() {
    if (TicketRoulette* roulette = PageRoulette()) Track().RefreshBar(roulette, SeasonSpins());
}

void TicketRoulettePage::OnProgressRewardItemClicked(TicketProgressRewardItemUI* item) {
    if (!item || !PageRoulette()) return;
    AudioUtils::PlayButtonClick(1.0f);
    ClaimProgressRewardAsync(item->RewardIndex()).Forget();
}

engine::Task<> TicketRoulettePage::ClaimProgressRewardAsync(int32_t rewardIndex) {
    TicketRoulette* roulette = PageRoulette();
    if (!roulette) co_return;
    engine::Ref<TicketRoulettePage> self(this);
    ServerLoadingPopupUI::Show(UIText::Get("loading"));
    const RouletteProgressClaim claim = co_await roulette->ClaimProgressRewardAsync(rewardIndex);
    ServerLoadingPopupUI::Hide();
    if (!self) co_return;
    TicketProgressTrack::PresentClaim(claim, "claim_failed");
    if (!claim.success) co_return;
    RefreshProgress();
    RefreshProgressRewardItems();
}

void TicketRoulettePage::OnClaimAllProgressButtonClicked() {
    AudioUtils::PlayButtonClick(1.0f);
    ClaimAllProgressRewardsAsync().Forget();
}

engine::Task<> TicketRoulettePage::ClaimAllProgressRewardsAsync() {
    TicketRoulette* roulette = PageRoulette();
    if (!roulette) co_return;
    engine::Ref<TicketRoulettePage> self(this);
    ServerLoadingPopupUI::Show(UIText::Get("loading"));
    const RouletteProgressClaimAll claim = co_await roulette->ClaimAllProgressRewardsAsync();
    ServerLoadingPopupUI::Hide();
    if (!self) co_return;
    TicketProgressTrack::PresentClaimAll(claim);
    if (claim.claimed.empty()) co_return;
    RefreshProgress();
    RefreshProgressRewardItems();
}

engine::Task<> TicketRoulettePage::ScrollToTargetRewardDelayed() {
    engine::Ref<TicketRoulettePage> self(this);
    co_await engine::EndOfFrame();
    if (self) Track().ScrollToTarget();
}

}  // namespace cb
