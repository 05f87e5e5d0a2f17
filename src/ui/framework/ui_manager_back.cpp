// The way back: Escape on a desktop, a phone's back key. It does what the frontmost screen's own
// way back does, as a tap would: its close button, or over the battle its pause. In the lobby with
// nothing over it, it asks whether to quit the game. A screen with no way back of its own (a reward
// shown until it is tapped, a question that must be answered, a loading wait) keeps it; one that
// takes no touches (a hint over the field) is passed by.
#include <string_view>

#include "core/managers/startup_run.h"
#include "engine/math/rect.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "ui/framework/current_scene.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/confirm_popup_ui.h"

namespace cb {

namespace {

// The names that a screen's ways back carry in its layout, the close first.
constexpr std::string_view kWaysBack[] = {"Close", "Cancel", "Pause"};
// A touch of its own, apart from the mouse and the fingers, so that it presses nothing they hold.
constexpr int kBackPointer = 64;

// The layers whose screens stand in the way: the tutorial's speech and the toasts let it through.
bool TakesTheWayBack(eUIPosition layer) {
    return layer == eUIPosition::UI || layer == eUIPosition::Popup || layer == eUIPosition::SubUI ||
           layer == eUIPosition::TutorialSubUI || layer == eUIPosition::Loading;
}

// Whether anything of the screen takes touches: a hint or a notice over the field that lets every
// touch through stands in nobody's way.
bool TakesTouches(const engine::Node* node) {
    if (!node->ActiveSelf()) return false;
    if (auto* group = node->GetComponent<engine::UiGroup>();
        group && group->Enabled() && !group->blocksRaycasts)
        return false;
    for (engine::Component* component : node->Components())
        if (auto* graphic = dynamic_cast<engine::Graphic*>(component);
            graphic && graphic->Enabled() && graphic->raycastTarget)
            return true;
    for (const engine::Node* child : node->Children())
        if (TakesTouches(child)) return true;
    return false;
}

engine::Node* FindTappable(engine::Node* node, std::string_view name) {
    if (!node->ActiveSelf()) return nullptr;
    if (node->Name() == name && engine::EventSystem::Get().CheckTap(node).tappable) return node;
    for (engine::Node* child : node->Children())
        if (engine::Node* found = FindTappable(child, name)) return found;
    return nullptr;
}

void Tap(engine::Node* node) {
    const auto* rect = node->GetComponent<engine::RectTransform>();
    if (!rect) return;
    engine::InputEvent touch;
    touch.pointer = kBackPointer;
    touch.canvas = rect->WorldRect().Center();
    touch.type = engine::InputEventType::PointerDown;
    touch.pressed = true;
    engine::EventSystem::Get().Queue(touch);
    touch.type = engine::InputEventType::PointerUp;
    touch.pressed = false;
    engine::EventSystem::Get().Queue(touch);
}

}  // namespace

void UIManager::HandleBack() {
    for (UIBase* screen : OpenScreensFrontFirst()) {
        if (!TakesTheWayBack(screen->uiPosition) || !TakesTouches(screen->GetNode())) continue;
        for (std::string_view name : kWaysBack)
            if (engine::Node* way = FindTappable(screen->GetNode(), name)) {
                Tap(way);
                return;
            }
        if (screen->uiPosition == eUIPosition::UI && CurrentSceneName() == kLobbySceneName)
            ConfirmPopupUI::ShowConfirmPopup(
                UIText::Get("quit_game_confirm"), UIText::Get("quit_game"), UIText::Get("cancel"),
                [] { QuitApplication(); }, nullptr);
        return;
    }
}

}  // namespace cb
