// The revival packages: a chain of store products of up to two currencies, offered in a rotating
// window to players who had to revive in their last battle once they have reached stage 2003. Its
// state is the one record of kind RevivalPackage.
#pragma once
#include <string>
#include <vector>

#include "shop/packages/windowed_package_manager.h"

namespace cb {

class RevivalPackageManager : public WindowedPackageManager<RevivalPackageData> {
public:
    static constexpr std::string_view JSON_PATH = "JsonFiles/RevivalPackage";
    static constexpr int32_t FIRST_ACTIVATION_STAGE_ID = 2003;
    static constexpr int32_t kDefaultActiveHours = 36;
    static constexpr int32_t kDefaultCooldownHours = 12;
    static constexpr float kAfterFailurePopupChance = 0.4f;

    RevivalPackageManager()
        : WindowedPackageManager(ESaveDataType::RevivalPackage, kDefaultActiveHours, kDefaultCooldownHours) {}

    engine::Task<> InitializeAsync() override;

    void ActivateIfEligible();
    // Once in every window, and after a lost stage by chance.
    bool ShouldShowPopup(bool isAfterFailure);
    bool CanPurchase(const RevivalPackageData& row) const override;
    bool IsUnlocked(const RevivalPackageData* row) const;
    bool IsStageConditionMet(const RevivalPackageData* row) const { return row != nullptr; }

private:
    bool Qualifies(const RevivalPackageData& row) const override;
    void GrantRewards(const RevivalPackageData& row) override;
};

}  // namespace cb
