// The families of currency types. Most are fixed value ranges; the token and skin families are
// told by the member name's start, so a type added to the list joins its family by its name.
#pragma once
#include <cstdint>

#include "player/currency/currency_type.h"

namespace cb {

enum class EUnitType : int32_t;

bool IsUnitKitType(ECurrencyType type);
bool IsEquipmentKitType(ECurrencyType type);
bool IsSkinCurrencyType(ECurrencyType type);
bool IsHeroSkinCurrencyType(ECurrencyType type);
bool IsWeaponSkinCurrencyType(ECurrencyType type);
bool IsUnitSkinCurrencyType(ECurrencyType type);
bool IsLegendarySkinCurrencyType(ECurrencyType type);
bool IsSkinBoxType(ECurrencyType type);
bool IsRandomChipType(ECurrencyType type);
bool IsSpecificRarityChipType(ECurrencyType type);
bool IsRandomEquipmentType(ECurrencyType type);
bool IsRandomMinionPieceType(ECurrencyType type);
bool IsRelicBoxType(ECurrencyType type);
bool IsArkCurrency(ECurrencyType type);
bool IsVanguardSeasonCurrency(ECurrencyType type);
bool IsMembershipDayCurrency(ECurrencyType type);
bool IsBattlePassUnlockCurrency(ECurrencyType type);
bool IsServerAuthoritativeGuildStat(ECurrencyType type);

// The chip rarity value (Common 0 .. Transcend 6) of a specific-rarity chip token; Common for any
// other type.
int32_t GetChipRarityFromCurrencyType(ECurrencyType type);

}  // namespace cb
