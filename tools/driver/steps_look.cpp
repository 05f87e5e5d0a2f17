// Steps that read what the game shows: a label's text, the node tree, a picture of the frame.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/gallery/gallery.h"
#include "app/game_content.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/least_type_size.h"
#include "driver/open_looks.h"
#include "driver/screen_faults.h"
#include "driver/shown_words.h"
#include "driver/small_type_probe.h"
#include "driver/step_registry.h"
#include "engine/math/rect.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/text/font_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/camera/camera_resolution_manager.h"

namespace driver {

namespace {

// A slider "shows" its value with two decimals.
std::string ShownText(engine::Node& node) {
    if (auto* slider = node.GetComponent<engine::Slider>()) return fmt::format("{:.2f}", slider->value);
    if (auto* input = node.GetComponentInChildren<engine::TextInput>(true)) return input->text;
    if (auto* label = node.GetComponentInChildren<engine::UiText>(true)) return label->text;
    throw StepFailed(fmt::format("{} shows no text", node.Name()));
}

void Expect(Driver& driver, const StepArgs& args) {
    // expect wallet CURRENCY AMOUNT reads the wallet, as the wallet step does.
    if (args[0] == "wallet" && args.size() == 3) {
        RunStep(driver, "wallet", StepArgs(args.begin() + 1, args.end()));
        return;
    }
    engine::Node* node = driver.FindTarget(args[0]);
    const std::string wanted = driver.WantedText(StepArgs(args.begin() + 1, args.end()));
    std::string shown = ShownText(*node);
    if (shown != wanted) throw StepFailed(fmt::format("{} shows \"{}\", not \"{}\"", args[0], shown, wanted));
}

// picture SCREEN/NAME SPRITE: the image there shows the sprite SPRITE.
const engine::UiImage& ImageAt(Driver& driver, const std::string& target) {
    const auto* image = driver.FindTarget(target)->GetComponent<engine::UiImage>();
    if (!image) throw StepFailed(fmt::format("{} is no image", target));
    return *image;
}

void Picture(Driver& driver, const StepArgs& args) {
    const engine::UiImage& image = ImageAt(driver, args[0]);
    if (image.sprite != args[1])
        throw StepFailed(fmt::format("{} shows {}, not {}", args[0], image.sprite, args[1]));
}

// same-picture SCREEN/NAME SCREEN/NAME: two images show one sprite (a detail shows the picture of
// the cell tapped, whichever item a random box put there).
void SamePicture(Driver& driver, const StepArgs& args) {
    const engine::UiImage& first = ImageAt(driver, args[0]);
    const engine::UiImage& second = ImageAt(driver, args[1]);
    if (first.sprite.str().empty() || first.sprite != second.sprite)
        throw StepFailed(
            fmt::format("{} shows {}, {} shows {}", args[0], first.sprite, args[1], second.sprite));
}

// Where a node stands on the canvas: a widget's rectangle, or the box that a world picture covers
// as the battle camera shows it.
engine::Rect CanvasRectOf(Driver& driver, const std::string& target) {
    engine::Node* node = driver.FindTarget(target);
    if (const auto* rect = node->GetComponent<engine::RectTransform>()) return rect->WorldRect();
    auto* picture = node->GetComponent<engine::SpriteRenderer>();
    if (!picture) throw StepFailed(fmt::format("{} has neither a rectangle nor a picture", target));
    auto fitting = cb::Managers::Find<cb::CameraResolutionManager>();
    const engine::Camera* camera = fitting ? fitting->MainCamera() : nullptr;
    if (!camera) throw StepFailed("no camera is fitted");
    const engine::Rect world = picture->Bounds();
    const engine::Vec2 low = camera->WorldToScreen({world.x, world.y});
    const engine::Vec2 high = camera->WorldToScreen({world.x + world.w, world.y + world.h});
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
            std::abs(high.y - low.y)};
}

// apart SCREEN/NAME SCREEN/NAME: the two nodes share no area of the screen (a popup's panel ends
// clear of the lobby's bottom bar, a hint clear of the bunker).
void Apart(Driver& driver, const StepArgs& args) {
    const engine::Rect a = CanvasRectOf(driver, args[0]);
    const engine::Rect b = CanvasRectOf(driver, args[1]);
    if (a.Overlaps(b))
        throw StepFailed(
            fmt::format("{} ({:.0f} {:.0f} {:.0f}x{:.0f}) overlaps {} ({:.0f} {:.0f} {:.0f}x{:.0f})", args[0],
                        a.x, a.y, a.w, a.h, args[1], b.x, b.y, b.w, b.h));
}

// Each node's centre lies left of the next one's: the order a row reads in.
void LeftToRight(Driver& driver, const StepArgs& args) {
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        const engine::Rect a = CanvasRectOf(driver, args[i]);
        const engine::Rect b = CanvasRectOf(driver, args[i + 1]);
        if (a.x + a.w / 2 >= b.x + b.w / 2)
            throw StepFailed(fmt::format("{} (centre {:.0f}) is not left of {} (centre {:.0f})", args[i],
                                         a.x + a.w / 2, args[i + 1], b.x + b.w / 2));
    }
}

std::string_view ShortName(std::string_view typeName) {
    size_t colons = typeName.rfind("::");
    return colons == std::string_view::npos ? typeName : typeName.substr(colons + 2);
}

void PrintTree(const engine::Node& node, int depth) {
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += node.Name();
    if (!node.ActiveSelf()) line += " (inactive)";
    std::string components;
    for (const engine::Component* component : node.Components())
        components += fmt::format("{}{}", components.empty() ? "" : " ", ShortName(component->Type().Name()));
    if (!components.empty()) line += " [" + components + "]";
    if (auto* rect = node.GetComponent<engine::RectTransform>()) {
        engine::Rect r = rect->WorldRect();
        line += fmt::format(" ({:.0f} {:.0f} {:.0f}x{:.0f})", r.x, r.y, r.w, r.h);
    }
    if (auto* label = node.GetComponent<engine::UiText>()) line += fmt::format(" \"{}\"", label->text);
    std::printf("%s\n", line.c_str());
    for (const engine::Node* child : node.Children()) PrintTree(*child, depth + 1);
}

void Tree(Driver& driver, const StepArgs& args) {
    if (!args.empty()) {
        PrintTree(*driver.FindTarget(args[0]), 0);
    } else {
        for (const engine::Scene* scene : {&engine::Scenes::Active(), &engine::Scenes::Persistent()})
            for (const engine::Node* root : scene->Roots()) PrintTree(*root, 0);
    }
    std::fflush(stdout);
}

void Shot(Driver& driver, const StepArgs& args) {
    std::filesystem::path path = driver.ShotPath(args[0]);
    std::filesystem::remove(path);
    driver.Host().GetGraphics().GetRenderer().RequestScreenshot(path.string());
    driver.Frames(1);
    if (!std::filesystem::exists(path))
        throw StepFailed(fmt::format("no picture was written to {}", path.string()));
    // What no player should see fails the shot: type under the least size, a text that runs out of
    // its rectangle or over another or a button, text or art out of its frame, a value that cannot
    // be right, a panel that waits for nothing, a word split across two lines. A text fault kept
    // open by its shot is printed.
    std::vector<std::string> faults;
    for (std::string& line : FindTextFaultsShown()) {
        if (OpenLooks::Current().Spares(driver.ScriptPath(), args[0],
                                        engine::FontLibrary::Shared().Language(), line))
            std::printf("open look in %s: %s\n", args[0].c_str(), line.c_str());
        else
            faults.push_back(std::move(line));
    }
    std::fflush(stdout);
    for (std::string& line : FindScreenFaultsShown()) faults.push_back(std::move(line));
    if (!faults.empty()) {
        std::string list;
        for (const std::string& line : faults) list += "\n  " + line;
        throw StepFailed(fmt::format("the shot {} shows {} flaws:{}", args[0], faults.size(), list));
    }
    // The engine's gallery labels its sprites and widgets by their names for the developer.
    if (engine::Scenes::Active().Name() == coilbreak::kGalleryScene) return;
    std::vector<std::string> words = FindStrayWordsShown(driver.Host().Content().Texts());
    if (words.empty()) return;
    std::string list;
    for (const std::string& line : words) list += "\n  " + line;
    throw StepFailed(
        fmt::format("{} shown texts show words of another language or of the code:{}", words.size(), list));
}

// small-type: no shown text is drawn under the least size of type.
void SmallType(Driver&, const StepArgs&) {
    std::vector<std::string> found = FindSmallTypeShown();
    if (found.empty()) return;
    std::string list;
    for (const std::string& line : found) list += "\n  " + line;
    throw StepFailed(fmt::format("{} shown texts are under the least size of type, {}:{}", found.size(),
                                 kLeastTypeSize, list));
}

// no-overlaps: no shown text lies over another of its screen or runs over a button, as a shot
// reports them; `wait until no-overlaps` waits out a moving crowd whose names cross now and then.
void NoOverlaps(Driver&, const StepArgs&) {
    std::vector<std::string> found = FindTextOverButtonsShown();
    if (found.empty()) return;
    std::string list;
    for (const std::string& line : found) list += "\n  " + line;
    throw StepFailed(fmt::format("{} shown texts overlap:{}", found.size(), list));
}

// whole SCREEN/NAME [LINES]: the text shows whole in its rectangle, as far as its least size lets it
// shrink, and on no more than LINES lines when they are given.
void Whole(Driver& driver, const StepArgs& args) {
    const size_t maxLines = args.size() > 1 ? static_cast<size_t>(ParseNumber(args[1])) : 0;
    const std::string cut = CutOf(*driver.FindTarget(args[0]), maxLines);
    if (!cut.empty()) throw StepFailed(fmt::format("{} {}", args[0], cut));
}

const StepRegistration kExpect("expect",
                               "expect SCREEN/NAME TEXT|@KEY [ARG...] (a key: its text in the language "
                               "shown, ARG... in its {0}, {1} ...; @{KEY} in a text or an ARG: that key's "
                               "text, @{KEY A B} with A and B in it; a slider: its value, 0.00) | "
                               "expect wallet CURRENCY AMOUNT",
                               1, SIZE_MAX, &Expect);
const StepRegistration kPicture("picture", "picture SCREEN/NAME SPRITE", 2, 2, &Picture);
const StepRegistration kSamePicture("same-picture",
                                    "same-picture SCREEN/NAME SCREEN/NAME (two images show one sprite)", 2, 2,
                                    &SamePicture);
const StepRegistration kApart("apart", "apart SCREEN/NAME SCREEN/NAME (they share no area of the screen)", 2,
                              2, &Apart);
const StepRegistration kLeftToRight(
    "left-to-right", "left-to-right SCREEN/NAME SCREEN/NAME ... (their centres, in that order)", 2, SIZE_MAX,
    &LeftToRight);
const StepRegistration kTree("tree", "tree [SCREEN[/NAME]]", 0, 1, &Tree);
const StepRegistration kShot(
    "shot",
    "shot NAME (fails on a text under the least size of type, cut, or over another text or a button, on "
    "text or art out of its frame, a value that cannot be right, an empty panel, a text in another "
    "language's script or showing a name of the code; tools/check/open_looks.txt keeps a few open)",
    1, 1, &Shot);
const StepRegistration kWhole(
    "whole",
    "whole SCREEN/NAME [LINES] (a shown text that its rectangle holds, with no line out of it and no "
    "word split across two; on LINES lines at most when given)",
    1, 2, &Whole);
const StepRegistration kNoOverlaps(
    "no-overlaps", "no-overlaps (fails naming each shown text over another text or a button, as a shot does)",
    0, 0, &NoOverlaps);
const StepRegistration kSmallType("small-type",
                                  "small-type (fails naming each shown text under the least size of type)", 0,
                                  0, &SmallType);

}  // namespace

}  // namespace driver
