/*
 * Implements the null-tolerant steps with which the Ark screens change nodes, texts and buttons.
 */
#include "modes/ark/ui/lobby/ark_ui_helpers.h"

#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb::ArkUi {

void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void Write(const engine::Ref<engine::UiText>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void Bind(const engine::Ref<engine::Button>& button, const engine::Component* owner,
          std::function<void()> action) {
    if (!button) return;
    // Runs even when the action is empty, so binding an empty action leaves the button with no
    // handler.
    button->onClick.Clear();
    if (action) button->onClick.Connect(owner, std::move(action));
}

void Toast(const std::string& text) { ToastManager::ShowToast(text, kToastSeconds, ToastType::Default); }

void ToastKey(std::string_view key) { Toast(UIText::Get(key)); }

void ClearChildren(engine::Node* parent) {
    if (!parent) return;
    // Walks a copy of the child list, so changes that hiding or destroying a child makes to the
    // parent's own list cannot disturb the loop.
    for (engine::Node* child : std::vector<engine::Node*>(parent->Children())) {
        child->SetActive(false);
        child->Destroy();
    }
}

}  // namespace cb::ArkUi
