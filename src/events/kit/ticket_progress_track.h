// The strip of rewards by tickets spun on a ticket-roulette page: a bar between the thresholds
// around the season's count, one cell a progress row in a scroll view and a fixed cell for the last
// row, claims one at a time or all at once, and a scroll to the reward that needs attention. The
// page keeps the layout's parts; the track works on them with the page's roulette.
#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "events/kit/ticket_roulette.h"
#include "ui/widgets/shown_reward.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// One step of the strip: its reward, its threshold, a line toward the next step, and whether it is
// out of reach, claimable or claimed. A tap on a claimable step asks the page to claim it; any
// other tap shows the reward's details. Each event's step reads its own manager.
class TicketProgressRewardItemUI : public engine::Component, public ShownReward {
public:
    int64_t ShownRewardAmount() const override { return _rewardAmount; }
    const engine::UiImage* ShownRewardPicture() const override;
    const engine::UiText* ShownRewardAmountText() const override;
    enum class RewardState : int32_t { Unavailable = 0, Available = 1, Claimed = 2 };

    engine::Ref<engine::UiImage> _rewardIcon, _rarityBackground;
    engine::Ref<engine::UiText> _rewardAmountText, _requiredTicketsText;
    engine::Ref<engine::Node> _unavailableOverlay, _availableOverlay, _claimedOverlay;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::Button> _touchButton;
    FIELDS(_rewardIcon, _rarityBackground, _rewardAmountText, _requiredTicketsText, _unavailableOverlay,
           _availableOverlay, _claimedOverlay, _progressSlider, _touchButton)

    engine::Signal<TicketProgressRewardItemUI*> OnRewardClicked;

    void Setup(const RouletteProgressRow& row);
    void Setup(int32_t rewardIndex, int32_t requiredTickets, ECurrencyType rewardType, int32_t rewardAmount,
               bool loop);
    void UpdateRewardDisplay();
    void UpdateRewardState();
    void UpdateOverlays();
    void UpdateProgressLine();
    void OnTouchButtonClicked();
    void ShowItemDetailPopup();

    int32_t RewardIndex() const { return _rewardIndex; }
    int32_t RequiredTickets() const { return _requiredTickets; }
    ECurrencyType RewardType() const { return _rewardType; }
    int32_t RewardAmount() const { return _rewardAmount; }
    RewardState CurrentState() const { return _currentState; }

protected:
    struct Standing {
        int32_t seasonSpins = 0;
        bool claimed = false;
        int64_t nextRequiredTickets = INT32_MAX;  // the next step's threshold; none: the largest int
    };
    // The event's count and claim of this step; none without the event's manager.
    virtual std::optional<Standing> ReadStanding(int32_t rewardIndex) = 0;

private:
    void Awake() override;
    void OnDestroy() override;

    int32_t _rewardIndex = 0;
    int32_t _requiredTickets = 0;
    ECurrencyType _rewardType = ECurrencyType::None;
    int32_t _rewardAmount = 0;
    bool _isLoop = false;
    RewardState _currentState = RewardState::Unavailable;
};

// The parts of a page that the strip uses; each may be absent.
struct TicketProgressTrackParts {
    engine::Ref<engine::Slider>* slider = nullptr;
    engine::Ref<engine::UiText>* countText = nullptr;
    engine::Ref<engine::Button>* claimAllButton = nullptr;
    engine::Ref<engine::ScrollView>* scroll = nullptr;
    engine::Ref<engine::Node>* container = nullptr;
    engine::TemplateRef* cellTemplate = nullptr;
    engine::Ref<TicketProgressRewardItemUI>* lastCell = nullptr;
};

class TicketProgressTrack {
public:
    static constexpr float kToastSeconds = 0.1f;
    static constexpr float kScrollSeconds = 0.3f;

    TicketProgressTrack(engine::Object* owner, TicketProgressTrackParts parts)
        : _owner(owner), _parts(parts) {}
    ~TicketProgressTrack() { Clear(); }
    TicketProgressTrack(const TicketProgressTrack&) = delete;
    TicketProgressTrack& operator=(const TicketProgressTrack&) = delete;

    const std::vector<engine::Ref<TicketProgressRewardItemUI>>& Cells() const { return _cells; }
    bool Empty() const { return _cells.empty(); }

    // Every row but the last gets a cell in the list; the last goes to the fixed cell. A cell's
    // claim goes to `onClaim`.
    void Setup(const TicketRoulette* roulette, std::function<void(TicketProgressRewardItemUI*)> onClaim);
    void Setup(const std::vector<RouletteProgressRow>& rows,
               std::function<void(TicketProgressRewardItemUI*)> onClaim);
    void Clear();
    void RefreshCells();
    void RefreshBar(const TicketRoulette* roulette, int32_t seasonSpins);
    // The bar at `value` (left as it is without one), the count as a number, claim-all open while
    // something waits.
    void ShowBar(std::optional<float> value, int32_t seasonSpins, bool anyClaimable);
    // The bar's share between the last threshold below the count and the first above it.
    static float BarValue(const std::vector<RouletteProgressRewardInfo>& list, int32_t count);

    // What a claim granted, with the fanfare; a refused single claim shows `failureText` when the
    // page has one, a claim-all that took nothing "no_rewards_to_claim".
    static void PresentClaim(const RouletteProgressClaim& claim, const char* failureKey);
    static void PresentClaimAll(const RouletteProgressClaimAll& claim);

    // The first claimable cell, else the first out of reach, the fixed cell after the list's; to be
    // called once the frame's layout is done. Without listed cells only `lastCellAlone` lets the
    // fixed cell be the target.
    void ScrollToTarget(bool lastCellAlone = false);

private:
    void ScrollToItem(TicketProgressRewardItemUI* item);

    engine::Object* _owner;
    TicketProgressTrackParts _parts;
    std::vector<engine::Ref<TicketProgressRewardItemUI>> _cells;
};

}  // namespace cb
