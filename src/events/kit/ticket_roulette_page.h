// What the pages of the ticket-roulette events share: the strip of rewards by tickets spun, its
// claims one at a time or all at once, and the scroll to the reward that needs attention; the time
// left to the schedule's end; the two-line ticker of other players' wins. Each page names its
// roulette, its season's count and its layout's parts of the strip.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "events/kit/notice_ticker.h"
#include "events/kit/ticket_progress_track.h"
#include "events/schedule/event_panel.h"

namespace engine {
class Sequence;
class UiText;
}  // namespace engine

namespace cb {

class TicketRoulettePage : public EventPanelBase {
public:
    // "remaining_time_format_full", "_hours" or "_minutes", by the time left.
    static std::string FormatCountdown(int64_t remainingSeconds);

protected:
    // Writes the time left to the schedule's end into the text once a real second; at the end the
    // zero text stays and the count stops. A new start ends the one before.
    void StartCountdown(engine::Ref<engine::UiText> text);
    void StopCountdown();
    // Cancelled with the countdown.
    engine::CancelToken CountdownToken() const { return _countdownCancel.Token(); }

    // Slides the entries' lines through the two texts, one every few seconds, round and round. A
    // pass that can show no entry ends the ticker rather than spinning on without a wait.
    void StartNoticeTextLoop(engine::Ref<engine::UiText> line1, engine::Ref<engine::UiText> line2,
                             std::vector<DrawRecordListItem> entries, NoticeHeights heights);
    void StopNoticeTextLoop();

    virtual TicketProgressTrackParts TrackParts() = 0;
    virtual TicketRoulette* PageRoulette() const = 0;
    virtual int32_t SeasonSpins() const = 0;

    TicketProgressTrack& Track();
    void SetupProgressRewardItems();
    void RefreshProgress();
    void RefreshProgressRewardItems() { Track().RefreshCells(); }
    void OnProgressRewardItemClicked(TicketProgressRewardItemUI* item);
    // A refused claim says so, as the LuckyRoll page does for both events.
    engine::Task<> ClaimProgressRewardAsync(int32_t rewardIndex);
    void OnClaimAllProgressButtonClicked();
    engine::Task<> ClaimAllProgressRewardsAsync();
    engine::Task<> ScrollToTargetRewardDelayed();
    void ClearTrack();

private:
    engine::Task<> RunCountdown(engine::Ref<engine::UiText> text, int64_t end, engine::CancelToken token);
    engine::Task<> PlayNoticeTextLoop(engine::Ref<engine::UiText> outgoing,
                                      engine::Ref<engine::UiText> incoming,
                                      std::vector<DrawRecordListItem> entries, NoticeHeights heights,
                                      engine::CancelToken token);

    std::unique_ptr<TicketProgressTrack> _track;
    engine::CancelSource _countdownCancel, _noticeCancel;
    engine::Ref<engine::Sequence> _noticeSequence;
};

}  // namespace cb
