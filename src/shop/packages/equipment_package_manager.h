// The equipment packages: a chain of store products of equipment items (and a currency) offered in
// a rotating window once the player reaches stage 2008, while the remote configuration allows the
// offer, and held back from a player who already wears enough gear of the package's grade. Its
// state is the one record of kind EquipmentPackage.
#pragma once
#include <string>
#include <vector>

#include "shop/packages/windowed_package_manager.h"

namespace cb {

class EquipmentPackageManager : public WindowedPackageManager<EquipmentPackageData> {
public:
    static constexpr std::string_view JSON_PATH = "JsonFiles/EquipmentPackage";
    static constexpr int32_t FIRST_ACTIVATION_STAGE_ID = 2008;
    static constexpr int32_t kDefaultActiveHours = 36;
    static constexpr int32_t kDefaultCooldownHours = 12;
    static constexpr float kAfterFailurePopupChance = 0.4f;

    EquipmentPackageManager()
        : WindowedPackageManager(ESaveDataType::EquipmentPackage, kDefaultActiveHours,
                                 kDefaultCooldownHours) {}

    engine::Task<> InitializeAsync() override;

    // Opens the rotation's first window when the player has reached its stage.
    void ActivateIfEligible();
    bool ShouldShowPopup(bool isAfterFailure);
    bool CanPurchase(const EquipmentPackageData& row) const override;
    bool IsPlatformAllowed() const override;
    bool IsUnlocked(const EquipmentPackageData* row) const;
    bool IsStageConditionMet(const EquipmentPackageData* row) const;
    bool IsBlockedByRestriction(const EquipmentPackageData* row) const;

    static std::vector<EquipmentPackageData> ConvertRows(const std::vector<EquipmentPackageRaw>& raw);

private:
    bool Qualifies(const EquipmentPackageData& row) const override;
    void GrantRewards(const EquipmentPackageData& row) override;
    void LoadPackageData();
};

}  // namespace cb
