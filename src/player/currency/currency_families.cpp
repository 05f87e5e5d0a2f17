/*
 * Tells which family a currency type belongs to, by one of two tests. The range tests compare enum
 * numbers, so they hold only while a family's members stay together between the first and last one
 * named; the name tests read the declared member name. No function keeps state. The wallet picks a
 * type's route with several of these answers, so moving a type to another family can also change
 * how it is granted and spent.
 */
#include "player/currency/currency_families.h"

#include <string>
#include <string_view>

#include "engine/values/invariant_text.h"

namespace cb {

namespace {

using engine::EnumName;

// Both ends count, and a member inserted between them in the enum joins the family without a
// change here.
bool InRange(ECurrencyType type, ECurrencyType first, ECurrencyType last) {
    return type >= first && type <= last;
}

// Undeclared values have their number as name, which starts with no family prefix.
bool NameStartsWith(ECurrencyType type, std::string_view prefix) {
    if (!engine::IsDefined(type)) return false;
    return std::string_view(EnumName(type)).starts_with(prefix);
}

}  // namespace

bool IsUnitKitType(ECurrencyType type) {
    return InRange(type, ECurrencyType::ArchonKit, ECurrencyType::MarineKit) ||
           InRange(type, ECurrencyType::NinjaKit, ECurrencyType::AirManKit);
}

bool IsEquipmentKitType(ECurrencyType type) {
    return InRange(type, ECurrencyType::ArmorKit, ECurrencyType::WeaponKit);
}

bool IsSkinCurrencyType(ECurrencyType type) {
    return InRange(type, ECurrencyType::LegendaryWeaponSkin, ECurrencyType::SpecialSpecialMaterial);
}

bool IsHeroSkinCurrencyType(ECurrencyType type) {
    return InRange(type, ECurrencyType::LegendaryHeroSkin, ECurrencyType::SpecialHeroSkin) ||
           NameStartsWith(type, "marine_");
}

bool IsWeaponSkinCurrencyType(ECurrencyType type) {
    return InRange(type, ECurrencyType::LegendaryWeaponSkin, ECurrencyType::SpecialWeaponSkin) ||
           NameStartsWith(type, "weapon_");
}

bool IsUnitSkinCurrencyType(ECurrencyType type) {
    for (std::string_view prefix : {"turret_", "archon_", "drfrost_", "marauder_", "templer_"})
        if (NameStartsWith(type, prefix)) return true;
    return false;
}

bool IsLegendarySkinCurrencyType(ECurrencyType type) {
    // The name is lowered before the search, since LegendaryHeroSkin and weapon_legendary_a must
    // both match.
    if (!engine::IsDefined(type)) return false;
    return engine::AsciiLower(EnumName(type)).find("legendary") != std::string::npos;
}

bool IsSkinBoxType(ECurrencyType type) { return NameStartsWith(type, "skinbox"); }

bool IsRandomChipType(ECurrencyType type) { return NameStartsWith(type, "RandomChip"); }

bool IsSpecificRarityChipType(ECurrencyType type) {
    return InRange(type, ECurrencyType::RandomCommon, ECurrencyType::RandomTranscend);
}

bool IsRandomEquipmentType(ECurrencyType type) {
    // RandomEquipmentKit shares the prefix but is opened by a handler of its own, so it is kept
    // out by name.
    return type != ECurrencyType::RandomEquipmentKit && NameStartsWith(type, "RandomEquipment");
}

bool IsRandomMinionPieceType(ECurrencyType type) {
    return InRange(type, ECurrencyType::RandomMinionUncommonPiece, ECurrencyType::RandomMinionEpicPiece);
}

bool IsRelicBoxType(ECurrencyType type) {
    return NameStartsWith(type, "Relicbox_") || NameStartsWith(type, "Relic_piecebox_");
}

bool IsArkCurrency(ECurrencyType type) {
    return InRange(type, ECurrencyType::ArkGold, ECurrencyType::ArkEpicGachaKey);
}

bool IsVanguardSeasonCurrency(ECurrencyType type) {
    return InRange(type, ECurrencyType::VanguardStandardDS, ECurrencyType::VanguardDuelToken);
}

bool IsMembershipDayCurrency(ECurrencyType type) {
    return type == ECurrencyType::VIPMembershipDay || type == ECurrencyType::VVIPMembershipDay;
}

bool IsBattlePassUnlockCurrency(ECurrencyType type) { return type == ECurrencyType::VanguardPaidPassTicket; }

bool IsServerAuthoritativeGuildStat(ECurrencyType type) { return type == ECurrencyType::ClanContribution; }

int32_t GetChipRarityFromCurrencyType(ECurrencyType type) {
    // The range starts after RandomCommon because Common and a foreign type both answer 0.
    // RandomUncommon gives 1 and RandomTranscend 6, their distance from RandomCommon, so these
    // members must stay consecutive and in order of rarity.
    if (!InRange(type, ECurrencyType::RandomUncommon, ECurrencyType::RandomTranscend)) return 0;
    return static_cast<int32_t>(type) - static_cast<int32_t>(ECurrencyType::RandomCommon);
}

}  // namespace cb
