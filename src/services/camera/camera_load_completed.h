// Published on the message broker at the end of every camera fit, so that scene components can
// lay themselves out against the fitted camera (the battle's mode variant, the duel's walls).
#pragma once

namespace cb {

struct OnCameraLoadCompleted {};

}  // namespace cb
