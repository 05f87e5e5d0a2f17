// The header's stamina badge: a supply stamina bundle waits to be collected.
#pragma once
#include <string_view>

#include "ui/badges/feature_badges.h"

namespace cb {

class StaminaBadges : public FeatureBadges {
public:
    static constexpr std::string_view kStaminaRedDot = "Stamina";

    using FeatureBadges::FeatureBadges;

    void CheckAll() override { CheckSupplyStaminaAvailable(); }
    void Wire(bool subscribe) override;

    void CheckSupplyStaminaAvailable();

private:
    void OnSupplyStaminaAvailable() { CheckSupplyStaminaAvailable(); }
};

}  // namespace cb
