// The image widget: a sprite (or a flat colour) filling its rectangle, plain, nine-sliced so that
// corners keep their size, or partly filled for bars and cooldowns. Tinted by its colour and the
// alpha of its groups.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/sprite_mesh.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/ui_sprites.h"
#include "engine/values/enum_names.h"
#include "engine/values/stamped_string.h"

namespace engine {

// Names for the drawing modes, so that markup can write mode="Sliced".
inline const EnumNames& CbEnumNames(SpriteMode) {
    static const EnumNames names("SpriteMode", "Simple, Sliced, Filled");
    return names;
}
inline const EnumNames& CbEnumNames(FillMethod) {
    static const EnumNames names("FillMethod", "Horizontal, Vertical, Radial");
    return names;
}
inline const EnumNames& CbEnumNames(FillOrigin) {
    static const EnumNames names("FillOrigin", "Left, Bottom, Right, Top");
    return names;
}

class UiImage : public Graphic, public LayoutSource {
public:
    // Set by assignment; kept stamped, so that an unchanged path costs no compare a frame.
    StampedString sprite;
    SpriteMode mode = SpriteMode::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool flipX = false;
    bool flipY = false;
    bool preserveAspect = false;
    bool additive = false;
    // Canvas units per border pixel of a sliced sprite (art drawn at twice the size takes 0.5).
    float borderScale = 1;

    // Drawn instead of `sprite` while set: a button's pressed or disabled picture.
    StampedString stateSprite;

    void SetSprite(std::string_view path) { sprite = path; }

    void Draw(UiDrawContext& context) override;
    Answer MeasureLayout(int axis) override;

    template <typename V>
    void VisitFields(V&& visit) {
        VisitGraphicFields(visit);
        visit("sprite", sprite);
        visit("mode", mode);
        visit("fillMethod", fillMethod);
        visit("fillOrigin", fillOrigin);
        visit("fill", fillAmount);
        visit("fillClockwise", fillClockwise);
        visit("flipX", flipX);
        visit("flipY", flipY);
        visit("preserveAspect", preserveAspect);
        visit("additive", additive);
        visit("borderScale", borderScale);
    }

private:
    SpriteMemo natural_;       // where the atlas keeps `sprite`, for measuring and drawing it every frame
    SpriteMemo stateNatural_;  // and `stateSprite`, for fitting and drawing it while it is set
};

}  // namespace engine
