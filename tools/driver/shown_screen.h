#pragma once
// The live canvases as a player sees them, read once for the screen checks: every shown text with
// the box its glyphs take, every shown image, list and reward cell, in drawing order, each with the
// screen it belongs to. Boxes are in canvas units.

#include <string>
#include <vector>

#include "engine/math/rect.h"

namespace engine {
class Node;
}
namespace cb {
class ShownReward;
}

namespace driver {

struct ShownPart {
    const engine::Node* node = nullptr;
    std::string path;                      // from its canvas
    const engine::Node* screen = nullptr;  // the screen that it is part of, or its canvas
    engine::Rect box;                      // as laid out, before any mask clips it
    engine::Rect shown;                    // the part that its masks let show; empty when hidden
    size_t order = 0;                      // drawing order: a later part is drawn over an earlier one
    bool moving = false;                   // it or a node above it is being tweened: not yet at rest
};

struct ShownText : ShownPart {
    std::string text;
};

struct ShownImage : ShownPart {
    std::string sprite;
    bool hides = false;  // all but opaque: it hides what lies below it
};

struct ShownCell : ShownPart {
    const cb::ShownReward* cell = nullptr;
};

struct ShownScreen {
    engine::Rect canvas;
    std::vector<ShownText> texts;
    std::vector<ShownImage> images;
    std::vector<ShownCell> cells;
    std::vector<ShownPart> lists;  // rows, columns and grids that lay out their children
};

ShownScreen ReadShownScreen();

// Whether a tween that will end moves the node or one above it, or runs for a part of either (a
// ticker's slide, which its page runs): it has not come to rest.
bool IsMoving(const engine::Node& node);

// Whether the node is the other one or lies below it.
bool IsWithin(const engine::Node& node, const engine::Node& ancestor);

// The text as it reads: rich-text tags left out.
std::string PlainText(const std::string& text);

// The start of a text as it reads, for a finding's line.
std::string QuotedPlain(const std::string& text);

}  // namespace driver
