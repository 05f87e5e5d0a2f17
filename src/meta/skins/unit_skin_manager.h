// The unit skins the player owns. Only what the shared widgets ask is declared so far.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "player/currency/currency_type.h"

namespace cb {

struct UnitSkinDataSO {
    std::string unitSkinId;
};

class UnitSkinManager : public BaseManager {
public:
    std::optional<std::vector<const UnitSkinDataSO*>> GetSkinGroupByCurrencyType(
        ECurrencyType currency) const;
};

}  // namespace cb
