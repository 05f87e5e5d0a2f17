// The look of the bunker's barrier wave: two rings that leave a point below the bunker a quarter
// second apart and grow past the top of the field as they fade. A ring is drawn as a mesh, a faint
// disc inside a band whose cross-section is a small picture, so that a ring larger than the screen
// costs the atlas only a strip as wide as the band is on screen.
#pragma once
#include <optional>
#include <string>

#include "engine/math/color.h"
#include "engine/records/fields.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite_source.h"

namespace cb {

class BarrierWaveLook : public engine::Drawable {
public:
    // The band's cross-section, wide and short so that it packs between other pictures: its left
    // column lies on the inner edge and is the disc's colour, its right column on the outer edge;
    // it is the same from top to bottom.
    std::string sprite;
    FIELDS(sortingLayer, order, sprite)

private:
    static constexpr int kRings = 2;

    struct Ring {
        float radius = 0;  // half its diameter, in world units
        engine::Color color;
    };

    void Awake() override;
    void Start() override;
    void Update() override;
    void Submit(engine::DrawList& list) override;

    // The ring born `delay` after the look at its age now; none before its birth or after its life.
    std::optional<Ring> RingAt(float delay, engine::Color tint) const;
    std::optional<engine::TextureRegion> BandPicture(const engine::DrawList& list, engine::SpriteSource& band,
                                                     float across);
    void WriteRing(engine::DrawList& list, const Ring& ring, engine::SpriteSource& band);

    float _age = 0;
    engine::Color _tints[kRings];
    // One a ring, so that each keeps the atlas's answer for its own size.
    engine::SpriteSource _bands[kRings];
};

}  // namespace cb
