// The cells of a long scrolled grid, each a bare rectangle from the start and given its widget the
// first time it comes within `margin` of the scroll view's viewport. The grid's layout, its order,
// cells hidden or shown and the collapse animation all work on the bare cells as on whole ones, so
// the owner keeps one cell per entry while only the few in sight are built (an inventory of 1,300
// chips builds the 36 that show). The widget is built from one template inside its cell, handed to
// the owner's fill with the cell's index, and kept until the cells are cleared.
//
//     cells->Reset("ChipInventoryItem", [this](size_t index, engine::Node& widget) { Fill(index, widget); });
//     for (const auto& chip : chips) rows.push_back(cells->Add());
//
// Cells are checked after each frame's layout, so a cell that scrolls in is built, laid out and
// drawn in the same frame. Without a scroll view above it every cell is built at once. The cells
// that come into view in one frame (an opening's first screenful) build the template once, asleep,
// and each takes a copy that wakes in its cell: a copy costs well under half the building.
//
// A list whose rows are named in paths (".../List/Stage_2060/Boxes") takes its rows in place
// instead: `ResetInPlace`, then `Add(name)`. The first row is built at once; every later cell is a
// bare stand-in under the row's name, measured as the first row (its rectangle and layout sizes),
// and its row, when built, takes the stand-in's place among its siblings and its name, and the
// stand-in goes. `Widget(index)` is then the row itself.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_layout.h"
#include "ui/widgets/built_on_demand.h"

namespace engine {
class LayoutElement;
class Node;
class RectTransform;
}  // namespace engine

namespace cb {

class DeferredCells : public engine::Component, public BuiltOnDemand {
public:
    float margin = 220;  // canvas units beyond the viewport's edges whose cells are built ahead
    FIELDS(margin)

    using Fill = std::function<void(std::size_t index, engine::Node& widget)>;

    // Starts a new set: later cells take their widgets from `templateName`, filled by `fill`. The
    // cells of the set before are forgotten; their owner destroys them.
    void Reset(std::string templateName, Fill fill);
    // The same, for rows built in their stand-ins' places (above).
    void ResetInPlace(std::string templateName, Fill fill);
    // A new bare cell at the end of the grid, named `name`; its index is the number of cells added
    // before it. In place, the first one comes back built.
    engine::Node* Add(std::string name = "Place");
    std::size_t Count() const { return _cells.size(); }
    // The cell's widget, built now when it still waits (code that needs a cell off screen); null
    // for a cell not of this set or one whose template builds nothing.
    engine::Node* Widget(const engine::Node* cell);
    engine::Node* Widget(std::size_t index);
    // The widget when it is built, else null; builds nothing.
    engine::Node* BuiltWidget(std::size_t index) const;
    // The node that stands for the cell now (the bare cell, its stand-in or its row in place);
    // builds nothing.
    engine::Node* CellNode(std::size_t index) const;
    // The cell's index in this set, or -1.
    int IndexOf(const engine::Node* cell) const;

    // Builds every waiting cell that is active and within the margin of the viewport.
    void BuildCellsInSight();

    // A cell of this set named by a look-up is built (in place, the row is what stands there).
    engine::Node& BuildWaitingIn(engine::Node& node) override;
    void BuildAllWaiting() override;

private:
    struct Cell {
        engine::Ref<engine::Node> node;
        engine::Ref<engine::Node> widget;
        // The bare cell's rectangle, kept: every waiting cell is looked at after every frame's layout.
        engine::Ref<engine::RectTransform> rect;
        bool built = false;  // tried once, whatever the template gave
    };

    // What a stand-in copies of the first row, so that the list lays it out as a row.
    struct Measure {
        engine::RectSpec rect;
        engine::Ref<engine::LayoutElement> element;
    };

    void Awake() override;
    void BeginSet(std::string templateName, Fill fill, bool inPlace);
    // `placeNow` false leaves a row built in place for the caller to lay out with the others.
    engine::Node* Build(std::size_t index, bool placeNow = true);
    engine::Node* MakeWidget(std::size_t index, const engine::Node* unfilled);
    engine::Node* SleepingCopySource() const;
    engine::Node* FillAndPlace(std::size_t index);
    void BuildRowsInSight(const engine::RectTransform* viewport, const engine::Rect& sight);
    static bool InSight(const Cell& cell, const engine::RectTransform* viewport, const engine::Rect& sight);
    engine::Node* BuildInPlace(std::size_t index, bool placeNow);
    void TakeMeasure(engine::Node& row);
    void AddStandIn(engine::Node& cell) const;
    engine::RectTransform* Viewport();

    std::string _template;
    Fill _fill;
    std::vector<Cell> _cells;
    mutable std::unordered_map<const engine::Node*, std::size_t> _indexOf;
    mutable bool _indexed = false;  // `_indexOf` made, and kept as cells come
    std::size_t _waiting = 0;
    bool _inPlace = false;
    Measure _measure;
    engine::Ref<engine::RectTransform> _viewport;
    bool _viewportLookedUp = false;
};

}  // namespace cb
