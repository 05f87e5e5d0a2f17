#include "meta/patrol/patrol_badges.h"

#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "meta/patrol/patrol_manager.h"
#include "meta/patrol/patrol_records.h"
#include "meta/quests/content_unlock_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<PatrolBadges> kPatrolBadges("Patrol");

}  // namespace

void PatrolBadges::Wire(bool subscribe) {
    WireEvent(subscribe, GameEventType::PatrolRewardAvailable, this,
              &PatrolBadges::CheckPatrolRewardAvailability);
    WireEvent(subscribe, GameEventType::PatrolRewardClaimed, this, &PatrolBadges::OnPatrolRewardClaimed);
}

// Only the idle patrol's claim changes what waits; a fast patrol leaves it as it was.
void PatrolBadges::OnPatrolRewardClaimed(const PatrolRewardEventData& data) {
    if (data.PatrolType == EPatrolType::Normal) CheckPatrolRewardAvailability();
}

// A patrol shows its badge from one hour of rewards on.
void PatrolBadges::CheckPatrolRewardAvailability() {
    constexpr double kPatrolBadgeHours = 1.0;
    auto patrol = Managers::Find<PatrolManager>();
    SetActive("Lobby.Patrol", ContentUnlockManager::IsUnlockedNow(EContentType::Feature_Patrol) && patrol &&
                                  patrol->GetAccumulatedTime().TotalHours() >= kPatrolBadgeHours);
}

}  // namespace cb
