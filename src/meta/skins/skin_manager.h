// The hero and weapon skins the player owns. Only what the shared widgets ask is declared so far.
#pragma once
#include <optional>
#include <vector>

#include "core/managers/base_manager.h"
#include "player/currency/currency_type.h"

namespace cb {

class SkinDataSO;

class SkinManager : public BaseManager {
public:
    // The rows of the first hero skin, then weapon skin, whose first row this currency unlocks or
    // ranks up; nothing when none matches.
    std::optional<std::vector<const SkinDataSO*>> GetSkinGroupByCurrencyType(ECurrencyType currency) const;
};

}  // namespace cb
