#include "meta/skins/unit_skin_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

std::optional<std::vector<const UnitSkinDataSO*>> UnitSkinManager::GetSkinGroupByCurrencyType(
    ECurrencyType) const {
    UNBUILT("unit skins");
    return std::nullopt;
}

std::optional<std::vector<EquippedUnitSkinSkill>> UnitSkinManager::GetEquippedSkills() const {
    UNBUILT("unit skins");
    return std::nullopt;
}
std::optional<std::string> UnitSkinManager::GetEquippedSkinId(EUnitType) const {
    UNBUILT("unit skins");
    return std::nullopt;
}
std::optional<std::string> UnitSkinManager::GetEquippedSkinProjectilePrefabPath(EUnitType) const {
    UNBUILT("unit skins");
    return std::nullopt;
}
const UnitSkinResourceEntry* UnitSkinManager::GetEquippedSkinResource(EUnitType) const {
    UNBUILT("unit skins");
    return nullptr;
}
const UnitSkinDataSO* UnitSkinManager::GetSkinData(int32_t) const {
    UNBUILT("unit skins");
    return nullptr;
}
const UnitSkinDataSO* UnitSkinManager::GetSkinData(const std::string&) const {
    UNBUILT("unit skins");
    return nullptr;
}
bool UnitSkinManager::IsSkinUnlocked(const std::string&) const {
    UNBUILT("unit skins");
    return false;
}
float UnitSkinManager::GetRaceDamageBonus(ERaceDamageType) const {
    UNBUILT("unit skins");
    return 0;
}
float UnitSkinManager::GetSkillUnitDamageBonus(EUnitType) const {
    UNBUILT("unit skins");
    return 0;
}
float UnitSkinManager::GetGlobalCriticalDamageBonus() const {
    UNBUILT("unit skins");
    return 0;
}

std::vector<const UnitSkinDataSO*> UnitSkinManager::GetAllSkinsData(EUnitType) const {
    UNBUILT("unit skins");
    return {};
}
bool UnitSkinManager::HasAnyUnlockedSkin() const {
    UNBUILT("unit skins");
    return false;
}

}  // namespace cb
