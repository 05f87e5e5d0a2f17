// Base of everything a canvas draws: a colour, whether it catches touches, and a Draw that writes
// its triangles into the canvas's draw list. Images derive from it here; labels and canvas effects
// derive from it in their own modules.
#pragma once
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/draw_types.h"
#include "engine/scene/component.h"

namespace engine {

class AtlasTextures;
class DrawList;
class RectTransform;

// What a graphic needs to draw itself: the list, the alpha of the groups above it, and the glyph
// pages for text.
struct UiDrawContext {
    DrawList& list;
    float alpha = 1;
    SortKey key;
    AtlasTextures* textPages = nullptr;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    // False for decoration that touches should pass through (labels on buttons, glows).
    bool raycastTarget = true;
    // Laid over the colour by the widget that owns this graphic (pressed and disabled looks).
    Color stateTint = Color::White();

    Color DrawnColor(float alpha) const {
        Color c = color * stateTint;
        c.a *= alpha;
        return c;
    }

    virtual void Draw(UiDrawContext& context) = 0;
    // Whether a touch at this canvas point lands on the graphic; the rectangle by default.
    virtual bool HitsPoint(Vec2 canvasPoint) const;
    RectTransform* GetRectTransform() const;

protected:
    template <typename V>
    void VisitGraphicFields(V& visit) {
        visit("color", color);
        visit("raycastTarget", raycastTarget);
    }
};

}  // namespace engine
