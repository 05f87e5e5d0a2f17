// Dashed circles and ellipses written out as their dashes. The rasteriser strokes the last dash of
// a dashed outline, the one that the outline's end cuts short, without first working out its
// directions: where that dash bends it takes them from memory that this picture never set, so the
// same circle came out otherwise from one picture to the next, by as much as a dash. Each dash
// written as an arc of its own is stroked as a whole outline, which the rasteriser works out in
// full. The dashes lie along the outline in its own units, as the document gives them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace engine {

// Every dashed circle and ellipse under `root` as a fill of the shape and a stroke of its dashes;
// whether any was. One whose numbers are not plain, that is dashed by a group, styled inline,
// given a dash offset or stroked with a gradient or a pattern stays as it is, and so does every one
// of a document that gives some attribute twice.
bool WriteDashesOut(pugi::xml_node root);

// The document with its dashed circles and ellipses written out; none when there is nothing to change or the
// document can't be read.
std::optional<std::string> DashesWrittenOut(std::string_view svg);

}  // namespace engine
