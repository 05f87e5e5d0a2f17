#include "meta/skins/unit_skin_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

std::optional<std::vector<const UnitSkinDataSO*>> UnitSkinManager::GetSkinGroupByCurrencyType(
    ECurrencyType) const {
    UNBUILT("unit skins");
    return std::nullopt;
}

}  // namespace cb
