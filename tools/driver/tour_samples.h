// Sample open parameters for the tour of screens: what a screen that needs parameters is shown
// with, drawn from the running game's own tables and state. Each group of screens registers its
// samples from its own file:
//
//     const TourSampleRegistration kToast("ToastUI", &Toast);
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/framework/ui_params.h"

namespace cb {
class UIBase;
}

namespace driver {

// Where the tour shows a screen. Most open in the lobby. A pick of the battle closes a frame after it
// opens outside a running stage, the battle's own displays stand only over a battle, and the game
// result opens only as a battle ends (opened by hand it would grant and save a stage's rewards): for
// those the tour plays one short battle of its own.
enum class TourPlace {
    Lobby,
    InStage,     // opened by name while the stage runs
    OfStage,     // opened by the game itself as the stage starts, shot as it stands
    AtStageEnd,  // opened by the game itself once the tour's battle is won
};

// The parameters a screen is shown with; none when the account holds nothing that a player could
// open it on (no chip, no learned skill), and the tour then leaves the screen out.
using TourParams = std::function<std::optional<cb::UIParams>()>;

struct TourSample {
    TourParams params;
    // What the screen's callers do right after they show it, for a screen they fill in that way.
    std::function<void(cb::UIBase&)> opened;
    TourPlace place = TourPlace::Lobby;
    // Seconds that the screen's entrance takes past the tour's usual wait (a banner that pops in
    // late), so that the shot shows the screen as it stands.
    double longerEntrance = 0;
    // How a player leaves the screen, for one whose way out does more than hide it (the pause
    // resumes the battle); none hides it.
    std::function<void(cb::UIBase&)> close;
    // The screen that a player opens this one from, for one that stands at a place of it (a list
    // at its button): opened first and let in, and hidden after this one.
    std::string over;
    // A second face of the screen that a player turns to (its other tab), shot after the first as
    // tour_NAME_secondName.
    std::string secondName;
    std::function<void(cb::UIBase&)> second;
};

class TourSampleRegistration {
public:
    TourSampleRegistration(std::string_view screenName, TourParams params,
                           std::function<void(cb::UIBase&)> opened = {});
    // A screen of the tour's battle, or one of the lobby with its own way out; a screen at the
    // stage's end takes no parameters.
    TourSampleRegistration(std::string_view screenName, TourPlace place, TourParams params = {},
                           double longerEntrance = 0, std::function<void(cb::UIBase&)> close = {});
    // A lobby screen shown over the screen it is opened from, which its parameters read.
    TourSampleRegistration(std::string_view screenName, std::string_view over, TourParams params,
                           std::function<void(cb::UIBase&)> opened = {});
    // A screen shot twice: as it opens, and once `second` has turned it to its other face.
    TourSampleRegistration(std::string_view screenName, TourParams params, std::string_view secondName,
                           std::function<void(cb::UIBase&)> second);
};

// The sample of the screen or template of this name; none for most screens, which open without parameters.
const TourSample* FindTourSample(std::string_view screenName);

}  // namespace driver
