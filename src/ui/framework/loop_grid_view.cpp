/*
 * Shows a long list as a scrolling grid that keeps views only for the cells near the viewport.
 * InitGridView takes the settings, anchors the content, makes the pools and sizes the content.
 * From then on LateUpdate runs UpdateContent, which turns the content's position into a range of
 * rows and columns, gives back the views outside it and asks the provider for the cells that are
 * new. The provider gets its views through NewListViewItem. Heights reported by the views feed
 * back into the content size, so the layout can change during an update.
 */
#include "ui/framework/loop_grid_view.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "ui/framework/grid_item_pool.h"

namespace cb {

REGISTER_COMPONENT(LoopGridView);
REGISTER_COMPONENT(LoopGridViewItem);

// Looks the component up on every call; nothing is stored.
engine::RectTransform* LoopGridViewItem::CachedRectTransform() const {
    return GetNode()->GetComponent<engine::RectTransform>();
}

namespace {

constexpr int kInitialRangeChecks = 4;
// A squared distance: moves shorter than 0.00001 units count as standing still.
constexpr float kMovedEpsilonSquared = 1e-10f;

// Describes an arrangement by the corner it starts from and the direction it runs. The y axis
// points up, so a grid that fills downwards has growth.y = -1; a growth of 0 means positions do
// not advance on that axis.
struct ArrangeFrame {
    engine::Vec2 corner;  // viewport pivot, content anchors and pivot, item anchors and pivot
    engine::Vec2 growth;  // the sign in which positions grow on each axis
};

ArrangeFrame FrameOf(GridItemArrangeType type) {
    switch (type) {
        case GridItemArrangeType::BottomLeftToTopRight:
            return {{0, 0}, {1, 1}};
        case GridItemArrangeType::TopRightToBottomLeft:
            return {{1, 1}, {-1, -1}};
        case GridItemArrangeType::BottomRightToTopLeft:
            return {{1, 0}, {-1, 1}};
        case GridItemArrangeType::BottomCenterToTopCenter:
            return {{0.5f, 0}, {0, 1}};
        case GridItemArrangeType::ZigzagArrangement:
            return {{0, 1}, {0, 0}};
        case GridItemArrangeType::TopLeftToBottomRight:
        default:
            return {{0, 1}, {1, -1}};
    }
}

// Rounds up, so a part-filled last line counts as a whole one: 10 items in lines of 3 give (10 +
// 2) / 3 = 4.
int CeilDiv(int n, int k) { return k > 0 ? (n + k - 1) / k : 0; }

}  // namespace

LoopGridView::LoopGridView() = default;
// Defined here, where GridItemPool is a complete type, because destroying the pools held by
// unique_ptr needs its destructor.
LoopGridView::~LoopGridView() = default;

// A copy is a fresh, uninitialised grid with the same settings.
LoopGridView::LoopGridView(const LoopGridView& other)
    : engine::Component(other),
      mItemPrefabList(other.mItemPrefabList),
      mInitCreateCounts(other.mInitCreateCounts),
      mArrangeType(other.mArrangeType),
      mGridFixedType(other.mGridFixedType),
      mFixedRowOrColumnCount(other.mFixedRowOrColumnCount),
      mPadding(other.mPadding),
      mItemPadding(other.mItemPadding),
      mItemSize(other.mItemSize),
      mItemRecycleDistance(other.mItemRecycleDistance),
      mUseItemCurrentSize(other.mUseItemCurrentSize),
      mItemSnapEnable(other.mItemSnapEnable),
      mViewPortSnapPivot(other.mViewPortSnapPivot),
      mItemSnapPivot(other.mItemSnapPivot) {}

// ---------------------------------------------------------------- set-up

void LoopGridView::InitGridView(int itemTotalCount, Provider provider,
                                std::optional<LoopGridViewSettingParam> settings,
                                std::optional<LoopGridViewInitParam> snapping) {
    // Only the first call has an effect. A later change of the count goes through
    // SetListItemCount.
    if (mListViewInited) return;
    mListViewInited = true;
    if (snapping) _snapping = *snapping;
    // The settings come before SetAnchors, which derives the start and end paddings from mPadding,
    // and before UpdateLayoutNumbers, which needs those paddings for the content size.
    if (settings) TakeSettings(*settings);
    _scroll = engine::Ref<engine::ScrollView>(GetNode()->GetComponent<engine::ScrollView>());
    if (!_scroll || !_scroll->content) return;
    _content = _scroll->content;
    // A scroll view with no viewport of its own is measured by the grid node's rect.
    _viewport = _scroll->viewport
                    ? _scroll->viewport
                    : engine::Ref<engine::RectTransform>(GetNode()->GetComponent<engine::RectTransform>());
    SetAnchors();
    MakeItemPools();
    mOnGetItemByRowColumn = std::move(provider);
    mItemTotalCount = std::max(0, itemTotalCount);
    UpdateLayoutNumbers();
    // The first updates recompute the range even when the content has not moved, since a change of
    // the viewport's size alone does not count as movement.
    mNeedCheckContentPosLeftCount = kInitialRangeChecks;
    _scroll->SetNormalizedPosition(1, 1);
}

// The settings given at the set-up, each in place of the template's where it is given.
void LoopGridView::TakeSettings(const LoopGridViewSettingParam& settings) {
    if (settings.mItemSize) mItemSize = *settings.mItemSize;
    if (settings.mPadding) mPadding = *settings.mPadding;
    if (settings.mItemPadding) mItemPadding = *settings.mItemPadding;
    if (settings.mGridFixedType) mGridFixedType = *settings.mGridFixedType;
    if (settings.mFixedRowOrColumnCount) mFixedRowOrColumnCount = *settings.mFixedRowOrColumnCount;
}

// A pool for each item template not pooled yet, under the content, with as many items made ahead
// as the template's count asks; each template but a zigzag's is anchored at the arrangement's
// corner first.
void LoopGridView::MakeItemPools() {
    for (size_t i = 0; i < mItemPrefabList.size(); ++i) {
        engine::Node* prefab = mItemPrefabList[i].Get();
        // Pools are keyed by the template's name, so of two templates with the same name only the
        // first gets a pool.
        if (!prefab || mItemPoolDict.count(prefab->Name())) continue;
        if (auto* rect = prefab->GetComponent<engine::RectTransform>()) {
            engine::Vec2 corner = FrameOf(mArrangeType).corner;
            if (mArrangeType != GridItemArrangeType::ZigzagArrangement) {
                // Set on the template itself, before the pool clones it, so that each view starts
                // out anchored at the corner ItemPosition measures from.
                rect->SetAnchors(corner, corner);
                rect->SetPivot(corner);
            }
        }
        prefab->GetOrAddComponent<LoopGridViewItem>();
        // The counts run parallel to the template list; a template beyond their end gets no views
        // ahead of time.
        int initial = i < mInitCreateCounts.size() ? mInitCreateCounts[i] : 0;
        mItemPoolDict[prefab->Name()] = std::make_unique<GridItemPool>(prefab, _content->GetNode(), initial);
    }
}

void LoopGridView::SetAnchors() {
    // A zigzag keeps the anchors and pivots it was given, and its start and end paddings are not
    // derived from mPadding here.
    if (mArrangeType == GridItemArrangeType::ZigzagArrangement) return;
    engine::Vec2 corner = FrameOf(mArrangeType).corner;
    if (_viewport)
        _viewport->SetPivot(
            mArrangeType == GridItemArrangeType::BottomCenterToTopCenter ? engine::Vec2{0.5f, 0.5f} : corner);
    if (mArrangeType == GridItemArrangeType::BottomCenterToTopCenter) {
        // This arrangement spans the bottom edge, so the content's width follows its parent, and
        // UpdateLayoutNumbers must leave sizeDelta.x alone.
        _content->SetAnchors({0, 0}, {1, 0});
    } else {
        _content->SetAnchors(corner, corner);
    }
    _content->SetPivot(corner);
    // Start and end paddings follow where the arrangement starts.
    engine::Vec2 growth = FrameOf(mArrangeType).growth;
    // With paddings of left 5 and right 20, a grid that starts at the right has a start padding of
    // 20 and an end padding of 5.
    mStartPadding = {growth.x < 0 ? mPadding.right : mPadding.left,
                     growth.y > 0 ? mPadding.bottom : mPadding.top};
    mEndPadding = {growth.x < 0 ? mPadding.left : mPadding.right,
                   growth.y > 0 ? mPadding.top : mPadding.bottom};
}

// Derives the row and column counts and the content size from the item count, item size and
// paddings. Run it after any of these changes, because the range and the clamping build on its
// results.
void LoopGridView::UpdateLayoutNumbers() {
    // With no usable item size set, the first template's own size stands in for it.
    if (mItemSize.x <= 0 || mItemSize.y <= 0) {
        if (!mItemPrefabList.empty() && mItemPrefabList[0])
            if (auto* rect = mItemPrefabList[0]->GetComponent<engine::RectTransform>())
                mItemSize = rect->spec.sizeDelta;
    }
    mItemSizeWithPadding = mItemSize + mItemPadding;
    const int n = mItemTotalCount, k = std::max(1, mFixedRowOrColumnCount);
    if (mGridFixedType == GridFixedType::ColumnCountFixed) {
        // Fewer items than the fixed count make a narrower grid: 2 items with 3 fixed columns give
        // 2 columns and 1 row, 10 items give 3 columns and 4 rows.
        mColumnCount = std::min(n, k);
        mRowCount = CeilDiv(n, k);
    } else {
        mRowCount = std::min(n, k);
        mColumnCount = CeilDiv(n, k);
    }
    if (!_content) return;
    engine::Vec2 size = ContentSize();
    engine::Vec2 current = _content->spec.sizeDelta;
    if (mArrangeType == GridItemArrangeType::BottomCenterToTopCenter) size.x = current.x;  // stretched across
    // Written only on a real change, so repeated calls do not touch the rect for nothing.
    if (current.x != size.x || current.y != size.y) _content->SetSizeDelta(size);
}

// ---------------------------------------------------------------- layout numbers

engine::Vec2 LoopGridView::Growth() const { return FrameOf(mArrangeType).growth; }

engine::Vec2 LoopGridView::ViewportSize() const {
    return _viewport ? engine::Vec2{_viewport->LocalRect().w, _viewport->LocalRect().h} : engine::Vec2{};
}

// A row with no recorded height, or one of zero or less, counts with the common item height.
// Heights of rows not yet created are therefore estimates.
float LoopGridView::RowHeight(int row) const {
    if (mUseItemCurrentSize)
        if (auto it = mRowHeightOverrides.find(row); it != mRowHeightOverrides.end() && it->second > 0)
            return it->second;
    return mItemSize.y;
}

// Distance from the first row's start to this row's start, without the start padding, which
// ItemPosition adds. With individual heights it adds up all the rows before it, so the cost grows
// with the row number.
float LoopGridView::RowTop(int row) const {
    if (!mUseItemCurrentSize) return row * mItemSizeWithPadding.y;
    float top = 0;
    for (int r = 0; r < row; ++r) top += RowHeight(r) + mItemPadding.y;
    return top;
}

engine::Vec2 LoopGridView::ContentSize() const {
    float height;
    if (mUseItemCurrentSize && mRowCount > 0) {
        height = mStartPadding.y + mEndPadding.y;
        for (int r = 0; r < mRowCount; ++r) height += RowHeight(r) + (r + 1 < mRowCount ? mItemPadding.y : 0);
    } else {
        // Each row brings one gap, so the last one is taken off again: 4 rows of 100 with gaps of
        // 10 and paddings of 5 give 5 + 440 - 10 + 5 = 440.
        height = mStartPadding.y + mRowCount * mItemSizeWithPadding.y - mItemPadding.y + mEndPadding.y;
    }
    float width = mStartPadding.x + mColumnCount * mItemSizeWithPadding.x - mItemPadding.x + mEndPadding.x;
    return {width, height};
}

// ax and ay are distances from the starting corner; the arrangement only decides their signs. The
// result fits the anchors and pivot set from the same corner.
engine::Vec2 LoopGridView::ItemPosition(int row, int column) const {
    float ax = mStartPadding.x + column * mItemSizeWithPadding.x;
    float ay = mStartPadding.y + RowTop(row);
    switch (mArrangeType) {
        case GridItemArrangeType::BottomLeftToTopRight:
            return {ax, ay};
        case GridItemArrangeType::TopRightToBottomLeft:
            return {-ax, -ay};
        case GridItemArrangeType::BottomRightToTopLeft:
            return {-ax, ay};
        case GridItemArrangeType::BottomCenterToTopCenter:
            return {0, ay};
        case GridItemArrangeType::ZigzagArrangement:
            return {0, 0};
        case GridItemArrangeType::TopLeftToBottomRight:
        default:
            return {ax, -ay};
    }
}

// Finds the row at a distance from the content's start, kept within the existing rows. With
// individual heights the gap before a row belongs to that row; in the uniform case below, the gap
// after a row belongs to the row it follows.
int LoopGridView::RowAt(float height) const {
    if (mRowCount <= 0) return 0;
    if (mUseItemCurrentSize) {
        float bottom = mStartPadding.y;
        for (int r = 0; r < mRowCount; ++r) {
            bottom += RowHeight(r) + (r > 0 ? mItemPadding.y : 0);
            if (bottom >= height) return r;
        }
        return mRowCount - 1;
    }
    // With a start padding of 5 and a step of 110, height 250 gives ceil(245 / 110) - 1 = 2. A
    // height exactly on a border, such as 225, gives the earlier row, 1.
    double quotient = std::ceil((height - mStartPadding.y) / mItemSizeWithPadding.y);
    // A step of zero makes the quotient infinite or NaN, which must not be cast to int; such a
    // grid gets its last row.
    int row = std::isfinite(quotient) ? static_cast<int>(quotient) - 1 : INT_MAX;
    return std::clamp(row, 0, mRowCount - 1);
}

int LoopGridView::ColumnAt(float width) const {
    if (mColumnCount <= 0) return 0;
    double quotient = std::ceil((width - mStartPadding.x) / mItemSizeWithPadding.x);
    int column = std::isfinite(quotient) ? static_cast<int>(quotient) - 1 : INT_MAX;
    return std::clamp(column, 0, mColumnCount - 1);
}

// Uses the fixed count, not mColumnCount or mRowCount, which shrink when there are few items. With
// 3 fixed columns, row 2 and column 1 give 7; with 3 fixed rows the same cell gives 1 * 3 + 2 = 5.
// The result can lie past the last item, so callers check it.
int LoopGridView::GetItemIndexByRowColumn(int row, int column) const {
    const int k = std::max(1, mFixedRowOrColumnCount);
    return mGridFixedType == GridFixedType::ColumnCountFixed ? row * k + column : column * k + row;
}

// The inverse of GetItemIndexByRowColumn; both must change together. With 3 fixed columns, 7 gives
// row 2, column 1.
std::pair<int, int> LoopGridView::GetRowColumnByItemIndex(int index) const {
    const int k = std::max(1, mFixedRowOrColumnCount);
    index = std::max(0, index);
    if (mGridFixedType == GridFixedType::ColumnCountFixed) return {index / k, index % k};
    return {index % k, index / k};
}

// The content may move only as far as leaves no gap inside the viewport.
engine::Vec2 LoopGridView::ClampedContentPosition() const {
    return ClampContentPosition(_content->AnchoredPosition());
}

engine::Vec2 LoopGridView::ClampContentPosition(engine::Vec2 position) const {
    engine::Vec2 view{_viewport->LocalRect().w, _viewport->LocalRect().h};
    engine::Vec2 size = ContentSize();
    engine::Vec2 growth = FrameOf(mArrangeType).growth;
    auto clampAxis = [](float value, float excess, float grows) {
        // The content moves against its growth, by at most the part that does not fit. Content 440
        // high in a viewport of 300 leaves 140: growing down it may stand from 0 to 140, growing
        // up from -140 to 0. Content that fits is held at 0.
        float limit = -grows * std::max(0.f, excess);
        return limit < 0 ? std::clamp(value, limit, 0.f) : std::clamp(value, 0.f, limit);
    };
    float x = mArrangeType == GridItemArrangeType::BottomCenterToTopCenter
                  ? 0
                  : clampAxis(position.x, size.x - view.x, growth.x);
    return {x, clampAxis(position.y, size.y - view.y, growth.y)};
}

void LoopGridView::RecomputeVisibleRange() {
    engine::Vec2 clamped = ClampedContentPosition();
    bool moved =
        !_lastCheckedPosition || (clamped - *_lastCheckedPosition).LengthSquared() >= kMovedEpsilonSquared;
    if (mNeedCheckContentPosLeftCount <= 0 && !moved) return;
    if (mNeedCheckContentPosLeftCount > 0) --mNeedCheckContentPosLeftCount;
    _lastCheckedPosition = clamped;
    // The sign depends only on the arrangement, so the absolute value is the distance scrolled
    // from the start, which is what RowAt and ColumnAt expect.
    engine::Vec2 m{std::fabs(clamped.x), std::fabs(clamped.y)};
    engine::Vec2 view{_viewport->LocalRect().w, _viewport->LocalRect().h};
    engine::Vec2 r = mItemRecycleDistance;
    // The recycle distance widens the range on both sides, so views exist before they scroll in.
    // Scrolled 200 in a viewport of 300 with a distance of 50, the range runs from 150 to 550;
    // with five rows at a step of 110 and a start padding of 5, that is rows 1 to 4.
    _firstRow = RowAt(std::max(m.y - r.y, 0.f));
    _lastRow = RowAt(m.y + r.y + view.y);
    _firstColumn = ColumnAt(std::max(m.x - r.x, 0.f));
    _lastColumn = ColumnAt(m.x + r.x + view.x);
}

// ---------------------------------------------------------------- items

LoopGridViewItem* LoopGridView::NewListViewItem(const std::string& prefabName) {
    auto it = mItemPoolDict.find(prefabName);
    if (it == mItemPoolDict.end()) return nullptr;
    // Placed cells have indices from 0 up, so -1 matches none of them and the pool gives the view
    // parked last. The provider must fill the view completely, as it can come from another cell.
    LoopGridViewItem* item = it->second->GetItem(-1);
    engine::Node* node = item->GetNode();
    node->SetParent(_content->GetNode(), false);
    node->SetLocal({0, 0}, 0, {1, 1});
    item->ParentGridView = engine::Ref<LoopGridView>(this);
    if (mUseItemCurrentSize)
        if (auto* rect = node->GetComponent<engine::RectTransform>()) {
            // The pool does not reset ItemSize, so a reused view takes the size it last reported
            // until the provider sets another.
            if (item->ItemSize.x > 0 && item->ItemSize.y > 0) {
                rect->SetSizeDelta(item->ItemSize);
            } else if (mItemSize.x > 0 && mItemSize.y > 0) {
                rect->SetSizeDelta(mItemSize);
            }
        }
    return item;
}

void LoopGridView::GiveBack(LoopGridViewItem* item) {
    if (!item) return;
    if (auto it = mItemPoolDict.find(item->ItemPrefabName); it != mItemPoolDict.end())
        it->second->RecycleItem(item);
}

// Asks the provider for one cell and places it. A null answer leaves the cell empty and
// unrecorded, so UpdateContent asks again on its next run while the cell is in range.
LoopGridViewItem* LoopGridView::CreateItem(int row, int column) {
    int index = GetItemIndexByRowColumn(row, column);
    if (index < 0 || index >= mItemTotalCount || !mOnGetItemByRowColumn) return nullptr;
    LoopGridViewItem* item = mOnGetItemByRowColumn(*this, index, row, column);
    if (!item) return nullptr;
    // Filled in after the provider returns; while it runs, a reused view still carries the numbers
    // of its former cell.
    item->Row = row;
    item->Column = column;
    item->ItemIndex = index;
    item->ItemCreatedCheckFrameCount = mListUpdateCheckFrameCount;
    // Only with fixed columns does a view's height set that of its row. The views of one row
    // should agree, since the one created last decides.
    if (mUseItemCurrentSize && mGridFixedType == GridFixedType::ColumnCountFixed && item->ItemSize.y > 0) {
        auto stored = mRowHeightOverrides.find(row);
        if (stored == mRowHeightOverrides.end() || stored->second != item->ItemSize.y) {
            mRowHeightOverrides[row] = item->ItemSize.y;
            // The content size must follow at once: a row going from 100 to 150 lengthens the
            // content by 50.
            UpdateLayoutNumbers();
        }
    }
    if (auto* rect = item->GetNode()->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(ItemPosition(row, column));
    return item;
}

// Shows exactly the cells of the visible range: cells that left it go back to their pools, cells
// that entered it are asked of the provider, cells that stayed keep their views.
void LoopGridView::UpdateContent() {
    ++mListUpdateCheckFrameCount;
    // An empty list stops here, before the pools are tidied, which is why SetListItemCount clears
    // the views itself when the count is 0.
    if (!mListViewInited || !_content || mItemTotalCount == 0) return;
    RecomputeVisibleRange();
    for (auto it = _shown.begin(); it != _shown.end();) {
        LoopGridViewItem* item = it->second.Get();
        // A view that was destroyed counts as outside, so its entry goes and the loop below makes
        // the cell anew. The index check drops cells cut off by a smaller count.
        bool inside = item && it->first < mItemTotalCount && item->Row >= _firstRow &&
                      item->Row <= _lastRow && item->Column >= _firstColumn && item->Column <= _lastColumn;
        if (inside) {
            ++it;
            continue;
        }
        // Views are given back before new cells are asked for, so the provider can reuse them in
        // this same update.
        GiveBack(item);
        it = _shown.erase(it);
    }
    for (int row = _firstRow; row <= _lastRow; ++row)
        for (int column = _firstColumn; column <= _lastColumn; ++column) {
            int index = GetItemIndexByRowColumn(row, column);
            // The last line may be part-filled: with 10 items in 3 columns, row 3 has index 9 in
            // column 0, and 10 and 11 are skipped.
            if (index < 0 || index >= mItemTotalCount || _shown.count(index)) continue;
            if (LoopGridViewItem* item = CreateItem(row, column))
                _shown[index] = engine::Ref<LoopGridViewItem>(item);
        }
    // Rows measured meanwhile may have moved the ones below them.
    if (mUseItemCurrentSize)
        for (auto& [index, item] : _shown)
            if (item)
                if (auto* rect = item->GetNode()->GetComponent<engine::RectTransform>())
                    rect->SetAnchoredPosition(ItemPosition(item->Row, item->Column));
    // Has to come last, since it switches off the parked views that no new cell took.
    EndUpdate();
}

void LoopGridView::EndUpdate() {
    for (auto& [name, pool] : mItemPoolDict) pool->ClearTmpRecycledItem();
}

void LoopGridView::LateUpdate() { UpdateContent(); }

// ---------------------------------------------------------------- changes

void LoopGridView::SetListItemCount(int count, bool resetPos) {
    // An unchanged count does nothing, even if the data behind it changed; RefreshAllShownItem is
    // the call for that.
    if (count < 0 || count == mItemTotalCount) return;
    mItemTotalCount = count;
    UpdateLayoutNumbers();
    ForceToCheckContentPos();
    if (count == 0) {
        for (auto& [index, item] : _shown) GiveBack(item.Get());
        _shown.clear();
        EndUpdate();
        return;
    }
    // A shorter list can leave the content scrolled past its new end, so it is pulled back before
    // the range is worked out.
    if (_content) _content->SetAnchoredPosition(ClampedContentPosition());
    UpdateContent();
    if (resetPos) MovePanelToItemByRowColumn(0, 0);
}

void LoopGridView::RefreshAllShownItem() {
    if (_shown.empty()) return;
    ForceToCheckContentPos();
    // Parked and taken again within one update, the views that are reused never go inactive, and
    // the provider fills every visible cell afresh.
    for (auto& [index, item] : _shown) GiveBack(item.Get());
    _shown.clear();
    UpdateContent();
}

void LoopGridView::MovePanelToItemByIndex(int index, float offsetX, float offsetY) {
    if (mItemTotalCount == 0) return;
    // An index out of range goes to the nearest end: 99 in a list of 10 becomes 9.
    auto [row, column] = GetRowColumnByItemIndex(std::clamp(index, 0, mItemTotalCount - 1));
    MovePanelToItemByRowColumn(row, column, offsetX, offsetY);
}

void LoopGridView::MovePanelToItemByRowColumn(int row, int column, float offsetX, float offsetY) {
    if (!_scroll || !_content) return;
    // Stops a scroll still under way, which could otherwise carry the content off the chosen cell.
    _scroll->StopMovement();
    if (mItemTotalCount > 0) {
        engine::Vec2 p = ItemPosition(row, column);
        engine::Vec2 view{_viewport->LocalRect().w, _viewport->LocalRect().h};
        engine::Vec2 size = ContentSize();
        engine::Vec2 position = _content->AnchoredPosition();
        // Brings the cell to the viewport's starting edge, as far as the content allows. A cell at
        // y = -220 asks for 220, but with only 140 to scroll it gets 140. An axis that does not
        // scroll or has no excess is left alone.
        auto place = [](float offset, float itemPos, float excess) {
            float value = offset - itemPos;
            return std::copysign(std::min(std::fabs(value), excess), value);
        };
        if (_scroll->horizontal && size.x - view.x > 0) position.x = place(offsetX, p.x, size.x - view.x);
        if (_scroll->vertical && size.y - view.y > 0) position.y = place(offsetY, p.y, size.y - view.y);
        _content->SetAnchoredPosition(position);
    }
    // An offset can push the position past the start, where the limit on its size does not help;
    // this clamp brings it back.
    _content->SetAnchoredPosition(ClampedContentPosition());
    ForceToCheckContentPos();
}

// Rows fall back to the common height until cells are created in them again; views that stay shown
// do not report theirs a second time.
void LoopGridView::InvalidateRowHeightCache() {
    mRowHeightOverrides.clear();
    UpdateLayoutNumbers();
    ForceToCheckContentPos();
}

// Sets a row's height without waiting for its view. Zero or less means the common height, and a
// view created later in that row replaces the value with its own if it reports one.
void LoopGridView::SetRowHeight(int row, float height) {
    if (!mUseItemCurrentSize) return;
    mRowHeightOverrides[row] = height;
    UpdateLayoutNumbers();
    ForceToCheckContentPos();
}

}  // namespace cb
