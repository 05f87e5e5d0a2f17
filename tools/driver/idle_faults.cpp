// Panels that wait for nothing: a list that stands empty on a settled screen with no word over it
// (the "no entries yet" that a list without rows shows), and a heading that shows no words.
#include <fmt/format.h>

#include <algorithm>

#include "driver/screen_faults.h"
#include "driver/shown_screen.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_text.h"

namespace driver {

namespace {

// A list at least this wide and tall is a box that the player looks into; a narrower one is a
// strip of spacing.
constexpr float kBoxSide = 200;
// The name that a screen's heading goes by.
constexpr std::string_view kHeadingName = "Title";

bool HasShownChild(const engine::Node& node) {
    return std::any_of(node.Children().begin(), node.Children().end(),
                       [](const engine::Node* child) { return child->ActiveInHierarchy(); });
}

// Whether anything of the list's screen is drawn inside the box that holds it: a note that stands in
// for its rows ("no entries yet", "nothing worn").
bool SomethingOver(const ShownScreen& screen, const ShownPart& list, const ShownImage& box) {
    const auto over = [&](const ShownPart& part) {
        return part.screen == list.screen && part.shown.w > 0 && !IsWithin(*list.node, *part.node) &&
               part.node != box.node && box.box.Contains(part.shown.Center());
    };
    return std::any_of(screen.texts.begin(), screen.texts.end(), over) ||
           std::any_of(screen.images.begin(), screen.images.end(), [&](const ShownImage& image) {
               return over(image) && image.box.w < list.box.w && image.box.h < list.box.h;
           });
}

// The box that a list is drawn in: its own image, or its parent's when the list fills most of it.
// A list with neither is room that nothing marks out: empty, it shows nothing.
const ShownImage* BoxOf(const ShownScreen& screen, const ShownPart& list) {
    constexpr float kMostOfIt = 0.4f;
    for (const ShownImage& image : screen.images) {
        if (image.node == list.node) return &image;
        if (image.node == list.node->Parent() && image.box.Contains(list.box.Center()) &&
            list.box.w * list.box.h >= kMostOfIt * image.box.w * image.box.h)
            return &image;
    }
    return nullptr;
}

void EmptyLists(const ShownScreen& screen, std::vector<std::string>& found) {
    for (const ShownPart& list : screen.lists) {
        if (list.shown.w < kBoxSide || list.shown.h < kBoxSide || list.moving || HasShownChild(*list.node))
            continue;
        if (const ShownImage* box = BoxOf(screen, list); box && !SomethingOver(screen, list, *box))
            found.push_back(fmt::format("idle panel: the list {} stands empty", list.path));
    }
}

// A heading ribbon that shows no words: its heading is empty and no other text of its screen is
// written over it.
void WordlessHeadings(const ShownScreen& screen, std::vector<std::string>& found) {
    for (const ShownImage& image : screen.images) {
        const auto heading = std::find_if(
            image.node->Children().begin(), image.node->Children().end(), [](const engine::Node* child) {
                return child->Name() == kHeadingName && child->ActiveInHierarchy();
            });
        if (heading == image.node->Children().end()) continue;
        const auto* text = (*heading)->GetComponent<engine::UiText>();
        if (!text || !text->Enabled() || PlainText(text->text).find_first_not_of(' ') != std::string::npos)
            continue;
        const bool written =
            std::any_of(screen.texts.begin(), screen.texts.end(), [&](const ShownText& other) {
                return other.screen == image.screen && image.box.Contains(other.shown.Center());
            });
        if (!written)
            found.push_back(
                fmt::format("idle panel: the heading {}/{} shows no words", image.path, kHeadingName));
    }
}

}  // namespace

std::vector<std::string> FindIdlePanels(const ShownScreen& screen) {
    std::vector<std::string> found;
    EmptyLists(screen, found);
    WordlessHeadings(screen, found);
    return found;
}

}  // namespace driver
