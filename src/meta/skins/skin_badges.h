// The badges of the skins: hero and weapon skins and each unit's skins that the wallet can unlock
// or rank up, and the skill slots that wait to be seen after the first skin of their kind.
#pragma once
#include <cstdint>
#include <optional>

#include "ui/badges/feature_badges.h"

namespace cb {

enum class EUnitType : int32_t;

class SkinBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override;
    void CheckAfterWalletChange(const WalletChanges&) override;
    void Wire(bool subscribe) override;

    void CheckSkinAvailability();
    void CheckUnitSkinAvailability();
    // The skill slots of hero and unit skins wait to be seen after the first skin of their kind.
    void CheckHeroSkinSkillEquipAvailability();
    void CheckUnitSkinSkillEquipAvailability(std::optional<EUnitType> unitType = std::nullopt);

private:
    void OnSkinUnlocked() { OnSkinEquipped(); }
    void OnSkinEquipped() {
        CheckSkinAvailability();
        CheckUnitSkinAvailability();
    }
    void OnSkinRankUp() { OnSkinEquipped(); }
    void OnUnitSkinUnlocked(int32_t) { CheckUnitSkinAvailability(); }
    void OnUnitSkinRankUp(int32_t, int32_t) { CheckUnitSkinAvailability(); }
    void OnUnitSkinEquipped(int32_t) { CheckUnitSkinAvailability(); }
    void OnUnitSkinUnequipped(EUnitType) { CheckUnitSkinAvailability(); }
};

}  // namespace cb
