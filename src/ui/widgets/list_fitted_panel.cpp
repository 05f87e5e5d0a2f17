/*
 * Sizes the panel in two passes, because the spare room can only be measured after a layout.
 */
#include "ui/widgets/list_fitted_panel.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"

namespace cb::list_fitted_panel {

namespace {
constexpr int kVertical = 1;
}  // namespace

void Fit(engine::RectTransform& panel, engine::ScrollView& scroll, float fullHeight, float leastHeight) {
    panel.SetSizeWithCurrentAnchors(kVertical, fullHeight);
    engine::UiLayout::RebuildNow(panel.GetNode());
    if (!scroll.viewport || !scroll.content) return;
    // With fullHeight 800, a viewport of 600 and content of 450, spare is 150 and the panel
    // becomes 650; longer content gives 0.
    const float spare = std::max(0.f, scroll.viewport->LocalRect().h - scroll.content->LocalRect().h);
    panel.SetSizeWithCurrentAnchors(kVertical, std::max(leastHeight, fullHeight - spare));
    engine::UiLayout::RebuildNow(panel.GetNode());
}

}  // namespace cb::list_fitted_panel
