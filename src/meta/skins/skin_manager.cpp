#include "meta/skins/skin_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

std::optional<std::vector<const SkinDataSO*>> SkinManager::GetSkinGroupByCurrencyType(ECurrencyType) const {
    UNBUILT("skins");
    return std::nullopt;
}

}  // namespace cb
