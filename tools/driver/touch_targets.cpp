/*
 * Walks the node trees of the active and the persistent scene and gathers the nodes that have a
 * reacting component, sit in an interactable group and are reached by a tap. It also lists the
 * open screens' names for failure messages. Nothing is cached, so each call reads the state of
 * that moment.
 */
#include "driver/touch_targets.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/math/rect.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_group.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

// A component that a tap works, or that a drag moves the game with. A list's scrolling and a
// slider's knob move only themselves.
bool Reacts(engine::Component& component) {
    auto* handler = dynamic_cast<engine::PointerHandler*>(&component);
    if (!handler || !component.IsLive() || component.IsDestroyPending() || !component.Enabled()) return false;
    // A selectable is decided here alone: a disabled one must not count through the click events
    // it handles.
    if (auto* selectable = dynamic_cast<engine::Selectable*>(&component)) return selectable->IsInteractable();
    const unsigned handled = handler->HandledEvents();
    if (handled & engine::PointerHandler::kClick) return true;
    return (handled & engine::PointerHandler::kDrag) && !dynamic_cast<engine::ScrollView*>(&component) &&
           !dynamic_cast<engine::Slider*>(&component);
}

void Collect(engine::Node& node, std::vector<engine::Node*>& targets) {
    // An inactive or dying node ends the walk of its whole subtree.
    if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return;
    for (engine::Component* component : node.Components())
        if (Reacts(*component) && engine::UiGroup::EffectiveInteractable(&node) && Tappable(&node)) {
            targets.push_back(&node);
            // One reacting component is enough; without the break a node with two would be listed
            // twice.
            break;
        }
    // Children are visited even when this node is no target itself, and follow it in the list.
    for (engine::Node* child : node.Children()) Collect(*child, targets);
}

}  // namespace

bool Tappable(const engine::Node* node) {
    // The null test must stay first, as the later ones dereference the node.
    return node && node->ActiveInHierarchy() && node->GetComponent<engine::RectTransform>() &&
           engine::EventSystem::Get().CheckTap(node).tappable;
}

std::vector<engine::Node*> TouchTargets() {
    std::vector<engine::Node*> targets;
    for (engine::Scene* scene : {&engine::Scenes::Active(), &engine::Scenes::Persistent()})
        for (engine::Node* root : scene->Roots()) Collect(*root, targets);
    return targets;
}

engine::Vec2 CentreOf(const engine::Node& node) {
    // The node must have a RectTransform; those from TouchTargets do, because Tappable demands
    // one.
    return node.GetComponent<engine::RectTransform>()->WorldRect().Center();
}

std::vector<std::string> OpenScreens() {
    std::vector<std::string> open;
    // With no UI manager the list stays empty, which OpenScreenNames turns into "nothing".
    if (engine::Ref<cb::UIManager> ui = cb::UIManager::Find())
        for (cb::UIBase* screen : ui->LiveOpenScreens()) open.push_back(screen->GetNode()->Name());
    return open;
}

std::string OpenScreenNames() {
    const std::vector<std::string> open = OpenScreens();
    return open.empty() ? "nothing" : fmt::format("{}", fmt::join(open, ", "));
}

}  // namespace driver
