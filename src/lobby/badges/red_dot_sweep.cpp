// The sweep over every feature's badges: at the badge manager's start-up and each time the lobby
// becomes active, so the tree shows the player's state after loading.
#include "lobby/badges/red_dot_manager.h"
#include "ui/badges/feature_badges.h"

namespace cb {

// Each set's summary node first, since its children, checked later, correct it; then every set's
// own nodes. Most live events' sets are not part of it: those events run their checks from their
// pages and buttons.
void RedDotManager::CheckInitialStates() {
    for (const auto& set : FeatureBadgeSets()) set->CheckBeforeSweep();
    CheckProfileIconFirstUnlock();
    CheckProfileFrameFirstUnlock();
    CheckProfileIconTabFirstUnlock();
    CheckProfileFrameTabFirstUnlock();
    for (const auto& set : FeatureBadgeSets()) set->CheckAtSweep();
}

}  // namespace cb
