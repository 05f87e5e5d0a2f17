/*
 * Turns a spec into SVG text in two stages: names are resolved to part pointers and colours, and
 * the document is then written from that result. Writing only joins strings: a part's body has its
 * key colours swapped, and a glyph is also wrapped in a group that scales and centres it. The look
 * key goes through the same resolving stage, so a spec that cannot be composed has no key either.
 * Parts must be added before a spec that names them is resolved, and the palette is held by
 * pointer, so it must outlive the composer.
 */
#include "engine/art/icon_composer.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/art/palette.h"
#include "engine/values/invariant_text.h"

namespace engine {
namespace {

// How much of the glyph box a glyph fills, and how large a corner badge is.
constexpr float kGlyphFill = 0.86f;
// Shares of the icon's shorter side: at 256 the disc has a radius of 51.2 and stands 10.24 in from
// both edges.
constexpr float kBadgeRadiusShare = 0.2f;
constexpr float kBadgeGlyphShare = 1.5f;  // glyph size over the disc radius
constexpr float kBadgeInset = 0.04f;
constexpr std::string_view kBadgeDisc = "#232c54";
constexpr std::string_view kOutline = "#0b0e1f";
// In the icon's own units, so unlike the radius it does not grow with the icon.
constexpr float kBadgeOutline = 6;

struct Box {
    float x, y, w, h;
};

// Key colours may be written in either case, so they are looked for in a lower-case copy.
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
    // An empty key would be found at every position without moving on, and the loop would not end.
    if (from.empty()) return text;
    // Positions found in the folded copy are used to cut the original, so folding must keep the
    // length.
    std::string folded = AsciiLower(text), key = AsciiLower(from);
    std::string out;
    size_t at = 0, found;
    while ((found = folded.find(key, at)) != std::string::npos) {
        out.append(text, at, found - at);
        out.append(to);
        // Goes on behind the key in the source text, so the replacement itself is not searched in
        // this pass.
        at = found + key.size();
    }
    out.append(text, at, std::string::npos);
    return out;
}

std::string Tinted(const std::string& body, Color tint, std::string_view key, std::string_view shadeKey,
                   std::string_view lightKey) {
    // Alpha is set to 1 in all three swaps: only the tint's hue and brightness reach the drawing,
    // not its transparency.
    std::string out = ReplaceAll(body, key, Palette::Hex(tint.WithAlpha(1)));
    out = ReplaceAll(out, shadeKey, Palette::Hex(Palette::Shade(tint).WithAlpha(1)));
    return ReplaceAll(out, lightKey, Palette::Hex(Palette::Highlight(tint).WithAlpha(1)));
}

// The transform that fits a part's viewBox, centred, into a box.
std::string FitInto(const SvgPart& part, Box box, float share) {
    // The smaller ratio keeps the proportions and lets the whole part fit at a share of 1.
    float scale = std::min(box.w / part.width, box.h / part.height) * share;
    float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
    float px = part.minX + part.width / 2, py = part.minY + part.height / 2;
    // SVG applies the list from right to left: the part's centre goes to the origin, is scaled
    // there, then moves to the box's centre. A 100 x 50 part with its origin at 0 0, in a 256 box
    // at share 0.86, gets translate(128.00 128.00) scale(2.2016) translate(-50.00 -25.00).
    return fmt::format("translate({:.2f} {:.2f}) scale({:.4f}) translate({:.2f} {:.2f})", cx, cy, scale, -px,
                       -py);
}

Box GlyphBox(const SvgPart* frame) {
    if (!frame) return {0, 0, IconComposer::kBareSize, IconComposer::kBareSize};
    auto it = frame->data.find("glyph-box");
    // Four numbers parted by white space: x, y, width, height. Text that does not read so, such as
    // one with commas, or a size that is not positive, falls through to the frame's whole viewBox.
    if (it != frame->data.end()) {
        std::istringstream in(it->second);
        Box box;
        if (in >> box.x >> box.y >> box.w >> box.h && box.w > 0 && box.h > 0) return box;
    }
    return {frame->minX, frame->minY, frame->width, frame->height};
}

// A glyph part fitted into a box, centred, at that share of it, in the tint.
std::string FittedGlyph(const SvgPart& part, Box box, float share, Color tint) {
    std::string out = fmt::format(R"(<g transform="{}">)", FitInto(part, box, share));
    out += Tinted(part.body, tint, IconComposer::kGlyphKey, IconComposer::kGlyphShadeKey,
                  IconComposer::kGlyphLightKey);
    out += "</g>";
    return out;
}

// A badge in a corner of the icon ("topRight", "bottomLeft" and so on): a disc inset from the
// corner, its glyph in the tint.
std::string CornerBadge(const SvgPart& badge, Color tint, std::string_view corner, Box icon) {
    float radius = std::min(icon.w, icon.h) * kBadgeRadiusShare,
          inset = std::min(icon.w, icon.h) * kBadgeInset;
    // No check here: a name without "Right" counts as left and one without "top" as bottom.
    // Resolve has already refused names outside the four.
    bool right = corner.ends_with("Right"), top = corner.starts_with("top");
    // For topRight on a 256 icon at 0 0 the centre is at 194.56, 61.44.
    float cx = right ? icon.x + icon.w - radius - inset : icon.x + radius + inset;
    float cy = top ? icon.y + radius + inset : icon.y + icon.h - radius - inset;
    std::string out =
        fmt::format(R"(<circle cx="{:.2f}" cy="{:.2f}" r="{:.2f}" fill="{}" stroke="{}" stroke-width="{}"/>)",
                    cx, cy, radius, kBadgeDisc, kOutline, kBadgeOutline);
    float side = radius * kBadgeGlyphShare;
    // Share 1, as the badge's size comes from its disc alone; the spec's scale is for the main
    // glyph.
    return out + FittedGlyph(badge, {cx - side / 2, cy - side / 2, side, side}, 1, tint);
}

// Whether a part paints anything in one of its key colours, that is whether a tint shows on it.
bool Tintable(const SvgPart* part, std::initializer_list<std::string_view> keys) {
    // Absent parts arrive as null and count as showing no tint, which LookKey relies on.
    if (!part) return false;
    std::string lower = AsciiLower(part->body);
    return std::any_of(keys.begin(), keys.end(),
                       [&](std::string_view key) { return lower.find(key) != std::string::npos; });
}

}  // namespace

const SvgPart* IconComposer::Glyph(std::string_view name) const {
    // The pointer handed out leads into the map, whose nodes stay put when other parts are added;
    // adding the same name again overwrites the part behind it.
    auto it = glyphs_.find(name);
    return it == glyphs_.end() ? nullptr : &it->second;
}

const SvgPart* IconComposer::Frame(std::string_view name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

std::optional<Color> IconComposer::ColorOf(std::string_view written, const SvgPart* part,
                                           std::string_view what, std::string* error) const {
    std::string name(written);
    // The written colour wins, then the part's own tint, then white. The error below names the
    // colour that was tried, which may be the part's and not the spec's.
    if (name.empty() && part) {
        auto it = part->data.find("tint");
        if (it != part->data.end()) name = it->second;
    }
    if (name.empty()) name = "white";
    std::optional<Color> color = palette_->Resolve(name);
    if (!color && error) *error = fmt::format("{} colour \"{}\" is not in the palette", what, name);
    return color;
}

std::optional<IconComposer::Resolved> IconComposer::Resolve(const IconSpec& spec, std::string* error) const {
    auto fail = [&](std::string why) -> std::optional<Resolved> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Value-initialised, so a part whose name is empty stays null; the conditions below assign the
    // pointer and test it in one go.
    Resolved r{};
    if (!spec.glyph.empty() && !(r.glyph = Glyph(spec.glyph)))
        return fail(fmt::format("glyph \"{}\" is not drawn", spec.glyph));
    if (!spec.frame.empty() && !(r.frame = Frame(spec.frame)))
        return fail(fmt::format("frame \"{}\" is not drawn", spec.frame));
    if (!spec.badge.empty() && !(r.badge = Glyph(spec.badge)))
        return fail(fmt::format("badge glyph \"{}\" is not drawn", spec.badge));
    if (!r.glyph && !r.frame) return fail("neither a glyph nor a frame");
    static const std::set<std::string, std::less<>> corners{"topRight", "topLeft", "bottomRight",
                                                            "bottomLeft"};
    // Checked even when there is no badge, so an empty corner fails as well.
    if (!corners.contains(spec.corner))
        return fail(fmt::format("corner \"{}\" is not one of the four", spec.corner));
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(spec.scale > 0.1f && spec.scale <= 2.f)) return fail("scale must lie above 0.1 and at most 2");
    // All three are looked up before the test, so an unknown colour fails the spec even for an
    // absent part, and with several unknown the error tells of the last.
    auto tint = ColorOf(spec.tint, r.glyph, "tint", error);
    auto frameTint = ColorOf(spec.frameTint, r.frame, "frame", error);
    auto badgeTint = ColorOf(spec.badgeTint, r.badge, "badge", error);
    if (!tint || !frameTint || !badgeTint) return std::nullopt;
    r.tint = *tint, r.frameTint = *frameTint, r.badgeTint = *badgeTint;
    return r;
}

std::optional<std::string> IconComposer::Compose(const IconSpec& spec, std::string* error) const {
    std::optional<Resolved> r = Resolve(spec, error);
    if (!r) return std::nullopt;
    float width = r->frame ? r->frame->width : kBareSize, height = r->frame ? r->frame->height : kBareSize;
    float minX = r->frame ? r->frame->minX : 0, minY = r->frame ? r->frame->minY : 0;

    // Size and viewBox share their numbers, so one unit is one pixel at the natural size.
    std::string out = fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="{2} {3} {0} {1}")",
        width, height, minX, minY);
    if (r->frame) {
        auto slice = r->frame->data.find("slice");
        if (slice != r->frame->data.end()) out += fmt::format(R"( data-slice="{}")", slice->second);
    }
    out += ">";
    // Later elements paint over earlier ones: the frame lies lowest, then the glyph, then the
    // badge.
    if (r->frame) out += Tinted(r->frame->body, r->frameTint, kFrameKey, kFrameShadeKey, kFrameLightKey);
    // At scale 1 the glyph fills 0.86 of its box; at 2 it is fitted to 1.72 of it and may reach
    // outside.
    if (r->glyph) out += FittedGlyph(*r->glyph, GlyphBox(r->frame), kGlyphFill * spec.scale, r->tint);
    if (r->badge) out += CornerBadge(*r->badge, r->badgeTint, spec.corner, {minX, minY, width, height});
    out += "</svg>";
    return out;
}

std::string IconComposer::LookKey(const IconSpec& spec) const {
    std::optional<Resolved> r = Resolve(spec, nullptr);
    if (!r) return {};
    // Colours count only where they show: a tint of an absent part changes nothing.
    auto glyphTint = [](const SvgPart* part, Color tint) {
        return Tintable(part, {kGlyphKey, kGlyphShadeKey, kGlyphLightKey}) ? Palette::Hex(tint)
                                                                           : std::string();
    };
    std::string frameTint =
        Tintable(r->frame, {kFrameKey, kFrameShadeKey, kFrameLightKey}) ? Palette::Hex(r->frameTint) : "";
    // The corner counts only with a badge and the scale only with a glyph. A lone glyph "coin"
    // without key colours, at scale 1, gives coin|||||||1.000 whatever its valid tint or corner.
    return fmt::format("{}|{}|{}|{}|{}|{}|{}|{:.3f}", spec.glyph, glyphTint(r->glyph, r->tint), spec.frame,
                       frameTint, spec.badge, glyphTint(r->badge, r->badgeTint), r->badge ? spec.corner : "",
                       r->glyph ? spec.scale : 1.f);
}

}  // namespace engine
