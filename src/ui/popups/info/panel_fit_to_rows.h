// A popup's panel as tall as the rows of its scroll view, up to the height that its template gives
// it, past which the rows scroll: a list of four chances stood in a panel for twenty, a band of
// empty panel under its rows. A view that stretches over the panel follows it; a view of its own
// height is made as much shorter as the panel.
#pragma once
#include "engine/object/ref.h"

namespace engine {
class RectTransform;
class ScrollView;
}  // namespace engine

namespace cb {

class PanelFitToRows {
public:
    // Reads the template's heights, before any fitting: the panel is the view's parent.
    void Capture(engine::ScrollView* view);
    // Sets the panel's height to the rows' as they stand now, and to at least leastPanel (room for
    // a note where there are no rows).
    void Fit(float leastPanel = 0) const;
    // The same for rows that will be this tall once they are all made.
    void FitTo(float rowsHeight, float leastPanel = 0) const;
    float TallestPanel() const { return _tallestPanel; }

private:
    engine::RectTransform* Panel() const;
    engine::RectTransform* View() const;

    engine::Ref<engine::ScrollView> _view;
    float _tallestPanel = 0;
    float _tallestView = 0;
    bool _viewStretches = false;
};

}  // namespace cb
