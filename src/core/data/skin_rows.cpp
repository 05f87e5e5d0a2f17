/*
 * Builds skin objects from table rows and later fills in their pictures. An initialiser copies the
 * row, sets the costs and notes the sprite folder, but loads no skin pictures. The preload then
 * reads that folder and passes what it finds to the sorting step, which recognises images by parts
 * of their file names. That step depends on the skin type, so an initialiser must run first.
 */
#include "core/data/skin_rows.h"

#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/values/composite_format.h"

namespace cb {
namespace {

// Rank 1 is the starting rank and has no cost entry, so target rank 2 maps to index 0 and rank 5
// to index 3.
constexpr int kLowestRankUpTarget = 2;

std::string NameOf(const std::string& rawName) {
    return LocalizationManager::GetLocalizedText(rawName + "_name");
}

// Works without a slash too: rfind then gives npos, adding 1 wraps to 0, and the whole string is
// returned.
std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

// The name stored is the raw skin id, not a localized text, and the icon is that of the target
// unit.
void SkinSkillDataSO::Initialize(const MarineSkinDataSO& row) {
    skillID = row.id;
    skillName = row.heroSkinId;
    skillDescription = row.skillDescription;
    targetUnitType = row.targetUnit;
    skillIcon = ResourceUtility::LoadSprite(ResourceUtility::GetUnitIconPath(row.targetUnit));
    effectValue = row.skillValue;
    skinSkillCategoryType = row.skinSkillCategoryType;
}

// The kinds of skin skill effect carry no member names, so a kind reads as its number, as an
// undeclared member of any enumeration does.
std::string SkinSkillDataSO::GetEffectTypeName() const {
    return std::to_string(static_cast<int32_t>(effectType));
}

// The value is printed as stored, without scaling to a percentage: 12.5 with the starting template
// gives the unit's name, the kind's number and "+12.5%".
std::string SkinSkillDataSO::GetEffectDescription(int32_t level) const {
    std::string text = effectDescriptionTemplate;
    TextUtility::ReplaceAll(text, "{unitName}", TextUtility::GetUnitName(targetUnitType));
    TextUtility::ReplaceAll(text, "{effectType}", GetEffectTypeName());
    TextUtility::ReplaceAll(text, "{value}", engine::FormatValue(effectValue, "F1"));
    return text;
}

// Every skin unlocks for one of its currency and ranks up one step for one of each material.
void SkinDataSO::SetCosts(ECurrencyType main, ECurrencyType special) {
    unlockCost = 1;
    unlockCurrencyType = main;
    rankUpCurrencyType = main;
    specialMaterialCurrencyType = special;
    // Replaces the member's starting costs 1, 2, 3, 4, so after an initialiser the step to rank 4
    // costs 1, not 3.
    rankUpCosts.fill(1);
    specialMaterialCosts.fill(1);
}

void SkinDataSO::InitializeByHeroSkin(const MarineSkinDataSO& row) {
    skinID = row.id;
    skinRank = row.skinRank;
    skinRawName = row.heroSkinId;
    // Holds the text as localized at this moment; SkinName() looks it up anew from the raw name.
    skinName = NameOf(row.heroSkinId);
    skinAnimatorPath = row.skinAnimatorPath;
    skinType = ESkinType::Hero;
    targetUnitType = row.targetUnit;
    skinRarity = row.skinRarity;
    SetCosts(static_cast<ECurrencyType>(row.costType1), static_cast<ECurrencyType>(row.costType2));
    criticalDamageBonus = row.effectValue1;
    unitFinalDamageBonus = row.effectValue2;
    // For the Unknown category no skill object is made, and SkinSkill() returns null.
    if (row.skinSkillCategoryType != ESkinSkillCategoryType::Unknown) {
        skinSkill = std::make_unique<SkinSkillDataSO>();
        skinSkill->Initialize(row);
    }
    // The animator controller is loaded here at once, unlike the pictures; without a path or a
    // resource manager the pointer is left as it was.
    if (!skinAnimatorPath.empty())
        if (auto resources = Managers::Find<ResourceManager>())
            heroAnimatorController =
                resources->LoadResource<engine::AnimatorControllerData>(skinAnimatorPath, true);
    // The skin id is also the folder name. Clearing the flag lets the next preload read the new
    // folder.
    _deferredSpriteLoadPath = "Sprites/Skin/Hero/" + row.heroSkinId;
    _deferredSpritesLoaded = false;
}

// Does not touch the hero members, so a fresh weapon skin keeps Marine as target unit, no skill
// and no animator controller.
void SkinDataSO::InitializeByWeaponSkin(const WeaponskinDataSO& row) {
    skinID = row.id;
    skinRank = row.skinRank;
    skinRawName = row.weaponSkinId;
    skinName = NameOf(row.weaponSkinId);
    skinType = ESkinType::Weapon;
    normalProjectilePath = row.normalProjectilePath;
    stimpackProjectilePath = row.stimpackProjectilePath;
    skinRarity = row.skinRarity;
    SetCosts(static_cast<ECurrencyType>(row.currencyType1), static_cast<ECurrencyType>(row.currencyType2));
    weaponFinalDamageBonus = row.effectValue;
    hitEffectType = static_cast<EEffectType>(row.hitEffectType);
    normalMuzzleType = static_cast<EMuzzleEffectType>(row.normalMuzzleType);
    stimpackMuzzleType = static_cast<EMuzzleEffectType>(row.stimpackMuzzleType);
    _deferredSpriteLoadPath = "Sprites/Skin/Weapon/" + row.weaponSkinId;
    _deferredSpritesLoaded = false;
}

std::string SkinDataSO::SkinName() const { return NameOf(SkinRawName()); }

// Takes the rank to be reached, not the current one: 3 reads index 1. Ranks below 2 or above 5
// give 0, which does not mean a free step; CanRankUp tells whether a step exists.
int32_t SkinDataSO::GetRankUpCost(int32_t targetRank) const {
    if (targetRank < kLowestRankUpTarget || targetRank > NORMAL_MAX_RANK) return 0;
    return rankUpCosts[static_cast<size_t>(targetRank - kLowestRankUpTarget)];
}

int32_t SkinDataSO::GetSpecialMaterialCost(int32_t targetRank) const {
    if (targetRank < kLowestRankUpTarget || targetRank > NORMAL_MAX_RANK) return 0;
    return specialMaterialCosts[static_cast<size_t>(targetRank - kLowestRankUpTarget)];
}

void SkinDataSO::AssignPictures(const std::vector<Sprite>& images,
                                const std::vector<std::shared_ptr<engine::AnimationClip>>& clips) {
    if (IsWeaponSkin()) {
        constexpr size_t kWeaponImages = 3;
        // Any other number of images leaves the pictures as they were, rather than filling part of
        // them.
        if (images.size() != kWeaponImages) return;
        for (const Sprite& image : images) {
            const std::string name = FileName(image.path);
            // The search is case-sensitive and the tests are independent: a name with two of the
            // marks fills two slots, and a later match replaces an earlier one.
            if (name.find("anim") != std::string::npos) skinSprites[0] = image;
            if (name.find("outGame") != std::string::npos) skinSprites[1] = image;
            if (name.find("inGame") != std::string::npos) skinSprites[2] = image;
        }
        weaponSprite = skinSprites[0];
        skinIcon = skinSprites[1];
        skinIconIngame = skinSprites[2];
        return;
    }
    // Comes before the check for images, so a hero folder with a clip but no image still sets the
    // clip.
    if (!clips.empty()) skinAnimationClip = clips.front();
    if (images.empty()) return;
    for (const Sprite& image : images)
        if (FileName(image.path).find("skin_frame") != std::string::npos) skinSprites[0] = image;
    // Without a "skin_frame" image the slot is not filled, so a fresh skin has no icon.
    skinIcon = skinSprites[0];
}

engine::Task<> SkinDataSO::PreloadSpritesAsync() {
    // An empty path means that no row has been read yet.
    if (_deferredSpritesLoaded || _deferredSpriteLoadPath.empty()) return engine::Task<>::Completed();
    _deferredSpritesLoaded = true;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return engine::Task<>::Completed();
    std::vector<Sprite> images;
    // Copies each sprite out of the cached pointer, so the skin holds its own Sprite values.
    for (const auto& sprite : resources->LoadAllCached<Sprite>(_deferredSpriteLoadPath))
        images.push_back(*sprite);
    std::vector<std::shared_ptr<engine::AnimationClip>> clips;
    if (IsHeroSkin()) clips = resources->LoadAllCached<engine::AnimationClip>(_deferredSpriteLoadPath);
    AssignPictures(images, clips);
    return engine::Task<>::Completed();
}

}  // namespace cb
