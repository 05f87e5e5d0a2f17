/*
 * Turns presses on the two tabs into one selected stage type and passes it on to listeners. A
 * press runs through OnTabPressed, which drops a repeat of the current type and answers a closed
 * elite tab with a toast; what is left reaches SelectTab, which stores the type, repaints both
 * tabs and emits the shared signal. The lock image is refreshed at start and on a level change,
 * while a press asks the content gate again for itself.
 */
#include "meta/treasure/stage_type_tap_component.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/quests/content_unlock_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(StageTypeTapComponent, "_normalIcon", "_eliteIcon", "_normalIndicator", "_eliteIndicator",
                   "_normalLabel", "_eliteLabel", "_normalRedDot", "_eliteRedDot", "_eliteSelectedDecoration",
                   "_eliteLockImage", "_eliteLockButton");

// Built on the first call, so a screen can connect before any tab component exists, and the signal
// outlives the components that emit it.
engine::Signal<EStageType>& StageTypeTapComponent::OnStageTypeChanged() {
    static engine::Signal<EStageType> changed;
    return changed;
}

// Neither paints the tabs nor emits: until SelectTab runs they keep the look they were built with.
// A first press on the normal tab does nothing, since _selectedType already starts as Normal.
void StageTypeTapComponent::Start() {
    if (_normalButton) _normalButton->OnClick(this, &StageTypeTapComponent::OnNormalPressed);
    if (_eliteButton) _eliteButton->OnClick(this, &StageTypeTapComponent::OnElitePressed);
    if (_eliteLockButton) _eliteLockButton->OnClick(this, &StageTypeTapComponent::ShowLockedNotice);
    UpdateEliteLock();
    BindRedDot(_normalRedDot, _normalButton, kNormalBoxRedDot);
    BindRedDot(_eliteRedDot, _eliteButton, kEliteBoxRedDot);
    EventManager::Subscribe<PlayerLevelChangedData>(GameEventType::PlayerLevelChanged, this,
                                                    &StageTypeTapComponent::OnPlayerLevelChanged);
}

void StageTypeTapComponent::OnDestroy() {
    EventManager::Unsubscribe<PlayerLevelChangedData>(GameEventType::PlayerLevelChanged, this,
                                                      &StageTypeTapComponent::OnPlayerLevelChanged);
}

// The dot comes in by reference, so one made here on the button's node is stored back into the
// field. With neither a dot nor a button there is nothing to bind.
void StageTypeTapComponent::BindRedDot(engine::Ref<RedDotComponent>& dot, engine::Ref<engine::Button>& button,
                                       std::string_view nodeId) {
    if (!dot && button) dot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(button->GetNode()));
    if (dot) dot->SetNodeID(std::string(nodeId));
}

bool StageTypeTapComponent::IsEliteOpen() {
    return ContentUnlockManager::IsUnlockedNow(EContentType::Dungeon_Elite);
}

void StageTypeTapComponent::UpdateEliteLock() {
    if (_eliteLockImage) _eliteLockImage->SetActive(!IsEliteOpen());
}

void StageTypeTapComponent::OnTabPressed(EStageType stageType) {
    if (stageType == _selectedType) return;
    if (stageType == EStageType::Elite && !IsEliteOpen()) {
        ShowLockedNotice();
        return;
    }
    SelectTab(stageType);
}

void StageTypeTapComponent::ShowLockedNotice() {
    auto gate = Managers::Find<ContentUnlockManager>();
    if (!gate) return;
    ToastManager::ShowToast(
        UIText::Format("unlock_level_format",
                       {std::to_string(gate->GetRequiredLevelForContent(EContentType::Dungeon_Elite))}),
        kLockedToastSeconds, ToastType::Default);
}

void StageTypeTapComponent::SetTabLook(bool normalSelected) {
    auto look = [](engine::Ref<engine::Node>& indicator, engine::Ref<engine::UiImage>& icon,
                   engine::Ref<engine::UiText>& label, bool selected) {
        const engine::Color tint = selected ? SELECTED_COLOR : UNSELECTED_COLOR;
        if (indicator) indicator->SetActive(selected);
        if (icon) icon->color = tint;
        if (label) label->color = tint;
    };
    look(_normalIndicator, _normalIcon, _normalLabel, normalSelected);
    look(_eliteIndicator, _eliteIcon, _eliteLabel, !normalSelected);
    if (_eliteSelectedDecoration) _eliteSelectedDecoration->SetActive(!normalSelected);
}

void StageTypeTapComponent::SelectTab(EStageType stageType) {
    _selectedType = stageType;
    // Another stage type would leave the old look in place, yet still be stored and emitted.
    if (stageType == EStageType::Elite) SetTabLook(false);
    if (stageType == EStageType::Normal) SetTabLook(true);
    // Emitted last, so a listener that asks GetCurrentSelectedType already gets the new type.
    OnStageTypeChanged().Emit(stageType);
}

}  // namespace cb
