// Forward declarations of the scene and interface classes that screen and widget headers hold
// references to, so a header needs no full engine header for a member it only points at.
#pragma once

namespace engine {
class Button;
class Node;
class RectTransform;
class ScrollView;
class Sequence;
class Toggle;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine
