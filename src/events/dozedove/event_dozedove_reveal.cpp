// The board and the rare strip of the golden-Dozedove screen, and the reveals it plays when the
// manager reports a pick: a chosen tile turns and opens; a random batch lets decoy tiles turn,
// slowing down, before each real tile opens (or, with skip on, opens all at once); a golden find
// adds the banner and a light that runs over the rare strip and stops on the reward won.
#include <algorithm>
#include <cmath>

#include "core/text/collection_helpers.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "events/dozedove/dozedove_game_slot.h"
#include "events/dozedove/dozedove_popups.h"
#include "events/dozedove/event_dozedove_manager.h"
#include "events/dozedove/event_dozedove_ui.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

namespace {

constexpr double kBeforeOpenSeconds = 0.5;
constexpr double kHighlightSeconds = 1;
// The skip path starts every tile's reveal without waiting for it, so this one wait has to outlast
// a whole reveal: 0.5 s before opening, _minDelay for the flip and 1 s of highlight. Two seconds
// cover that while _minDelay is at most 0.5 s.
constexpr double kSkipAllOpenSeconds = 2;
constexpr double kBannerHoldSeconds = 1;
constexpr double kBeforeStopSeconds = 0.5;
constexpr double kStopHighlightSeconds = 1;
// Batches of three or more flip their decoys this many times faster than a single tile.
constexpr float kMaxDecoySpeedUp = 2.5f;
// Decoy flips before each tile of a batch: 5 to 7.
constexpr int kMinDecoys = 5, kDecoysEnd = 8;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// ---------------------------------------------------------------- the board and the strip

DozedoveGameSlot* EventDozedoveUI::SlotAt(int32_t slotIndex) const {
    // An index off the board gives null, just like an empty reference, so callers have a single
    // case to test before they touch a tile.
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(_gameSlots.size())) return nullptr;
    return _gameSlots[slotIndex].Get();
}

void EventDozedoveUI::UpdateGameSlots() {
    if (!_eventDozedoveManager) return;
    // The loop follows the length of the manager's board, not the number of tiles: a tile past its
    // end keeps its last look, and a board entry without a tile is passed over.
    const std::vector<int32_t> board = _eventDozedoveManager->GetBoardRewardIndexList();
    for (int32_t i = 0; i < static_cast<int32_t>(board.size()); ++i)
        if (DozedoveGameSlot* slot = SlotAt(i)) {
            slot->UpdateSlot(i, board[i]);
            slot->SetSelectionEffectActive(false);
        }
}

// The tile as the pick left it, before a golden find covered the live board again.
void EventDozedoveUI::UpdateGameSlot(int32_t slotIndex) {
    DozedoveGameSlot* slot = SlotAt(slotIndex);
    if (!slot || !_eventDozedoveManager) return;
    const std::vector<int32_t>& snapshot = _eventDozedoveManager->GetPreBoardRewardIndexList();
    // A slot past the end of the snapshot is drawn as covered. A negative index cannot get this
    // far, since SlotAt has already refused it.
    const int32_t reward =
        slotIndex < static_cast<int32_t>(snapshot.size()) ? snapshot[slotIndex] : DozedoveGameSlot::kCovered;
    slot->UpdateSlot(slotIndex, reward);
}

void EventDozedoveUI::UpdateRareRewardSlots() {
    for (int32_t i = 0; i < static_cast<int32_t>(_rareRewardSlots.size()); ++i) {
        DozedoveRewardItemSlot* slot = _rareRewardSlots[i].Get();
        if (!slot) continue;
        slot->SetNeonEffectActive(false);
        slot->SetSelectEffectActive(false);
        slot->SetFinalSelectEffectActive(false);
        // True means the reward is still to be won. The light's run later reads this flag back
        // through CanReward, so the strip must not be redrawn between a golden pick and the end of
        // its reveal, or the light would run over the wrong slots.
        slot->SetSlot(i, _eventDozedoveManager && _eventDozedoveManager->CheckRareReward(i));
    }
}

void EventDozedoveUI::DeselectAllCover() {
    for (auto& slot : _gameSlots)
        if (slot) slot->SetCoverSelect(false);
}

void EventDozedoveUI::OnCoverSelected(int32_t slotIndex) {
    // Clearing every cover first leaves at most one marked. An index off the board therefore
    // simply removes the mark.
    DeselectAllCover();
    if (DozedoveGameSlot* slot = SlotAt(slotIndex)) slot->SetCoverSelect(true);
}

// ---------------------------------------------------------------- reveals

// The tile lights up, normal or golden, while it shows what it hid.
engine::Task<> EventDozedoveUI::ShowFoundReward(engine::Ref<DozedoveGameSlot> slot, bool golden,
                                                int32_t slotIndex, engine::CancelToken token) {
    if (!slot) co_return;
    if (golden)
        slot->SetFinalSelectionEffectActive(true);
    else
        slot->SetSelectionEffectActive(true);
    // The highlight is switched on before the content is drawn, and the content comes from the
    // pick's snapshot. Reading the live board here would show a covered tile after a golden find.
    UpdateGameSlot(slotIndex);
    co_await engine::Quietly(engine::Delay(kHighlightSeconds, token));
    // A cancelled wait also arrives here, so the light goes off in that case too. Only the tile is
    // used from this point, which is why the tile alone is checked and not the screen.
    if (!slot) co_return;
    if (golden)
        slot->SetFinalSelectionEffectActive(false);
    else
        slot->SetSelectionEffectActive(false);
}

engine::Task<bool> EventDozedoveUI::PlayDozedoveSelectedEffect(int32_t slotIndex, bool isGolden,
                                                               engine::CancelToken token) {
    engine::Ref<EventDozedoveUI> self(this);
    engine::Ref<DozedoveGameSlot> slot(SlotAt(slotIndex));
    // A missing tile counts as a finished reveal. Returning false would make the caller skip the
    // post-pick step, and with it the rewards popup and the reopening of picks.
    if (!slot) co_return true;
    if (!co_await engine::Quietly(engine::Delay(kBeforeOpenSeconds, token))) co_return false;
    if (!self || !slot) co_return false;
    slot->FlipCoverImage(_flipCount, _minDelay);
    // This wait takes no token, so a flip that has begun lasts its full _minDelay. A cancellation
    // during it is acted on by the token check after ShowFoundReward.
    co_await engine::Delay(_minDelay);
    if (!self || !slot) co_return false;
    slot->SetCoverOut();
    co_await ShowFoundReward(slot, isGolden, slotIndex, token);
    if (!self || token.IsCancelled()) co_return false;
    if (isGolden) {
        // The banner has to be gone before the light starts on the strip, so the two are awaited
        // in turn, with the screen and the token tested after each.
        co_await PlayGoldenDozedoveAcquireEffectAsync(token);
        if (!self || token.IsCancelled()) co_return false;
        co_await PlayRareRewardSelectEffect(token);
        if (!self || token.IsCancelled()) co_return false;
    }
    co_return true;
}

// The slots are taken by value because the reveal goes on long after the signal that delivered
// them has returned. The result is true only for a reveal that was not cut off.
engine::Task<bool> EventDozedoveUI::PlayRandomSelectEffect(std::vector<int32_t> slotIndices, bool isGolden,
                                                           engine::CancelToken token) {
    engine::Ref<EventDozedoveUI> self(this);
    DeselectAllCover();
    const int32_t selectedCount = static_cast<int32_t>(slotIndices.size());
    int32_t effectCount = 0;
    if (_isEffectSkipOn) {
        for (int32_t position : slotIndices) {
            // Counted before the tile is looked up, so the last position still equals
            // selectedCount when an earlier tile is missing, and the golden highlight lands on the
            // last one.
            ++effectCount;
            engine::Ref<DozedoveGameSlot> slot(SlotAt(position));
            if (!slot) continue;
            // Each tile shown takes one off the run. If a run of 10 opens 4 tiles in its first
            // batch, 6 are left, and the steps after the rewards popup draw those 6.
            SetRemainAutoDrawCount(_remainAutoDrawCountValue - 1);
            PlayOpenCoverEffect(slot, effectCount, isGolden, selectedCount, position, token).Forget();
        }
        if (!co_await engine::Quietly(engine::Delay(kSkipAllOpenSeconds, token))) co_return false;
    } else {
        for (int32_t position : slotIndices) {
            ++effectCount;
            engine::Ref<DozedoveGameSlot> slot(SlotAt(position));
            if (!slot) break;
            SetRemainAutoDrawCount(_remainAutoDrawCountValue - 1);
            co_await PlaySelectCoverEffect(selectedCount, token);
            if (!self || token.IsCancelled()) co_return false;
            co_await PlayOpenCoverEffect(slot, effectCount, isGolden, selectedCount, position, token);
            if (!self || token.IsCancelled()) co_return false;
        }
    }
    if (!self) co_return false;
    co_await PlayDozedoveRandomSelectedEffect(isGolden, token);
    co_return self && !token.IsCancelled();
}

// Covered tiles turn one after another, slowing down, the tile about to open among them.
engine::Task<> EventDozedoveUI::PlaySelectCoverEffect(int32_t selectedCount, engine::CancelToken token) {
    engine::Ref<EventDozedoveUI> self(this);
    // One tile gives 1, two give 2, and three or more are held at 2.5. Both ends of the delay
    // range are divided by it, so the slowing keeps its shape and only gets shorter.
    const float speedUp = std::min(static_cast<float>(selectedCount), kMaxDecoySpeedUp);
    const float fastest = _minDelay / speedUp, slowest = _maxDelay / speedUp;
    std::vector<engine::Ref<DozedoveGameSlot>> candidates;
    for (auto& slot : _gameSlots)
        if (slot && !slot->IsSelected() && !slot->IsRewarded()) candidates.push_back(slot);
    // With nothing left to turn, the decoys are skipped and the real tile opens straight away.
    // This also keeps the modulo below from dividing by zero.
    if (candidates.empty()) co_return;
    const int flips = engine::Random::Global().Range(kMinDecoys, kDecoysEnd);
    LinqExtension::ShuffleEx(candidates);
    for (int i = 0; i < flips; ++i) {
        // The shuffled list is walked round again when it is shorter than the number of flips: 3
        // candidates and 6 flips turn tiles 0, 1, 2, 0, 1, 2 of the shuffled order.
        engine::Ref<DozedoveGameSlot> slot = candidates[static_cast<size_t>(i) % candidates.size()];
        // At least 5 flips are drawn, so the divisor is 4 or more. With 6 flips t goes 0, 0.2,
        // 0.4, 0.6, 0.8, 1, and the waits grow from fastest to slowest.
        const float t = Clamp01(static_cast<float>(i) / static_cast<float>(flips - 1));
        const float flipTime = fastest + (slowest - fastest) * t;
        if (slot) slot->FlipCoverImage(_flipCount, flipTime);
        if (!co_await engine::Quietly(engine::Delay(flipTime, token)) || !self) co_return;
    }
}

engine::Task<> EventDozedoveUI::PlayOpenCoverEffect(engine::Ref<DozedoveGameSlot> slot, int32_t effectCount,
                                                    bool isGolden, int32_t selectedCount, int32_t slotIndex,
                                                    engine::CancelToken token) {
    engine::Ref<EventDozedoveUI> self(this);
    if (!co_await engine::Quietly(engine::Delay(kBeforeOpenSeconds, token))) co_return;
    if (!self || !slot) co_return;
    slot->FlipCoverImage(_flipCount, _minDelay);
    co_await engine::Delay(_minDelay);
    if (!self || !slot) co_return;
    slot->SetCoverOut();
    // The golden flag describes the batch as a whole but belongs to its last tile: in a golden
    // batch of 4, tiles 1 to 3 get the normal highlight and tile 4 the golden one.
    co_await ShowFoundReward(slot, isGolden && effectCount == selectedCount, slotIndex, token);
}

engine::Task<> EventDozedoveUI::PlayDozedoveRandomSelectedEffect(bool isGolden, engine::CancelToken token) {
    if (!isGolden) co_return;
    engine::Ref<EventDozedoveUI> self(this);
    co_await PlayGoldenDozedoveAcquireEffectAsync(token);
    if (!self || token.IsCancelled()) co_return;
    co_await PlayRareRewardSelectEffect(token);
}

engine::Task<> EventDozedoveUI::PlayGoldenDozedoveAcquireEffectAsync(engine::CancelToken token) {
    engine::Ref<engine::UiGroup> banner = _goldenDozedovePanel;
    if (!banner) co_return;
    banner->GetNode()->SetActive(true);
    co_await UiTweens::GroupAlpha(banner.Get(), 1, _goldenDozedoveFadeDuration)
        ->SetEase(engine::Ease::OutQuad)
        ->AsTask();
    // False when the wait was cancelled. The fade-out is then left out and the banner is hidden at
    // once by the lines at the end.
    const bool held = banner && co_await engine::Quietly(engine::Delay(kBannerHoldSeconds, token));
    if (!banner) co_return;
    if (held)
        co_await UiTweens::GroupAlpha(banner.Get(), 0, _goldenDozedoveFadeDuration)
            ->SetEase(engine::Ease::InQuad)
            ->AsTask();
    if (!banner) co_return;
    banner->alpha = 0;
    banner->GetNode()->SetActive(false);
}

// The light speeds up over passes across every slot still to be won, then slows down toward the
// reward just won and stops on it. The slots' flags are those of the last redraw, before this pick.
engine::Task<> EventDozedoveUI::PlayRareRewardSelectEffect(engine::CancelToken token) {
    engine::Ref<EventDozedoveUI> self(this);
    if (!_eventDozedoveManager) co_return;
    const int32_t won = _eventDozedoveManager->GetCurrentRareRewardIndex();
    const int32_t slotCount = static_cast<int32_t>(_rareRewardSlots.size());
    co_await BlinkAllRareRewardSlot(slotCount, token);
    if (!self || token.IsCancelled()) co_return;
    // The run stops one short of the reward won, which gets its own effect below. For won = 5 it
    // visits positions 0 to 4 with t at 0, 0.25, 0.5, 0.75 and 1. Slots already won cost no time,
    // though their step of t is passed over.
    for (int32_t i = 0; i < won && i < slotCount; ++i) {
        engine::Ref<DozedoveRewardItemSlot> slot = _rareRewardSlots[i];
        if (!slot || !slot->CanReward()) continue;
        const float t = won < 2 ? 0 : Clamp01(static_cast<float>(i) / static_cast<float>(won - 1));
        slot->SetNeonEffectActive(true);
        const bool waited = co_await engine::Quietly(
            engine::Delay(_rareMinDelay + (_rareMaxDelay - _rareMinDelay) * t, token));
        // Switched off before the cancellation test, so an interrupted run leaves no neon lit.
        if (slot) slot->SetNeonEffectActive(false);
        if (!waited || !self) co_return;
    }
    if (!co_await engine::Quietly(engine::Delay(kBeforeStopSeconds, token)) || !self) co_return;
    // With no rare reward recorded the index is -1: the loop above did not run, and no slot is lit
    // here.
    if (won < 0 || won >= slotCount || !_rareRewardSlots[won]) co_return;
    if (_eventDozedoveManager && _eventDozedoveManager->IsTopTwoRareRewardIndex(won))
        _rareRewardSlots[won]->SetFinalSelectEffectActive(true);
    else
        _rareRewardSlots[won]->SetSelectEffectActive(true);
    // The stop effect is left on when this ends. UpdateRareRewardSlots clears it at the redraw
    // that follows the rewards popup.
    co_await engine::Quietly(engine::Delay(kStopHighlightSeconds, token));
}

engine::Task<> EventDozedoveUI::BlinkAllRareRewardSlot(int32_t slotCount, engine::CancelToken token) {
    engine::Ref<EventDozedoveUI> self(this);
    const int32_t total = _rareAllBlinkCount * slotCount;
    for (int32_t pass = 0; pass < _rareAllBlinkCount; ++pass)
        for (int32_t j = 0; j < slotCount && j < static_cast<int32_t>(_rareRewardSlots.size()); ++j) {
            engine::Ref<DozedoveRewardItemSlot> slot = _rareRewardSlots[j];
            if (!slot || !slot->CanReward()) continue;
            // Progress is counted over all passes together, and the delay falls from _rareMaxDelay
            // to _rareMinDelay. With 2 passes over 5 slots, slot 3 of the second pass is step 8 of
            // 0 to 9, so t is 8/9. A total of 1 would divide by zero, hence the test.
            const float t =
                total < 2 ? 0
                          : Clamp01(static_cast<float>(j + slotCount * pass) / static_cast<float>(total - 1));
            slot->SetNeonEffectActive(true);
            const bool waited = co_await engine::Quietly(
                engine::Delay(_rareMaxDelay + (_rareMinDelay - _rareMaxDelay) * t, token));
            if (slot) slot->SetNeonEffectActive(false);
            if (!waited || !self) co_return;
        }
}

}  // namespace cb
