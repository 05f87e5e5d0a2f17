/*
 * Draws a closed dashed line by giving a line renderer a ring of points and a small painted
 * picture that repeats along it. Awake finds the sprite and the line, OnEnable builds the outline,
 * and OnSettingsChanged goes through both steps again. UpdateOutline gathers the points, measures
 * the ring and hands its length to UpdateDashTexture, which repaints or rescales the picture when
 * the remembered values no longer match the settings. Painting runs through PatternAlpha pixel by
 * pixel and ends in the sprite atlas, so it needs a current Graphics; without one the points are
 * still set but no pattern is painted.
 */
#include "core/assets/sprite_dashed_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/log/log.h"
#include "engine/physics/polygon_collider.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {
namespace {

// Room reserved up front; a shape with more points still fits, the buffer then grows.
constexpr size_t kShapeBufferCapacity = 512;
// Floor for dash plus gap, so that two zero lengths do not end in a division by zero.
constexpr float kMinCycle = 0.0001f;
constexpr float kMinLength = 0.0001f;
constexpr float kMinPortion = 0.00001f;

// Equal within a millionth of the larger magnitude, as the cached pattern values are compared.
bool Approximately(float a, float b) {
    const float scale = std::max(std::abs(a), std::abs(b)) * 1e-6f;
    // The tiny floor makes two zeros equal: their scale is 0, and 0 < 0 would call them different
    // and rewrite an unchanged zero setting on each update.
    return std::abs(b - a) < std::max(scale, std::numeric_limits<float>::denorm_min() * 8);
}

float Perimeter(const std::vector<engine::Vec2>& points) {
    float total = 0;
    // The modulo adds the closing side from the last point back to the first: a unit square gives
    // 4, not 3. No points give 0.
    for (size_t i = 0; i < points.size(); ++i)
        total += engine::Vec2::Distance(points[i], points[(i + 1) % points.size()]);
    return total;
}

}  // namespace

// One list for all outlines, so its content holds only until the next CollectOutlinePoints call,
// on whichever node that is.
std::vector<engine::Vec2>& SpriteDashedOutline::shapeBuffer() {
    static std::vector<engine::Vec2> buffer = [] {
        std::vector<engine::Vec2> b;
        b.reserve(kShapeBufferCapacity);
        return b;
    }();
    return buffer;
}

void SpriteDashedOutline::Awake() {
    spriteRenderer = engine::Ref<engine::SpriteRenderer>(GetNode()->GetComponent<engine::SpriteRenderer>());
    EnsureLineRenderer();
    ApplyRendererDefaults();
}

void SpriteDashedOutline::OnEnable() { UpdateOutline(); }

// The line stays just above its sprite, wherever the sprite is moved in the sort.
void SpriteDashedOutline::LateUpdate() {
    if (!spriteRenderer || !lineRenderer) return;
    lineRenderer->sortingLayer = spriteRenderer->sortingLayer;
    lineRenderer->order = spriteRenderer->order + 1;
}

void SpriteDashedOutline::OnSettingsChanged() {
    // A disabled or inactive outline is left alone; OnEnable rebuilds the points and pattern
    // later.
    if (!Enabled() || !GetNode()->ActiveInHierarchy()) return;
    // Awake may have found no sprite renderer, so an empty reference is looked up once more.
    if (!spriteRenderer)
        spriteRenderer =
            engine::Ref<engine::SpriteRenderer>(GetNode()->GetComponent<engine::SpriteRenderer>());
    EnsureLineRenderer();
    ApplyRendererDefaults();
    UpdateOutline();
}

void SpriteDashedOutline::OnDestroy() {
    runtimeMaterial.reset();
    dashTexture.clear();
}

void SpriteDashedOutline::EnsureLineRenderer() {
    if (lineRenderer) return;
    engine::LineRenderer* line = GetNode()->GetOrAddComponent<engine::LineRenderer>();
    lineRenderer = engine::Ref<engine::LineRenderer>(line);
}

void SpriteDashedOutline::ApplyRendererDefaults() {
    if (!lineRenderer) return;
    if (spriteRenderer) {
        lineRenderer->sortingLayer = spriteRenderer->sortingLayer;
        lineRenderer->order = spriteRenderer->order + 1;
    }
    engine::LineStyle& style = lineRenderer->style;
    style.width = lineWidth;
    lineRenderer->useWorldSpace = false;
    // The pattern is opaque where it has dashes: the colour's own alpha plays no part.
    engine::Color opaque = lineColor;
    opaque.a = 1;
    style.colors = engine::ColorGradient::Between(opaque, opaque);
    // Stretch is the state without a pattern; it becomes Tile below once the material exists, so
    // that the picture repeats instead of being drawn out over the whole line.
    style.textureMode = engine::LineTextureMode::Stretch;
    EnsureRuntimeMaterial();
    if (runtimeMaterial) style.textureMode = engine::LineTextureMode::Tile;
}

// The pattern is painted into the sprite atlas, so a line can only carry one while there is
// something that draws.
void SpriteDashedOutline::EnsureRuntimeMaterial() {
    // Made once and then kept. Without a Graphics it stays null, and the next caller tries again.
    if (runtimeMaterial) return;
    if (!engine::Graphics::Current()) {
        engine::Log::Error("{}", kMissingShaderError);
        return;
    }
    runtimeMaterial = std::make_shared<RuntimeMaterial>();
    runtimeMaterial->name = GetNode()->Name() + kMaterialSuffix;
}

std::vector<engine::Vec2> SpriteDashedOutline::CollectOutlinePoints(
    const engine::SpriteRenderer& sprite) const {
    std::vector<engine::Vec2>& buffer = shapeBuffer();
    buffer.clear();
    for (engine::PolygonCollider* shape : GetNode()->GetComponents<engine::PolygonCollider>()) {
        buffer.assign(shape->Points().begin(), shape->Points().end());
        // The first collider with at least three points wins; a smaller one is overwritten by the
        // next.
        if (buffer.size() > 2) break;
    }
    // Returned by value, so the caller's points survive the next use of the shared buffer.
    if (buffer.size() > 2) return buffer;

    std::vector<engine::Vec2> ellipse;
    if (fallbackSegments <= 0) return ellipse;
    engine::Vec2 size = const_cast<engine::SpriteRenderer&>(sprite).DrawnSize();
    // The pivot, in the sprite's units from its lower-left corner, less half the size: the origin
    // for a centred pivot.
    engine::Vec2 centre{sprite.pivot.x * size.x - size.x / 2, sprite.pivot.y * size.y - size.y / 2};
    ellipse.reserve(static_cast<size_t>(fallbackSegments));
    // Stops one step short of the full turn because the line's loop closes the ring. With 32
    // segments, i = 8 is a quarter turn, the top of the ellipse, and i = 31 is the last point.
    for (int i = 0; i < fallbackSegments; ++i) {
        const float angle =
            static_cast<float>(i) / static_cast<float>(fallbackSegments) * 2.0f * std::numbers::pi_v<float>;
        ellipse.push_back({centre.x + std::cos(angle) * size.x / 2, centre.y + std::sin(angle) * size.y / 2});
    }
    return ellipse;
}

void SpriteDashedOutline::UpdateOutline() {
    if (!spriteRenderer || spriteRenderer->sprite.empty() || !lineRenderer) return;
    std::vector<engine::Vec2> points = CollectOutlinePoints(*spriteRenderer);
    // Too few points, for example when fallbackSegments is 0 or 1, remove the old line rather than
    // leave it standing.
    if (points.size() < 2) {
        lineRenderer->points.clear();
        return;
    }
    // The loop draws the closing side that Perimeter has counted; the two must agree or the dashes
    // would not fit the length.
    lineRenderer->style.loop = true;
    lineRenderer->useWorldSpace = false;
    lineRenderer->SetPositions(points);
    ApplyDashPattern(points);
}

void SpriteDashedOutline::ApplyDashPattern(const std::vector<engine::Vec2>& points) {
    if (!lineRenderer || points.size() < 2) return;
    UpdateDashTexture(Perimeter(points));
}

// Needs a line renderer, which ApplyDashPattern checks beforehand.
void SpriteDashedOutline::UpdateDashTexture(float perimeter) {
    EnsureRuntimeMaterial();
    if (!runtimeMaterial) return;
    const float cycle = std::max(dashLength + gapLength, kMinCycle);
    // The dash's share of one cycle: 0.2 with a gap of 0.1 gives about 0.667. The clamp covers
    // negative lengths.
    const float dashPortion = std::clamp(dashLength / cycle, 0.0f, 1.0f);

    // The portion alone is not enough: going from 0.2 and 0.1 to 0.4 and 0.2 keeps 0.667, yet the
    // shape of the dash's ends depends on its real length and width.
    const bool repaint =
        dashTexture.empty() || cachedResolution != dashTextureResolution ||
        !Approximately(cachedDashPortion, dashPortion) ||
        !Approximately(cachedEdgeSoftness, dashEdgeSoftness) || !Approximately(cachedLineWidth, lineWidth) ||
        !Approximately(cachedDashLength, dashLength) ||
        cachedFilterMode != static_cast<int>(dashFilterMode) || runtimeMaterial->mainTexture.empty();
    if (repaint) RebuildDashTexture(dashPortion);

    engine::LineStyle& style = lineRenderer->style;
    if (!Approximately(cachedPerimeter, perimeter) || !Approximately(cachedCycle, cycle)) {
        // As many whole pattern cycles as fit around the outline, at least one.
        runtimeMaterial->textureScale = {std::max(perimeter / cycle, 1.0f), 1};
        // A perimeter of 3 with a cycle of 0.3 gives a scale of 10 and tiles 0.3 long. A perimeter
        // of 0.2 is shorter than the cycle, so the scale is held at 1 and the single tile shrinks
        // to 0.2.
        style.tileLength = perimeter / runtimeMaterial->textureScale.x;
        cachedPerimeter = perimeter;
        cachedCycle = cycle;
    }
    if (!Approximately(cachedOffset, dashOffset)) {
        runtimeMaterial->textureOffset = {dashOffset, 0};
        style.textureOffset = dashOffset;
        cachedOffset = dashOffset;
    }
}

float SpriteDashedOutline::PatternAlpha(int x, int y, int resolution, float dashPortion, float dashLength,
                                        float lineWidth, float edgeSoftness) {
    const float L = std::max(dashLength, kMinLength);
    const float W = std::max(lineWidth, kMinLength);
    const float S = std::max(edgeSoftness, kMinLength);
    const float P = std::max(dashPortion, kMinPortion);
    // Half the fully opaque stretch. A dash 0.2 long and 0.05 wide gives 0.075; one no longer than
    // its width gives 0, so it fades from its middle outwards.
    const float inner = std::max(L / 2 - W / 2, 0.0f);
    const float r = static_cast<float>(resolution);
    // Sampled at the pixel's centre. For rows inside the picture ey is therefore below zero, and
    // the fading comes from the dash's ends.
    const float v = (static_cast<float>(y) + 0.5f) / r;
    const float ey = std::abs(W * (v - 0.5f)) - W / 2;
    const float u = (static_cast<float>(x) + 0.5f) / r;
    // The rest of the cycle is gap. With a portion of 0.667 and 128 columns, columns 0 to 84
    // belong to the dash and 85 to 127 are empty.
    if (u > dashPortion) return 0;
    const float t = std::min(u / P, 1.0f);
    const float ex = std::abs(L * (t - 0.5f)) - inner;
    // Signed distance to the dash's rectangle, 2 * inner long and W thick.
    const float outside =
        std::sqrt(std::max(ey, 0.0f) * std::max(ey, 0.0f) + std::max(ex, 0.0f) * std::max(ex, 0.0f));
    const float distance = std::min(std::max(ex, ey), 0.0f) + outside;
    // Opaque inside, then falling to 0 over the softness: with S = 0.02, a point 0.005 past the
    // inner stretch gets 0.75.
    return std::clamp(1 - distance / S, 0.0f, 1.0f);
}

// The caller must have made the runtime material. An early return leaves the remembered values
// untouched, so the next update tries again.
void SpriteDashedOutline::RebuildDashTexture(float dashPortion) {
    engine::Graphics* graphics = engine::Graphics::Current();
    if (!graphics || !lineRenderer) return;
    const int resolution = std::max(dashTextureResolution, 1);
    engine::Image pattern(resolution, resolution);
    for (int y = 0; y < resolution; ++y)
        for (int x = 0; x < resolution; ++x) {
            // Only the alpha carries the pattern; the line's colour is set in
            // ApplyRendererDefaults.
            engine::Color pixel = engine::Color::White();
            pixel.a = PatternAlpha(x, y, resolution, dashPortion, dashLength, lineWidth, dashEdgeSoftness);
            pattern.Set(x, y, pixel);
        }
    // Named after the node, and told apart from other outlines on nodes of the same name.
    static int s_serial = 0;
    if (dashTexture.empty())
        dashTexture = GetNode()->Name() + kTextureSuffix + "#" + std::to_string(++s_serial);
    // Adding the name again replaces the old pattern in the atlas.
    graphics->Atlas().AddImage(dashTexture, std::move(pattern));
    runtimeMaterial->mainTexture = dashTexture;
    lineRenderer->sprite = dashTexture;
    cachedDashPortion = dashPortion;
    cachedDashLength = dashLength;
    // The setting as given, not the value raised to 1: UpdateDashTexture compares it with the raw
    // setting, and a setting of 0 would otherwise repaint on every update.
    cachedResolution = dashTextureResolution;
    cachedEdgeSoftness = dashEdgeSoftness;
    cachedLineWidth = lineWidth;
    cachedFilterMode = static_cast<int>(dashFilterMode);
}

REGISTER_COMPONENT(SpriteDashedOutline);

}  // namespace cb
