// The lucky capsule's chances, the rarest slots first.
#include "core/managers/managers.h"
#include "events/event_shop/event_probability_sources.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"

namespace cb {

namespace {

// Looks the service up at each call, and adds nothing when the manager or its roulette service is
// missing.
void AddLuckyCapsuleOdds(ProbabilityList& list) {
    auto event = Managers::Find<LuckyCapsuleManager>();
    if (auto* roulette = event ? event->RouletteService() : nullptr)
        list.AddLuckySlots(roulette->GetAllSlotData(),
                           ProbabilityList::TextOr("goldendozedove_info", "LuckyCapsule 확률"));
}

// Its constructor runs at static initialization, which ties the function to its source without a
// call from elsewhere.
const EventProbabilityRegistration kOdds(EventRewardProbabilitySource::LuckyCapsuleRoulette,
                                         &AddLuckyCapsuleOdds);

}  // namespace

}  // namespace cb
