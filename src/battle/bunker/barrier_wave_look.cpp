#include "battle/bunker/barrier_wave_look.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/math/rect.h"
#include "engine/render/draw_list.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(BarrierWaveLook);

namespace {
constexpr float kEndDiameter = 48;    // world units across at the end of a ring's life
constexpr float kBirthShare = 0.05f;  // of that at its birth; it grows evenly
constexpr float kLife = 1.1f;
constexpr float kRingSpacing = 0.25f;  // seconds between the rings' births
// Each ring's tint lies somewhere between these two, at a share drawn when the look wakes.
constexpr engine::Color kTint = engine::Color::White();
constexpr engine::Color kTintAlt = engine::Color::Rgba8(0xc9, 0xf3, 0xff);
// Opacity over a ring's life: it fades a little, then out from this share of it.
constexpr float kFadeFrom = 0.6f;
constexpr float kOpacityAtFade = 0.8f;
// The band's edges, the picture's left and right columns, as shares of the ring's half diameter:
// the stripes inside it lie where a ring of that diameter has them.
constexpr float kBandInner = 204.0f / 256.0f;
constexpr float kBandOuter = 250.0f / 256.0f;
// Sides of the polygons that stand for circles: a ring as wide as four screens strays from a
// circle by under half a pixel.
constexpr int kSegments = 192;

const std::array<engine::Vec2, kSegments>& UnitCircle() {
    static const std::array<engine::Vec2, kSegments> points = [] {
        std::array<engine::Vec2, kSegments> made;
        for (int k = 0; k < kSegments; ++k) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / kSegments;
            made[k] = {std::cos(angle), std::sin(angle)};
        }
        return made;
    }();
    return points;
}

float OpacityAt(float share) {
    if (share < kFadeFrom) return 1 - (1 - kOpacityAtFade) * share / kFadeFrom;
    return kOpacityAtFade * (1 - share) / (1 - kFadeFrom);
}
}  // namespace

// Like every effect, the look takes one number from the game's seeded source when it wakes: half of
// its bits for each ring's tint.
void BarrierWaveLook::Awake() {
    const uint32_t drawn = engine::Random::Global().NextU32();
    for (int i = 0; i < kRings; ++i) {
        const auto share = static_cast<float>((drawn >> (16 * i)) & 0xffffu) / 0xffff;
        _tints[i] = engine::Color::Lerp(kTint, kTintAlt, share);
    }
}

void BarrierWaveLook::Start() { _age = 0; }

void BarrierWaveLook::Update() { _age += engine::Time::Delta(); }

std::optional<BarrierWaveLook::Ring> BarrierWaveLook::RingAt(float delay, engine::Color tint) const {
    const float share = (_age - delay) / kLife;
    // Nothing shows before the look's first frame has passed (the template, switched off as the
    // battle starts, never draws).
    if (share <= 0 || share >= 1) return std::nullopt;
    const float diameter = kEndDiameter * (kBirthShare + (1 - kBirthShare) * share);
    return Ring{diameter / 2, tint.WithAlpha(tint.a * OpacityAt(share))};
}

void BarrierWaveLook::Submit(engine::DrawList& list) {
    if (sprite.empty()) return;
    for (int i = 0; i < kRings; ++i)
        if (auto ring = RingAt(static_cast<float>(i) * kRingSpacing, _tints[i]))
            WriteRing(list, *ring, _bands[i]);
}

// The band's picture for a band `across` pixels wide on screen, its own proportions kept.
std::optional<engine::TextureRegion> BarrierWaveLook::BandPicture(const engine::DrawList& list,
                                                                  engine::SpriteSource& band, float across) {
    if (!band.Resolve(sprite)) return std::nullopt;
    const engine::Vec2 natural = band.NaturalSize();
    return band.Acquire(sprite, across, across * natural.y / natural.x, list.grey);
}

// A fan for the disc and a strip for the band, sharing the inner edge's vertices so that no seam
// shows; the fan takes the picture's left column, the disc's colour.
void BarrierWaveLook::WriteRing(engine::DrawList& list, const Ring& ring, engine::SpriteSource& band) {
    const engine::Affine& world = GetNode()->WorldMatrix();
    const float scale = world.Scale().x;
    const float outer = ring.radius * kBandOuter, inner = ring.radius * kBandInner;
    const float side = 2 * outer * scale;
    if (!list.IsVisible(engine::Rect::FromCenter(world.Apply({0, 0}), {side, side}))) return;
    const auto region = BandPicture(list, band, (outer - inner) * scale * list.PixelsPerUnit());
    if (!region) return;

    engine::DrawList::MeshSpan mesh =
        list.AddMesh(region->texture, engine::BlendMode::Additive, Key(), 1 + 2 * kSegments, 9 * kSegments);
    const engine::Affine toPixels = list.View() * world;
    const engine::Rgba8 color = engine::Rgba8::From(ring.color);
    const float v = (region->v0 + region->v1) / 2;
    mesh.vertices[0] = {toPixels.Apply({0, 0}), color, {region->u0, v}};
    const auto& circle = UnitCircle();
    for (int k = 0; k < kSegments; ++k) {
        mesh.vertices[1 + 2 * k] = {toPixels.Apply(circle[k] * inner), color, {region->u0, v}};
        mesh.vertices[2 + 2 * k] = {toPixels.Apply(circle[k] * outer), color, {region->u1, v}};
    }
    int32_t* out = mesh.indices;
    const int32_t centre = mesh.baseVertex;
    for (int k = 0; k < kSegments; ++k) {
        const int32_t in0 = centre + 1 + 2 * k, in1 = centre + 1 + 2 * ((k + 1) % kSegments);
        const int32_t triangles[9] = {centre, in0, in1, in0, in0 + 1, in1 + 1, in0, in1 + 1, in1};
        out = std::copy(triangles, triangles + 9, out);
    }
}

}  // namespace cb
