// Small steps that the upgrade screens share: telling the tutorial about a press, the tab
// colouring of a button and everything inside it, restarting an effect object, and loading a
// sprite into an image only when it exists.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/events/tutorial_step.h"
#include "engine/math/color.h"

namespace engine {
class Button;
class Node;
class UiImage;
}  // namespace engine

namespace cb {

struct UpgradeScreens {
    // Reports a press of a tutorial target while the tutorial runs in that block.
    static void ReportTutorialClick(int32_t block, ETutorialTarget target, engine::Node* clicked);
    // The button's own image, every other image under it (hidden ones too) and every label under it.
    static void ColorTab(engine::Button* button, engine::Color buttonColor, engine::Color innerImageColor,
                         engine::Color textColor);
    // Off, then on, so that the effect plays from its start.
    static void Replay(engine::Node* effect);
    // The sprite at the path, the "-SD" form first; an empty path or a missing sprite leaves the image.
    static bool SetSprite(engine::UiImage* image, std::string_view path);
    // "x{0:F1}M", "x{0:F1}K" or "x{0}".
    static std::string FormatCost(int32_t amount);
};

}  // namespace cb
