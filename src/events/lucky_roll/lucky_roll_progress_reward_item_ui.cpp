/*
 * Gives a progress reward row its spin total, claimed state and roulette service, all read from
 * the manager at each call.
 */
#include "events/lucky_roll/lucky_roll_progress_reward_item_ui.h"

#include "core/managers/managers.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/lucky_roll/lucky_roll_manager.h"

namespace cb {

REGISTER_COMPONENT(LuckyRollProgressRewardItemUI, "_rarityBackground", "_progressSlider");

std::optional<TicketProgressRewardItemUI::Standing> LuckyRollProgressRewardItemUI::ReadStanding(
    int32_t rewardIndex) {
    // The lookup repeats until a manager is found, then the reference is reused. With none there
    // is no standing; with one, the roulette service may still be null.
    if (!_manager) _manager = Managers::Find<LuckyRollManager>();
    if (!_manager) return std::nullopt;
    return Standing{_manager->GetSeasonTotalSpins(), _manager->IsProgressRewardClaimed(rewardIndex),
                    _manager->RouletteService()};
}

}  // namespace cb
