// Reading attribute text into the types that components expose to templates: numbers, booleans,
// text, colours, vectors, paddings and named enumerations. Each returns false on text it cannot read,
// and the builder reports that with the attribute's file and line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/templates/template_element.h"
#include "engine/ui/layout_math.h"
#include "engine/values/enum_names.h"

namespace engine {

class StampedString;

bool ParseTemplateValue(std::string_view text, bool& out);
bool ParseTemplateValue(std::string_view text, int& out);
bool ParseTemplateValue(std::string_view text, int64_t& out);
bool ParseTemplateValue(std::string_view text, float& out);
bool ParseTemplateValue(std::string_view text, double& out);
bool ParseTemplateValue(std::string_view text, std::string& out);
bool ParseTemplateValue(std::string_view text, StampedString& out);
// "#rrggbb", "#rrggbbaa" or "#rgb".
bool ParseTemplateValue(std::string_view text, Color& out);
// "x y" or "x, y"; one number sets both.
bool ParseTemplateValue(std::string_view text, Vec2& out);
// One number for every edge, "horizontal vertical", or "left right top bottom".
bool ParseTemplateValue(std::string_view text, Padding& out);

// A member of a named enumeration, by its name.
template <NamedEnum E>
bool ParseTemplateValue(std::string_view text, E& out) {
    auto value = ParseEnum<E>(text);
    if (!value) return false;
    out = *value;
    return true;
}

// What an attribute of an element reads as, or `otherwise` when it has none that reads: for code
// that reads an expanded template's description without building it.
template <typename T>
T AttributeOr(const TemplateElement& element, std::string_view name, T otherwise) {
    const TemplateAttribute* attribute = element.Find(name);
    T value{};
    return attribute && ParseTemplateValue(attribute->value, value) ? value : otherwise;
}

// Both split on spaces and commas: lists of names (component="A B", style="x, y") and numbers.
std::vector<std::string> SplitTemplateWords(std::string_view text);
int SplitTemplateNumbers(std::string_view text, float* out, int capacity);

}  // namespace engine
