#include "engine/render/svg_dashes.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/render/svg_text.h"

namespace engine {

namespace {
// The rasteriser keeps this many lengths of a dash array and drops the rest; a pattern whose
// lengths come to no more than kLeastPattern is no pattern, and the outline is drawn whole.
constexpr size_t kMostDashLengths = 8;
constexpr float kLeastPattern = 1e-6f;
// A circle that would take more dashes than this is left to the rasteriser as it is written.
constexpr double kMostDashes = 4096;

// The dash array's lengths as the rasteriser takes them (a negative one counts as its size); none
// for no pattern or one with lengths that are not plain numbers.
std::optional<std::vector<double>> DashLengths(std::string_view text) {
    std::vector<double> lengths;
    double sum = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t from = text.find_first_not_of(" \t\r\n,", at);
        if (from == std::string_view::npos) break;
        at = std::min(text.find_first_of(" \t\r\n,", from), text.size());
        const std::optional<float> length = RasteriserNumber(text.substr(from, at - from));
        if (!length) return std::nullopt;
        if (lengths.size() == kMostDashLengths) continue;
        lengths.push_back(std::fabs(*length));
        sum += lengths.back();
    }
    if (lengths.empty() || !(sum > kLeastPattern)) return std::nullopt;
    return lengths;
}

std::optional<double> Number(pugi::xml_node shape, const char* name) {
    pugi::xml_attribute attribute = shape.attribute(name);
    if (!attribute) return 0.0;
    if (std::optional<float> value = RasteriserNumber(attribute.value())) return *value;
    return std::nullopt;
}

// Path data for the dashes of a circle, each from its start along the circle as it is drawn (from
// its rightmost point, clockwise on screen); none when there would be too many.
class DashesAlongCircle {
public:
    DashesAlongCircle(double cx, double cy, double r) : cx_(cx), cy_(cy), r_(r) {}

    std::optional<std::string> Path(const std::vector<double>& lengths) {
        const double around = 2 * std::numbers::pi * r_;
        double pattern = 0;
        for (double length : lengths) pattern += length;
        if (around / pattern * static_cast<double>(lengths.size()) > kMostDashes) return std::nullopt;
        // An odd number of lengths alternates dash and gap across two rounds of the array.
        bool dash = true;
        size_t next = 0;
        for (double at = 0; at < around; dash = !dash, next = (next + 1) % lengths.size()) {
            const double end = std::min(at + lengths[next], around);
            if (dash && end > at) Dash(at, end);
            at = end;
        }
        return std::move(text_);
    }

private:
    // An arc of at most half the circle at a time: one of a whole circle has no length to the
    // rasteriser, which then leaves it out.
    void Dash(double from, double to) {
        text_ += 'M';
        Point(from);
        const int arcs = std::max(1, static_cast<int>(std::ceil((to - from) / (std::numbers::pi * r_))));
        for (int i = 1; i <= arcs; ++i) {
            text_ += 'A';
            Value(r_), text_ += ' ', Value(r_), text_ += " 0 0 1 ";
            Point(from + (to - from) * i / arcs);
        }
    }
    void Point(double along) {
        const double angle = along / r_;
        Value(cx_ + r_ * std::cos(angle));
        text_ += ',';
        Value(cy_ + r_ * std::sin(angle));
    }
    void Value(double value) {
        char digits[32];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<float>(value));
        text_.append(digits, ec == std::errc() ? end : digits);
    }

    double cx_, cy_, r_;
    std::string text_;
};

bool DashedByAGroup(pugi::xml_node shape) {
    for (pugi::xml_node parent = shape.parent(); parent; parent = parent.parent())
        if (parent.attribute("stroke-dasharray")) return true;
    return false;
}

void SetAttribute(pugi::xml_node node, const char* name, const char* value) {
    pugi::xml_attribute attribute = node.attribute(name);
    (attribute ? attribute : node.append_attribute(name)) = value;
}

// The circle's dashes as a path after it, with the circle's own paint and place; the circle keeps
// only its fill, or goes when it has none.
bool WriteCircleDashesOut(pugi::xml_node circle) {
    if (!circle.attribute("stroke-dasharray") || circle.attribute("stroke-dashoffset") ||
        circle.attribute("style") || DashedByAGroup(circle))
        return false;
    const auto lengths = DashLengths(circle.attribute("stroke-dasharray").value());
    const auto cx = Number(circle, "cx"), cy = Number(circle, "cy");
    const auto r = circle.attribute("r") ? Number(circle, "r") : std::nullopt;
    if (!lengths || !cx || !cy || !r || !(*r > 0)) return false;
    const std::optional<std::string> d = DashesAlongCircle(*cx, *cy, *r).Path(*lengths);
    if (!d) return false;

    pugi::xml_node dashes = circle.parent().insert_child_after("path", circle);
    for (pugi::xml_attribute attribute : circle.attributes()) {
        bool kept = true;
        for (const char* geometryOrFill : {"cx", "cy", "r", "fill", "id", "stroke-dasharray"})
            kept = kept && std::strcmp(attribute.name(), geometryOrFill) != 0;
        if (kept) dashes.append_attribute(attribute.name()) = attribute.value();
    }
    dashes.append_attribute("fill") = "none";
    dashes.append_attribute("d") = d->c_str();

    if (std::strcmp(circle.attribute("fill").value(), "none") == 0 && circle.attribute("fill")) {
        circle.parent().remove_child(circle);
    } else {
        circle.remove_attribute("stroke-dasharray");
        SetAttribute(circle, "stroke", "none");
    }
    return true;
}
}  // namespace

bool WriteDashesOut(pugi::xml_node root) {
    bool changed = false;
    for (pugi::xml_node child = root.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_element) {
            if (std::strcmp(child.name(), "circle") == 0) {
                // Its dashes go in after it, before `next`.
                changed |= WriteCircleDashesOut(child);
            } else {
                changed |= WriteDashesOut(child);
            }
        }
        child = next;
    }
    return changed;
}

std::optional<std::string> DashesWrittenOut(std::string_view svg) {
    if (svg.find("stroke-dasharray") == std::string_view::npos) return std::nullopt;
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size(), pugi::parse_full)) return std::nullopt;
    if (!doc.child("svg") || !WriteDashesOut(doc.child("svg"))) return std::nullopt;
    return SvgText(doc, svg.size() + svg.size() / 2);
}

}  // namespace engine
