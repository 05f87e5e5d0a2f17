#include "engine/render/svg_outlines.h"

#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include <pugixml.hpp>

#include "engine/render/svg_text.h"

namespace engine {

namespace {
// The rasteriser's quarter circle: its control points lie this far along the tangents.
constexpr float kKappa90 = 0.5522847493f;
// Below these radii the rasteriser draws a rectangle with square corners.
constexpr float kLeastCornerX = 0.00001f, kLeastCornerY = 0.0001f;
// Digits enough for any float to come back as itself.
constexpr int kFloatDigits = 9;

std::optional<float> Attribute(pugi::xml_node shape, const char* name, float missing) {
    pugi::xml_attribute attribute = shape.attribute(name);
    if (!attribute) return missing;
    return RasteriserNumber(attribute.value());
}

// Path data built from the rasteriser's own points, each written so that it reads back as itself.
class PathText {
public:
    void MoveTo(float x, float y) {
        text_ += 'M';
        Point(x, y);
        x_ = x, y_ = y;
    }
    // A line to where the outline already is adds nothing, and is left out.
    void LineTo(float x, float y) {
        if (x == x_ && y == y_) return;
        text_ += 'L';
        Point(x, y);
        x_ = x, y_ = y;
    }
    void CubicTo(float x1, float y1, float x2, float y2, float x, float y) {
        if (x1 == x_ && y1 == y_ && x2 == x_ && y2 == y_ && x == x_ && y == y_) return;
        text_ += 'C';
        Point(x1, y1), text_ += ' ', Point(x2, y2), text_ += ' ', Point(x, y);
        x_ = x, y_ = y;
    }
    // None when some number would not read back as itself.
    std::optional<std::string> Text() && {
        if (!exact_) return std::nullopt;
        return std::move(text_);
    }

private:
    void Point(float x, float y) {
        Number(x);
        text_ += ',';
        Number(y);
    }
    // The shortest form that reads back as itself; the rasteriser sums its digits otherwise than a
    // correctly rounded reading, so a shortest form next to a rounding edge gets all its digits.
    void Number(float value) {
        char digits[32];
        for (const bool shortest : {true, false}) {
            const auto [end, ec] = shortest ? std::to_chars(digits, digits + sizeof digits, value)
                                            : std::to_chars(digits, digits + sizeof digits, value,
                                                            std::chars_format::general, kFloatDigits);
            if (ec != std::errc()) continue;
            const std::string_view text(digits, end);
            const std::optional<float> read = RasteriserNumber(text);
            if (read && std::bit_cast<uint32_t>(*read) == std::bit_cast<uint32_t>(value)) {
                text_ += text;
                return;
            }
        }
        exact_ = false;
    }

    std::string text_;
    float x_ = 0, y_ = 0;
    bool exact_ = true;
};

// The rasteriser's ellipse: four quarter arcs from its rightmost point, clockwise on screen.
std::optional<std::string> EllipsePath(float cx, float cy, float rx, float ry) {
    PathText path;
    path.MoveTo(cx + rx, cy);
    path.CubicTo(cx + rx, cy + ry * kKappa90, cx + rx * kKappa90, cy + ry, cx, cy + ry);
    path.CubicTo(cx - rx * kKappa90, cy + ry, cx - rx, cy + ry * kKappa90, cx - rx, cy);
    path.CubicTo(cx - rx, cy - ry * kKappa90, cx - rx * kKappa90, cy - ry, cx, cy - ry);
    path.CubicTo(cx + rx * kKappa90, cy - ry, cx + rx, cy - ry * kKappa90, cx + rx, cy);
    return std::move(path).Text();
}

// The rasteriser's rounded rectangle: from the top side's left end, clockwise on screen.
std::optional<std::string> RoundedRectPath(float x, float y, float w, float h, float rx, float ry) {
    const float k = 1 - kKappa90;
    PathText path;
    path.MoveTo(x + rx, y);
    path.LineTo(x + w - rx, y);
    path.CubicTo(x + w - rx * k, y, x + w, y + ry * k, x + w, y + ry);
    path.LineTo(x + w, y + h - ry);
    path.CubicTo(x + w, y + h - ry * k, x + w - rx * k, y + h, x + w - rx, y + h);
    path.LineTo(x + rx, y + h);
    path.CubicTo(x + rx * k, y + h, x, y + h - ry * k, x, y + h - ry);
    path.LineTo(x, y + ry);
    path.CubicTo(x, y + ry * k, x + rx * k, y, x + rx, y);
    return std::move(path).Text();
}

std::optional<std::string> CircleAsPath(pugi::xml_node shape) {
    auto cx = Attribute(shape, "cx", 0), cy = Attribute(shape, "cy", 0), r = Attribute(shape, "r", 0);
    if (!cx || !cy || !r || !(*r > 0)) return std::nullopt;
    return EllipsePath(*cx, *cy, *r, *r);
}

std::optional<std::string> EllipseAsPath(pugi::xml_node shape) {
    auto cx = Attribute(shape, "cx", 0), cy = Attribute(shape, "cy", 0);
    auto rx = Attribute(shape, "rx", 0), ry = Attribute(shape, "ry", 0);
    if (!cx || !cy || !rx || !ry || !(*rx > 0 && *ry > 0)) return std::nullopt;
    return EllipsePath(*cx, *cy, *rx, *ry);
}

// Only a rectangle with round corners: a square one's closing line has a length.
std::optional<std::string> RoundedRectAsPath(pugi::xml_node shape) {
    auto x = Attribute(shape, "x", 0), y = Attribute(shape, "y", 0);
    auto w = Attribute(shape, "width", 0), h = Attribute(shape, "height", 0);
    auto rx = Attribute(shape, "rx", -1), ry = Attribute(shape, "ry", -1);
    if (!x || !y || !w || !h || !rx || !ry || !(*w > 0 && *h > 0)) return std::nullopt;
    // The corner radii as the rasteriser settles them: one given stands for both, and each is at
    // most half its side. A negative one, which readers take otherwise, stays as it is.
    if (shape.attribute("rx") && *rx < 0) return std::nullopt;
    if (shape.attribute("ry") && *ry < 0) return std::nullopt;
    float cornerX = *rx, cornerY = *ry;
    if (cornerX < 0 && cornerY > 0) cornerX = cornerY;
    if (cornerY < 0 && cornerX > 0) cornerY = cornerX;
    cornerX = std::min(std::max(cornerX, 0.f), *w / 2.0f);
    cornerY = std::min(std::max(cornerY, 0.f), *h / 2.0f);
    if (cornerX < kLeastCornerX || cornerY < kLeastCornerY) return std::nullopt;
    return RoundedRectPath(*x, *y, *w, *h, cornerX, cornerY);
}

// A number's text in path data as the rasteriser splits it: "1.5.5" is 1.5 and .5, "-1-2" -1 and -2.
std::string_view NextNumber(std::string_view d, size_t& at) {
    auto digit = [&](size_t i) { return i < d.size() && std::isdigit(static_cast<unsigned char>(d[i])); };
    const size_t from = at;
    if (at < d.size() && (d[at] == '+' || d[at] == '-')) ++at;
    while (digit(at)) ++at;
    if (at < d.size() && d[at] == '.') {
        ++at;
        while (digit(at)) ++at;
    }
    if (at < d.size() && (d[at] == 'e' || d[at] == 'E') &&
        (digit(at + 1) || (at + 2 < d.size() && (d[at + 1] == '+' || d[at + 1] == '-') && digit(at + 2)))) {
        at += 2;
        while (digit(at)) ++at;
    }
    return d.substr(from, at - from);
}

// Path data without each close that comes where its subpath already ends: a subpath of absolute
// moves, lines and curves whose last point is written as its first, closed before a move or the
// end. Anything else (relative steps, arcs, whose end the rasteriser works out, a close that more
// steps follow) stays as it is. None when nothing goes.
std::optional<std::string> WithoutClosesAtTheStart(std::string_view d) {
    std::string kept;
    size_t copiedTo = 0;
    std::string_view first[2], last[2];  // the subpath's first point and its latest two numbers
    int numbersSinceMove = -1;           // -1: no move yet
    char command = 0;
    bool exact = true;  // the subpath's steps end where their numbers say
    for (size_t at = 0; at < d.size();) {
        const char c = d[at];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
            ++at;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') {
            const size_t letter = at++;
            if (c == 'Z' || c == 'z') {
                size_t next = at;
                while (next < d.size() &&
                       (std::isspace(static_cast<unsigned char>(d[next])) || d[next] == ','))
                    ++next;
                const bool endsSubpath = next == d.size() || d[next] == 'M';
                if (endsSubpath && exact && numbersSinceMove >= 4 && first[0] == last[0] &&
                    first[1] == last[1]) {
                    kept.append(d.substr(copiedTo, letter - copiedTo));
                    copiedTo = at;
                }
                numbersSinceMove = -1;
            } else {
                command = c;
                if (c == 'M') numbersSinceMove = 0, exact = true;
                if (std::string_view("LCSQT M").find(c) == std::string_view::npos) exact = false;
            }
            continue;
        }
        const std::string_view number = NextNumber(d, at);
        if (number.empty()) return std::nullopt;  // not path data the rasteriser reads the same
        if (numbersSinceMove < 0) exact = false;  // steps before any move
        if (numbersSinceMove >= 0 && numbersSinceMove < 2 && command == 'M') first[numbersSinceMove] = number;
        last[0] = last[1], last[1] = number;
        if (numbersSinceMove >= 0) ++numbersSinceMove;
    }
    if (copiedTo == 0) return std::nullopt;
    kept.append(d.substr(copiedTo));
    return kept;
}

std::optional<std::string> PathWithoutClosesAtTheStart(pugi::xml_node shape) {
    return WithoutClosesAtTheStart(shape.attribute("d").value());
}

// The shapes the rasteriser closes where they end, and the attributes that give their geometry.
struct ClosedShape {
    const char* name;
    std::optional<std::string> (*path)(pugi::xml_node);
    std::array<const char*, 6> geometry;  // the unused ones null
};
const ClosedShape kClosedShapes[] = {
    {"circle", CircleAsPath, {"cx", "cy", "r"}},
    {"ellipse", EllipseAsPath, {"cx", "cy", "rx", "ry"}},
    {"rect", RoundedRectAsPath, {"x", "y", "width", "height", "rx", "ry"}},
    {"path", PathWithoutClosesAtTheStart, {"d"}},
};

// Every element under `node`, each shape written as its path; whether any was.
bool RewriteShapes(pugi::xml_node node) {
    bool changed = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // A dashed circle or ellipse is left for its dashes to be written out.
        const bool dashedOval =
            (std::strcmp(child.name(), "circle") == 0 || std::strcmp(child.name(), "ellipse") == 0) &&
            child.attribute("stroke-dasharray");
        for (const ClosedShape& shape : kClosedShapes) {
            if (dashedOval) break;
            if (std::strcmp(child.name(), shape.name) != 0) continue;
            if (RepeatsAnAttribute(child)) break;
            if (std::optional<std::string> d = shape.path(child)) {
                for (const char* attribute : shape.geometry)
                    if (attribute) child.remove_attribute(attribute);
                child.set_name("path");
                child.append_attribute("d") = d->c_str();
                changed = true;
            }
            break;
        }
        changed |= RewriteShapes(child);
    }
    return changed;
}
}  // namespace

std::optional<std::string> OutlinesWithoutEmptySegments(std::string_view svg) {
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size(), pugi::parse_full)) return std::nullopt;
    if (!doc.child("svg") || !RewriteShapes(doc.child("svg"))) return std::nullopt;
    return SvgText(doc, svg.size() + svg.size() / 2);
}

}  // namespace engine
