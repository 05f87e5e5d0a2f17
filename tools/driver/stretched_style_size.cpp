/*
 * Walks each template tree of the library and reports the elements whose anchors stretch them
 * while their size comes only from their style. The anchors pick a row of a small table of
 * stretched axes, the theme gives the style's size, and a positive number on a stretched axis
 * becomes a fault. Faults are appended to the caller's list, so earlier entries stay.
 */
#include "driver/stretched_style_size.h"

#include <fmt/format.h>

#include <optional>
#include <sstream>
#include <string_view>

#include "engine/templates/template_element.h"
#include "engine/templates/template_library.h"
#include "engine/templates/theme.h"

namespace driver {

namespace {

// The anchor names that stretch a widget, and along which axes.
struct Stretch {
    std::string_view anchors;
    // across is matched with the first number of a size, down with the second.
    bool across, down;
};
constexpr Stretch kStretches[] = {
    {"stretch", true, true}, {"top", true, false},   {"bottom", true, false},   {"horizontal", true, false},
    {"left", false, true},   {"right", false, true}, {"vertical", false, true},
};

// A text's size is the size of its type, not of its rectangle.
constexpr std::string_view kTextTag = "Text";

const Stretch* StretchOf(const engine::TemplateElement& element) {
    const engine::TemplateAttribute* anchors = element.Find("anchors");
    if (!anchors) return nullptr;
    for (const Stretch& stretch : kStretches)
        if (anchors->value == stretch.anchors) return &stretch;
    return nullptr;
}

// The size that the element's style gives, when it gives one of two numbers.
std::optional<std::pair<float, float>> StyleSize(const engine::TemplateElement& element,
                                                 const engine::Theme& theme) {
    const engine::TemplateAttribute* name = element.Find("style");
    const engine::Theme::Style* style = name ? theme.FindStyle(name->value) : nullptr;
    // A style made for texts is passed over, since its size is that of the type.
    if (!style || style->forTag == kTextTag) return std::nullopt;
    for (const engine::TemplateAttribute& attribute : style->attributes) {
        if (attribute.name != "size") continue;
        std::istringstream numbers(attribute.value);
        float width = 0, height = 0;
        // Both numbers must parse: "560 160" gives 560 and 160, while "560" alone fails and the
        // search goes on.
        if (numbers >> width >> height) return std::pair{width, height};
    }
    return std::nullopt;
}

void Check(const engine::TemplateElement& element, const engine::Theme& theme,
           std::vector<std::string>& faults) {
    // Children come first, so the early returns below, which concern this element alone, cannot
    // skip them.
    for (const engine::TemplateElement& child : element.children) Check(child, theme, faults);
    if (element.tag == kTextTag || element.Find("size") || element.Find("RectTransform.size")) return;
    const Stretch* stretch = StretchOf(element);
    if (!stretch) return;
    const std::optional<std::pair<float, float>> size = StyleSize(element, theme);
    // With anchors "top", a style size of 560 160 is a fault because 560 is across; 0 160 is not,
    // as "top" does not stretch down.
    if (!size || !((stretch->across && size->first > 0) || (stretch->down && size->second > 0))) return;
    faults.push_back(fmt::format(
        "{}:{}: <{}> on anchors=\"{}\" takes the size {} {} of its style \"{}\" as growth past its parent; "
        "give it a size of its own (size=\"0 0\" fills the parent)",
        element.place.file, element.place.line, element.tag, stretch->anchors, size->first, size->second,
        element.Find("style")->value));
}

}  // namespace

void CheckStretchedStyleSizes(const engine::TemplateLibrary& library, std::vector<std::string>& faults) {
    for (const std::string& name : library.Names())
        if (const engine::TemplateElement* root = library.Find(name))
            Check(*root, library.GetTheme(), faults);
}

}  // namespace driver
