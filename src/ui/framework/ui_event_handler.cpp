/*
 * Stores handlers by pointer event kind and passes them the engine's callbacks. BindEvent creates
 * the component on demand, and Raise then runs the matching list in binding order. A click goes on
 * to the plain OnClick listeners.
 */
#include "ui/framework/ui_event_handler.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(UIEventHandler);

namespace {

// The list index of a kind: Click 0, then Drag ... Up in their order.
size_t IndexOf(UIEvent kind) {
    // Drag (2) maps to index 1 and Up (8) to 7; None (0), Click (1) and a value such as 9 share
    // index 0.
    int value = static_cast<int>(kind);
    if (value < static_cast<int>(UIEvent::Drag) || value > static_cast<int>(UIEvent::Up)) return 0;
    return static_cast<size_t>(value - 1);
}

}  // namespace

std::vector<UIEventHandler::Handler>& UIEventHandler::ListOf(UIEvent kind) { return _lists[IndexOf(kind)]; }
const std::vector<UIEventHandler::Handler>& UIEventHandler::ListOf(UIEvent kind) const {
    return _lists[IndexOf(kind)];
}

void UIEventHandler::Add(UIEvent kind, Handler handler) {
    // Rebinding a pair therefore replaces its function and moves it to the end of the calling
    // order.
    Remove(kind, handler.owner, handler.id);
    ListOf(kind).push_back(std::move(handler));
}

void UIEventHandler::Remove(UIEvent kind, const void* owner, int id) {
    auto& list = ListOf(kind);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Handler& h) { return h.owner == owner && h.id == id; }),
               list.end());
}

size_t UIEventHandler::Count(UIEvent kind) const { return ListOf(kind).size(); }

void UIEventHandler::Raise(UIEvent kind, engine::PointerEvent& e) {
    // A handler removed during this pass is still called in it, and one added waits for the next
    // event.
    auto handlers = ListOf(kind);  // a handler may unbind others
    for (auto& h : handlers)
        if (h.call) h.call(e);
}

void UIEventHandler::OnPointerClick(engine::PointerEvent& e) {
    Raise(UIEvent::Click, e);
    auto listeners = OnClick;
    for (auto& listener : listeners)
        if (listener) listener();
}

void UIEventHandler::BindEvent(engine::Node* target, UIEvent kind, Handler handler) {
    if (!target) return;
    auto* events = target->GetOrAddComponent<UIEventHandler>();
    events->Add(kind, std::move(handler));
}

void UIEventHandler::UnBindEvent(engine::Node* target, UIEvent kind, const void* owner, int id) {
    if (!target) return;
    // Unbinding uses a plain lookup, so it does not add a component just to find nothing in it.
    if (auto* events = target->GetComponent<UIEventHandler>()) events->Remove(kind, owner, id);
}

}  // namespace cb
