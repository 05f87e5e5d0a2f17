#include "ui/widgets/grid_collapse_animator.h"

#include <vector>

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

std::vector<engine::Node*> VisibleCells(engine::Node* grid) {
    std::vector<engine::Node*> cells;
    for (size_t i = 0; i < grid->ChildCount(); ++i)
        if (engine::Node* child = grid->Child(i); child && child->ActiveSelf() && !child->IsDestroyPending())
            cells.push_back(child);
    return cells;
}

}  // namespace

void GridCollapseAnimator::OnDestroy() {
    if (_sequence) _sequence->Kill();
}

bool GridCollapseAnimator::PlayShiftRowsAfterAnimation(int index, engine::Node* cell,
                                                       std::function<void()> onComplete) {
    if (_isAnimating || !GetNode()->GetComponent<engine::GridLayout>()) return false;
    std::vector<engine::Node*> cells = VisibleCells(GetNode());
    if (index < 0 || static_cast<size_t>(index) >= cells.size()) return false;
    if (!cell) cell = cells[index];
    _isAnimating = true;

    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    auto* group = cell->GetComponent<engine::UiGroup>();
    if (!group) group = cell->AddComponent<engine::UiGroup>();
    sequence->Append(UiTweens::GroupAlpha(group, 0, _fadeDuration));
    // Each later cell leaves the layout where it stands and slides to its predecessor's place.
    for (size_t i = static_cast<size_t>(index) + 1; i < cells.size(); ++i) {
        auto* rect = cells[i]->GetComponent<engine::RectTransform>();
        auto* before = cells[i - 1]->GetComponent<engine::RectTransform>();
        if (!rect || !before) continue;
        const engine::Vec2 to = before->AnchoredPosition();
        auto* element = cells[i]->GetComponent<engine::LayoutElement>();
        if (!element) element = cells[i]->AddComponent<engine::LayoutElement>();
        element->ignoreLayout = true;
        sequence->Insert(_fadeDuration,
                         UiTweens::AnchoredPosition(rect, to, _shiftDuration)->SetEase(_shiftEase));
    }
    if (sequence->Duration() < _fadeDuration + _shiftDuration) sequence->AppendInterval(_shiftDuration);
    sequence->OnComplete(this, [this, onComplete = std::move(onComplete)] {
        _isAnimating = false;
        _sequence = {};
        if (onComplete) onComplete();
    });
    sequence->SetUnscaled();
    _sequence = engine::Ref<engine::Sequence>(sequence);
    return true;
}

}  // namespace cb
