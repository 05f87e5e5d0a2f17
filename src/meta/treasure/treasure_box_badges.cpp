/*
 * Recomputes the lobby's treasure box badge whenever a box becomes available, a stage is completed
 * or a reward is claimed, asking the box manager afresh instead of trusting what the event says.
 */
#include "meta/treasure/treasure_box_badges.h"

#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "lobby/lobby_stage_module.h"
#include "lobby/lobby_ui_manager.h"
#include "meta/treasure/treasure_box_manager.h"
#include "meta/treasure/treasure_box_records.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<TreasureBoxBadges> kTreasureBoxBadges("TreasureBoxes");

}  // namespace

void TreasureBoxBadges::Wire(bool subscribe) {
    using E = GameEventType;
    WireEvent(subscribe, E::TreasureBoxAvailable, this, &TreasureBoxBadges::OnTreasureBoxAvailable);
    WireEvent(subscribe, E::StageCompleted, this, &TreasureBoxBadges::OnStageCompletedForRedDot);
    WireEvent(subscribe, E::TreasureBoxRewardClaimed, this, &TreasureBoxBadges::OnTreasureBoxClaimed);
}

void TreasureBoxBadges::CheckTreasureBoxAvailability() {
    auto boxes = Managers::Find<TreasureBoxManager>();
    auto lobby = Managers::Find<LobbyUIManager>();
    // Leaving early here or below keeps the badge as it last was; it is not switched off.
    if (!boxes || !lobby || !lobby->GetStageModule()) return;
    const EStageType shown = lobby->GetStageModule()->CurrentStageType();
    if (shown != EStageType::Normal && shown != EStageType::Elite) return;
    // The search answers -1 when no stage qualifies, so claiming the last waiting box turns the
    // badge off.
    SetActive("Lobby.TreasureBox", boxes->GetStageWithAvailableRewards(shown) != -1);
}

}  // namespace cb
