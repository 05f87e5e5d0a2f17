// The equipment badges: a slot lights when the inventory holds a stronger item for it, and the
// workshop's badges of a slot when its worn item can be enhanced, or promoted, and paid for.
#pragma once
#include <cstdint>

#include "ui/badges/feature_badges.h"

namespace cb {

enum class EquipmentType : int32_t;
struct EquipmentEnhanceEventData;

class EquipmentBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override;
    void CheckAfterWalletChange(const WalletChanges&) override;
    void Wire(bool subscribe) override;

    void CheckEquipmentEnhancementAvailability();
    void CheckEquipmentUpgradeAvailability();
    void CheckEquipmentPromotionAvailability();
    void SetWorkshopRedDot(EquipmentType type, bool isActive);
    void SetPromotionRedDot(EquipmentType type, bool isActive);

private:
    void OnEquipmentEnhancementAvailable(const EquipmentEnhanceEventData& data);
    void OnEquipmentEnhancementCompleted(const EquipmentEnhanceEventData& data) {
        OnEquipmentEnhancementAvailable(data);
    }
    void OnEquipmentInventoryChanged() {
        CheckEquipmentUpgradeAvailability();
        CheckEquipmentPromotionAvailability();
    }
    void OnEquipmentEquippedForRedDot() { OnEquipmentInventoryChanged(); }
};

}  // namespace cb
