#include "engine/ui/ui_renderer.h"

#include <optional>

#include "engine/platform/letterbox.h"
#include "engine/render/draw_list.h"
#include "engine/render/drawable.h"
#include "engine/scene/component_kinds.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_mask.h"
#include "engine/values/scratch_list.h"

namespace engine {

namespace {
// Canvases draw above every sorting layer of the world.
constexpr int16_t kCanvasSortLayer = 30000;

enum Kind : uint32_t {
    kCanvas = 1,
    kGroup = 2,
    kGraphic = 4,
    kMask = 8,
    kRect = 16,
    kImage = 32,
    kDrawable = 64
};

uint32_t Kinds(const Component* c) {
    return ComponentKinds<Canvas, UiGroup, Graphic, UiMask, RectTransform, UiImage, Drawable>(c);
}

// The parts of a node that drawing uses, as GetComponent finds them: the first of each that is not
// destroyed.
struct DrawnParts {
    Canvas* canvas = nullptr;
    UiGroup* group = nullptr;
    UiMask* mask = nullptr;
    RectTransform* rect = nullptr;
    bool graphics = false;
    bool drawables = false;
};

DrawnParts PartsOf(const Node* node) {
    DrawnParts parts;
    for (Component* c : node->Components()) {
        const uint32_t kinds = Kinds(c);
        if (!kinds) continue;
        parts.graphics |= (kinds & kGraphic) != 0;
        parts.drawables |= (kinds & kDrawable) != 0;
        if (c->IsDestroyed()) continue;
        if ((kinds & kCanvas) && !parts.canvas) parts.canvas = static_cast<Canvas*>(c);
        if ((kinds & kGroup) && !parts.group) parts.group = static_cast<UiGroup*>(c);
        if ((kinds & kMask) && !parts.mask) parts.mask = static_cast<UiMask*>(c);
        if ((kinds & kRect) && !parts.rect) parts.rect = static_cast<RectTransform*>(c);
    }
    return parts;
}

// A drawable inside a canvas (an emitter in a popup) is the canvas's to draw, among its widgets
// and in their order; the cameras leave it out from then on.
void DrawClaimed(DrawList& list, Node* node) {
    list.OverrideKeys(SortKey{});
    for (Component* c : node->Components()) {
        if (!(Kinds(c) & kDrawable)) continue;
        auto* drawable = static_cast<Drawable*>(c);
        drawable->SetClaimed(true);
        if (drawable->IsLive()) drawable->SubmitTo(list);
    }
    list.OverrideKeys(std::nullopt);
}

void DrawNode(DrawList& list, AtlasTextures* pages, Node* node, float alpha, bool isRoot) {
    if (!node->ActiveSelf()) return;
    const DrawnParts parts = PartsOf(node);
    // A canvas inside a canvas draws in its own turn, by its own sort order.
    if (!isRoot && parts.canvas) return;
    if (UiGroup* group = parts.group; group && group->Enabled())
        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    if (alpha <= 0) return;

    if (parts.graphics) {
        UiDrawContext context{list, alpha, {}, pages};
        // An image draws inside its rectangle: one wholly outside the clip (a list's rows scrolled
        // away) is passed over before its picture is looked up or rasterised.
        std::optional<bool> seen;
        for (Component* c : node->Components()) {
            const uint32_t kinds = Kinds(c);
            if (!(kinds & kGraphic)) continue;
            auto* g = static_cast<Graphic*>(c);
            if (!g->Enabled() || g->IsDestroyPending()) continue;
            if ((kinds & kImage) && parts.rect) {
                if (!seen) seen = list.IsVisible(parts.rect->WorldRect());
                if (!*seen) continue;
            }
            g->Draw(context);
        }
    }
    if (parts.drawables) DrawClaimed(list, node);

    bool clips = parts.mask && parts.mask->Enabled() && parts.rect;
    if (clips) list.PushClip(parts.rect->WorldRect());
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
    ScratchList<Canvas*> canvases;
    Canvas::All(*canvases);
    for (Canvas* canvas : *canvases) DrawCanvas(list, *canvas, textPages);
}

}  // namespace engine
