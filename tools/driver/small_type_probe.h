#pragma once
// The least size of type, read off the live screen: every shown text's fitted size (its smallest
// glyph, rich text's own sizes included) times the scale its parents draw it at, in canvas units.
// Canvas texts only: a text in the world (a damage number) follows the battle camera. It sees what the
// templates' check cannot: sizes set in code, texts scaled down by a parent, and fitted texts that shrink to
// their least with the texts a screen really holds. The same walk finds the shown texts that are cut
// and those that run over the edge of a button, which no size in a template shows either.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"

namespace engine {
class Node;
}

namespace driver {

// One line for each shown canvas text under the least size of type: its path from the canvas, the
// size it is drawn at (its own size and the scale its parents give it), the language and the start
// of its text.
std::vector<std::string> FindSmallTypeShown();

// One line for each shown canvas text that its rectangle cannot hold even at its least size: one
// whose lines run out of its sides, or one that an ellipsis cuts. Its path, the language and the
// start of its text.
std::vector<std::string> FindCutTextShown();

// How the node's text fails to show whole in its rectangle at its least size ("runs out of its
// sides", "runs out of its top or bottom", "ends in an ellipsis", "splits a word across its lines",
// or "shows no text" where it is hidden or empty), or nothing where it shows whole. With `maxLines`
// above 0, a text laid out on more lines than that fails too ("takes 2 lines"): a short line that
// wraps its last word alone onto a line of its own is held whole.
std::string CutOf(const engine::Node& node, size_t maxLines = 0);

// One line for each shown text whose glyphs run over the edge of a button of its screen that it is
// no part of (a title under a close button): its path and the button's.
std::vector<std::string> FindTextOverButtonsShown();

// The kinds of text fault that a settled screen must not show, each finding's line led by one.
inline constexpr std::string_view kSmallTypeFault = "small type";
inline constexpr std::string_view kCutTextFault = "cut text";
inline constexpr std::string_view kOverlapFault = "overlap";

// Each shown text that a settled screen must not show, as one line led by its kind and ": ": type
// under the least size, a text that its rectangle cannot hold at its least size (not one that an
// ellipsis shortens, as a screen shortens a long name on purpose) or that runs past the round ends
// of its pill, and a text over another or running over a button. Texts and buttons on their way by a tween (a
// card flying in) are left out: they are drawn as laid out once they come to rest.
std::vector<std::string> FindTextFaultsShown();

// The node's path from its canvas, by the names of the nodes between.
std::string PathOnCanvas(const engine::Node& canvas, const engine::Node& node);

// The start of a text for a finding's line, in whole characters.
std::string QuotedStart(const std::string& text);

// The box that the glyphs of the node's text take on the canvas, in canvas units, before any mask
// clips them; an empty box for a node that shows no text.
engine::Rect TextBoxOnCanvas(const engine::Node& node, float canvasScale);

// The part of a box on the canvas (in canvas units) that the masks above the node let show; empty
// when they hide it all.
engine::Rect UnmaskedOnCanvas(const engine::Node& node, const engine::Rect& box, float canvasScale);

}  // namespace driver
