/*
 * Runs the reward strip, the countdown and the win ticker for a roulette page, with the roulette
 * and layout supplied by the derived page. Claims wait on the roulette behind a loading popup,
 * then report the result and redraw the strip. The countdown and the ticker are detached loops,
 * each tied to its own cancel source: stopping one cancels its token and installs a fresh source
 * for the next start. Every coroutine holds a reference to the page and tests it after a wait,
 * since the page may be gone by then.
 */
#include "events/kit/ticket_roulette_page.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/ui/ui_text.h"
#include "events/kit/event_page_parts.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

namespace {

constexpr double kCountdownStepSeconds = 1;

}  // namespace

TicketProgressTrack& TicketRoulettePage::Track() {
    // Built on first use rather than in a constructor, because TrackParts() is pure virtual and
    // needs the derived page to exist.
    if (!_track) _track = std::make_unique<TicketProgressTrack>(this, TrackParts());
    return *_track;
}

void TicketRoulettePage::ClearTrack() {
    // Tests the pointer instead of calling Track(), so that clearing a page that never showed its
    // strip doesn't build one.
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
    // Hidden before the page is tested; otherwise a page destroyed during the claim would leave
    // the loading popup up.
    ServerLoadingPopupUI::Hide();
    if (!self) co_return;
    // Comes before the success test so that a refusal is presented too; a refused claim then
    // leaves the strip as it was.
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
    // With no reward claimed, the bar and cells have nothing new to show.
    if (claim.claimed.empty()) co_return;
    RefreshProgress();
    RefreshProgressRewardItems();
}

engine::Task<> TicketRoulettePage::ScrollToTargetRewardDelayed() {
    engine::Ref<TicketRoulettePage> self(this);
    // Puts the scroll off until the current frame has ended, so changes made to the strip in this
    // frame come first.
    co_await engine::EndOfFrame();
    if (self) Track().ScrollToTarget();
}

// ---- the countdown

std::string TicketRoulettePage::FormatCountdown(int64_t remaining) {
    return event_page::FormatSpan(remaining, "remaining_time_format_full", "remaining_time_format_hours",
                                  "remaining_time_format_minutes");
}

void TicketRoulettePage::StartCountdown(engine::Ref<engine::UiText> text) {
    // Stops first even when the text or schedule turns out to be missing, so a failed start still
    // ends the old count.
    StopCountdown();
    if (!text || !Schedule()) return;
    // The end time is read once here; a schedule that changes later is picked up at the next
    // start.
    RunCountdown(std::move(text), Schedule()->endTimestamp, _countdownCancel.Token()).Forget();
}

void TicketRoulettePage::StopCountdown() {
    _countdownCancel.Cancel();
    // A cancelled source would hand out cancelled tokens, and the next loop would quit at its
    // first test.
    _countdownCancel = engine::CancelSource();
}

// On the unscaled clock; without the server's clock the text keeps its last value.
engine::Task<> TicketRoulettePage::RunCountdown(engine::Ref<engine::UiText> text, int64_t end,
                                                engine::CancelToken token) {
    engine::Ref<TicketRoulettePage> self(this);
    while (!token.IsCancelled()) {
        auto clock = Managers::Find<ServerTimeManager>();
        if (!clock || !self || !text) co_return;
        // With an end of 1000 and a clock at 940, 60 seconds are formatted; at 1000 or later the
        // zero text is written and the loop ends.
        const int64_t remaining = end - clock->NowUnscaled().ToUnixSeconds();
        if (remaining <= 0) {
            text->SetText(LocalizationManager::GetLocalizedTextFormat("remaining_time_format_minutes", 0, 0));
            co_return;
        }
        text->SetText(FormatCountdown(remaining));
        if (!co_await engine::Quietly(engine::RealDelay(kCountdownStepSeconds, token))) co_return;
    }
}

// ---- the ticker

void TicketRoulettePage::StopNoticeTextLoop() {
    if (_noticeSequence) _noticeSequence->Kill(false);
    _noticeSequence = nullptr;
    _noticeCancel.Cancel();
    _noticeCancel = engine::CancelSource();
}

void TicketRoulettePage::StartNoticeTextLoop(engine::Ref<engine::UiText> line1,
                                             engine::Ref<engine::UiText> line2,
                                             std::vector<DrawRecordListItem> entries, NoticeHeights heights) {
    StopNoticeTextLoop();
    if (!line1 || !line2 || entries.empty()) return;
    PlayNoticeTextLoop(std::move(line1), std::move(line2), std::move(entries), heights, _noticeCancel.Token())
        .Forget();
}

engine::Task<> TicketRoulettePage::PlayNoticeTextLoop(engine::Ref<engine::UiText> outgoing,
                                                      engine::Ref<engine::UiText> incoming,
                                                      std::vector<DrawRecordListItem> entries,
                                                      NoticeHeights heights, engine::CancelToken token) {
    engine::Ref<TicketRoulettePage> self(this);
    auto wallet = Managers::Find<CurrencyManager>();
    while (!token.IsCancelled()) {
        bool shownAny = false;
        for (const DrawRecordListItem& entry : entries) {
            if (token.IsCancelled() || !self || !outgoing || !incoming) co_return;
            const auto line = NoticeTicker::LineOf(entry, wallet.Get());
            // A skipped entry costs no wait and no swap, so the next one that can be shown follows
            // at once.
            if (!line) continue;
            shownAny = true;
            // The slide before may still be held here; it is killed before a new one moves the
            // same two texts.
            if (_noticeSequence) _noticeSequence->Kill(false);
            _noticeSequence = engine::Ref<engine::Sequence>(
                NoticeTicker::Slide(this, outgoing.Get(), incoming.Get(), *line, entry.nick_name, heights));
            if (!co_await engine::Quietly(engine::Delay(NoticeTicker::kHoldSeconds, token))) co_return;
            if (!self) co_return;
            // The text that just slid in is the one to slide out next: line1 leaves for line2,
            // then line2 for line1.
            std::swap(outgoing, incoming);
        }
        if (!shownAny) co_return;
    }
}

}  // namespace cb
