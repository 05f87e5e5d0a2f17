// Where a toast stands: at its template's height, above the middle of the screen, unless a popup's
// title, a screen's power figure or a skin tab's name and rank heads lie there, which it then stands
// above.
#pragma once
#include <vector>

#include "engine/math/rect.h"
#include "engine/object/ref.h"

namespace engine {
class Node;
}

namespace cb {

class UIBase;
class UIManager;

// The places that a toast keeps clear of: the titles of the open popups that no other popup stands
// over, and the power figures of the open screens, but for those that the panel of a screen drawn
// over theirs hides. A toast asks
// where to stand every frame while it holds; the places are looked for in the screens' trees only
// when other screens are open than at the last ask, and read where they stand now on each ask, as a
// popup's title grows in with it.
class PlacesToClear {
public:
    // Looks for the places again when the open screens have changed since the last call.
    void Follow(UIManager& screens);
    // The bottom that a toast occupying `toast` is moved up to so that it covers no active place,
    // its own when none lies under it; both in world units, as the screens' rectangles are.
    float BottomClearOf(const engine::Rect& toast) const;

private:
    struct Place {
        engine::Ref<engine::Node> node;
        float gap;                                         // how far above it the toast keeps
        std::vector<engine::Ref<engine::Node>> coveredBy;  // the panels of the screens drawn over its own
    };
    bool Hidden(const Place& place) const;

    std::vector<engine::Ref<UIBase>> _screens;  // in the screen manager's order
    std::vector<Place> _places;
};

}  // namespace cb
