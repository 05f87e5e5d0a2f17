#include "engine/app/probe_hash.h"
#include "engine/render/polyline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/pixel_box_taker.h"

namespace engine {

namespace {
// A cross-section of the strip: its centre, the offset to its left edge, and where it is.
struct Station {
    Vec2 centre;
    Vec2 side;  // left edge = centre + side, right = centre - side
    Color color;
    float u = 0;
    bool joinsPrevious = true;
};

// Points with their neighbours' repeats dropped: a zero-length segment has no direction.
void Distinct(std::span<const Vec2> points, bool loop, std::vector<Vec2>& out) {
    out.clear();
    for (const Vec2& p : points)
        if (out.empty() || (p - out.back()).LengthSquared() > 1e-12f) out.push_back(p);
    if (loop && out.size() > 2 && (out.front() - out.back()).LengthSquared() <= 1e-12f) out.pop_back();
}

// The offset from a point to its left edge: along the bisector of the two segments, long enough
// to keep the width on both, within the mitre limit.
Vec2 JoinSide(Vec2 in, Vec2 out, float halfWidth) {
    Vec2 normalIn = in.Perpendicular(), normalOut = out.Perpendicular();
    Vec2 bisector = (normalIn + normalOut).Normalized();
    if (bisector.LengthSquared() == 0) return normalIn * halfWidth;  // doubles straight back
    float cosHalf = bisector.Dot(normalIn);
    float length = halfWidth / std::max(cosHalf, 1.f / Polyline::kMiterLimit);
    return bisector * length;
}

// Width, colour and texture place along a line: from the per-point values when given, else from the
// style's curve and gradient over the whole length.
struct Strip {
    const LineStyle& style;
    std::span<const float> widths;  // one per point, or none
    std::span<const Color> colors;  // one per point, or none
    size_t pointCount;
    float total;
    bool tile;

    float HalfWidthAt(size_t i, float along) const {
        float w =
            widths.size() == pointCount ? widths[i] : style.width * style.widthCurve.Evaluate(along / total);
        return w * 0.5f;
    }
    Color ColorAt(size_t i, float along) const {
        Color c = colors.size() == pointCount ? colors[i] : style.colors.Evaluate(along / total);
        return c * style.color;
    }
    float UAt(float along) const {
        return tile ? along / style.tileLength + style.textureOffset : along / total;
    }
};

// Tiling: a break at every whole repeat inside the segment from point j to point i, which starts
// `along` the line.
void AddTileBreaks(const Strip& strip, Vec2 from, Vec2 here, Vec2 direction, size_t j, size_t i, float along,
                   float segment, std::vector<Station>& stations) {
    float u0 = strip.UAt(along), u1 = strip.UAt(along + segment);
    for (float repeat = std::floor(u0) + 1; repeat < u1; repeat += 1) {
        float share = (repeat - u0) / (u1 - u0);
        float at = along + segment * share;
        Vec2 centre = Vec2::Lerp(from, here, share);
        float hw = strip.HalfWidthAt(j, at) + (strip.HalfWidthAt(i, at) - strip.HalfWidthAt(j, at)) * share;
        Vec2 side = direction.Perpendicular() * hw;
        Color c = Color::Lerp(strip.ColorAt(j, at), strip.ColorAt(i, at), share);
        stations.push_back({centre, side, c, repeat, true});
        stations.push_back({centre, side, c, repeat, false});
    }
}

// A station at every point (a loop's first once more at its end) with the tiling breaks between.
void AddStations(const Strip& strip, const std::vector<Vec2>& points, bool loop,
                 std::vector<Station>& stations) {
    stations.clear();
    size_t n = points.size();
    float along = 0;
    size_t count = loop ? n + 1 : n;  // a loop ends where it began
    for (size_t k = 0; k < count; ++k) {
        size_t i = k % n;
        Vec2 prev = points[(i + n - 1) % n], here = points[i], next = points[(i + 1) % n];
        Vec2 in = (here - prev).Normalized(), out = (next - here).Normalized();
        if (!loop && i == 0) in = out;
        if (!loop && i == n - 1) out = in;
        if (k > 0) {
            Vec2 from = points[k - 1];
            float segment = Vec2::Distance(from, here);
            if (strip.tile) AddTileBreaks(strip, from, here, in, k - 1, i, along, segment, stations);
            along += segment;
        }
        stations.push_back({here, JoinSide(in, out, strip.HalfWidthAt(i, along)), strip.ColorAt(i, along),
                            strip.UAt(along), k > 0});
        // A point right on a repeat's end starts the next repeat afresh, as a break would.
        float u = stations.back().u;
        if (strip.tile && k > 0 && k + 1 < count && u == std::floor(u)) {
            stations.push_back(stations.back());
            stations.back().joinsPrevious = false;
        }
    }
}

// Two vertices a station, a quad between each two that join.
void WriteMesh(DrawList& list, const Affine& toWorld, const LineStyle& style, bool tile,
               const std::vector<Station>& stations) {
    probe::Ticks probeTicks;
    const bool boxed = !probe::g_oldBox;
    size_t quads = 0;
    for (size_t s = 1; s < stations.size(); ++s) quads += stations[s].joinsPrevious;
    if (quads == 0) return;
    const TextureRegion& r = style.region;
    DrawList::MeshSpan mesh =
        list.AddMesh(r.texture, style.blend, style.key, static_cast<uint32_t>(stations.size() * 2),
                     static_cast<uint32_t>(quads * 6));
    Affine toPixels = list.View() * toWorld;
    // Tiled, u counts repeats; each run between breaks shows one repeat, 0..1 from its start.
    float cycle = 0;
    // The mesh is boxed as its edges are made, not read again at the list's finish.
    PixelBoxTaker box;
    for (size_t s = 0; s < stations.size(); ++s) {
        const Station& st = stations[s];
        if (s == 0 || !st.joinsPrevious) cycle = tile ? std::floor(st.u) : 0;
        float texU = r.u0 + (r.u1 - r.u0) * std::clamp(st.u - cycle, 0.f, 1.f);
        Rgba8 color = Rgba8::From(st.color);
        const Vec2 left = toPixels.Apply(st.centre + st.side), right = toPixels.Apply(st.centre - st.side);
        mesh.vertices[s * 2] = {left, color, {texU, r.v0}};
        mesh.vertices[s * 2 + 1] = {right, color, {texU, r.v1}};
        if (boxed) box.TakeTwo(left, right);
    }
    if (boxed) list.KeepMeshBox(box.Box());
    int32_t* out = mesh.indices;
    for (size_t s = 1; s < stations.size(); ++s) {
        if (!stations[s].joinsPrevious) continue;
        int32_t a = mesh.baseVertex + static_cast<int32_t>((s - 1) * 2), b = a + 2;
        int32_t quad[6] = {a, a + 1, b + 1, a, b + 1, b};
        out = std::copy(quad, quad + 6, out);
    }
}
}  // namespace

float Polyline::Length(std::span<const Vec2> points, bool loop) {
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += Vec2::Distance(points[i - 1], points[i]);
    if (loop && points.size() > 2) length += Vec2::Distance(points.back(), points.front());
    return length;
}

void Polyline::Write(DrawList& list, std::span<const Vec2> input, const Affine& toWorld,
                     const LineStyle& style, std::span<const float> widths, std::span<const Color> colors) {
    // Scratch kept between calls, so a frame of lines allocates nothing once warm.
    thread_local std::vector<Vec2> points;
    thread_local std::vector<Station> stations;
    bool perPoint = widths.size() == input.size() || colors.size() == input.size();
    if (perPoint) {
        points.assign(input.begin(), input.end());  // keep the pairing with widths and colours
    } else {
        Distinct(input, style.loop, points);
    }
    bool loop = style.loop && points.size() > 2;
    if (points.size() < 2) return;
    float total = Length(points, loop);
    if (total <= 0) return;
    bool tile = style.textureMode == LineTextureMode::Tile && style.tileLength > 0;
    Strip strip{style, widths, colors, input.size(), total, tile};
    AddStations(strip, points, loop, stations);
    WriteMesh(list, toWorld, style, tile, stations);
}

}  // namespace engine
