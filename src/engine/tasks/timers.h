// Delayed and repeated calls that belong to an owner: they are routines hosted on it, so they stop
// when it is destroyed (or its node goes inactive). Delays in scaled game time unless named Real.
//
//     After(*this, 0.3, [this] { ShowNextOffer(); });
//     _tick = Every(*this, 1.0, [this] { RefreshCountdown(); });
#pragma once
#include <functional>

#include "engine/tasks/routine.h"

namespace engine {

Routine After(Object& owner, double seconds, std::function<void()> call);
Routine AfterReal(Object& owner, double seconds, std::function<void()> call);
// First call after one period; a period of 0 or less calls once a frame.
Routine Every(Object& owner, double seconds, std::function<void()> call);
Routine EveryReal(Object& owner, double seconds, std::function<void()> call);

}  // namespace engine
