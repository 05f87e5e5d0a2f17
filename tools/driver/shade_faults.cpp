#include "driver/shade_faults.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "driver/shown_screen.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_image.h"

namespace driver {

namespace {

// The frames whose pictures have round corners: the game's tiles, rows, buttons, panels and popups,
// and the item frames.
constexpr std::array<std::string_view, 2> kRoundedFolders = {"Sprites/UI/Frame/", "Sprites/UI/ItemFrame/"};
// Frame pictures that are no rounded box.
constexpr std::array<std::string_view, 1> kNotBoxes = {"Sprites/UI/Frame/tint_line"};
// A rectangle's corner that stands this near both edges of a rounded frame lies outside the frame's
// corner: the smallest corners, the item frames', curve about 30 units in.
constexpr float kCornerReach = 10;
// Slack for rounding in the laid-out boxes.
constexpr float kSlack = 2;
// A rectangle fainter than this is a touch catcher that no one sees (a backdrop that closes a panel).
constexpr float kLeastSeenAlpha = 0.05f;

bool Seen(const ShownImage& image) {
    const auto* picture = image.node->GetComponent<engine::UiImage>();
    return picture && picture->color.a >= kLeastSeenAlpha;
}

bool Rounded(std::string_view sprite) {
    for (std::string_view not_box : kNotBoxes)
        if (sprite == not_box) return false;
    for (std::string_view folder : kRoundedFolders)
        if (sprite.starts_with(folder)) return true;
    return false;
}

// Whether the shade lies over the frame and one of its corners reaches into a corner of the frame.
bool SquaresCorner(const engine::Rect& shade, const engine::Rect& frame) {
    if (!frame.Expanded(kSlack).Contains(shade.Min()) || !frame.Expanded(kSlack).Contains(shade.Max()))
        return false;
    if (shade.w * 2 < frame.w || shade.h * 2 < frame.h) return false;
    const bool left = shade.Left() - frame.Left() <= kCornerReach;
    const bool right = frame.Right() - shade.Right() <= kCornerReach;
    const bool bottom = shade.Bottom() - frame.Bottom() <= kCornerReach;
    const bool top = frame.Top() - shade.Top() <= kCornerReach;
    return (left || right) && (bottom || top);
}

}  // namespace

std::vector<std::string> FindSquareShades(const ShownScreen& screen) {
    std::vector<std::string> found;
    for (const ShownImage& shade : screen.images) {
        if (!shade.sprite.empty() || shade.shown.w <= 0 || shade.moving || !Seen(shade)) continue;
        for (const ShownImage& frame : screen.images) {
            if (frame.order >= shade.order || frame.shown.w <= 0 || !Rounded(frame.sprite)) continue;
            if (!SquaresCorner(shade.box, frame.box)) continue;
            found.push_back(
                fmt::format("out of frame: the square shade {} stands past the round corners of {}",
                            shade.path, frame.path));
            break;
        }
    }
    return found;
}

}  // namespace driver
