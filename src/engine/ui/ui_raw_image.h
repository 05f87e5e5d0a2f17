// The image widget for a texture made at run time (a camera's render texture): the texture region
// fills the widget's rectangle, tinted by its colour and the alpha of its groups. Without a texture
// it draws nothing.
#pragma once
#include "engine/render/draw_types.h"
#include "engine/ui/graphic.h"

namespace engine {

class UiRawImage : public Graphic {
public:
    TextureRegion texture;

    void SetTexture(TextureRegion region) { texture = region; }
    void Draw(UiDrawContext& context) override;

    template <typename V>
    void VisitFields(V&& visit) {
        VisitGraphicFields(visit);
    }
};

}  // namespace engine
