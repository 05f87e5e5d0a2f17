/*
 * Turns the widget's rectangle, world matrix and tint into one simple sprite on the draw list.
 */
#include "engine/ui/ui_raw_image.h"

#include "engine/render/draw_list.h"
#include "engine/render/sprite_mesh.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

REGISTER_COMPONENT(UiRawImage);

void UiRawImage::Draw(UiDrawContext& context) {
    RectTransform* rect = GetRectTransform();
    if (!rect || !texture.texture) return;
    const Color tint = DrawnColor(context.alpha);
    if (tint.a <= 0) return;
    SpriteDraw d;
    d.region = texture;
    // The region is stretched to the whole rectangle; with no proportions kept, as UiImage can,
    // the matrix needs no offset.
    d.transform = GetNode()->WorldMatrix();
    d.size = rect->Size();
    d.pivot = rect->spec.pivot;
    d.tint = tint;
    d.mode = SpriteMode::Simple;
    d.key = context.key;
    SpriteMesh::Write(context.list, d);
}

}  // namespace engine
