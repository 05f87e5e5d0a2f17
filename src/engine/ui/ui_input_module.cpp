/*
 * Registers an input phase step that looks up the current module on each run, so a newly installed
 * one takes over at the next.
 */
#include "engine/ui/ui_input_module.h"

#include "engine/app/frame_phase.h"
// event_system.h uses Ref<Component> without the class.
#include "engine/scene/component.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {

// A function's static is built on first use, whatever order static objects start in.
std::unique_ptr<UiInputModule>& Installed() {
    static std::unique_ptr<UiInputModule> installed;
    return installed;
}

const PhaseRegistration kInputStep(Phase::Input, "ui events", [] { UiInputModule::Current().Process(); });

}  // namespace

void UiInputModule::Process() { EventSystem::Get().ProcessQueued(); }

void UiInputModule::Disable() { EventSystem::Get().Reset(); }

UiInputModule& UiInputModule::Current() {
    static UiInputModule engineOwn;
    return Installed() ? *Installed() : engineOwn;
}

// Destroys the module installed before, so references to it from Current end here.
void UiInputModule::Install(std::unique_ptr<UiInputModule> module) { Installed() = std::move(module); }

}  // namespace engine
