// The player's hero and weapon skins as the skin service keeps them in memory and as the "skins"
// document stores them. Owned rows are keyed by row id: a rank-up replaces the owned row.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(ESkinGroupKey, int32_t, Name = 0, RawName = 1)

// One owned skin row.
struct UnlockedSkinData {
    int32_t skinID = 0;
    int32_t rank = 0;
    engine::DateTime unlockTime;
};

// One of the player's placed skin skills: which skill, at which level, in which slot.
struct EquippedSkillData {
    int32_t skillID = 0;
    int32_t skillLevel = 0;
    int32_t slotIndex = 0;
    int32_t subIndex = 0;
};

struct UnlockedSkinSaveData {
    int32_t skinID = 0;
    int32_t rank = 1;
    int64_t unlockTime = 0;  // binary date
    FIELDS(skinID, rank, unlockTime)
};

struct EquippedSkillSaveData {
    int32_t skillID = 0;
    int32_t skillLevel = 1;
    int32_t slotIndex = 0;
    int32_t subIndex = 0;
    FIELDS(skillID, skillLevel, slotIndex, subIndex)
};

struct SkinsSaveDataType {
    std::vector<UnlockedSkinSaveData> unlockedSkins;
    int32_t equippedWeaponSkinID = 0;
    int32_t equippedHeroSkinID = 0;
    std::vector<EquippedSkillSaveData> equippedSkills;
    FIELDS(unlockedSkins, equippedWeaponSkinID, equippedHeroSkinID, equippedSkills)
};

// The hero skills' part of a loadout preset.
struct HeroSkillPresetData {
    std::vector<EquippedSkillSaveData> equippedSkills;
    FIELDS(equippedSkills)
};

}  // namespace cb
