// The chip badges: the chip tab lights while some inventory chip would fill a free socket or
// replace a weaker chip of its effect, and the synthesis page while a synthesis is possible.
#pragma once
#include <cstdint>

#include "ui/badges/feature_badges.h"

namespace cb {

class ChipBadges : public FeatureBadges {
public:
    static constexpr int32_t ChipSlotCount = 6;

    using FeatureBadges::FeatureBadges;

    void CheckAll() override {
        CheckChipSynthesizeAvailability();
        CheckChipEquipAvailability();
    }
    void Wire(bool subscribe) override;

    void CheckChipSynthesizeAvailability();
    void CheckChipEquipAvailability();

private:
    void OnChipInventoryChangedForRedDot();
    void OnChipEquippedForRedDot() { OnChipInventoryChangedForRedDot(); }
    void OnChipSlotUnlockedForRedDot() { CheckChipEquipAvailability(); }
    void OnChipSynthesizeAvailable();
    void OnChipSynthesizeCompleted();
};

}  // namespace cb
