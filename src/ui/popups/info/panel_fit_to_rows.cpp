/*
 * Shrinks a panel by the height its rows leave unused. Capture has to run first, as it records the
 * full heights that every later fit is worked out from; fitting therefore gives the same result
 * however often it is repeated.
 */
#include "ui/popups/info/panel_fit_to_rows.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"

namespace cb {

void PanelFitToRows::Capture(engine::ScrollView* view) {
    _view = view;
    engine::RectTransform* panel = Panel();
    engine::RectTransform* rect = View();
    if (!panel || !rect) return;
    _tallestPanel = panel->spec.sizeDelta.y;
    _viewStretches = rect->spec.anchorMin.y != rect->spec.anchorMax.y;
    // A stretched view's sizeDelta is its difference from the panel: a panel of 1000 and a delta
    // of -200 give a view of 800.
    _tallestView = _viewStretches ? _tallestPanel + rect->spec.sizeDelta.y : rect->spec.sizeDelta.y;
}

engine::RectTransform* PanelFitToRows::View() const {
    return _view ? _view->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
}

engine::RectTransform* PanelFitToRows::Panel() const {
    engine::Node* panel = _view ? _view->GetNode()->Parent() : nullptr;
    return panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
}

void PanelFitToRows::Fit(float leastPanel) const {
    engine::RectTransform* panel = Panel();
    if (!panel || !_view->content || _tallestPanel <= 0) return;
    // Rows just added have not been laid out yet, so the content's size would be out of date
    // without this.
    engine::UiLayout::RebuildNow(_view->content->GetNode());
    FitTo(_view->content->Size().y, leastPanel);
}

void PanelFitToRows::FitTo(float rowsHeight, float leastPanel) const {
    engine::RectTransform* panel = Panel();
    if (!panel || _tallestPanel <= 0) return;
    // With a panel of 1000 and a view of 800, rows of 500 spare 300 and the panel becomes 700;
    // rows of 1200 spare nothing. A leastPanel of 900 caps the spare at 100. The inner max keeps
    // the upper bound from falling below zero, which std::clamp does not allow.
    const float spare =
        std::clamp(_tallestView - rowsHeight, 0.0f, std::max(0.0f, _tallestPanel - leastPanel));
    panel->SetSizeWithCurrentAnchors(1, _tallestPanel - spare);
    if (!_viewStretches) View()->SetSizeWithCurrentAnchors(1, _tallestView - spare);
}

}  // namespace cb
