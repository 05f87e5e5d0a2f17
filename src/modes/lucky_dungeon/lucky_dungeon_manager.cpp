#include "modes/lucky_dungeon/lucky_dungeon_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

bool LuckyDungeonDataModule::IsLuckySpecialBoxType(ECurrencyType) const {
    UNBUILT("lucky dungeon");
    return false;
}

LuckyDungeonDataModule* LuckyDungeonManager::Data() {
    UNBUILT("lucky dungeon");
    return nullptr;
}

}  // namespace cb
