#include "engine/ui/ui_renderer.h"

#include "engine/platform/letterbox.h"
#include "engine/render/draw_list.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_mask.h"

namespace engine {

namespace {
// Canvases draw above every sorting layer of the world.
constexpr int16_t kCanvasSortLayer = 30000;

void DrawNode(DrawList& list, AtlasTextures* pages, Node* node, float alpha, bool isRoot) {
    if (!node->ActiveSelf()) return;
    // A canvas inside a canvas draws in its own turn, by its own sort order.
    if (!isRoot && node->GetComponent<Canvas>()) return;
    if (auto* group = node->GetComponent<UiGroup>(); group && group->Enabled())
        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    if (alpha <= 0) return;

    UiDrawContext context{list, alpha, {}, pages};
    for (Component* c : node->Components())
        if (auto* g = dynamic_cast<Graphic*>(c); g && g->Enabled() && !g->IsDestroyPending())
            g->Draw(context);

    auto* mask = node->GetComponent<UiMask>();
    auto* rect = node->GetComponent<RectTransform>();
    bool clips = mask && mask->Enabled() && rect;
    if (clips) list.PushClip(rect->WorldRect());
    for (Node* child : node->Children()) DrawNode(list, pages, child, alpha, false);
    if (clips) list.PopClip();
}
}  // namespace

void UiRenderer::DrawCanvas(DrawList& list, Canvas& canvas, AtlasTextures* textPages) {
    if (!canvas.IsLive()) return;
    list.PushSortGroup({kCanvasSortLayer, static_cast<int16_t>(canvas.sortOrder)});
    DrawNode(list, textPages, canvas.GetNode(), 1, true);
    list.PopSortGroup();
}

void UiRenderer::DrawAll(DrawList& list, const Letterbox& fit, AtlasTextures* textPages) {
    // Canvas units (y up) to window pixels (y down) inside the letterbox.
    Affine view{fit.scale, 0, 0, -fit.scale, float(fit.area.x), fit.area.y + fit.canvas.y * fit.scale};
    list.Begin(view, {0, 0, fit.canvas.x, fit.canvas.y}, fit.area);
    for (Canvas* canvas : Canvas::All()) DrawCanvas(list, *canvas, textPages);
}

}  // namespace engine
