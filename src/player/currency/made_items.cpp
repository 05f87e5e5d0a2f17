/*
 * Routes made chips to RewardChips and made equipment to RewardEquipment; the lists only decide
 * whether a service saves, and their items are not passed on.
 */
#include "player/currency/made_items.h"

#include "core/features/reward_makers.h"
#include "core/managers/managers.h"

namespace cb {

void SaveMadeItems(const std::vector<std::shared_ptr<Chip>>& chips,
                   const std::vector<std::shared_ptr<Equipment>>& equipment) {
    if (!chips.empty())
        if (RewardChips* chipService = Managers::FindAs<RewardChips>()) chipService->SaveRewardChips();
    if (!equipment.empty())
        if (RewardEquipment* gear = Managers::FindAs<RewardEquipment>()) gear->SaveRewardEquipment();
}

}  // namespace cb
