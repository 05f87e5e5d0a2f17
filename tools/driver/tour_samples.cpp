#include "driver/tour_samples.h"

#include <functional>
#include <map>

#include "core/managers/managers.h"
#include "player/profile/player_data_manager.h"

namespace driver {

namespace {

using Sample = std::function<cb::UIParams()>;

// The retry offer counts the battle's deaths so far: the player's own last count.
cb::UIParams RetryOffer() {
    auto player = cb::Managers::Find<cb::PlayerDataManager>();
    return cb::UIParams{static_cast<int32_t>(player ? player->GetLastRevivalCount() : 0)};
}

const std::map<std::string, Sample, std::less<>>& Samples() {
    static const std::map<std::string, Sample, std::less<>> samples = {
        {"GameRetryUI", &RetryOffer},
    };
    return samples;
}

}  // namespace

cb::UIParams TourSample(const std::string& screenName) {
    auto found = Samples().find(screenName);
    return found == Samples().end() ? cb::UIParams{} : found->second();
}

}  // namespace driver
