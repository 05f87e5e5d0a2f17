// A popup's panel that stands only as tall as its list needs: a short list no longer sits at the
// top of a well that is mostly empty, and a long one still scrolls in the panel's full height.
#pragma once

namespace engine {
class RectTransform;
class ScrollView;
}  // namespace engine

namespace cb::list_fitted_panel {

// Lays the panel out at `fullHeight`, measures how much of the scroll's viewport its content
// leaves empty, and takes that much off the panel, down to `leastHeight`.
void Fit(engine::RectTransform& panel, engine::ScrollView& scroll, float fullHeight, float leastHeight);

}  // namespace cb::list_fitted_panel
