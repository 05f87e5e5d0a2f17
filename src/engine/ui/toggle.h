// An on/off switch: a click flips it, its graphic (a check mark) shows while on. Toggles under a
// ToggleGroup act as tabs: turning one on turns the others off, and unless the group allows it the
// one that is on cannot be turned off by a click.
#pragma once
#include <vector>

#include "engine/signals/signal.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    bool isOn = false;
    Ref<Graphic> checkmark;  // shown while on
    Signal<bool> onValueChanged;

    // Changes the state; listeners hear of it unless `notify` is false.
    void SetIsOn(bool on, bool notify = true);
    ToggleGroup* Group() const { return group_.Get(); }

    void OnPointerClick(PointerEvent&) override;

    template <typename V>
    void VisitFields(V&& visit) {
        VisitSelectableFields(visit);
        visit("isOn", isOn);
        visit("checkmark", checkmark);
    }

private:
    void Awake() override;
    void OnDestroy() override;
    void ShowState();
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }

    template <typename V>
    void VisitFields(V&& visit) {
        visit("allowSwitchOff", allowSwitchOff);
    }

private:
    friend class Toggle;
    void Join(Toggle* toggle);
    void Leave(Toggle* toggle);
    void TurnedOn(Toggle* toggle);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
