// Closes the gap a cell leaves in an inventory grid when it is equipped: the cell fades out and the
// cells behind it slide one place back, then the children are reordered so that the grid's own
// layout takes over without a jump. It sits on the grid's node.
//
// The whole-grid variant moves every later cell (the first of a row into the last place of the row
// above); the row-wise one closes only the removed cell's row of six and holds later rows still.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace engine {
class GridLayout;
class LayoutElement;
class Node;
class Sequence;
}  // namespace engine

namespace cb {

class GridCollapseAnimator : public engine::Component {
public:
    float duration = 0.25f;
    engine::Ease ease = engine::Ease::OutCubic;
    bool unscaledTime = true;
    bool ghostRemovedToEnd = true;
    FIELDS(duration, ease, unscaledTime, ghostRemovedToEnd)

    // `index` counts the grid's active cells; `removed` may be null (nothing fades). A request made
    // while one runs, on no grid or with an index outside the active cells is refused: it answers
    // false and calls back at once, so that a caller waiting for the callback goes on.
    bool PlayCollapseAnimation(int index, engine::Node* removed, std::function<void()> onComplete);
    bool PlayShiftRowsAfterAnimation(int index, engine::Node* removed, std::function<void()> onComplete);
    bool IsAnimating() const { return _animating; }

    // The row-wise variant's rows hold this many cells, whatever the grid's own settings.
    static constexpr int kCellsPerRow = 6;
    // Each moving cell with its destination.
    using CellMoves = std::vector<std::pair<engine::Node*, engine::Vec2>>;

private:
    enum class Variant { WholeGrid, RowWise };
    struct Frozen {
        engine::Ref<engine::LayoutElement> element;
        bool ignoreLayout = false;
    };

    void Awake() override;
    void OnDestroy() override;

    bool Play(Variant variant, int index, engine::Node* removed, std::function<void()> onComplete);
    void FreezeLayout(const CellMoves& moves);
    void FadeRemoved(Variant variant, engine::Node* removed);
    void ReorderWholeGrid(const std::vector<engine::Node*>& cells, int index, engine::Node* removed);
    void ReorderRowWise(const std::vector<engine::Node*>& cells, int index, engine::Node* removed);
    void Finish(Variant variant, int index, engine::Ref<engine::Node> removed,
                const std::function<void()>& onComplete);

    engine::Ref<engine::GridLayout> _grid;
    bool _animating = false;
    engine::Ref<engine::Sequence> _sequence;
    std::vector<engine::Ref<engine::Node>> _cells;
    std::vector<Frozen> _frozen;
};

}  // namespace cb
