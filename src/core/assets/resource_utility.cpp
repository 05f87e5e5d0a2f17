/*
 * Turns game enums and ids into sprite paths and loads the sprites behind them through
 * ResourceManager. The functions that return a string only build a path and do not check that a
 * sprite exists there. Those that return an optional pass a path on to LoadSprite, which gives
 * nothing when the service or the sprite is missing. Many paths contain the text of an enumerator,
 * so renaming one changes which sprite is looked up.
 */
#include "core/assets/resource_utility.h"

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"

namespace cb {
namespace {

// Joins prefix, enumerator text and suffix with no separator, so a prefix must bring its own
// trailing underscore or slash. Where EnumName gives "Epic", the prefix "item_chip_" leads to
// "item_chip_Epic".
template <typename E>
std::string Named(std::string_view prefix, E value, std::string_view suffix = {}) {
    return std::string(prefix) + engine::EnumName(value) + std::string(suffix);
}

// Each skin id has a folder of its own: kind "Unit", id "7" and file "7_full" give
// "Sprites/Skin/Unit/7/7_full".
std::string SkinFolder(std::string_view kind, std::string_view id, std::string_view file) {
    return "Sprites/Skin/" + std::string(kind) + "/" + std::string(id) + "/" + std::string(file);
}

}  // namespace

// Asks for the "-SD" variant first, so the sprite returned for "a" may carry the path "a-SD"
// although it is cached under "a". The caller gets a copy and does not share the cached object.
std::optional<Sprite> ResourceUtility::LoadSprite(std::string_view path) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return std::nullopt;
    auto sprite = resources->LoadResource<Sprite>(path, true);
    return sprite ? std::optional<Sprite>(*sprite) : std::nullopt;
}

std::string ResourceUtility::GetEquipmentIconPath(EquipmentType type) {
    return Named("Sprites/UI/Equipment/item_gear_", type);
}
std::string ResourceUtility::GetEquipmentPictoIconPath(EquipmentType type) {
    return Named("Sprites/UI/Equipment/picto_", type);
}
std::string ResourceUtility::GetEnhancementSlotIcon(EquipmentType type) {
    return Named("Sprites/UI/Equipment/UI_character_item_picto_", type);
}
std::string ResourceUtility::GetEnhancementkitIcon(EquipmentType type) {
    return Named("Sprites/Currency/EnforceKits/item_enforce_", type);
}
// Equipment, chip and skin rarities use the same frame prefix, so rarities with the same
// enumerator text share one picture.
std::string ResourceUtility::GetEquipmentRarityFramePath(EquipmentRarity rarity) {
    return Named("Sprites/UI/ItemFrame/UI_frame_item_", rarity);
}
std::string ResourceUtility::GetChipRarityFramePath(EChipRarityType rarity) {
    return Named("Sprites/UI/ItemFrame/UI_frame_item_", rarity);
}
// The "_box" ending selects a separate picture from the plain frame of the same rarity.
std::string ResourceUtility::GetChipRarityFramePathForChipTypeFrame(EChipRarityType rarity) {
    return Named("Sprites/UI/ItemFrame/UI_frame_item_", rarity, "_box");
}
std::string ResourceUtility::GetChipIconPath(EChipRarityType rarity) {
    return Named("Sprites/UI/Chips/item_chip_", rarity);
}
std::string ResourceUtility::GetSkinRarityFramePath(ESkinRarity rarity) {
    return Named("Sprites/UI/ItemFrame/UI_frame_item_", rarity);
}
std::string ResourceUtility::GetSkinRarityFramePathForIconList(ESkinRarity rarity) {
    return Named("Sprites/UI/Skin/Hero/UI_skin_hero_frame_", rarity);
}
std::string ResourceUtility::GetSkinRankFramePath(ESkinRarity rarity) {
    return Named("Sprites/UI/Skin/Hero/UI_skin_hero_frame_rank_bg_", rarity);
}
// Takes the chip rarity enum but builds the same path as the skin rarity version, so the two agree
// wherever the enumerator texts match.
std::string ResourceUtility::GetSkinRankFramePathForUnitSkin(EChipRarityType rarity) {
    return Named("Sprites/UI/Skin/Hero/UI_skin_hero_frame_rank_bg_", rarity);
}
std::string ResourceUtility::GetUnitIconPath(EUnitType unit) {
    return Named("Sprites/UI/Icons/ComboCardFrame/", unit);
}
std::optional<Sprite> ResourceUtility::GetUnitImage(EUnitType unit) {
    return LoadSprite(Named("Sprites/Units/", unit));
}
// The icon has the same name as its folder, so the id is passed twice: id "7" leads to
// "Sprites/Skin/Unit/7/7".
std::optional<Sprite> ResourceUtility::GetUnitSkinIcon(std::string_view id) {
    return LoadSprite(SkinFolder("Unit", id, id));
}
std::optional<Sprite> ResourceUtility::GetUnitSkinIdle(std::string_view id) {
    return LoadSprite(SkinFolder("Unit", id, std::string(id) + "_full"));
}
std::optional<Sprite> ResourceUtility::GetBunkerSkinIcon(std::string_view id) {
    return LoadSprite(SkinFolder("Bunker", id, id));
}
std::optional<Sprite> ResourceUtility::GetBunkerSkinIdle(std::string_view id) {
    return LoadSprite(SkinFolder("Bunker", id, std::string(id) + "_full"));
}
// Here the id comes last in the file name: id "7" gives "skill_7", unlike the "7_full" of the idle
// picture.
std::optional<Sprite> ResourceUtility::GetBunkerSkinSkillIcon(std::string_view id) {
    return LoadSprite(SkinFolder("Bunker", id, "skill_" + std::string(id)));
}
std::string ResourceUtility::GetWastelandWaterIconPath() { return "Sprites/Currency/Event/icon_water"; }
std::optional<Sprite> ResourceUtility::GetWastelandWaterIcon() {
    return LoadSprite(GetWastelandWaterIconPath());
}

// Never gives an empty path: a box type without a case of its own gets the marine picture.
std::string ResourceUtility::GetSelectionBoxIconPath(ESelectionBoxType box) {
    switch (box) {
        case ESelectionBoxType::WeaponSkin:
            return "Sprites/UI/Equipment/icon_picto_weapon";
        case ESelectionBoxType::UnitSkin:
            return "Sprites/UI/Equipment/icon_picto_unit";
        case ESelectionBoxType::BunkerSKin:
            return "Sprites/UI/Equipment/icon_picto_bunker";
        case ESelectionBoxType::Currency:
            return "Sprites/Currency/Gold_Icon";
        default:
            return "Sprites/UI/Equipment/icon_picto_marine";
    }
}
std::optional<Sprite> ResourceUtility::GetSelectionBoxIcon(ESelectionBoxType box) {
    return LoadSprite(GetSelectionBoxIconPath(box));
}

// The endings are written out in lower case instead of being taken from the enumerator text, so a
// new tier needs its own case here to get its own picture.
std::string ResourceUtility::GetTierSpritePath(ETierType tier) {
    // One blank stands between "icon_dungeon" and "million" in these names.
    constexpr std::string_view kPrefix = "Sprites/HordeTier/icon_dungeon million_";
    switch (tier) {
        case ETierType::Silver:
            return std::string(kPrefix) + "silver";
        case ETierType::Gold:
            return std::string(kPrefix) + "gold";
        case ETierType::Emerald:
            return std::string(kPrefix) + "emerald";
        case ETierType::Diamond:
            return std::string(kPrefix) + "diamond";
        case ETierType::Master:
            return std::string(kPrefix) + "master";
        case ETierType::GrandMaster:
            return std::string(kPrefix) + "grandmaster";
        case ETierType::Challenger:
            return std::string(kPrefix) + "challenger";
        default:
            // Bronze has no case of its own and shares this branch with any tier not listed above.
            return std::string(kPrefix) + "bronze";
    }
}
std::optional<Sprite> ResourceUtility::GetTierSprite(ETierType tier) {
    return LoadSprite(GetTierSpritePath(tier));
}

// Minions borrow the chip frames. Rarities are matched by enumerator, not by number, so the two
// enums may be numbered differently.
std::string ResourceUtility::GetMinionBGImagePath(EMinionRarity rarity) {
    // Stands for every minion rarity without a case below, so the lowest frame a minion can get is
    // the Uncommon one.
    EChipRarityType chip = EChipRarityType::Uncommon;
    switch (rarity) {
        case EMinionRarity::Rare:
            chip = EChipRarityType::Rare;
            break;
        case EMinionRarity::Epic:
            chip = EChipRarityType::Epic;
            break;
        case EMinionRarity::Legendary:
            chip = EChipRarityType::Legendary;
            break;
        case EMinionRarity::Mythic:
            chip = EChipRarityType::Mythic;
            break;
        default:
            break;
    }
    return GetChipRarityFramePath(chip);
}
std::optional<Sprite> ResourceUtility::GetMinionBGImage(EMinionRarity rarity) {
    return LoadSprite(GetMinionBGImagePath(rarity));
}

// Red, green, blue and alpha from 0 to 1, all fully opaque; a value outside the listed rarities
// gives white.
engine::Color ResourceUtility::GetRarityColor(EquipmentRarity rarity) {
    switch (rarity) {
        case EquipmentRarity::Common:
            return {0.8f, 0.8f, 0.8f, 1};
        case EquipmentRarity::Uncommon:
            return {0.2f, 0.8f, 0.2f, 1};
        case EquipmentRarity::Rare:
            return {0.2f, 0.2f, 0.8f, 1};
        case EquipmentRarity::Epic:
            return {0.8f, 0.2f, 0.8f, 1};
        case EquipmentRarity::Legendary:
            return {1.0f, 1.0f, 0.2f, 1};
        case EquipmentRarity::Mythic:
            return {0.9f, 0.7f, 0.2f, 1};
        case EquipmentRarity::Transcend:
            return {0.9f, 0.1f, 0.1f, 1};
        default:
            return {1, 1, 1, 1};
    }
}

// The chip overload below casts by number, so both enums must be numbered alike. Only the two ends
// are compared here; a rarity added or moved between them must change in both enums.
static_assert(static_cast<int>(EChipRarityType::Common) == static_cast<int>(EquipmentRarity::Common) &&
              static_cast<int>(EChipRarityType::Transcend) == static_cast<int>(EquipmentRarity::Transcend));

engine::Color ResourceUtility::GetRarityColor(EChipRarityType rarity) {
    return GetRarityColor(static_cast<EquipmentRarity>(rarity));
}

// The icon path comes from the currency's table row, not from the enumerator text. The result is
// empty when the manager, the row or the sprite is missing.
std::optional<Sprite> ResourceUtility::GetCurrencyIcon(ECurrencyType currency) {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return std::nullopt;
    const CurrencyDataSO* data = wallet->GetCurrencyData(currency);
    return data ? LoadSprite(data->iconPath) : std::nullopt;
}

// Sets scale 1 whatever the node had before, so a node reused for another currency keeps no
// earlier scale. A null node is ignored.
void ResourceUtility::ApplyCurrencyIconScale(engine::Node* image, const CurrencyDataSO* /*data*/) {
    if (image) image->SetLocalScale({1, 1});
}

}  // namespace cb
