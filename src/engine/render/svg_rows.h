// Which shapes of an SVG document can reach a band of its picture's rows. A large picture is made
// a band at a time, and the rasteriser walks every shape of the document for every band, flattening
// its curves and stepping its edges down the band's rows, though most shapes of a tall picture lie
// in other bands. Those that lie wholly above or below the band are left out of the document the
// band is made from: the rasteriser draws each shape on its own over the ones before, so a shape
// with no edge in the band's rows leaves every pixel of the band as it was.
#pragma once
#include <pugixml.hpp>

namespace engine {

// How the root's units fall on the band's rows: row = (y - top) * pixelsPerUnitY, over `rows` rows;
// a stroke is as wide in pixels as its width times the mean of the two scales.
struct BandRows {
    float top = 0;
    float pixelsPerUnitX = 1, pixelsPerUnitY = 1;
    int rows = 0;
};

// Removes from the document under `root` (an <svg>) every shape whose extent, its stroke included,
// lies clear of the band's rows. A shape whose extent can't be told for sure (a transform, an arc,
// lengths in other units, a style sheet, a use of another element, an attribute given twice by it or
// a group it lies in) stays.
void LeaveOutShapesOutsideRows(pugi::xml_node root, const BandRows& band);

}  // namespace engine
