// Sample open parameters for the tour of screens: what a screen that needs parameters is shown
// with, drawn from the running game's own tables and state. Each group of screens registers its
// samples from its own file:
//
//     const TourSampleRegistration kToast("ToastUI", &Toast);
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "ui/framework/ui_params.h"

namespace cb {
class UIBase;
}

namespace driver {

struct TourSample {
    std::function<cb::UIParams()> params;
    // What the screen's callers do right after they show it, for a screen they fill in that way.
    std::function<void(cb::UIBase&)> opened;
};

class TourSampleRegistration {
public:
    TourSampleRegistration(std::string_view screenName, std::function<cb::UIParams()> params,
                           std::function<void(cb::UIBase&)> opened = {});
};

// The sample of the screen of this name; none for most screens, which open without parameters.
const TourSample* FindTourSample(std::string_view screenName);

}  // namespace driver
