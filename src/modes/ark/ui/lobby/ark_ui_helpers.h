// Small steps every Ark screen takes: showing a part, writing a text, binding a button once, the
// short toast, and emptying a container that is filled again at once.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/object/ref.h"

namespace engine {
class Button;
class Component;
class Node;
class UiText;
}  // namespace engine

namespace cb::ArkUi {

inline constexpr float kToastSeconds = 0.1f;

void Show(const engine::Ref<engine::Node>& node, bool shown);
void Write(const engine::Ref<engine::UiText>& text, const std::string& value);
// Replaces every earlier handler of the button, so that opening a screen again never doubles one.
void Bind(const engine::Ref<engine::Button>& button, const engine::Component* owner,
          std::function<void()> action);
void Toast(const std::string& text);
void ToastKey(std::string_view key);
// Hides and destroys every child: destruction waits for the frame's end, and a hidden child takes
// no place in a layout meanwhile.
void ClearChildren(engine::Node* parent);

}  // namespace cb::ArkUi
