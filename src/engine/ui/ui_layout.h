// The layout step: every frame, after the late update, each canvas's rectangles are resolved from
// their parents and its layout groups measure and place their children. Code that must read a
// size right after changing content asks for an immediate rebuild of that part of the tree.
#pragma once
#include "engine/ui/layout_math.h"

namespace engine {

class Node;

class UiLayout {
public:
    // Lays out every live canvas.
    static void RunAll();
    // Lays out the tree under `node` now (its own rectangle included).
    static void RebuildNow(Node* node);
};

}  // namespace engine
