// What the pages of the ticket-roulette events share: the strip of rewards by tickets spun, its
// claims one at a time or all at once, and the scroll to the reward that needs attention. Each
// page names its roulette, its season's count and its layout's parts of the strip.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/tasks/task.h"
#include "events/kit/ticket_progress_track.h"
#include "events/schedule/event_panel.h"

namespace cb {

class TicketRoulettePage : public EventPanelBase {
protected:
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
    std::unique_ptr<TicketProgressTrack> _track;
};

}  // namespace cb
