// The recycling grid's snapping: once the player lets go and the list has nearly stopped, the item
// whose snap point lies nearest the viewport's glides under it. Points are kept as distances from
// where the arrangement starts (the absolute offsets of the layout), so one formula serves every
// arrangement.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_motion.h"
#include "engine/ui/scroll_view.h"
#include "ui/framework/loop_grid_view.h"

namespace cb {

namespace {
constexpr float kMovedEpsilonSquared = 1e-10f;
constexpr float kNoDirection = 1e-5f;
// How far past its valid range the content may stand (pulled by the player) for a settle to start.
constexpr float kOutOfRangeSlack = 3;
}  // namespace

void LoopGridView::Update() {
    if (mListViewInited && mItemSnapEnable) UpdateSnap();
}

void LoopGridView::UpdateSnap() {
    if (!_scroll || !_content || !_viewport || mItemTotalCount == 0) return;
    UpdateNearestSnapItem();
    if (!CanSnap()) {
        ClearSnapData();
        return;
    }
    if (_snap.index < 0 || (!_snap.forced && _snap.index != mCurSnapNearItemIndex)) {
        if (mCurSnapNearItemIndex < 0) return;
        SetSnapTarget(mCurSnapNearItemIndex, false);
    }
    if (!_snap.finished) MoveTowardsSnapTarget();
}

LoopGridViewItem* LoopGridView::ShownItem(int index) const {
    auto it = _shown.find(index);
    return it != _shown.end() && it->second ? it->second.Get() : nullptr;
}

// Where the viewport's snap point lies, measured like the layout's offsets.
engine::Vec2 LoopGridView::ViewportSnapPoint() const {
    const engine::Vec2 position = _content->AnchoredPosition(), growth = Growth(), view = ViewportSize();
    const engine::Vec2 start{-position.x * growth.x, -position.y * growth.y};
    return {start.x + mViewPortSnapPivot.x * view.x, start.y + mViewPortSnapPivot.y * view.y};
}

engine::Vec2 LoopGridView::ItemSnapPoint(int row, int column) const {
    const float ax = mStartPadding.x + column * mItemSizeWithPadding.x;
    const float ay = mStartPadding.y + RowTop(row);
    return {ax + mItemSnapPivot.x * mItemSize.x, ay + mItemSnapPivot.y * RowHeight(row)};
}

// The nearest of the nine cells around the one under the viewport's snap point, looked for again
// only when the content moved (or a forced look is left).
void LoopGridView::UpdateNearestSnapItem() {
    const engine::Vec2 clamped = ClampedContentPosition();
    const bool moved = !_lastSnapCheckPosition ||
                       (clamped - *_lastSnapCheckPosition).LengthSquared() >= kMovedEpsilonSquared;
    if (!moved && mLeftSnapUpdateExtraCount <= 0) return;
    if (mLeftSnapUpdateExtraCount > 0) --mLeftSnapUpdateExtraCount;
    _lastSnapCheckPosition = clamped;

    const engine::Vec2 view = ViewportSnapPoint();
    const int centreRow = RowAt(view.y), centreColumn = ColumnAt(view.x);
    int nearest = -1;
    float best = std::numeric_limits<float>::infinity();
    for (int row = centreRow - 1; row <= centreRow + 1; ++row)
        for (int column = centreColumn - 1; column <= centreColumn + 1; ++column) {
            if (row < 0 || column < 0 || row >= mRowCount || column >= mColumnCount) continue;
            const int index = GetItemIndexByRowColumn(row, column);
            if (index < 0 || index >= mItemTotalCount) continue;
            const float distance = (ItemSnapPoint(row, column) - view).LengthSquared();
            if (distance < best) {
                best = distance;
                nearest = index;
            }
        }
    if (nearest == mCurSnapNearItemIndex) return;
    mCurSnapNearItemIndex = nearest;
    if (mOnSnapNearestChanged) mOnSnapNearestChanged(*this, ShownItem(nearest));
}

bool LoopGridView::CanSnap() const {
    if (_scroll->Dragging()) return false;
    const engine::Vec2 size = ContentSize(), view = ViewportSize();
    const bool canMove = (_scroll->horizontal && size.x > view.x) || (_scroll->vertical && size.y > view.y);
    if (!canMove) return false;
    const engine::Vec2 speed = _scroll->Velocity();
    if (std::fabs(speed.x) > _snapping.mSnapVecThreshold || std::fabs(speed.y) > _snapping.mSnapVecThreshold)
        return false;
    const engine::Vec2 off = _content->AnchoredPosition() - ClampedContentPosition();
    return std::fabs(off.x) <= kOutOfRangeSlack && std::fabs(off.y) <= kOutOfRangeSlack;
}

void LoopGridView::SetSnapTargetItemIndex(int index) {
    if (mItemTotalCount == 0 || !_content) return;
    SetSnapTarget(std::clamp(index, 0, mItemTotalCount - 1), true);
}

// The content's move that brings the item's snap point onto the viewport's.
void LoopGridView::SetSnapTarget(int index, bool forced) {
    auto [row, column] = GetRowColumnByItemIndex(index);
    const engine::Vec2 gap = ViewportSnapPoint() - ItemSnapPoint(row, column), growth = Growth();
    engine::Vec2 move{gap.x * growth.x, gap.y * growth.y};
    if (!_scroll || !_scroll->horizontal) move.x = 0;
    if (!_scroll || !_scroll->vertical) move.y = 0;
    // Near the ends of the list an item cannot reach the snap point: it settles as far as the list
    // goes, rather than being pushed past the end and pulled back for ever.
    const engine::Vec2 position = _content->AnchoredPosition();
    move = ClampContentPosition(position + move) - position;
    _snap = SnapData{};
    _snap.index = index;
    _snap.forced = forced;
    _snap.targetValue = move.Length();
    if (_snap.targetValue > kNoDirection) _snap.direction = move * (1 / _snap.targetValue);
}

void LoopGridView::MoveTowardsSnapTarget() {
    _scroll->StopMovement();
    const float before = _snap.progress;
    float left = _snap.targetValue - _snap.progress;
    if (_snap.finishNow || left < _snapping.mSnapFinishThreshold) {
        _snap.progress = _snap.targetValue;
        _snap.finished = true;
    } else {
        _snap.progress =
            engine::scroll_math::SmoothDamp(_snap.progress, _snap.targetValue, _snap.velocity,
                                            _snapping.mSmoothDumpRate, engine::Time::UnscaledDelta());
    }
    _content->SetAnchoredPosition(_content->AnchoredPosition() + _snap.direction * (_snap.progress - before));
    if (!_snap.finished) return;
    ForceToCheckContentPos();
    if (LoopGridViewItem* item = ShownItem(_snap.index); item && mOnSnapItemFinished)
        mOnSnapItemFinished(*this, item);
}

void LoopGridView::FinishSnapImmediately() { _snap.finishNow = true; }

void LoopGridView::ClearSnapData() { _snap = SnapData{}; }

}  // namespace cb
