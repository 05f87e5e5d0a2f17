// The small SVG dialect of the art kit: a root <svg> with a viewBox and flat shapes, which the
// renderer's rasteriser draws as they stand. Composition lifts the shapes of one part (a glyph, a
// frame) into a larger document, so ids are renamed to stay unique there.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SvgPart {
    float minX = 0, minY = 0, width = 0, height = 0;  // the root's viewBox
    std::string body;                                 // the root's children, as text
    std::map<std::string, std::string> data;          // data-* attributes of the root, without "data-"
};

// Nothing and a reason in `error` when the text is not a well-formed SVG with a viewBox, or when it
// names a url(#id) that it does not define. Ids in the body get `idPrefix` in front.
std::optional<SvgPart> ReadSvgPart(std::string_view text, std::string_view idPrefix, std::string* error);

// Empty when the text is a well-formed SVG document whose references all resolve; else the reason.
std::string CheckSvg(std::string_view text);

}  // namespace engine
