#include "meta/skins/skin_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

std::optional<std::vector<const SkinDataSO*>> SkinManager::GetSkinGroupByCurrencyType(ECurrencyType) const {
    UNBUILT("skins");
    return std::nullopt;
}

const SkinDataSO* SkinManager::GetSkinData(int32_t) const {
    UNBUILT("skins");
    return nullptr;
}
bool SkinManager::IsSkinUnlocked(int32_t) const {
    UNBUILT("skins");
    return false;
}
std::vector<const SkinDataSO*> SkinManager::GetUnlockedSkinsOnly(ESkinType) const {
    UNBUILT("skins");
    return {};
}

const SkinDataSO* SkinManager::GetEquippedWeaponSkinData() const {
    UNBUILT("skins");
    return nullptr;
}
const SkinDataSO* SkinManager::GetEquippedHeroSkinData() const {
    UNBUILT("skins");
    return nullptr;
}
bool SkinManager::HasEquippedSkillsForUnit(EUnitType) const {
    UNBUILT("skins");
    return false;
}
float SkinManager::GetWeaponSkinHeroFinalDamageBonus() const {
    UNBUILT("skins");
    return 0;
}
float SkinManager::GetHeroSkinCriticalDamageBonus() const {
    UNBUILT("skins");
    return 0;
}
float SkinManager::GetHeroSkinUnitFinalDamageBonus(EUnitType) const {
    UNBUILT("skins");
    return 0;
}
float SkinManager::GetHeroSkinAllUnitFinalDamageBonus() const {
    UNBUILT("skins");
    return 0;
}
std::vector<EquippedSkinSkill> SkinManager::GetEquippedSkillsByCategoryForUnit(EUnitType,
                                                                               ESkinSkillCategoryType) const {
    UNBUILT("skins");
    return {};
}

}  // namespace cb
