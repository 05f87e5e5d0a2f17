#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/platform/letterbox.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/touches.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_mask.h"

namespace engine {

namespace {

bool Usable(const Component* c) { return c && c->IsLive() && !c->IsDestroyPending(); }

// The nearest component at or above `node` that handles one of `kinds`.
Component* FindHandler(Node* node, unsigned kinds) {
    for (Node* n = node; n; n = n->Parent()) {
        for (Component* c : n->Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c);
            if (h && Usable(c) && (h->HandledEvents() & kinds)) return c;
        }
        if (n->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// Calls `call` on the handler if it is still usable. Its memory is held for the call, so a handler
// that destroys its own widget (a close button) returns safely.
template <typename Call>
void Send(const Ref<Component>& ref, Call&& call) {
    Component* c = ref.Get();
    if (!Usable(c)) return;
    auto* h = dynamic_cast<PointerHandler*>(c);
    if (!h) return;
    ObjectPin pin(c);
    call(*h);
}

// The node right under the canvas that holds `node`: its screen or popup, or the node itself.
Node* ScreenOf(Node* node) {
    while (node && node->Parent() && !node->Parent()->GetComponent<Canvas>()) node = node->Parent();
    return node;
}

// Walks `node` and what it holds from front to back, handing `hit` each touch target at `point`
// until it answers true (stop). Children draw over their parent, the last child frontmost.
template <typename OnHit>
bool RaycastNodes(Node* node, Vec2 point, bool isRoot, OnHit& hit) {
    if (!node->ActiveSelf() || node->IsDestroyPending()) return false;
    if (!isRoot && node->GetComponent<Canvas>()) return false;
    if (auto* g = node->GetComponent<UiGroup>(); g && g->Enabled() && !g->blocksRaycasts) return false;
    auto* rect = node->GetComponent<RectTransform>();
    bool clipped = false;
    if (auto* mask = node->GetComponent<UiMask>(); mask && mask->Enabled() && rect)
        clipped = !rect->ContainsWorldPoint(point);
    if (!clipped) {
        const auto& children = node->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (RaycastNodes(*it, point, false, hit)) return true;
    }
    for (Component* c : node->Components()) {
        auto* g = dynamic_cast<Graphic*>(c);
        if (g && g->Enabled() && g->raycastTarget && g->HitsPoint(point)) return hit(node);
    }
    return false;
}

Node* RaycastNode(Node* node, Vec2 point, bool isRoot) {
    Node* found = nullptr;
    auto first = [&found](Node* n) {
        found = n;
        return true;
    };
    RaycastNodes(node, point, isRoot, first);
    return found;
}

}  // namespace

std::string NodePath(const Node* node) {
    std::string path;
    for (const Node* n = node; n; n = n->Parent()) path = path.empty() ? n->Name() : n->Name() + "/" + path;
    return path;
}

EventSystem& EventSystem::Get() {
    static EventSystem system;
    return system;
}

void EventSystem::ProcessQueued() {
    std::vector<InputEvent> events;
    events.swap(queued_);
    for (const InputEvent& e : events) Handle(e);
}

void EventSystem::Handle(const InputEvent& e) {
    if (e.type == InputEventType::PointerDown || e.type == InputEventType::PointerMove ||
        e.type == InputEventType::PointerUp || e.type == InputEventType::PointerCancel)
        Touches::Record(e, Raycast(e.canvas).node != nullptr);
    switch (e.type) {
        case InputEventType::PointerDown:
            ++pressCount_;
            PointerDown(e.pointer, e.canvas);
            break;
        case InputEventType::PointerMove:
            PointerMove(e.pointer, e.canvas, e.pressed);
            break;
        case InputEventType::PointerUp:
            PointerUp(e.pointer, e.canvas, false);
            break;
        case InputEventType::PointerCancel:
            PointerUp(e.pointer, e.canvas, true);
            break;
        case InputEventType::Wheel:
            Wheel(e.canvas, e.wheel);
            break;
        case InputEventType::Text:
            if (auto* k = dynamic_cast<KeyboardHandler*>(focus_.Get())) k->OnTextTyped(e.text);
            break;
        case InputEventType::KeyDown:
            ++pressCount_;
            if (auto* k = dynamic_cast<KeyboardHandler*>(focus_.Get()))
                k->OnKey(e.key, e.modifiers);
            else if (e.key == Key::Escape || e.key == Key::Back)
                onBack.Emit();
            break;
        case InputEventType::FocusLost: {
            // Losing the window cancels every touch in progress.
            std::vector<std::pair<int, Vec2>> held;
            for (auto& [id, state] : pointers_) held.emplace_back(id, state.event.position);
            for (auto& [id, position] : held) PointerUp(id, position, true);
            break;
        }
        default:
            break;
    }
}

EventSystem::Hit EventSystem::Raycast(Vec2 point) const {
    std::vector<Canvas*> canvases = Canvas::All();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (!(*it)->IsLive()) continue;
        if (Node* node = RaycastNode((*it)->GetNode(), point, true)) return {node, *it};
    }
    return {};
}

std::vector<EventSystem::Hit> EventSystem::RaycastAll(Vec2 point) const {
    std::vector<Hit> hits;
    std::vector<Canvas*> canvases = Canvas::All();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (!(*it)->IsLive()) continue;
        Canvas* canvas = *it;
        auto every = [&hits, canvas](Node* n) {
            hits.push_back({n, canvas});
            return false;
        };
        RaycastNodes(canvas->GetNode(), point, true, every);
    }
    return hits;
}

EventSystem::TapCheck EventSystem::CheckTap(const Node* node) const {
    TapCheck check;
    if (!node || node->IsDestroyPending() || node->IsDestroyed()) {
        check.reason = "it is gone";
        return check;
    }
    if (!node->ActiveInHierarchy()) {
        check.reason = "it is hidden (inactive)";
        return check;
    }
    if (UiGroup::EffectiveAlpha(node) <= 0) {
        check.reason = "it is hidden (transparent)";
        return check;
    }
    auto* rect = node->GetComponent<RectTransform>();
    if (!rect) {
        check.reason = "it has no rectangle";
        return check;
    }
    Vec2 centre = rect->WorldRect().Center();
    Rect canvas{0, 0, Letterbox::kCanvasSize.x, Letterbox::kCanvasSize.y};
    if (!canvas.Contains(centre)) {
        check.reason = "its centre is off the canvas";
        return check;
    }
    Hit hit = Raycast(centre);
    if (!hit.node) {
        check.reason = "nothing there takes touches (clipped, or no touch target)";
        return check;
    }
    check.cover = Ref<Node>(hit.node);
    if (hit.node->IsChildOf(node)) {
        check.tappable = true;
        return check;
    }
    check.reason = "it is covered by " + NodePath(hit.node);
    return check;
}

void EventSystem::SetFocus(Component* handler) {
    if (handler == focus_.Get()) return;
    Component* old = focus_.Get();
    focus_ = Ref<Component>(handler);
    if (auto* k = dynamic_cast<KeyboardHandler*>(old)) k->OnFocusChanged(false);
    if (auto* k = dynamic_cast<KeyboardHandler*>(handler)) k->OnFocusChanged(true);
    bool wanted = dynamic_cast<KeyboardHandler*>(handler) != nullptr;
    bool had = dynamic_cast<KeyboardHandler*>(old) != nullptr;
    if (wanted != had && onTextInputWanted) onTextInputWanted(wanted);
}

void EventSystem::Reset() {
    ++resets_;
    pointers_.clear();
    queued_.clear();
    Touches::Reset();
    SetFocus(nullptr);
}

void EventSystem::PointerDown(int pointer, Vec2 position) {
    // Handlers may reset the system (a scene change); the state is written back only if not.
    uint32_t resets = resets_;
    PointerState state;
    if (auto it = pointers_.find(pointer); it != pointers_.end()) state.hover = it->second.hover;
    state.event.pointer = pointer;
    state.event.position = state.event.pressPosition = position;
    state.event.eligibleForClick = true;
    Node* over = Raycast(position).node;
    Hover(state, over);

    Component* down = FindHandler(over, PointerHandler::kDown);
    Component* click = FindHandler(over, PointerHandler::kClick);
    state.press = Ref<Component>(down ? down : click);
    state.drag = Ref<Component>(FindHandler(over, PointerHandler::kDrag));
    state.event.pressed = Ref<Node>(state.press ? state.press->GetNode() : nullptr);
    if (state.press) {
        if (auto* rect = state.press->GetNode()->GetComponent<RectTransform>())
            state.pressRect = rect->WorldRect();
        state.pressScreen = Ref<Node>(ScreenOf(state.press->GetNode()));
    }

    // A touch elsewhere takes the keyboard away from a text field.
    if (focus_ && (!state.press || state.press.Get() != focus_.Get())) SetFocus(nullptr);
    if (down) Send(state.press, [&](PointerHandler& h) { h.OnPointerDown(state.event); });
    Send(state.drag, [&](PointerHandler& h) { h.OnPotentialDrag(state.event); });
    if (resets == resets_) pointers_[pointer] = std::move(state);
}

void EventSystem::PointerMove(int pointer, Vec2 position, bool pressed) {
    auto it = pointers_.find(pointer);
    if (it == pointers_.end()) {
        if (pressed) return;
        it = pointers_.emplace(pointer, PointerState{}).first;
        it->second.event.pointer = pointer;
    }
    uint32_t resets = resets_;
    PointerState state = it->second;
    state.event.delta = position - state.event.position;
    state.event.position = position;
    if (!pressed) {
        Hover(state, Raycast(position).node);
        if (resets == resets_) pointers_[pointer] = std::move(state);
        return;
    }
    if (!state.event.dragging && state.drag &&
        Vec2::Distance(position, state.event.pressPosition) >= dragThreshold) {
        state.event.dragging = true;
        state.event.dragged = Ref<Node>(state.drag->GetNode());
        // Once a press turns into a drag it is no longer a click, and a press held by another widget
        // is let go.
        state.event.eligibleForClick = false;
        if (state.press && state.press.Get() != state.drag.Get()) {
            Send(state.press, [&](PointerHandler& h) { h.OnPointerUp(state.event); });
            state.upSent = true;
        }
        Send(state.drag, [&](PointerHandler& h) { h.OnBeginDrag(state.event); });
        ReleaseHeldPresses(state.drag->GetNode(), pointer);
    }
    if (state.event.dragging) Send(state.drag, [&](PointerHandler& h) { h.OnDrag(state.event); });
    if (resets == resets_) pointers_[pointer] = std::move(state);
}

// A click counts only when it is released over the widget that took the press, or on its screen
// where that widget stood when pressed: the widget moved under the finger (another carried there in
// its place takes nothing), not the finger off the widget. One hidden since the press takes nothing,
// as Send skips it.
bool EventSystem::ReleasedAsClick(const PointerState& state, Vec2 position) const {
    Node* over = Raycast(position).node;
    if (FindHandler(over, PointerHandler::kClick) == state.press.Get()) return true;
    auto* pressed = dynamic_cast<PointerHandler*>(state.press.Get());
    return over && ScreenOf(over) == state.pressScreen.Get() && state.pressRect.Contains(position) &&
           pressed && (pressed->HandledEvents() & PointerHandler::kClick);
}

void EventSystem::PointerUp(int pointer, Vec2 position, bool cancelled) {
    auto it = pointers_.find(pointer);
    if (it == pointers_.end()) return;
    PointerState state = std::move(it->second);
    pointers_.erase(it);
    state.event.delta = position - state.event.position;
    state.event.position = position;

    if (!state.upSent) Send(state.press, [&](PointerHandler& h) { h.OnPointerUp(state.event); });
    if (!cancelled && state.event.eligibleForClick && state.press && ReleasedAsClick(state, position)) {
        state.event.clickCount = 1;
        Send(state.press, [&](PointerHandler& h) { h.OnPointerClick(state.event); });
    }
    if (state.event.dragging) Send(state.drag, [&](PointerHandler& h) { h.OnEndDrag(state.event); });
    // A finger leaves when it lifts; the mouse stays where it is and keeps hovering.
    if (pointer != 0 || cancelled) {
        Send(state.hover, [&](PointerHandler& h) { h.OnPointerExit(state.event); });
    } else {
        PointerState hovering;
        hovering.event.pointer = pointer;
        hovering.event.position = position;
        hovering.hover = state.hover;
        pointers_[pointer] = std::move(hovering);
    }
}

void EventSystem::Wheel(Vec2 position, Vec2 steps) {
    Node* over = Raycast(position).node;
    Ref<Component> target(FindHandler(over, PointerHandler::kScroll));
    PointerEvent event;
    event.position = position;
    event.scroll = steps;
    if (target) ReleaseHeldPresses(target->GetNode(), -1);
    Send(target, [&](PointerHandler& h) { h.OnScroll(event); });
}

// A list dragged by another finger, or turned by the wheel, carries its rows from under a finger
// held on one: that finger's release is no click, as the row it pressed has left it.
void EventSystem::ReleaseHeldPresses(Node* moved, int except) {
    for (auto& [pointer, held] : pointers_)
        if (pointer != except && held.press && held.press->GetNode()->IsChildOf(moved))
            held.event.eligibleForClick = false;
}

void EventSystem::Hover(PointerState& state, Node* over) {
    Component* now = FindHandler(over, PointerHandler::kEnter | PointerHandler::kExit);
    if (now == state.hover.Get()) return;
    Send(state.hover, [&](PointerHandler& h) { h.OnPointerExit(state.event); });
    state.hover = Ref<Component>(now);
    Send(state.hover, [&](PointerHandler& h) { h.OnPointerEnter(state.event); });
}

}  // namespace engine
