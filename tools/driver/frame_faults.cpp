// Text or art outside its frame: words that the mask they stand in cuts, words or pictures drawn past
// the panel that holds them, and badges laid over the words of a label; and words past the round
// ends of the pill they are written on, a cut text.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "driver/screen_faults.h"
#include "driver/shown_screen.h"
#include "driver/small_type_probe.h"
#include "engine/scene/node.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_sprites.h"
#include "ui/badges/red_dot_component.h"

namespace driver {

namespace {

// Glyph boxes are measured to the pixel; this much of one may lie under an edge.
constexpr float kEdgeSlack = 4;
// An opaque image at least this wide and tall is a panel: what lies in it stands inside it.
constexpr float kPanelSide = 300;
// A badge may touch a label's glyphs by this much.
constexpr float kBadgeDepth = 6;
// The dark outline that a rounded frame draws inside its edge: words over it stand off the frame.
constexpr float kFrameOutline = 6;
// A pill at most this many times as tall as the line it holds is one whose round ends the words
// reach; in a taller one they stand clear of its corners.
constexpr float kPillLines = 1.6f;
// A pill is at least this many times as wide as it is tall: a round badge ("+", a count) is no pill.
constexpr float kPillShape = 1.5f;
// The capsule that pills, ribbons and bubbles of words are drawn with: round ends as deep as half
// its height.
constexpr std::string_view kPillSprite = "Sprites/UI/Badge/count";

bool Holds(const engine::Rect& outer, const engine::Rect& inner, float slack) {
    return outer.Left() <= inner.Left() + slack && outer.Right() >= inner.Right() - slack &&
           outer.Bottom() <= inner.Bottom() + slack && outer.Top() >= inner.Top() - slack;
}

float Area(const engine::Rect& box) { return box.w * box.h; }

bool IsBadge(const ShownImage& image) { return image.sprite == cb::RedDotComponent::kDotSprite; }

class Frames {
public:
    explicit Frames(const ShownScreen& screen) : images_list_(&screen.images) {
        for (const ShownImage& image : screen.images) images_[image.node] = &image;
    }

    // The panel that frames a part: the nearest opaque image above it that is a panel's size and
    // larger than the part.
    const ShownImage* FrameOf(const ShownPart& part) const {
        for (const engine::Node* up = part.node->Parent(); up; up = up->Parent()) {
            const auto found = images_.find(up);
            if (found == images_.end()) continue;
            const ShownImage& image = *found->second;
            if (image.hides && image.box.w >= kPanelSide && image.box.h >= kPanelSide &&
                Area(image.box) > Area(part.box))
                return &image;
        }
        return nullptr;
    }

    const ShownImage* ImageOf(const engine::Node& node) const {
        const auto found = images_.find(&node);
        return found == images_.end() ? nullptr : found->second;
    }

    // The ribbon, button or tag that a text is written on: the last image in its frame drawn before
    // it that holds its glyphs.
    const ShownImage* HolderOf(const ShownText& text, const ShownImage& frame) const {
        const ShownImage* holder = nullptr;
        for (const ShownImage& image : *images_list_) {
            if (image.order >= text.order) break;
            if (image.hides && image.screen == text.screen && image.shown.w > 0 &&
                IsWithin(*image.node, *frame.node) && image.node != frame.node &&
                Area(image.box) < Area(frame.box) && Holds(image.box, text.box, kEdgeSlack))
                holder = &image;
        }
        return holder;
    }

private:
    const std::vector<ShownImage>* images_list_;
    std::unordered_map<const engine::Node*, const ShownImage*> images_;
};

// Whether the node lies in a list that scrolls up and down: its rows come and go at the list's top and
// bottom edges, cut there as they scroll.
bool ScrollsUpAndDown(const engine::Node& node) {
    for (const engine::Node* up = node.Parent(); up; up = up->Parent())
        if (const auto* scroll = up->GetComponent<engine::ScrollView>();
            scroll && scroll->Enabled() && scroll->vertical)
            return true;
    return false;
}

// Words that their mask cuts: letters or digits clipped away at a side ("100" reads "10("), or lines
// cut at the top or bottom of a mask that does not scroll them there.
void CutByMasks(const ShownScreen& screen, std::vector<std::string>& found) {
    for (const ShownText& text : screen.texts) {
        if (text.shown.w <= 0 || text.moving) continue;
        const bool side = text.shown.w < text.box.w - kEdgeSlack;
        const bool end = text.shown.h < text.box.h - kEdgeSlack && !ScrollsUpAndDown(*text.node);
        if (side || end)
            found.push_back(fmt::format("out of frame: {} is cut by its mask at its {} (\"{}\")", text.path,
                                        side ? "side" : "top or bottom", QuotedPlain(text.text)));
    }
}

// Words drawn past their panel: loose words must stand inside it; words written on a ribbon or a
// button go with it, which may stand over the panel's edge but not off it.
void TextsPastFrames(const ShownScreen& screen, const Frames& frames, std::vector<std::string>& found) {
    for (const ShownText& text : screen.texts) {
        if (text.shown.w <= 0 || text.moving) continue;
        const ShownImage* frame = frames.FrameOf(text);
        if (!frame) continue;
        const ShownImage* holder = frames.HolderOf(text, *frame);
        const bool inside =
            holder ? frame->box.Contains(holder->shown.Center()) : Holds(frame->box, text.shown, kEdgeSlack);
        if (!inside)
            found.push_back(fmt::format("out of frame: {} stands past its panel {} (\"{}\")", text.path,
                                        frame->path, QuotedPlain(text.text)));
    }
}

// Pictures that stand more than half out of their panel: one that stands over its edge (a close button
// on a corner, a ribbon over the top) keeps its middle inside.
void ImagesPastFrames(const ShownScreen& screen, const Frames& frames, std::vector<std::string>& found) {
    for (const ShownImage& image : screen.images) {
        if (image.shown.w <= 0 || image.moving || IsBadge(image)) continue;
        if (const ShownImage* frame = frames.FrameOf(image);
            frame && !frame->box.Contains(image.shown.Center()))
            found.push_back(
                fmt::format("out of frame: {} stands past its panel {}", image.path, frame->path));
    }
}

// The radius of a sliced frame's round corners as drawn, in canvas units: its slice, as far as the
// frame's height and width let it curve; none for a picture that is not sliced.
float CornerRadius(const ShownImage& image) {
    const auto* picture = image.node->GetComponent<engine::UiImage>();
    if (!picture || picture->mode != engine::SpriteMode::Sliced || image.sprite.empty()) return 0;
    const std::optional<engine::UiSprite> sprite =
        engine::UiSprites::Find(image.sprite, {image.box.w, image.box.h});
    if (!sprite) return 0;
    const float slice =
        std::min({sprite->border.left, sprite->border.right, sprite->border.bottom, sprite->border.top}) *
        sprite->borderScale * picture->borderScale;
    return std::min({slice, image.box.w / 2, image.box.h / 2});
}

// Whether a corner of the box stands outside the round corners of a frame of that radius.
bool OutOfRoundCorners(const engine::Rect& frame, float radius, const engine::Rect& box, float slack) {
    if (!Holds(frame, box, slack)) return true;
    const float cx[] = {frame.Left() + radius, frame.Right() - radius};
    const float cy[] = {frame.Bottom() + radius, frame.Top() - radius};
    const float px[] = {box.Left(), box.Right()};
    const float py[] = {box.Bottom(), box.Top()};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const float dx = i == 0 ? cx[0] - px[0] : px[1] - cx[1];
            const float dy = j == 0 ? cy[0] - py[0] : py[1] - cy[1];
            if (dx > 0 && dy > 0 && std::hypot(dx, dy) > radius + slack) return true;
        }
    return false;
}

}  // namespace

// Words written on a pill, a ribbon or a bubble, their middle on it, that run over its outline or
// past its round ends ("첫 구매" over the end of a narrow ribbon): the pill's own rectangle may hold them
// while the rounded picture does not. A caption hung below its icon has its middle off the icon.

std::vector<std::string> FindTextsPastTheirPills(const ShownScreen& screen) {
    const Frames frames(screen);
    std::vector<std::string> found;
    for (const ShownText& text : screen.texts) {
        if (text.shown.w <= 0 || text.moving) continue;
        const ShownImage* pill = nullptr;
        for (const engine::Node* up = text.node; up && !pill; up = up->Parent()) pill = frames.ImageOf(*up);
        if (!pill || pill->sprite != kPillSprite || !pill->hides || pill->moving ||
            !pill->box.Contains(text.box.Center()) || pill->box.h > text.box.h * kPillLines ||
            pill->box.w < pill->box.h * kPillShape)
            continue;
        const float radius = CornerRadius(*pill);
        if (radius <= kFrameOutline) continue;
        const engine::Rect inside = pill->box.Expanded(-kFrameOutline);
        if (OutOfRoundCorners(inside, radius - kFrameOutline, text.box, kEdgeSlack))
            found.push_back(fmt::format("{}: {} runs past the round ends of its pill {} (\"{}\")",
                                        kCutTextFault, text.path, pill->path, QuotedPlain(text.text)));
    }
    return found;
}

namespace {

float Depth(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.Right(), b.Right()) - std::max(a.Left(), b.Left());
    const float h = std::min(a.Top(), b.Top()) - std::max(a.Bottom(), b.Bottom());
    return std::max(0.0f, std::min(w, h));
}

// A badge drawn over the words of a label of its screen ("Clain" for "Claim"); one that a bubble
// drawn later covers shows nothing.
void BadgesOverLabels(const ShownScreen& screen, std::vector<std::string>& found) {
    for (const ShownImage& badge : screen.images) {
        if (!IsBadge(badge) || badge.shown.w <= 0) continue;
        for (const ShownText& text : screen.texts)
            if (text.screen == badge.screen && text.shown.w > 0 && badge.order > text.order &&
                !IsWithin(*text.node, *badge.node) && Depth(badge.shown, text.shown) > kBadgeDepth)
                found.push_back(fmt::format("out of frame: the badge {} covers {} (\"{}\")", badge.path,
                                            text.path, QuotedPlain(text.text)));
    }
}

}  // namespace

std::vector<std::string> FindOutOfFrame(const ShownScreen& screen) {
    const Frames frames(screen);
    std::vector<std::string> found;
    CutByMasks(screen, found);
    TextsPastFrames(screen, frames, found);
    ImagesPastFrames(screen, frames, found);
    BadgesOverLabels(screen, found);
    return found;
}

}  // namespace driver
