// Sample open parameters for the tour of screens: what a screen that needs parameters is shown
// with, drawn from the running game's own tables and state.
#pragma once
#include <string>

#include "ui/framework/ui_params.h"

namespace driver {

// The parameters the tour opens the screen of this name with; none for most screens.
cb::UIParams TourSample(const std::string& screenName);

}  // namespace driver
