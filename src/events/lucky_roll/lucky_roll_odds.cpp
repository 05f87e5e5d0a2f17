// The LuckyRoll wheel's chances, the rarest slots first.
#include "core/managers/managers.h"
#include "events/event_shop/event_probability_sources.h"
#include "events/lucky_roll/lucky_roll_manager.h"

namespace cb {

namespace {

// The manager and its roulette service are each checked, because the service can be null while the
// manager exists; in either case the list simply gains no wheel section.
void AddLuckyRollOdds(ProbabilityList& list) {
    auto event = Managers::Find<LuckyRollManager>();
    if (auto* roulette = event ? event->RouletteService() : nullptr)
        list.AddLuckySlots(roulette->GetAllSlotData(),
                           ProbabilityList::TextOr("goldendozedove_info", "LuckyRoll 룰렛 확률"));
}

// This object is constructed during static initialisation, so it passes only a function pointer;
// the manager lookup waits until the function runs.
const EventProbabilityRegistration kOdds(EventRewardProbabilitySource::LuckyRollRoulette, &AddLuckyRollOdds);

}  // namespace

}  // namespace cb
