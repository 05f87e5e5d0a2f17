/*
 * Drops the whole set of kept figures as soon as one source differs or the clock leaves the
 * frames' range, so a figure is never served from sources it was not read with.
 */
#include "battle/damage/kept_bonuses.h"

#include <algorithm>

namespace cb {

void KeptBonuses::Check(const BonusSources& sources, engine::DateTime now) {
    if (sources.services == _sources.services && StandWith(sources.modes, now)) return;
    _sources = sources;
    Forget();
}

// The range can only narrow until Forget: [10, 50) and then [20, 90) leave [20, 50).
void KeptBonuses::KeepFramesBetween(engine::DateTime from, engine::DateTime until) {
    _framesFrom = std::max(_framesFrom, from);
    _framesUntil = std::min(_framesUntil, until);
}

void KeptBonuses::Forget() {
    _kept.reset();
    ++_generation;
    _framesFrom = engine::DateTime::MinValue();
    _framesUntil = engine::DateTime::MaxValue();
}

}  // namespace cb
