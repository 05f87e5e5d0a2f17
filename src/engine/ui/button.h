// The button: a click when a press is released over it, only while it is interactable. Every
// listener has an owner and ends with it:
//
//     _resumeButton->OnClick(this, &PauseUI::Resume);
#pragma once
#include "engine/signals/signal.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Signal<> onClick;

    template <typename Owner, typename Method>
    uint64_t OnClick(Owner* owner, Method method) {
        return onClick.Connect(owner, method);
    }

    void OnPointerClick(PointerEvent&) override;

    template <typename V>
    void VisitFields(V&& visit) {
        VisitSelectableFields(visit);
    }
};

}  // namespace engine
