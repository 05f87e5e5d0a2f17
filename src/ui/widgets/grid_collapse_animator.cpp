#include "ui/widgets/grid_collapse_animator.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

REGISTER_COMPONENT(GridCollapseAnimator);

namespace {

constexpr float kFadeShare = 0.5f;
constexpr float kGhostScale = 0.9f;

// The grid's children that are UI elements and active themselves, in child order.
std::vector<engine::Node*> ActiveCells(engine::Node* grid) {
    std::vector<engine::Node*> cells;
    for (size_t i = 0; i < grid->ChildCount(); ++i) {
        engine::Node* child = grid->Child(i);
        if (child && child->ActiveSelf() && !child->IsDestroyPending() &&
            child->GetComponent<engine::RectTransform>())
            cells.push_back(child);
    }
    return cells;
}

// Each cell after the removed one with where it slides to: the place of the cell before it; in
// the row-wise variant only within the removed cell's row, later rows held where they stand while
// that row closes its gap.
GridCollapseAnimator::CellMoves CollapseMoves(bool rowWise, int index,
                                              const std::vector<engine::Node*>& cells) {
    std::vector<engine::Vec2> recorded;
    recorded.reserve(cells.size());
    for (engine::Node* cell : cells)
        recorded.push_back(cell->GetComponent<engine::RectTransform>()->AnchoredPosition());
    GridCollapseAnimator::CellMoves moves;
    const int count = static_cast<int>(cells.size());
    const int rowEnd =
        rowWise ? (index / GridCollapseAnimator::kCellsPerRow + 1) * GridCollapseAnimator::kCellsPerRow
                : count;
    for (int i = index + 1; i < count; ++i)
        moves.emplace_back(cells[i], i < rowEnd ? recorded[i - 1] : recorded[i]);
    return moves;
}

}  // namespace

void GridCollapseAnimator::Awake() {
    _grid = engine::Ref<engine::GridLayout>(GetNode()->GetComponent<engine::GridLayout>());
}

void GridCollapseAnimator::OnDestroy() {
    if (_sequence) _sequence->Kill();
}

bool GridCollapseAnimator::PlayCollapseAnimation(int index, engine::Node* removed,
                                                 std::function<void()> onComplete) {
    return Play(Variant::WholeGrid, index, removed, std::move(onComplete));
}

bool GridCollapseAnimator::PlayShiftRowsAfterAnimation(int index, engine::Node* removed,
                                                       std::function<void()> onComplete) {
    return Play(Variant::RowWise, index, removed, std::move(onComplete));
}

bool GridCollapseAnimator::Play(Variant variant, int index, engine::Node* removed,
                                std::function<void()> onComplete) {
    if (!_grid) _grid = engine::Ref<engine::GridLayout>(GetNode()->GetComponent<engine::GridLayout>());
    const std::vector<engine::Node*> cells =
        _animating || !_grid ? std::vector<engine::Node*>{} : ActiveCells(GetNode());
    if (_animating || !_grid || index < 0 || static_cast<size_t>(index) >= cells.size()) {
        // Refused: the caller is answered at once rather than left waiting.
        if (onComplete) onComplete();
        return false;
    }

    const CellMoves moves = CollapseMoves(variant == Variant::RowWise, index, cells);
    FreezeLayout(moves);
    FadeRemoved(variant, removed);

    _animating = true;
    _cells.assign(cells.begin(), cells.end());
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    for (auto& [cell, to] : moves)
        sequence->Join(UiTweens::AnchoredPosition(cell->GetComponent<engine::RectTransform>(), to, duration)
                           ->SetEase(ease));
    // Nothing to slide (the last cell of a row): the fade still plays out before the reorder.
    if (moves.empty()) sequence->AppendInterval(duration);
    sequence->OnComplete(
        this, [this, variant, index, removed = engine::Ref<engine::Node>(removed),
               onComplete = std::move(onComplete)] { Finish(variant, index, removed, onComplete); });
    sequence->SetUnscaled(unscaledTime);
    _sequence = engine::Ref<engine::Sequence>(sequence);
    return true;
}

// The moving cells leave the grid's layout while they slide; each one's own setting is kept to
// give back.
void GridCollapseAnimator::FreezeLayout(const CellMoves& moves) {
    _frozen.clear();
    for (auto& [cell, to] : moves) {
        auto* element = cell->GetOrAddComponent<engine::LayoutElement>();
        _frozen.push_back({engine::Ref<engine::LayoutElement>(element), element->ignoreLayout});
        element->ignoreLayout = true;
    }
}

void GridCollapseAnimator::FadeRemoved(Variant variant, engine::Node* removed) {
    if (!removed) return;
    const bool ghost = variant == Variant::RowWise || ghostRemovedToEnd;
    if (!ghost) return;
    auto* group = removed->GetOrAddComponent<engine::UiGroup>();
    const float fade = duration * kFadeShare;
    UiTweens::GroupAlpha(group, 0, fade)->SetUnscaled(unscaledTime);
    if (variant == Variant::WholeGrid)
        engine::Tweens::ScaleTo(removed, removed->LocalScale() * kGhostScale, fade)
            ->SetUnscaled(unscaledTime);
}

void GridCollapseAnimator::Finish(Variant variant, int index, engine::Ref<engine::Node> removed,
                                  const std::function<void()>& onComplete) {
    _sequence = {};
    std::vector<engine::Node*> cells;
    for (const auto& cell : _cells)
        if (cell) cells.push_back(cell.Get());
    _cells.clear();
    if (static_cast<size_t>(index) < cells.size()) {
        if (variant == Variant::WholeGrid) {
            ReorderWholeGrid(cells, index, removed.Get());
        } else {
            ReorderRowWise(cells, index, removed.Get());
        }
    }
    for (const Frozen& frozen : _frozen)
        if (frozen.element) frozen.element->ignoreLayout = frozen.ignoreLayout;
    _frozen.clear();
    _animating = false;
    if (onComplete) onComplete();
}

void GridCollapseAnimator::ReorderWholeGrid(const std::vector<engine::Node*>& cells, int index,
                                            engine::Node* removed) {
    if (ghostRemovedToEnd && removed) {
        removed->SetAsLastSibling();
        return;
    }
    // Each later cell takes the child position of the one before it, which leaves the removed cell
    // after them.
    std::vector<int> places;
    for (engine::Node* cell : cells) places.push_back(cell->SiblingIndex());
    for (size_t k = static_cast<size_t>(index) + 1; k < cells.size(); ++k)
        cells[k]->SetSiblingIndex(places[k - 1]);
}

void GridCollapseAnimator::ReorderRowWise(const std::vector<engine::Node*>& cells, int index,
                                          engine::Node* removed) {
    engine::Node* removedCell = removed ? removed : cells[index];
    // Every cell after the removed one moves up a place, so the others keep their order and come
    // first, and the removed cell goes last.
    int place = 0;
    for (engine::Node* cell : cells)
        if (cell != removedCell) cell->SetSiblingIndex(place++);
    removedCell->SetAsLastSibling();
}

}  // namespace cb
