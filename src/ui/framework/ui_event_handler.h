// Turns the engine's pointer callbacks for one object into per-kind handler lists, so that screens
// can bind code to any object's clicks, drags and presses (UIBase::BindEvent).
#pragma once
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(UIEvent, int32_t, None = 0, Click = 1, Drag = 2, BeginDrag = 3, EndDrag = 4, Enter = 5, Exit = 6,
        Down = 7, Up = 8)

class UIEventHandler : public engine::Component, public engine::PointerHandler {
public:
    // A handler is an owner's function: binding the same pair twice keeps it once.
    struct Handler {
        const void* owner = nullptr;
        int id = 0;
        std::function<void(engine::PointerEvent&)> call;
    };

    // Filled in markup or code: called after the click list, without the event.
    std::vector<std::function<void()>> OnClick;

    // The handler list of each pointer event.
    std::vector<Handler>& OnClickEvent() { return ListOf(UIEvent::Click); }
    std::vector<Handler>& OnDragEvent() { return ListOf(UIEvent::Drag); }
    std::vector<Handler>& OnBeginDragEvent() { return ListOf(UIEvent::BeginDrag); }
    std::vector<Handler>& OnEndDragEvent() { return ListOf(UIEvent::EndDrag); }
    std::vector<Handler>& OnEnterEvent() { return ListOf(UIEvent::Enter); }
    std::vector<Handler>& OnExitEvent() { return ListOf(UIEvent::Exit); }
    std::vector<Handler>& OnDownEvent() { return ListOf(UIEvent::Down); }
    std::vector<Handler>& OnUpEvent() { return ListOf(UIEvent::Up); }

    void Add(UIEvent kind, Handler handler);
    void Remove(UIEvent kind, const void* owner, int id);
    size_t Count(UIEvent kind) const;

    // Binds to the target's handler, adding one if it has none. Click, None and unknown kinds go to
    // the click list.
    static void BindEvent(engine::Node* target, UIEvent kind, Handler handler);
    static void UnBindEvent(engine::Node* target, UIEvent kind, const void* owner, int id);

    unsigned HandledEvents() const override { return kDown | kUp | kClick | kEnter | kExit | kDrag; }
    void OnPointerDown(engine::PointerEvent& e) override { Raise(UIEvent::Down, e); }
    void OnPointerUp(engine::PointerEvent& e) override { Raise(UIEvent::Up, e); }
    void OnPointerClick(engine::PointerEvent& e) override;
    void OnPointerEnter(engine::PointerEvent& e) override { Raise(UIEvent::Enter, e); }
    void OnPointerExit(engine::PointerEvent& e) override { Raise(UIEvent::Exit, e); }
    void OnBeginDrag(engine::PointerEvent& e) override { Raise(UIEvent::BeginDrag, e); }
    void OnDrag(engine::PointerEvent& e) override { Raise(UIEvent::Drag, e); }
    void OnEndDrag(engine::PointerEvent& e) override { Raise(UIEvent::EndDrag, e); }

private:
    std::vector<Handler>& ListOf(UIEvent kind);
    const std::vector<Handler>& ListOf(UIEvent kind) const;
    void Raise(UIEvent kind, engine::PointerEvent& e);

    std::vector<Handler> _lists[8];
};

}  // namespace cb
