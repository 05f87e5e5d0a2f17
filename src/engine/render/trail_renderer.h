// Leaves a fading ribbon behind its node as it moves, timed by the game's clock. Clear() drops
// it at once (a pooled shot that reappears elsewhere must not draw a streak across the field).
#pragma once
#include <string>

#include "engine/records/fields.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite_source.h"
#include "engine/render/trail.h"

namespace engine {

class TrailRenderer : public Drawable {
public:
    std::string sprite;  // empty: style.region as given

    void SetStyle(const TrailStyle& style) { trail_.SetStyle(style); }
    const TrailStyle& Style() const { return trail_.Style(); }
    void SetEmitting(bool emitting) { trail_.SetEmitting(emitting); }
    bool IsEmitting() const { return trail_.IsEmitting(); }
    void Clear() { trail_.Clear(); }
    const Trail& GetTrail() const { return trail_; }

    FIELDS(sortingLayer, order, sprite)

private:
    void LateUpdate() override;
    void Submit(DrawList& list) override;

    Trail trail_;
    SpriteSource source_;
};

}  // namespace engine
