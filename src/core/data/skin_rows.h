// One hero or weapon skin as the skin service, the skin screens, the hero in battle and the profile
// checks see it: names, rarity and rank, costs, bonuses, and the pictures loaded from the skin's
// folder. Built from the rows of the hero skin and weapon skin tables.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/assets/sprite.h"
#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"

namespace engine {
class AnimationClip;
struct AnimatorControllerData;
}  // namespace engine

namespace cb {

// Declared with their underlying type, these enumerations can be used as members and cast from
// integers without including their definitions. The type must match the definition. The member
// names are not known here, which is why members of these types start with {}, that is 0.
enum class ECurrencyType : int32_t;
enum class EEffectType : int32_t;
enum class EMuzzleEffectType : int32_t;
enum class ESkillEffectType : int32_t;

// Unknown also decides that a hero skin gets no skill object at all.
CB_ENUM(ESkinSkillCategoryType, int32_t, Unknown = 0, MultiAttackEveryFourth = 1, SpecialAttackOnHit = 2)

// A row of the hero skin table.
struct MarineSkinDataSO {
    int32_t id = 0;
    // Used four ways: as the skin's raw name, as the skill's name, as the stem of the localization
    // key ("<id>_name") and as the name of the sprite folder. Renaming it in the table therefore
    // needs the texts and the folder to follow.
    std::string heroSkinId;
    ESkinRarity skinRarity = ESkinRarity::Legendary;
    EUnitType targetUnit = EUnitType::Marine;
    int32_t skinRank = 1;
    // Becomes the critical damage bonus of the skin.
    float effectValue1 = 0;
    // Becomes the unit's final damage bonus.
    float effectValue2 = 0;
    std::string skillDescription;
    ESkinSkillCategoryType skinSkillCategoryType = ESkinSkillCategoryType::Unknown;
    // Reaches the skin through its skill object, so it has no effect on the skin while the
    // category is Unknown.
    float skillValue = 0;
    // Number of the currency that pays for both unlocking and ranking up; costType2 is the special
    // material. Both are cast to ECurrencyType without a range check.
    int32_t costType1 = 0;
    int32_t costType2 = 0;
    // May be empty; the skin then loads no animator controller.
    std::string skinAnimatorPath;
    FIELDS(id, heroSkinId, skinRarity, targetUnit, skinRank, effectValue1, effectValue2, skillDescription,
           skinSkillCategoryType, skillValue, costType1, costType2, skinAnimatorPath)
};

// A row of the weapon skin table.
struct WeaponskinDataSO {
    int32_t id = 0;
    // Raw name, stem of the localization key and sprite folder name, as heroSkinId is for hero
    // skins.
    std::string weaponSkinId;
    ESkinRarity skinRarity = ESkinRarity::Legendary;
    int32_t skinRank = 1;
    int32_t effectType = 0;
    // Becomes the weapon's final damage bonus.
    float effectValue = 0;
    // Same roles as costType1 and costType2 of a hero row: the main currency, then the special
    // material.
    int32_t currencyType1 = 0;
    int32_t currencyType2 = 0;
    std::string normalProjectilePath;
    std::string stimpackProjectilePath;
    // This and the two muzzle numbers are cast to their enumerations without a check, so an
    // undeclared number passes through unchanged.
    int32_t hitEffectType = 0;
    int32_t normalMuzzleType = 0;
    int32_t stimpackMuzzleType = 0;
    FIELDS(id, weaponSkinId, skinRarity, skinRank, effectType, effectValue, currencyType1, currencyType2,
           normalProjectilePath, stimpackProjectilePath, hitEffectType, normalMuzzleType, stimpackMuzzleType)
};

// The skill part of a hero skin. SkinDataSO creates and owns it when the row names a skill
// category; weapon rows do not create one.
class SkinSkillDataSO {
public:
    void Initialize(const MarineSkinDataSO& row);

    int32_t SkillID() const { return skillID; }
    const std::string& SkillName() const { return skillName; }
    EUnitType TargetUnitType() const { return targetUnitType; }
    ESkillEffectType EffectType() const { return effectType; }
    const std::string& SkillDescription() const { return skillDescription; }
    const std::optional<Sprite>& SkillIcon() const { return skillIcon; }
    const std::string& EffectDescriptionTemplate() const { return effectDescriptionTemplate; }
    float GetEffectValue() const { return effectValue; }
    ESkinSkillCategoryType GetSkillCategory() const { return skinSkillCategoryType; }
    // The template with the unit's name, the effect's name and the value (one decimal).
    std::string GetEffectDescription(int32_t level) const;
    std::string GetEffectTypeName() const;

private:
    int32_t skillID = 0;
    std::string skillName;
    EUnitType targetUnitType = EUnitType::Marine;
    ESkillEffectType effectType{};
    std::string skillDescription;
    std::optional<Sprite> skillIcon;
    float effectValue = 1.0f;
    // The three placeholders must be spelled as GetEffectDescription searches for them; one that
    // does not match stays visible in the text. The percent sign is plain text.
    std::string effectDescriptionTemplate = "{unitName} {effectType} +{value}%";
    ESkinSkillCategoryType skinSkillCategoryType = ESkinSkillCategoryType::Unknown;
};

// One class serves both kinds of skin, and skinType tells which members carry data. Call one of
// the initialisers first, then the preload; until then the picture getters return empty optionals
// and a null clip. The owned skill pointer makes a skin movable but not copyable.
class SkinDataSO {
public:
    static constexpr int NORMAL_MAX_RANK = 5;
    // Must stay NORMAL_MAX_RANK - 1, the steps from 1 to 5. Raising the maximum to 6 alone would
    // let GetRankUpCost(6) read index 4 of a four-element array.
    static constexpr int kRankSteps = 4;

    void InitializeByHeroSkin(const MarineSkinDataSO& row);
    void InitializeByWeaponSkin(const WeaponskinDataSO& row);
    // Loads the pictures of the skin's folder once: a weapon folder holds exactly three images
    // (names with "anim", "outGame", "inGame"); a hero folder a clip and an image with "skin_frame".
    engine::Task<> PreloadSpritesAsync();
    // Fills the pictures from what a folder holds; for tests and the preload.
    void AssignPictures(const std::vector<Sprite>& images,
                        const std::vector<std::shared_ptr<engine::AnimationClip>>& clips);

    int32_t SkinID() const { return skinID; }
    int32_t SkinRank() const { return skinRank; }
    ESkinType SkinType() const { return skinType; }
    ESkinRarity SkinRarity() const { return skinRarity; }
    ECurrencyType UnlockCurrencyType() const { return unlockCurrencyType; }
    int32_t UnlockCost() const { return unlockCost; }
    ECurrencyType RankUpCurrencyType() const { return rankUpCurrencyType; }
    ECurrencyType SpecialMaterialCurrencyType() const { return specialMaterialCurrencyType; }
    EUnitType TargetUnitType() const { return targetUnitType; }
    // Null for a skin without a skill, so check it before use. The skin keeps ownership, and the
    // pointer is valid no longer than the skin's skill object.
    const SkinSkillDataSO* SkinSkill() const { return skinSkill.get(); }
    EEffectType HitEffectType() const { return hitEffectType; }
    const std::string& NormalProjectilePath() const { return normalProjectilePath; }
    const std::string& StimpackProjectilePath() const { return stimpackProjectilePath; }
    EMuzzleEffectType NormalMuzzleType() const { return normalMuzzleType; }
    EMuzzleEffectType StimpackMuzzleType() const { return stimpackMuzzleType; }
    // Null for a fresh weapon skin and for a hero skin whose controller was not loaded.
    const std::shared_ptr<engine::AnimatorControllerData>& HeroAnimatorController() const {
        return heroAnimatorController;
    }
    const std::optional<Sprite>& SkinIcon() const { return skinIcon; }
    const std::optional<Sprite>& SkinIconIngame() const { return skinIconIngame; }
    const std::optional<Sprite>& WeaponSprite() const { return weaponSprite; }
    // Weapon skins fill slots 0 to 2 with the "anim", "outGame" and "inGame" images; hero skins
    // fill slot 0 with the frame. Test a slot before reading it.
    const std::array<std::optional<Sprite>, 5>& SkinSprites() const { return skinSprites; }
    const std::shared_ptr<engine::AnimationClip>& SkinAnimationClip() const { return skinAnimationClip; }
    const std::string& DeferredSpriteLoadPath() const { return _deferredSpriteLoadPath; }

    // The localized "<raw name>_name", looked up on every call.
    std::string SkinName() const;
    const std::string& SkinRawName() const { return skinRawName.empty() ? skinName : skinRawName; }
    int32_t GetRankUpCost(int32_t targetRank) const;
    int32_t GetSpecialMaterialCost(int32_t targetRank) const;
    // Takes the current rank, while the cost getters take the next one: for rank 4 this is true
    // and the cost is GetRankUpCost(5). Ranks 0 and 5 give false.
    bool CanRankUp(int32_t currentRank) const { return currentRank >= 1 && currentRank < NORMAL_MAX_RANK; }
    float GetWeaponFinalDamageBonus(int32_t rank) const { return weaponFinalDamageBonus; }
    float GetCriticalDamageBonus(int32_t rank) const { return criticalDamageBonus; }
    float GetUnitFinalDamageBonus(int32_t rank) const { return unitFinalDamageBonus; }
    bool IsWeaponSkin() const { return skinType == ESkinType::Weapon; }
    bool IsHeroSkin() const { return skinType == ESkinType::Hero; }

private:
    void SetCosts(ECurrencyType main, ECurrencyType special);

    std::string _deferredSpriteLoadPath;
    // Makes a second preload return at once; both initialisers clear it.
    bool _deferredSpritesLoaded = false;
    int32_t skinID = 0;
    // 0 until a row has been read, whereas the rows themselves start at rank 1.
    int32_t skinRank = 0;
    std::string skinName;
    std::string skinRawName;
    // A skin without a row already counts as a weapon skin, which matters when AssignPictures is
    // called directly.
    ESkinType skinType = ESkinType::Weapon;
    ESkinRarity skinRarity = ESkinRarity::Legendary;
    std::string skinAnimatorPath;
    ECurrencyType unlockCurrencyType{};
    int32_t unlockCost = 1;
    ECurrencyType rankUpCurrencyType{};
    ECurrencyType specialMaterialCurrencyType{};
    // Index 0 is the step to rank 2. Both initialisers overwrite these starting values through
    // SetCosts.
    std::array<int32_t, kRankSteps> rankUpCosts{1, 2, 3, 4};
    std::array<int32_t, kRankSteps> specialMaterialCosts{1, 1, 1, 1};
    // A copy of one of the skinSprites entries, as are skinIconIngame and weaponSprite, so
    // changing a slot later does not change it.
    std::optional<Sprite> skinIcon;
    std::optional<Sprite> skinIconIngame;
    std::shared_ptr<engine::AnimationClip> skinAnimationClip;
    std::array<std::optional<Sprite>, 5> skinSprites;
    std::optional<Sprite> weaponSprite;
    std::string normalProjectilePath;
    std::string stimpackProjectilePath;
    EEffectType hitEffectType{};
    std::shared_ptr<engine::AnimatorControllerData> heroAnimatorController;
    EUnitType targetUnitType = EUnitType::Marine;
    std::unique_ptr<SkinSkillDataSO> skinSkill;
    // Set from weapon rows, while the critical and unit bonuses come from hero rows. The bonuses
    // of the other kind stay 0 in a fresh skin.
    float weaponFinalDamageBonus = 0;
    EMuzzleEffectType normalMuzzleType{};
    EMuzzleEffectType stimpackMuzzleType{};
    float criticalDamageBonus = 0;
    float unitFinalDamageBonus = 0;
};

}  // namespace cb
