/*
 * Draws an event's ticket progress strip: the reward steps, the overall bar and the popups that
 * follow a claim. TicketProgressTrack makes one cell for each row but the last, which goes to a
 * cell the layout already holds, and connects their clicks to the page's claim handler. Each cell
 * reads its own standing to choose between claimed, available and unavailable. The track claims
 * nothing itself: a click on an available step goes out through OnRewardClicked, and the page
 * passes the outcome to PresentClaim or PresentClaimAll. Cells and bar do not follow the count by
 * themselves, so RefreshCells and RefreshBar must be called after it changes.
 */
#include "events/kit/ticket_progress_track.h"

#include <algorithm>
#include <climits>

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "player/currency/currency_families.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

namespace {

constexpr const char* kRewardSound = "VictoryResult";

using State = TicketProgressRewardItemUI::RewardState;

void ShowClaimedRewards(const RouletteObtained& rewards, const RouletteChips& chips,
                        const RouletteEquipment& equipment) {
    // Without a UI manager nothing is shown; the rewards are only listed here, not granted.
    auto ui = UIManager::Find();
    if (auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr)
        popup->ShowAlreadyClaimedRewards(rewards, chips, equipment, UIText::Get("congratulations"),
                                         UIText::Get("reward_received"), nullptr);
}

}  // namespace

// ---------------------------------------------------------------- a step

void TicketProgressRewardItemUI::Awake() {
    if (_touchButton) _touchButton->OnClick(this, &TicketProgressRewardItemUI::OnTouchButtonClicked);
}

void TicketProgressRewardItemUI::OnDestroy() {
    // The click was connected with this cell as its owner, so dropping the owner's connections
    // keeps the button from calling a destroyed cell.
    if (_touchButton) _touchButton->onClick.DisconnectOwner(this);
}

void TicketProgressRewardItemUI::Setup(const RouletteProgressRow& row) {
    Setup(row.index, row.requiredTickets, row.rewardType, row.rewardAmount, row.loop);
}

void TicketProgressRewardItemUI::Setup(int32_t rewardIndex, int32_t requiredTickets, ECurrencyType rewardType,
                                       int32_t rewardAmount, bool loop) {
    _rewardIndex = rewardIndex;
    _requiredTickets = requiredTickets;
    _rewardType = rewardType;
    _rewardAmount = rewardAmount;
    _isLoop = loop;
    // Both updates read the fields set above, so they have to come last.
    UpdateRewardDisplay();
    UpdateRewardState();
}

void TicketProgressRewardItemUI::UpdateRewardDisplay() {
    if (_rewardIcon) {
        auto icon = ResourceUtility::GetCurrencyIcon(_rewardType);
        if (icon) _rewardIcon->SetSprite(icon->path);
        // A type with no icon hides the picture, so a cell set up again does not keep the icon of
        // its former reward.
        _rewardIcon->GetNode()->SetActive(icon.has_value());
    }
    // Missing currency data or a missing frame leaves the background as it was.
    if (_rarityBackground)
        if (const CurrencyDataSO* data = ItemDisplayComponent::LoadCurrencyData(_rewardType))
            if (auto frame =
                    ResourceUtility::LoadSprite(ResourceUtility::GetChipRarityFramePath(data->rarity)))
                _rarityBackground->SetSprite(frame->path);
    if (_rewardAmountText) _rewardAmountText->SetText(std::to_string(_rewardAmount));
    if (_requiredTicketsText) _requiredTicketsText->SetText(std::to_string(_requiredTickets));
}

void TicketProgressRewardItemUI::UpdateRewardState() {
    const auto standing = ReadStanding(_rewardIndex);
    // With no standing to read, the cell keeps its former state, overlays and line.
    if (!standing) return;
    // Claimed is tested first because a claimed step usually still meets its threshold and would
    // otherwise show as available. For a step at 30, a count of 29 is unavailable and 30 is
    // available.
    if (standing->claimed)
        _currentState = RewardState::Claimed;
    else if (standing->seasonSpins >= _requiredTickets)
        _currentState = RewardState::Available;
    else
        _currentState = RewardState::Unavailable;
    UpdateOverlays();
    UpdateProgressLine();
}

void TicketProgressRewardItemUI::UpdateOverlays() {
    // All overlays go off before one goes on, so at most one shows whatever the former state. A
    // layout without the wanted overlay shows none.
    for (auto& overlay : {_unavailableOverlay, _availableOverlay, _claimedOverlay})
        if (overlay) overlay->SetActive(false);
    const engine::Ref<engine::Node>& shown = _currentState == RewardState::Claimed     ? _claimedOverlay
                                             : _currentState == RewardState::Available ? _availableOverlay
                                                                                       : _unavailableOverlay;
    if (shown) shown->SetActive(true);
}

// Fills while the season's count moves from this step's threshold to the next step's.
void TicketProgressRewardItemUI::UpdateProgressLine() {
    if (!_progressSlider) return;
    const auto standing = ReadStanding(_rewardIndex);
    const int64_t spins = standing ? standing->seasonSpins : 0;
    const int64_t next = standing ? standing->nextRequiredTickets : INT_MAX;
    // The difference is taken in 64 bits, since the next threshold may stand at INT_MAX when there
    // is no standing.
    const int64_t span = next - _requiredTickets;
    // For a step at 10 with the next at 30, a count of 15 fills 5 / 20 = 0.25; a count of 5 gives
    // -0.25, clamped to 0, and 30 or more gives 1. A next threshold that is not higher shows a
    // full line, which also keeps the division from meeting 0.
    const float value =
        span < 1
            ? 1.0f
            : std::clamp(static_cast<float>(spins - _requiredTickets) / static_cast<float>(span), 0.0f, 1.0f);
    _progressSlider->SetValue(value, false);
}

// A claimable step is the page's to claim; any other shows what it gives.
void TicketProgressRewardItemUI::OnTouchButtonClicked() {
    AudioUtils::PlayButtonClick();
    // The cell does not change its own state on a click; it stays available until
    // UpdateRewardState reads a new standing.
    if (_currentState == RewardState::Available)
        OnRewardClicked.Emit(this);
    else
        ShowItemDetailPopup();
}

void TicketProgressRewardItemUI::ShowItemDetailPopup() {
    if (!UIManager::Find()) return;
    // Skin boxes have a detail popup of their own; both kinds are opened by name with the reward's
    // type and amount.
    ScreenRegistry::ShowByName(IsSkinBoxType(_rewardType) ? "SkinBoxDetailPopupUI" : "ItemDetailPopupUI",
                               UIParams{_rewardType, static_cast<int>(_rewardAmount)});
}

// ---------------------------------------------------------------- the strip

void TicketProgressTrack::Clear() {
    for (auto& cell : _cells)
        if (cell) {
            // The handler is disconnected before the node is destroyed, while the cell is still
            // there to be reached.
            cell->OnRewardClicked.DisconnectOwner(_owner);
            cell->GetNode()->DestroyImmediate();
        }
    _cells.clear();
    // The last cell belongs to the layout, so it is disconnected but not destroyed; otherwise each
    // Setup would add one more handler to it. The parts are pointers to refs, hence the double
    // test: the first asks whether the part was given, the second whether it holds an object.
    if (_parts.lastCell && *_parts.lastCell) (*_parts.lastCell)->OnRewardClicked.DisconnectOwner(_owner);
}

void TicketProgressTrack::Setup(const TicketRoulette* roulette,
                                std::function<void(TicketProgressRewardItemUI*)> onClaim) {
    // Progress data that is not loaded empties the strip, so no steps of an earlier setup stay on
    // show.
    if (!roulette || !roulette->IsProgressDataLoaded()) {
        Clear();
        return;
    }
    Setup(roulette->GetAllProgressRewardData(), std::move(onClaim));
}

void TicketProgressTrack::Setup(const std::vector<RouletteProgressRow>& rows,
                                std::function<void(TicketProgressRewardItemUI*)> onClaim) {
    // Clearing comes before the checks, so a missing template or an empty row list also leaves an
    // empty strip.
    Clear();
    if (!_parts.cellTemplate || _parts.cellTemplate->Empty() || rows.empty()) return;
    engine::Node* container = _parts.container ? _parts.container->Get() : nullptr;
    // Five rows make four cells here and the fifth goes to the last cell; a single row makes none
    // and fills the last cell alone.
    for (size_t i = 0; i + 1 < rows.size() && container; ++i) {
        engine::Node* node = _parts.cellTemplate->Instantiate(container);
        auto* cell = node ? node->GetComponent<TicketProgressRewardItemUI>() : nullptr;
        if (!cell) continue;
        node->SetName("Reward" + std::to_string(i));
        cell->Setup(rows[i]);
        // The handler is connected to many cells, so it is passed as it is and must not be moved.
        cell->OnRewardClicked.Connect(_owner, onClaim);
        _cells.emplace_back(cell);
    }
    if (_parts.lastCell && *_parts.lastCell) {
        TicketProgressRewardItemUI* last = _parts.lastCell->Get();
        last->Setup(rows.back());
        last->OnRewardClicked.Connect(_owner, onClaim);
        // The last step leads to no next one: a line from it would run off the strip.
        if (last->_progressSlider) last->_progressSlider->GetNode()->SetActive(false);
    }
}

void TicketProgressTrack::RefreshCells() {
    // Only the states are read again; the icons, amounts and thresholds stay as Setup left them.
    for (auto& cell : _cells)
        if (cell) cell->UpdateRewardState();
    if (_parts.lastCell && *_parts.lastCell) (*_parts.lastCell)->UpdateRewardState();
}

// Gives the fill between two thresholds around the count: the last one below it, or 0, and the
// first one above it, or the last of the list. With thresholds 10, 30 and 60, a count of 5 gives 5
// / 10 = 0.5, 20 gives (20 - 10) / (30 - 10) = 0.5, and 70 finds 60 on both sides and gives a full
// bar. An empty list divides by INT_MAX, which leaves the bar all but empty.
float TicketProgressTrack::BarValue(const std::vector<RouletteProgressRewardInfo>& list, int32_t count) {
    int64_t next = INT_MAX;
    if (!list.empty()) {
        next = list.back().RequiredTickets;
        // Both loops stop at the first match, so the list has to be in rising order of thresholds.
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
    return previous < next ? static_cast<float>(count - previous) / static_cast<float>(next - previous)
                           : 1.0f;
}

void TicketProgressTrack::RefreshBar(const TicketRoulette* roulette, int32_t seasonSpins) {
    if (!roulette) return;
    // The bar is measured with the season's count, while the claim-all button follows the list of
    // claimable steps.
    ShowBar(BarValue(roulette->GetProgressRewardList(), seasonSpins), seasonSpins,
            !roulette->GetClaimableProgressIndices().empty());
}

void TicketProgressTrack::ShowBar(std::optional<float> value, int32_t seasonSpins, bool anyClaimable) {
    // No value leaves the slider where it stands; the count and the button are still updated.
    if (value && _parts.slider && *_parts.slider) (*_parts.slider)->SetValue(*value, false);
    if (_parts.countText && *_parts.countText) (*_parts.countText)->SetText(std::to_string(seasonSpins));
    if (_parts.claimAllButton && *_parts.claimAllButton)
        (*_parts.claimAllButton)->SetInteractable(anyClaimable);
}

void TicketProgressTrack::PresentClaim(const RouletteProgressClaim& claim, const char* failureKey) {
    if (!claim.success) {
        // A null key means that the failure is passed over without a toast.
        if (failureKey) ToastManager::ShowToast(UIText::Get(failureKey), kToastSeconds, ToastType::Default);
        return;
    }
    AudioUtils::RequestPlaySFXUnscaled(kRewardSound);
    ShowClaimedRewards(claim.obtained, claim.chips, claim.equipment);
}

void TicketProgressTrack::PresentClaimAll(const RouletteProgressClaimAll& claim) {
    if (claim.claimed.empty()) {
        ToastManager::ShowToast(UIText::Get("no_rewards_to_claim"), kToastSeconds, ToastType::Default);
        return;
    }
    AudioUtils::RequestPlaySFXUnscaled(kRewardSound);
    // The sound plays as soon as one step was claimed, but the popup opens only when there is
    // something to list in it.
    if (!claim.obtained.empty() || !claim.chips.empty() || !claim.equipment.empty())
        ShowClaimedRewards(claim.obtained, claim.chips, claim.equipment);
}

void TicketProgressTrack::ScrollToTarget(bool lastCellAlone) {
    if (!_parts.scroll || !*_parts.scroll || !_parts.container || !*_parts.container) return;
    TicketProgressRewardItemUI* last = _parts.lastCell ? _parts.lastCell->Get() : nullptr;
    // Without made cells, the last cell counts as a target only if the caller allows it.
    if (_cells.empty() && !(lastCellAlone && last)) return;
    // The whole strip is searched for an available step before any unavailable one is considered:
    // with claimed, unavailable, available, the third is chosen. When every step is claimed the
    // strip does not move.
    for (State wanted : {State::Available, State::Unavailable}) {
        for (auto& cell : _cells)
            if (cell && cell->CurrentState() == wanted) return ScrollToItem(cell.Get());
        if (last && last->CurrentState() == wanted) return ScrollToItem(last);
    }
}

// In world units on every side: only the ratios matter.
void TicketProgressTrack::ScrollToItem(TicketProgressRewardItemUI* item) {
    engine::ScrollView* scroll = _parts.scroll->Get();
    if (!scroll->content) return;
    auto* viewportRect =
        scroll->viewport ? scroll->viewport.Get() : scroll->GetNode()->GetComponent<engine::RectTransform>();
    auto* itemRect = item->GetNode()->GetComponent<engine::RectTransform>();
    if (!viewportRect || !itemRect) return;
    const engine::Rect content = scroll->content->WorldRect();
    const engine::Rect view = viewportRect->WorldRect();
    const engine::Rect cell = itemRect->WorldRect();
    // Content that fits in the view needs no scrolling, and leaving here keeps the divisor below
    // above 0.
    if (content.w <= view.w) return;
    // The strip holds a whole number of steps and moves by whole steps, so that no step stands cut
    // at its edges: the item comes second, after the step before it, or as far as the strip goes.
    float offset = cell.x - content.x;
    // Taking off the second cell's distance from the content's edge puts the item where the second
    // cell stands at rest. With cells at 10, 110, 210 and so on, the item at 410 gives 410 - 110 =
    // 300, so the one at 310 shows before it. With fewer than two cells the item itself goes to
    // the edge.
    if (_cells.size() > 1 && _cells[0] && _cells[1]) {
        const engine::Rect first = _cells[0]->GetNode()->GetComponent<engine::RectTransform>()->WorldRect();
        const engine::Rect second = _cells[1]->GetNode()->GetComponent<engine::RectTransform>()->WorldRect();
        offset -= (first.x - content.x) + (second.x - first.x);
    }
    // The scroll position is a share of the hidden width: an offset of 300 with content 1000 wide
    // and a view of 400 gives 300 / 600 = 0.5. The first item's offset is negative and clamps to
    // 0.
    const float target = std::clamp(offset / (content.w - view.w), 0.0f, 1.0f);
    const float from = scroll->NormalizedPosition().x;
    engine::Ref<engine::ScrollView> ref(scroll);
    engine::Tweens::To<float>(
        scroll, [from] { return from; },
        [ref](const float& value) {
            // The ref is tested at each step, so a view destroyed during the scroll is not written
            // to.
            if (ref) ref->SetNormalizedPosition(0, value);
        },
        target, kScrollSeconds)
        ->SetEase(engine::Ease::OutCubic);
}

const engine::UiImage* TicketProgressRewardItemUI::ShownRewardPicture() const { return _rewardIcon.Get(); }
const engine::UiText* TicketProgressRewardItemUI::ShownRewardAmountText() const {
    return _rewardAmountText.Get();
}

}  // namespace cb
