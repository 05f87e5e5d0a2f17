// The recycling scroll grid of long lists (the chances of a chip's refinement): a fixed number of
// columns (or rows), only the items inside the viewport plus a margin alive, the rest pooled per
// item template. The screen gives a provider that, asked for an index, takes a view of the right
// template from the grid (NewListViewItem), fills it and returns it. Rows may take their heights
// from their items (texts of different lengths).
//
//     _grid->InitGridView(rows.size(), [this](LoopGridView& grid, int index, int, int) {
//         LoopGridViewItem* item = grid.NewListViewItem("Row");
//         Fill(*item, rows[index]);
//         return item;
//     });
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/values/enum_names.h"
#include "ui/framework/loop_grid_view_item.h"

namespace engine {
class Node;
class RectTransform;
class ScrollView;
}  // namespace engine

namespace cb {

CB_ENUM(GridFixedType, int32_t, ColumnCountFixed = 0, RowCountFixed = 1)
CB_ENUM(GridItemArrangeType, int32_t, TopLeftToBottomRight = 0, BottomLeftToTopRight = 1,
        TopRightToBottomLeft = 2, BottomRightToTopLeft = 3, ZigzagArrangement = 4,
        BottomCenterToTopCenter = 5)

struct GridPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
    FIELDS(left, right, top, bottom)
};

struct LoopGridViewSettingParam {
    std::optional<engine::Vec2> mItemSize;
    std::optional<GridPadding> mPadding;
    std::optional<engine::Vec2> mItemPadding;
    std::optional<GridFixedType> mGridFixedType;
    std::optional<int> mFixedRowOrColumnCount;
};

// How an item settles under the viewport's snap point once the player lets go.
struct LoopGridViewInitParam {
    float mSmoothDumpRate = 0.3f;       // smoothing time of the settle, seconds
    float mSnapFinishThreshold = 0.1f;  // a settle this close to its end finishes at once
    float mSnapVecThreshold = 145;      // scroll speed under which a settle may start
};

class GridItemPool;

class LoopGridView : public engine::Component {
public:
    using Provider = std::function<LoopGridViewItem*(LoopGridView& grid, int index, int row, int column)>;

    // The item templates: children of the content named as the provider asks for them.
    std::vector<engine::Ref<engine::Node>> mItemPrefabList;
    std::vector<int> mInitCreateCounts;  // by template, items made in advance
    GridItemArrangeType mArrangeType = GridItemArrangeType::TopLeftToBottomRight;
    GridFixedType mGridFixedType = GridFixedType::ColumnCountFixed;
    int mFixedRowOrColumnCount = 1;
    GridPadding mPadding;
    engine::Vec2 mItemPadding;
    engine::Vec2 mItemSize;
    engine::Vec2 mItemRecycleDistance{50, 50};
    bool mUseItemCurrentSize = false;
    // Snapping: the item whose snap point lies nearest the viewport's settles under it. Both points
    // are fractions of their sizes, measured from where the arrangement starts.
    bool mItemSnapEnable = false;
    engine::Vec2 mViewPortSnapPivot;
    engine::Vec2 mItemSnapPivot;
    FIELDS(mItemPrefabList, mInitCreateCounts, mArrangeType, mGridFixedType, mFixedRowOrColumnCount, mPadding,
           mItemPadding, mItemSize, mItemRecycleDistance, mUseItemCurrentSize, mItemSnapEnable,
           mViewPortSnapPivot, mItemSnapPivot)

    using SnapCallback = std::function<void(LoopGridView& grid, LoopGridViewItem* item)>;
    // The item nearest the snap point changed (its view, or null when it has none).
    SnapCallback mOnSnapNearestChanged;
    // A settle ended; called only when its item is shown.
    SnapCallback mOnSnapItemFinished;

    LoopGridView();
    LoopGridView(const LoopGridView& other);
    ~LoopGridView() override;

    void InitGridView(int itemTotalCount, Provider provider,
                      std::optional<LoopGridViewSettingParam> settings = {},
                      std::optional<LoopGridViewInitParam> snapping = {});
    void SetListItemCount(int count, bool resetPos = true);
    LoopGridViewItem* NewListViewItem(const std::string& prefabName);
    void RefreshAllShownItem();
    void MovePanelToItemByIndex(int index, float offsetX = 0, float offsetY = 0);
    void MovePanelToItemByRowColumn(int row, int column, float offsetX = 0, float offsetY = 0);
    void ForceToCheckContentPos() { mNeedCheckContentPosLeftCount = 1; }
    void InvalidateRowHeightCache();
    void SetRowHeight(int row, float height);

    int GetItemIndexByRowColumn(int row, int column) const;
    std::pair<int, int> GetRowColumnByItemIndex(int index) const;
    int ItemTotalCount() const { return mItemTotalCount; }
    int RowCount() const { return mRowCount; }
    int ColumnCount() const { return mColumnCount; }
    engine::Vec2 ContentSize() const;
    // Shown items by index, for tests and tools.
    const std::map<int, engine::Ref<LoopGridViewItem>>& ShownItems() const { return _shown; }
    // Runs one content update now (the grid also runs one every frame).
    void UpdateContent();

    // ---- Snapping (loop_grid_view_snap.cpp)
    // Settles on this item whichever lies nearest, until it is reached or the player drags.
    void SetSnapTargetItemIndex(int index);
    // The running settle jumps to its end at the next update.
    void FinishSnapImmediately();
    void ClearSnapData();
    int CurSnapNearItemIndex() const { return mCurSnapNearItemIndex; }
    bool IsSnapping() const { return _snap.index >= 0 && !_snap.finished; }

private:
    struct SnapData {
        int index = -1;
        bool forced = false;
        bool finished = false;
        bool finishNow = false;
        float targetValue = 0;
        float progress = 0;
        float velocity = 0;
        engine::Vec2 direction;
    };

    void Update() override;
    void LateUpdate() override;
    void UpdateSnap();
    void UpdateNearestSnapItem();
    bool CanSnap() const;
    void SetSnapTarget(int index, bool forced);
    void MoveTowardsSnapTarget();
    // The sign in which positions grow on each axis (0 on a centred one).
    engine::Vec2 Growth() const;
    engine::Vec2 ViewportSize() const;
    engine::Vec2 ViewportSnapPoint() const;
    engine::Vec2 ItemSnapPoint(int row, int column) const;
    LoopGridViewItem* ShownItem(int index) const;
    void TakeSettings(const LoopGridViewSettingParam& settings);
    void MakeItemPools();
    void SetAnchors();
    void UpdateLayoutNumbers();
    float RowHeight(int row) const;
    float RowTop(int row) const;
    engine::Vec2 ItemPosition(int row, int column) const;
    int RowAt(float height) const;
    int ColumnAt(float width) const;
    engine::Vec2 ClampedContentPosition() const;
    engine::Vec2 ClampContentPosition(engine::Vec2 position) const;
    void RecomputeVisibleRange();
    void GiveBack(LoopGridViewItem* item);
    LoopGridViewItem* CreateItem(int row, int column);
    void EndUpdate();

    engine::Ref<engine::ScrollView> _scroll;
    engine::Ref<engine::RectTransform> _content;
    engine::Ref<engine::RectTransform> _viewport;
    Provider mOnGetItemByRowColumn;
    std::map<std::string, std::unique_ptr<GridItemPool>> mItemPoolDict;
    std::map<int, engine::Ref<LoopGridViewItem>> _shown;
    std::map<int, float> mRowHeightOverrides;
    int mItemTotalCount = 0;
    int mRowCount = 0;
    int mColumnCount = 0;
    engine::Vec2 mStartPadding, mEndPadding, mItemSizeWithPadding;
    int mNeedCheckContentPosLeftCount = 1;
    int mListUpdateCheckFrameCount = 0;
    bool mListViewInited = false;
    std::optional<engine::Vec2> _lastCheckedPosition;
    LoopGridViewInitParam _snapping;
    SnapData _snap;
    int mCurSnapNearItemIndex = -1;
    int mLeftSnapUpdateExtraCount = 1;
    std::optional<engine::Vec2> _lastSnapCheckPosition;
    int _firstRow = 0, _lastRow = -1, _firstColumn = 0, _lastColumn = -1;
};

}  // namespace cb
