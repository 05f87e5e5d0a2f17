// The weights of the rarities that a chip or equipment box draws, as the item detail shows them,
// and the draws that the wallet makes of them for a box token. The drop table's manager implements
// it; look it up with `Managers::FindAs<BoxDropRates>()`.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/equipment_tier.h"
#include "core/data/shared_enums.h"
#include "player/tables/currency_tables.h"

namespace cb {

struct BoxDropWeights {
    // The seven weights, Common to Transcend.
    std::vector<int32_t> weights;
    // An equipment box's tier; 0 for a chip box.
    int32_t tier = 0;
};

class BoxDropRates {
public:
    // Nothing for a box the table does not have.
    virtual std::optional<BoxDropWeights> ChipBoxWeights(const std::string& box) const = 0;
    virtual std::optional<BoxDropWeights> EquipmentBoxWeights(const std::string& box) const = 0;
    virtual EChipRarityType SelectRandomChipRarity(const std::string& box) const = 0;
    virtual EquipmentRarity SelectRandomEquipmentRarity(const std::string& box) const = 0;
    virtual EquipmentTier GetEquipmentTier(const std::string& box) const = 0;

protected:
    ~BoxDropRates() = default;
};

}  // namespace cb
