/*
 * Flips switches and has a group turn the others off when one comes on. A toggle joins a group
 * found above it in Awake and leaves it in OnDestroy. SetIsOn stores and shows the new state, then
 * lets the group act, then emits, so listeners of the toggles switched off hear before those of
 * the one switched on.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/graphic.h"

namespace engine {

REGISTER_COMPONENT(Toggle, "targetGraphic", "checkmark");
REGISTER_COMPONENT(ToggleGroup);

void Toggle::Awake() {
    Selectable::Awake();
    if (Node* parent = GetNode()->Parent())
        if (auto* group = parent->GetComponentInParent<ToggleGroup>(true)) {
            group_ = Ref<ToggleGroup>(group);
            group->Join(this);
        }
    ShowState();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = group_.Get()) group->Leave(this);
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn) return;
    isOn = on;
    ShowState();
    // Pinned before the group acts, since listeners of the other toggles already run there.
    ObjectPin pin(this);
    if (on)
        if (ToggleGroup* group = group_.Get()) group->TurnedOn(this);
    if (notify) onValueChanged.Emit(on);
}

void Toggle::OnPointerClick(PointerEvent&) {
    if (!IsInteractable()) return;
    ToggleGroup* group = group_.Get();
    // This stops clicks only; code may still turn the last toggle off through SetIsOn.
    if (isOn && group && !group->allowSwitchOff) return;
    SetIsOn(!isOn);
}

void Toggle::ShowState() {
    if (Graphic* mark = checkmark.Get()) mark->GetNode()->SetActive(isOn);
}

void ToggleGroup::Join(Toggle* toggle) {
    toggles_.push_back(Ref<Toggle>(toggle));
    // A group starts with at most one toggle on: the first one that joined on.
    if (toggle->isOn)
        for (const Ref<Toggle>& other : toggles_)
            if (other && other.Get() != toggle && other->isOn) {
                // The late joiner gives way, and its listeners are not told.
                toggle->SetIsOn(false, false);
                break;
            }
}

void ToggleGroup::Leave(Toggle* toggle) {
    // References whose toggle is gone are swept out too.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::TurnedOn(Toggle* toggle) {
    auto others = toggles_;  // listeners may change the group
    // Turning off does not call TurnedOn again, so this does not recurse by itself. Each reference
    // is tested anew because an earlier listener may have destroyed its toggle.
    for (const Ref<Toggle>& other : others)
        if (other && other.Get() != toggle && other->isOn) other->SetIsOn(false);
}

}  // namespace engine
