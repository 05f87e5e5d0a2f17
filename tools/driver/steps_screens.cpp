// open SCREEN [NUMBER|EVENT ...]: opens a screen by its registered name, as a feature that knows
// only the name opens it, with whole numbers or live events (an EEventType name, as the event hub
// and the exchange take one) as its open parameters; fails when no such screen opens.
#include <fmt/format.h>

#include <cctype>

#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "events/schedule/event_type.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace driver {

cb::UIManager& RunningScreens() {
    cb::UIManager* ui = cb::UIManager::Find().Get();
    if (!ui) throw StepFailed("the screen manager is not running");
    return *ui;
}

namespace {

void Open(Driver&, const StepArgs& args) {
    if (!cb::ScreenRegistry::FindByName(args[0]))
        throw StepFailed(fmt::format("no screen is named {}", args[0]));
    RunningScreens();
    cb::UIParams params;
    for (size_t i = 1; i < args.size(); ++i) {
        // A number is a number, even where it is also an event's value: the stage popup's 2007 was
        // handed over as an event and the popup showed no stage.
        const std::string& word = args[i];
        const bool number =
            !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-');
        if (std::optional<cb::EEventType> event =
                number ? std::nullopt : engine::ParseEnum<cb::EEventType>(word))
            params.Add(*event);
        else
            params.Add(static_cast<int32_t>(ParseNumber(word)));
    }
    if (!cb::ScreenRegistry::ShowByName(args[0], params))
        throw StepFailed(fmt::format("{} did not open", args[0]));
}

const StepRegistration kOpen("open", "open SCREEN [NUMBER|EVENT ...]", 1, 8, &Open);

}  // namespace

}  // namespace driver
