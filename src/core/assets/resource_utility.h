// Where the item, unit, skin and tier pictures lie among the packed sprites. Paths that embed an
// enumeration use the member's name exactly (Shield, Legendary, Marine); an undeclared value gives
// its number. Every load goes through the asset manager with the "-SD" variant tried first.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/assets/sprite.h"
#include "core/data/shared_enums.h"
#include "engine/math/color.h"

namespace engine {
class Node;
}

namespace cb {

enum class EChipRarityType : int32_t;
enum class ECurrencyType : int32_t;
struct CurrencyDataSO;

class ResourceUtility {
public:
    static std::optional<Sprite> LoadSprite(std::string_view path);

    static std::string GetEquipmentIconPath(EquipmentType type);
    static std::string GetEquipmentPictoIconPath(EquipmentType type);
    static std::string GetEnhancementSlotIcon(EquipmentType type);
    static std::string GetEnhancementkitIcon(EquipmentType type);
    static std::string GetEquipmentRarityFramePath(EquipmentRarity rarity);
    static std::string GetChipRarityFramePath(EChipRarityType rarity);
    static std::string GetChipRarityFramePathForChipTypeFrame(EChipRarityType rarity);
    static std::string GetChipIconPath(EChipRarityType rarity);
    static std::string GetSkinRarityFramePath(ESkinRarity rarity);
    static std::string GetSkinRarityFramePathForIconList(ESkinRarity rarity);
    static std::string GetSkinRankFramePath(ESkinRarity rarity);
    static std::string GetSkinRankFramePathForUnitSkin(EChipRarityType rarity);
    static std::string GetUnitIconPath(EUnitType unit);
    static std::optional<Sprite> GetUnitImage(EUnitType unit);
    static std::optional<Sprite> GetUnitSkinIcon(std::string_view unitSkinId);
    static std::optional<Sprite> GetUnitSkinIdle(std::string_view unitSkinId);
    static std::optional<Sprite> GetBunkerSkinIcon(std::string_view bunkerSkinId);
    static std::optional<Sprite> GetBunkerSkinIdle(std::string_view bunkerSkinId);
    static std::optional<Sprite> GetBunkerSkinSkillIcon(std::string_view bunkerSkinId);
    static std::string GetWastelandWaterIconPath();
    static std::optional<Sprite> GetWastelandWaterIcon();
    static std::string GetSelectionBoxIconPath(ESelectionBoxType box);
    static std::optional<Sprite> GetSelectionBoxIcon(ESelectionBoxType box);
    static std::string GetTierSpritePath(ETierType tier);
    static std::optional<Sprite> GetTierSprite(ETierType tier);
    static std::string GetMinionBGImagePath(EMinionRarity rarity);
    static std::optional<Sprite> GetMinionBGImage(EMinionRarity rarity);
    static engine::Color GetRarityColor(EquipmentRarity rarity);
    // Chips share the equipment's seven rarities, in the same order, and so their colours.
    static engine::Color GetRarityColor(EChipRarityType rarity);
    // The icon of the currency's table row; nothing without a wallet or a row.
    static std::optional<Sprite> GetCurrencyIcon(ECurrencyType currency);
    // Every currency icon is shown at its natural scale; the row is not consulted.
    static void ApplyCurrencyIconScale(engine::Node* image, const CurrencyDataSO* data);
};

}  // namespace cb
