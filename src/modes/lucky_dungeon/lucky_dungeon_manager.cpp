#include "modes/lucky_dungeon/lucky_dungeon_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

int32_t LuckyDungeonAchievementModule::CountAchievementEquipment(
    const std::vector<std::shared_ptr<Equipment>>&) {
    UNBUILT("lucky dungeon");
    return 0;
}

bool LuckyDungeonDataModule::IsLuckySpecialBoxType(ECurrencyType) const {
    UNBUILT("lucky dungeon");
    return false;
}

bool LuckyDungeonDataModule::TryGetSpecialBoxForStage(int32_t, ECurrencyType&) const {
    UNBUILT("lucky dungeon");
    return false;
}

void LuckyDungeonManager::OpenSpecialBoxInto(ECurrencyType, std::vector<std::shared_ptr<Equipment>>&,
                                             std::vector<std::shared_ptr<Chip>>&, SpecialBoxRewardPayload&) {
    UNBUILT("lucky dungeon");
}

LuckyDungeonDataModule* LuckyDungeonManager::Data() {
    UNBUILT("lucky dungeon");
    return nullptr;
}

bool LuckyDungeonManager::IsDailyGrantAvailable() const {
    UNBUILT("lucky dungeon");
    return false;
}

}  // namespace cb
