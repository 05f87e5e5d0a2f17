/*
 * Runs the base module's pointer step and its disabling through one guard, which turns recognised
 * touch errors into a logged warning and lets the rest through.
 */
#include "ui/framework/safe_input_system_ui_input_module.h"

#include <memory>
#include <string_view>

#include "engine/app/startup.h"
#include "engine/log/log.h"

namespace cb {

namespace {

const engine::StartupRegistration kInstall("touch-safe input module", [] {
    engine::UiInputModule::Install(std::make_unique<SafeInputSystemUIInputModule>());
});

template <class Work>
void ContainingTouchFailures(Work&& work) {
    try {
        work();
    } catch (const std::logic_error& failure) {
        // The bare throw passes on the same exception with its derived type intact; exceptions
        // outside std::logic_error never enter this handler.
        if (!SafeInputSystemUIInputModule::IsKnownTouchFailure(failure)) throw;
        engine::Log::Warn("Input: a touch failure was contained: {}", failure.what());
    }
}

}  // namespace

bool SafeInputSystemUIInputModule::IsKnownTouchFailure(const std::logic_error& failure) {
    std::string_view message = failure.what();
    // Matching is case-sensitive: "Touch 3 unknown" is contained, "touch 3 unknown" is not.
    return message.find("deallocated") != std::string_view::npos ||
           message.find("Touch") != std::string_view::npos;
}

void SafeInputSystemUIInputModule::Process() {
    ContainingTouchFailures([this] { UiInputModule::Process(); });
}

void SafeInputSystemUIInputModule::Disable() {
    ContainingTouchFailures([this] { UiInputModule::Disable(); });
}

}  // namespace cb
