/*
 * Registers the "Stamina" badge set and lights its red dot while StaminaManager reports at least
 * one available supply bundle, checking again on SupplyStaminaAvailable events.
 */
#include "meta/stamina/stamina_badges.h"

#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "meta/stamina/stamina_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<StaminaBadges> kStaminaBadges("Stamina");

}  // namespace

void StaminaBadges::Wire(bool subscribe) {
    WireEvent(subscribe, GameEventType::SupplyStaminaAvailable, this,
              &StaminaBadges::OnSupplyStaminaAvailable);
}

void StaminaBadges::CheckSupplyStaminaAvailable() {
    auto stamina = Managers::Find<StaminaManager>();
    // Without the manager the dot keeps its last state.
    if (!stamina) return;
    SetActive(std::string(kStaminaRedDot), stamina->GetAvailableSupplyStaminaBundleCount() > 0);
}

}  // namespace cb
