// SVG text as the rasteriser reads it, for the rewrites that hand it a picture in another form.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace engine {

// A number as the rasteriser reads one: sign, whole part, fraction and exponent summed in double,
// then taken as a float. Only the whole text, with nothing after it (no unit), is a plain number.
std::optional<float> RasteriserNumber(std::string_view text);

// Whether the element gives one attribute twice. Such a document is not well-formed XML, but the
// rasteriser draws it, taking the last of each (and applying each transform in turn); a rewrite
// reads the first, so it leaves such an element as it stands.
bool RepeatsAnAttribute(pugi::xml_node element);

// Removes each of the element's attributes named `name` but the last, the one the rasteriser reads:
// for a rewrite that reads or sets that attribute itself.
void KeepOnlyTheLast(pugi::xml_node element, const char* name);

// The document written out whole, on one line, with room for `reserve` characters made first. A
// '>' in an attribute's value is written "&gt;": the rasteriser would end the tag there.
std::string SvgText(const pugi::xml_document& doc, size_t reserve);

}  // namespace engine
