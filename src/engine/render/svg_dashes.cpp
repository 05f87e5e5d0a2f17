#include "engine/render/svg_dashes.h"

#include <algorithm>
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
// An outline that would take more dashes than this is left to the rasteriser as it is written.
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

// Path data for the dashes of an ellipse or a circle, each from its start along the outline as it
// is drawn (from its rightmost point, clockwise on screen); none when there would be too many.
class DashesAlongOval {
public:
    DashesAlongOval(double cx, double cy, double rx, double ry) : cx_(cx), cy_(cy), rx_(rx), ry_(ry) {
        if (rx == ry) return;
        // An ellipse's length to each of many steps of its angle, for the angle a length reaches.
        lengthAtStep_.resize(kEllipseSteps + 1);
        for (int step = 1; step <= kEllipseSteps; ++step)
            lengthAtStep_[step] =
                lengthAtStep_[step - 1] + std::hypot(X(StepAngle(step)) - X(StepAngle(step - 1)),
                                                     Y(StepAngle(step)) - Y(StepAngle(step - 1)));
    }

    std::optional<std::string> Path(const std::vector<double>& lengths) {
        const double around = lengthAtStep_.empty() ? 2 * std::numbers::pi * rx_ : lengthAtStep_.back();
        double pattern = 0;
        for (double length : lengths) pattern += length;
        if (around / pattern * static_cast<double>(lengths.size()) > kMostDashes) return std::nullopt;
        // An odd number of lengths alternates dash and gap across two rounds of the array.
        bool dash = true;
        size_t next = 0;
        for (double at = 0; at < around; dash = !dash, next = (next + 1) % lengths.size()) {
            const double end = std::min(at + lengths[next], around);
            if (dash && end > at) Dash(at, end, around / 2);
            at = end;
        }
        return std::move(text_);
    }

private:
    static constexpr int kEllipseSteps = 4096;
    static double StepAngle(int step) { return 2 * std::numbers::pi * step / kEllipseSteps; }
    double X(double angle) const { return cx_ + rx_ * std::cos(angle); }
    double Y(double angle) const { return cy_ + ry_ * std::sin(angle); }

    // The angle at a length along the outline.
    double AngleAt(double along) const {
        if (lengthAtStep_.empty()) return along / rx_;
        const auto after = std::upper_bound(lengthAtStep_.begin() + 1, lengthAtStep_.end() - 1, along);
        const auto step = static_cast<int>(after - lengthAtStep_.begin()) - 1;
        const double stepLength = lengthAtStep_[step + 1] - lengthAtStep_[step];
        const double fraction = stepLength > 0 ? (along - lengthAtStep_[step]) / stepLength : 0;
        return StepAngle(step) + fraction * (StepAngle(step + 1) - StepAngle(step));
    }

    // Arcs of at most half the outline, so of at most half a turn: one of a whole turn has no
    // length to the rasteriser, which then leaves it out.
    void Dash(double from, double to, double half) {
        text_ += 'M';
        Point(AngleAt(from));
        const int arcs = std::max(1, static_cast<int>(std::ceil((to - from) / half)));
        for (int i = 1; i <= arcs; ++i) {
            text_ += 'A';
            Value(rx_), text_ += ' ', Value(ry_), text_ += " 0 0 1 ";
            Point(AngleAt(from + (to - from) * i / arcs));
        }
    }
    void Point(double angle) {
        Value(X(angle));
        text_ += ',';
        Value(Y(angle));
    }
    void Value(double value) {
        char digits[32];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<float>(value));
        text_.append(digits, ec == std::errc() ? end : digits);
    }

    double cx_, cy_, rx_, ry_;
    std::vector<double> lengthAtStep_;  // empty for a circle, whose angle is its length over its radius
    std::string text_;
};

// A group's dashes, or an offset into the pattern that the shape takes from a group: the rasteriser
// reads those through every group down to the shape, and they stay its to draw. So does a shape
// whose group gives an attribute twice: the rasteriser takes the last, this reads the first.
bool DashedByAGroup(pugi::xml_node shape) {
    for (pugi::xml_node parent = shape.parent(); parent; parent = parent.parent())
        if (parent.attribute("stroke-dasharray") || parent.attribute("stroke-dashoffset") ||
            std::strstr(parent.attribute("style").value(), "stroke-dash") || RepeatsAnAttribute(parent))
            return true;
    return false;
}

// A stroke painted by a gradient or a pattern, the shape's own or one a group gives it: the
// rasteriser spreads such a paint over the box of the shape it strokes, and the dashes' box is not
// the outline's, so the paint would lie otherwise along them.
bool StrokedByAPaintServer(pugi::xml_node shape) {
    if (pugi::xml_attribute own = shape.attribute("stroke"))
        return std::strstr(own.value(), "url(") != nullptr;
    for (pugi::xml_node parent = shape.parent(); parent; parent = parent.parent())
        if (std::strstr(parent.attribute("stroke").value(), "url(") ||
            std::strstr(parent.attribute("style").value(), "url("))
            return true;
    return false;
}

void SetAttribute(pugi::xml_node node, const char* name, const char* value) {
    pugi::xml_attribute attribute = node.attribute(name);
    (attribute ? attribute : node.append_attribute(name)) = value;
}

// The shape's dashes as a path after it, with the shape's own paint and place; the shape keeps
// only its fill, or goes when it has none.
bool WriteOvalDashesOut(pugi::xml_node oval) {
    if (!oval.attribute("stroke-dasharray") || oval.attribute("stroke-dashoffset") ||
        oval.attribute("style") || RepeatsAnAttribute(oval) || DashedByAGroup(oval) ||
        StrokedByAPaintServer(oval))
        return false;
    const bool circle = std::strcmp(oval.name(), "circle") == 0;
    auto radius = [&](const char* name) { return oval.attribute(name) ? Number(oval, name) : std::nullopt; };
    const auto lengths = DashLengths(oval.attribute("stroke-dasharray").value());
    const auto cx = Number(oval, "cx"), cy = Number(oval, "cy");
    const auto rx = radius(circle ? "r" : "rx"), ry = radius(circle ? "r" : "ry");
    if (!lengths || !cx || !cy || !rx || !ry || !(*rx > 0 && *ry > 0)) return false;
    const std::optional<std::string> d = DashesAlongOval(*cx, *cy, *rx, *ry).Path(*lengths);
    if (!d) return false;

    pugi::xml_node dashes = oval.parent().insert_child_after("path", oval);
    for (pugi::xml_attribute attribute : oval.attributes()) {
        bool kept = true;
        for (const char* geometryOrFill : {"cx", "cy", "r", "rx", "ry", "fill", "id", "stroke-dasharray"})
            kept = kept && std::strcmp(attribute.name(), geometryOrFill) != 0;
        if (kept) dashes.append_attribute(attribute.name()) = attribute.value();
    }
    dashes.append_attribute("fill") = "none";
    dashes.append_attribute("d") = d->c_str();

    if (std::strcmp(oval.attribute("fill").value(), "none") == 0 && oval.attribute("fill")) {
        oval.parent().remove_child(oval);
    } else {
        oval.remove_attribute("stroke-dasharray");
        SetAttribute(oval, "stroke", "none");
    }
    return true;
}
}  // namespace

bool WriteDashesOut(pugi::xml_node root) {
    bool changed = false;
    for (pugi::xml_node child = root.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_element) {
            if (std::strcmp(child.name(), "circle") == 0 || std::strcmp(child.name(), "ellipse") == 0) {
                // Its dashes go in after it, before `next`.
                changed |= WriteOvalDashesOut(child);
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
