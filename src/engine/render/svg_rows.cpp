#include "engine/render/svg_rows.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/render/svg_text.h"

namespace engine {

namespace {
// Rows kept clear beyond a shape's extent: its edges' coverage reaches into the row they end in,
// and the rasteriser's sums round a little otherwise than ours.
constexpr float kSlackRows = 2;
// The rasteriser's own stroke defaults.
constexpr float kDefaultStrokeWidth = 1;
constexpr float kDefaultMiterLimit = 4;
// A square cap's corner lies this far from the line's end, in half widths; a round cap and join
// and a bevel lie within one half width.
constexpr float kLeastStrokeReach = 2;

// A vertical extent in the root's units.
struct Extent {
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    void Add(float y) {
        low = std::min(low, y);
        high = std::max(high, y);
    }
    bool Empty() const { return !(low <= high); }
};

// Numbers of an attribute, apart by spaces or commas: "1.5.5" is 1.5 and .5, "-1-2" -1 and -2.
class Numbers {
public:
    explicit Numbers(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    void SkipSeparators() {
        while (p_ < end_ && (std::isspace(static_cast<unsigned char>(*p_)) || *p_ == ',')) ++p_;
    }
    bool AtEnd() {
        SkipSeparators();
        return p_ == end_;
    }
    bool AtNumber() {
        SkipSeparators();
        return p_ < end_ &&
               (std::isdigit(static_cast<unsigned char>(*p_)) || *p_ == '-' || *p_ == '+' || *p_ == '.');
    }
    // The next character when it is a letter (a path's command), taken; else 0.
    char Command() {
        SkipSeparators();
        if (p_ == end_ || !std::isalpha(static_cast<unsigned char>(*p_))) return 0;
        return *p_++;
    }
    std::optional<float> Next() {
        SkipSeparators();
        if (p_ < end_ && *p_ == '+') ++p_;
        float value = 0;
        auto [next, ec] = std::from_chars(p_, end_, value);
        if (ec != std::errc() || next == p_) return std::nullopt;
        p_ = next;
        return value;
    }

private:
    const char* p_;
    const char* end_;
};

// A length in the root's units: a plain number or pixels, nothing else.
std::optional<float> Length(std::string_view value) {
    if (value.ends_with("px")) value.remove_suffix(2);
    Numbers numbers(value);
    auto number = numbers.Next();
    if (!number || !numbers.AtEnd()) return std::nullopt;
    return number;
}

// The y of every point of a path's outline, control points included: the curves lie within them.
// Nothing for an arc (its bulge is not among its points) or anything not read for sure.
class PathWalk {
public:
    explicit PathWalk(std::string_view data) : numbers_(data) {}

    std::optional<Extent> Run() {
        while (!numbers_.AtEnd()) {
            if (char next = numbers_.Command()) {
                command_ = next;
            } else if (!command_ || !numbers_.AtNumber()) {
                return std::nullopt;
            }
            const bool relative = std::islower(static_cast<unsigned char>(command_));
            const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(command_)));
            base_ = relative ? y_ : 0;
            if (!Segment(kind, relative)) return std::nullopt;
            extent_.Add(y_);
            previous_ = kind;
        }
        return extent_;
    }

private:
    // One segment of the command's kind, its numbers read; false where they are not all there.
    bool Segment(char kind, bool relative) {
        switch (kind) {
            case 'z':
                y_ = startY_;
                command_ = 0;  // no numbers follow a close without a command of their own
                return true;
            case 'm':
            case 'l': {
                auto to = PointY();
                if (!to) return false;
                y_ = *to;
                if (kind == 'm') startY_ = y_, command_ = relative ? 'l' : 'L';  // its pairs after the first
                return true;
            }
            case 'h':
                return numbers_.Next().has_value();
            case 'v': {
                auto to = numbers_.Next();
                if (!to) return false;
                y_ = *to + base_;
                return true;
            }
            case 'c': {
                auto c1 = PointY(), c2 = c1 ? PointY() : std::nullopt;
                return c2 && CurveTo({*c1, *c2});
            }
            case 's': {
                const float c1 = Mirrored("cs");
                auto c2 = PointY();
                return c2 && CurveTo({c1, *c2});
            }
            case 'q': {
                auto c = PointY();
                return c && CurveTo({*c});
            }
            case 't':
                return CurveTo({Mirrored("qt")});
            default:
                return false;  // an arc, or no command at all
        }
    }

    // The y of the segment's next point, a relative one from where the segment starts.
    std::optional<float> PointY() {
        if (!numbers_.Next()) return std::nullopt;
        auto pair = numbers_.Next();
        return pair ? std::optional(*pair + base_) : std::nullopt;
    }

    // A curve's first control point mirrors the last one of a curve of its kind before it.
    float Mirrored(const char* kinds) const {
        return previous_ && std::strchr(kinds, previous_) ? 2 * y_ - controlY_ : y_;
    }

    // A curve's end point after its control points, which its extent takes in.
    bool CurveTo(std::initializer_list<float> controls) {
        auto to = PointY();
        if (!to) return false;
        for (float c : controls) extent_.Add(c);
        controlY_ = *(controls.end() - 1), y_ = *to;
        return true;
    }

    Numbers numbers_;
    Extent extent_;
    float y_ = 0, startY_ = 0, controlY_ = 0, base_ = 0;
    char command_ = 0, previous_ = 0;
};

std::optional<Extent> PathExtent(std::string_view data) { return PathWalk(data).Run(); }

std::optional<Extent> PointsExtent(std::string_view points) {
    Numbers numbers(points);
    Extent extent;
    while (!numbers.AtEnd()) {
        auto x = numbers.Next(), y = x ? numbers.Next() : std::nullopt;
        if (!y) return std::nullopt;
        extent.Add(*y);
    }
    return extent;
}

// The outline's vertical extent, before any stroke.
std::optional<Extent> OutlineExtent(pugi::xml_node shape) {
    const std::string_view name = shape.name();
    auto length = [&](const char* attribute, float otherwise) -> std::optional<float> {
        pugi::xml_attribute value = shape.attribute(attribute);
        return value ? Length(value.value()) : std::optional(otherwise);
    };
    Extent extent;
    if (name == "rect") {
        auto y = length("y", 0), height = length("height", 0);
        if (!y || !height) return std::nullopt;
        extent.Add(*y), extent.Add(*y + *height);
    } else if (name == "circle" || name == "ellipse") {
        auto cy = length("cy", 0), r = length(name == "circle" ? "r" : "ry", 0);
        if (!cy || !r) return std::nullopt;
        extent.Add(*cy - std::abs(*r)), extent.Add(*cy + std::abs(*r));
    } else if (name == "line") {
        auto y1 = length("y1", 0), y2 = length("y2", 0);
        if (!y1 || !y2) return std::nullopt;
        extent.Add(*y1), extent.Add(*y2);
    } else if (name == "polyline" || name == "polygon") {
        return PointsExtent(shape.attribute("points").value());
    } else if (name == "path") {
        return PathExtent(shape.attribute("d").value());
    } else {
        return std::nullopt;
    }
    return extent;
}

// The value a `style` attribute gives a property, when it gives one.
std::optional<std::string_view> StyleValue(std::string_view style, std::string_view property) {
    while (!style.empty()) {
        const size_t end = std::min(style.find(';'), style.size());
        std::string_view declaration = style.substr(0, end);
        style.remove_prefix(std::min(end + 1, style.size()));
        const size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) continue;
        auto trim = [](std::string_view text) {
            while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
                text.remove_prefix(1);
            while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
                text.remove_suffix(1);
            return text;
        };
        if (trim(declaration.substr(0, colon)) == property) return trim(declaration.substr(colon + 1));
    }
    return std::nullopt;
}

// What the shape and the groups it lies in say of its stroke, taken at its widest: how far it
// reaches beyond the outline, in its own units. Nothing when it can't be told for sure: a length
// not in plain units, or a transform on the way up.
std::optional<float> StrokeReach(pugi::xml_node shape, pugi::xml_node root) {
    bool stroked = false;
    // Thinner than the default, a stroke is taken as the default: a little more kept, never less.
    float width = kDefaultStrokeWidth, miterLimit = kDefaultMiterLimit;
    for (pugi::xml_node node = shape;; node = node.parent()) {
        if (node.attribute("transform")) return std::nullopt;
        const std::string_view style = node.attribute("style").value();
        if (StyleValue(style, "transform")) return std::nullopt;
        // Given as an attribute, in the style, or both: the widest counts.
        auto given = [&](const char* property, auto&& take) {
            if (pugi::xml_attribute attribute = node.attribute(property))
                if (!take(std::string_view(attribute.value()))) return false;
            if (auto value = StyleValue(style, property))
                if (!take(*value)) return false;
            return true;
        };
        auto widest = [](float& into) {
            return [&into](std::string_view value) {
                auto number = Length(value);
                if (number && *number >= 0) into = std::max(into, *number);
                return number && *number >= 0;
            };
        };
        if (!given("stroke-width", widest(width)) || !given("stroke-miterlimit", widest(miterLimit)))
            return std::nullopt;
        given("stroke", [&](std::string_view value) {
            stroked = stroked || value != "none";
            return true;
        });
        if (node == root) break;
    }
    if (!stroked) return 0.f;
    return width / 2 * std::max(miterLimit, kLeastStrokeReach);
}

bool ClearOfTheBand(pugi::xml_node shape, pugi::xml_node root, const BandRows& band) {
    auto outline = OutlineExtent(shape);
    auto reach = outline && !outline->Empty() ? StrokeReach(shape, root) : std::nullopt;
    if (!reach) return false;
    const float strokeScale = (band.pixelsPerUnitX + band.pixelsPerUnitY) / 2;
    const float first = (outline->low - band.top) * band.pixelsPerUnitY - *reach * strokeScale;
    const float last = (outline->high - band.top) * band.pixelsPerUnitY + *reach * strokeScale;
    return last < -kSlackRows || first > static_cast<float>(band.rows) + kSlackRows;
}

// Removes the shapes clear of the band among the node's children, and in the groups among them.
// What a mask, a clip, a pattern or another viewport holds is left alone: it is not drawn in the
// root's units on its own. So is a shape or a group that gives an attribute twice: the rasteriser
// takes the last, and its place or its stroke would be read from the first.
void RemoveClear(pugi::xml_node node, pugi::xml_node root, const BandRows& band) {
    for (pugi::xml_node child = node.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_element && !RepeatsAnAttribute(child)) {
            if (std::strcmp(child.name(), "g") == 0)
                RemoveClear(child, root, band);
            else if (ClearOfTheBand(child, root, band))
                node.remove_child(child);
        }
        child = next;
    }
}

// Whether the document styles or repeats its elements by other means than their own attributes.
bool StyledOrRepeated(pugi::xml_node root) {
    return root.find_node([](pugi::xml_node node) {
        return std::strcmp(node.name(), "style") == 0 || std::strcmp(node.name(), "use") == 0;
    });
}
}  // namespace

void LeaveOutShapesOutsideRows(pugi::xml_node root, const BandRows& band) {
    if (!root || StyledOrRepeated(root) || RepeatsAnAttribute(root)) return;
    RemoveClear(root, root, band);
}

}  // namespace engine
