/*
 * Moves a fixed set of boxes round a measured track by changing which position each box holds, not
 * by moving data between boxes. Two arrays indexed by box carry the state: _slotToPos gives its
 * track position, _slotSheetIndices the row it shows. Initialize must succeed first, since it
 * measures the coordinates and stores the callbacks; until then the public calls do nothing or
 * return -1. AdvanceAsync then shifts the positions and rebinds the box that wraps round, and the
 * band-change calls rebind boxes in place.
 */
#include "events/revoruze_dazer/revoruze_dazer_conveyor_controller.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "events/revoruze_dazer/revoruze_dazer_slot_item_ui.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

REGISTER_COMPONENT(RevoruzeDazerConveyorController, "_slideDuration");

namespace {

constexpr int32_t kNone = -1;
// Boxes are brought to the front in this order of their positions: the dummy box frontmost, the
// hidden top box rearmost.
constexpr int32_t kDrawOrder[] = {0, 7, 1, 2, 3, 4, 5, 6};

}  // namespace

// The enum counts from the bottom end upwards while track positions count from the top start, so
// the value is mirrored: 1 becomes 6 - 1 = 5, the action position. Values outside 0 to 6 give -1,
// so position 7, used just during an advance, cannot be named.
int32_t RevoruzeDazerConveyorController::TrackPositionOf(EConveyorSeqPos seqPos) {
    const auto v = static_cast<int32_t>(seqPos);
    return v >= 0 && v <= POS_BOTTOM_DUMMY ? POS_BOTTOM_DUMMY - v : kNone;
}

bool RevoruzeDazerConveyorController::HasAllSlots() const {
    return _slots.size() == SLOT_COUNT &&
           std::all_of(_slots.begin(), _slots.end(), [](const auto& s) { return s; });
}

// With seven boxes on eight positions one position is vacant, at rest the last one, so callers
// must expect -1.
int32_t RevoruzeDazerConveyorController::SlotAtPos(int32_t pos) const {
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot)
        if (_slotToPos[slot] == pos) return slot;
    return kNone;
}

// An empty box has no successor, so -1 passes on unchanged and the boxes behind the end of a
// sequence stay empty too.
int32_t RevoruzeDazerConveyorController::NextOf(int32_t sheetIdx) const {
    if (sheetIdx < 0 || !_nextSheetIndexProvider) return kNone;
    return _nextSheetIndexProvider(sheetIdx);
}

// The boxes split by height into the top four, left to right, and the bottom three, right to left;
// the hidden bottom position lies one step beyond the last.
bool RevoruzeDazerConveyorController::MeasureTrack() {
    if (!HasAllSlots()) return false;
    std::vector<int32_t> top, bottom;
    float low = 0, high = 0;
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        const float y = _slots[slot]->Rect() ? _slots[slot]->Rect()->AnchoredPosition().y : 0;
        low = slot == 0 ? y : std::min(low, y);
        high = slot == 0 ? y : std::max(high, y);
    }
    // The midline between the lowest and highest box divides the rows: heights 100 and -100 give
    // 0. Boxes all at one height would land in the top row, and the count check below then rejects
    // the layout before anything is written.
    const float mid = (low + high) / 2;
    auto at = [this](int32_t slot) {
        return _slots[slot]->Rect() ? _slots[slot]->Rect()->AnchoredPosition() : engine::Vec2{};
    };
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) (at(slot).y >= mid ? top : bottom).push_back(slot);
    if (top.size() != TOP_SLOT_COUNT || bottom.size() != BOTTOM_SLOT_COUNT) return false;
    std::sort(top.begin(), top.end(), [&](int32_t a, int32_t b) { return at(a).x < at(b).x; });
    std::sort(bottom.begin(), bottom.end(), [&](int32_t a, int32_t b) { return at(a).x > at(b).x; });
    int32_t pos = 0;
    for (const std::vector<int32_t>* row : {&top, &bottom})
        for (int32_t slot : *row) {
            _slotToPos[slot] = pos;
            _posCoords[pos++] = at(slot);
        }
    const engine::Vec2 last = _posCoords[POS_BOTTOM_DUMMY], before = _posCoords[POS_BOTTOM_ACTION];
    // Mirrors the action position across the last one: with x 100 for the action and 0 for the
    // last box, the exit lies at x -100 on the same height.
    _posCoords[POS_BOTTOM_MASK_OUT] = {last.x - (before.x - last.x), last.y};
    return true;
}

void RevoruzeDazerConveyorController::Initialize(DataProvider dataProvider,
                                                 NextSheetIndexProvider nextSheetIndexProvider,
                                                 int32_t startSheetIdx) {
    _dataProvider = std::move(dataProvider);
    _nextSheetIndexProvider = std::move(nextSheetIndexProvider);
    // Slides still running would go on moving boxes after they have been placed below.
    KillTweens();
    _measured = MeasureTrack();
    if (!_measured) return;
    std::array<int32_t, TRACK_POS_COUNT> shown{};
    shown[POS_BOTTOM_DUMMY] = kNone;
    shown[POS_BOTTOM_ACTION] = startSheetIdx;
    // Fills backwards from the action position, as each box shows the successor of the one ahead
    // of it. With start row 10 and successors one higher, positions 4 down to 0 get 11, 12, 13, 14
    // and 15.
    for (int32_t pos = POS_CORNER_BOTTOM; pos >= POS_TOP_MASK_OUT; --pos) shown[pos] = NextOf(shown[pos + 1]);
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        const int32_t pos = _slotToPos[slot];
        if (auto* rect = _slots[slot]->Rect()) rect->SetAnchoredPosition(_posCoords[pos]);
        BindSlot(slot, shown[pos], pos == POS_BOTTOM_DUMMY);
    }
    ApplyDrawOrder();
    ApplyActionFlags();
    HideTopCells();
}

// -1 is the empty box, which offers nothing and so shows no free label; a row the table does not
// give hides its box.
void RevoruzeDazerConveyorController::BindSlot(int32_t slot, int32_t sheetIdx, bool claimed) {
    // The index is recorded even for an empty or hidden box, because the next wrap and
    // GetSheetIdxAtPos read it from here.
    _slotSheetIndices[slot] = sheetIdx;
    RevoruzeDazerSlotItemUI* box = _slots[slot].Get();
    if (sheetIdx == kNone) return box->BindDummy(true);
    const RevoruzeDazerTableDataData* row =
        sheetIdx >= 0 && _dataProvider ? _dataProvider(sheetIdx) : nullptr;
    box->Bind(row, claimed);
}

void RevoruzeDazerConveyorController::ApplyDrawOrder() {
    for (int32_t pos : kDrawOrder)
        if (const int32_t slot = SlotAtPos(pos); slot != kNone) _slots[slot]->GetNode()->SetAsLastSibling();
}

void RevoruzeDazerConveyorController::ApplyActionFlags() {
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot)
        _slots[slot]->SetActionSlot(_slotToPos[slot] == POS_BOTTOM_ACTION);
}

// The box at the hidden start keeps its row but not its item displays. Call this after binding;
// AdvanceAsync refreshes the displays when the box is about to slide into view.
void RevoruzeDazerConveyorController::HideTopCells() {
    if (const int32_t slot = SlotAtPos(POS_TOP_MASK_OUT); slot != kNone)
        _slots[slot]->SetItemDisplaysActive(false);
}

// ---------------------------------------------------------------- moves

engine::Task<> RevoruzeDazerConveyorController::AdvanceAsync(bool skipAnimation) {
    if (!_dataProvider || !_measured || !HasAllSlots()) co_return;
    engine::Ref<RevoruzeDazerConveyorController> self(this);
    const float duration = skipAnimation ? 0 : _slideDuration;
    // This box is about to enter the visible row, so the item displays switched off while it was
    // hidden are refreshed before it moves.
    if (const int32_t top = SlotAtPos(POS_TOP_MASK_OUT); top != kNone && !_slots[top]->IsClaimed())
        _slots[top]->RefreshItemDisplays();
    KillTweens();
    engine::Tween* last = nullptr;
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        const int32_t pos = _slotToPos[slot];
        // Guards the lookup of pos + 1, since position 7 has no successor in the eight
        // coordinates.
        if (pos > POS_BOTTOM_DUMMY) continue;
        if (auto* rect = _slots[slot]->Rect()) {
            last = UiTweens::AnchoredPosition(rect, _posCoords[pos + 1], duration);
            _tweens.emplace_back(last);
        }
        // The position changes at once, not when the slide ends, so lookups made during the slide
        // already give the new place.
        _slotToPos[slot] = pos + 1;
    }
    // The slides share one duration, so waiting for the last one covers them all.
    if (last) co_await last->AsTask();
    // The component may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!self) co_return;
    _tweens.clear();
    if (const int32_t wrapped = SlotAtPos(POS_BOTTOM_MASK_OUT); wrapped != kNone) {
        if (auto* rect = _slots[wrapped]->Rect()) rect->SetAnchoredPosition(_posCoords[POS_TOP_MASK_OUT]);
        _slotToPos[wrapped] = POS_TOP_MASK_OUT;
        // The box that was hidden has just moved to the top left, so the wrapped box takes the
        // successor of its row. If rows 15 to 10 stood on positions 0 to 5, the action position
        // now shows 11 and the wrapped box gets 16.
        const int32_t behind = SlotAtPos(POS_TOP_LEFT);
        BindSlot(wrapped, behind == kNone ? kNone : NextOf(_slotSheetIndices[behind]), false);
        _slots[wrapped]->SetItemDisplaysActive(false);
    }
    ApplyDrawOrder();
    ApplyActionFlags();
}

// A disabled conveyor stops where it is, and an advance waiting on it ends.
void RevoruzeDazerConveyorController::OnDisable() { KillTweens(); }

void RevoruzeDazerConveyorController::KillTweens() {
    // Kill(false) leaves the boxes where they stand instead of moving them to their targets.
    for (auto& tween : _tweens)
        if (tween) tween->Kill(false);
    _tweens.clear();
}

// ---------------------------------------------------------------- the action box

void RevoruzeDazerConveyorController::MarkClaimedAt(int32_t sheetIdx) {
    // The index serves as a check for a real row; the box itself is found by position. Call this
    // before the advance, while the claimed row still stands at the action position.
    if (sheetIdx < 0 || !_measured) return;
    if (const int32_t slot = SlotAtPos(POS_BOTTOM_ACTION); slot != kNone) _slots[slot]->SetClaimed(true);
}

engine::Task<> RevoruzeDazerConveyorController::PlayClaimAnimationAtAsync(int32_t sheetIdx,
                                                                          bool skipAnimation) {
    if (sheetIdx < 0 || !_measured) co_return;
    const int32_t slot = SlotAtPos(POS_BOTTOM_ACTION);
    if (slot == kNone) co_return;
    engine::Ref<RevoruzeDazerSlotItemUI> box = _slots[slot];
    co_await box->PlayClaimAnimationAsync(skipAnimation);
}

int32_t RevoruzeDazerConveyorController::GetNextActionSheetIdx() const {
    return GetSheetIdxAtPos(EConveyorSeqPos::BottomAction);
}

int32_t RevoruzeDazerConveyorController::GetSheetIdxAtPos(EConveyorSeqPos seqPos) const {
    const int32_t pos = TrackPositionOf(seqPos);
    // A result of -1 can mean an unknown position, an unmeasured track, a vacant position or an
    // empty box.
    if (pos == kNone || !_measured) return kNone;
    const int32_t slot = SlotAtPos(pos);
    return slot == kNone ? kNone : _slotSheetIndices[slot];
}

// ---------------------------------------------------------------- band changes

void RevoruzeDazerConveyorController::RebindOffscreenContainers(int32_t newFirstSheetIdx) {
    // Changes just the box at the hidden start, so a new band can be prepared without a visible
    // change.
    if (!_measured) return;
    if (const int32_t slot = SlotAtPos(POS_TOP_MASK_OUT); slot != kNone)
        BindSlot(slot, newFirstSheetIdx, false);
    ApplyActionFlags();
    HideTopCells();
}

void RevoruzeDazerConveyorController::OverrideNewSequenceFromPos(EConveyorSeqPos startPos,
                                                                 int32_t newFirstSheetIdx) {
    const auto start = static_cast<int32_t>(startPos);
    if (!_measured || start < 0 || start > POS_BOTTOM_DUMMY) return;
    int32_t sheetIdx = newFirstSheetIdx;
    // Walks from the given position back to the hidden start, so the band's first row lies nearest
    // the action box. With start 2, entry 20 and successors one higher, positions 4 to 0 show 20
    // to 24, while positions 5 and 6 keep their rows.
    for (int32_t v = start; v <= POS_BOTTOM_DUMMY; ++v) {
        if (const int32_t slot = SlotAtPos(POS_BOTTOM_DUMMY - v); slot != kNone)
            BindSlot(slot, sheetIdx, false);
        // Steps on even if the position held no box, so the rows behind it stay in sequence.
        sheetIdx = NextOf(sheetIdx);
    }
    ApplyActionFlags();
    HideTopCells();
}

}  // namespace cb
