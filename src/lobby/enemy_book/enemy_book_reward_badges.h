// The enemy book's reward badges: an enemy met whose first-kill reward waits lights its own node,
// its type's filter and the page of the book that shows it.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/badges/feature_badges.h"

namespace cb {

enum class EEnemyType : int32_t;
struct EnemyBookDataSO;
struct EnemyBookEventData;

class EnemyBookRewardBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override { CheckEnemyBookRewardAvailability(); }
    void Wire(bool subscribe) override;

    void CheckEnemyBookRewardAvailability();
    void CheckPageRedDots(EEnemyType type, std::vector<std::pair<const EnemyBookDataSO*, bool>> list,
                          int32_t itemsPerPage);

private:
    // The book announces a first sighting with its event payload, so only that typed listener hears it.
    void OnEnemyBookFirstKill(const EnemyBookEventData&) { CheckEnemyBookRewardAvailability(); }
};

}  // namespace cb
