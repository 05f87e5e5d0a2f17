// The battle of a mode that plays two fields side by side: while it runs, the camera service
// splits the screen and draws the opponent's field, turned, in the upper half. The mode registers
// it from its own folder:
//
//     const DuelViewRegistration kDuelView({.isShowing = &IsDuelBattle, .opponentFieldOffset = {1000, 0}});
#pragma once
#include "engine/math/vec2.h"

namespace cb {

struct DuelView {
    // Its battle is the scene that runs now.
    bool (*isShowing)() = nullptr;
    // Where the opponent's field stands from the player's.
    engine::Vec2 opponentFieldOffset;
};

class DuelViewRegistration {
public:
    explicit DuelViewRegistration(DuelView view);
};

namespace detail {
// The registered view, or null.
const DuelView* RegisteredDuelView();
}  // namespace detail

}  // namespace cb
