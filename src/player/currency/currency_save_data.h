// The saved wallet (kind Currency): one field per currency that has one, the stamina and
// double-reward state, and the list that carries every other owned currency. WalletFields() says
// which currency each amount field holds and which of the three builders writes it.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

struct CurrencyEntrySaveData {
    int32_t currencyType = 0;  // ECurrencyType value
    int32_t amount = 0;
    FIELDS(currencyType, amount)
};

struct CurrencySaveDataType {
    int32_t gold = 0;
    int32_t gem = 0;
    int32_t stamina = 0;
    int32_t maxStamina = 30;
    int64_t lastStaminaUpdate = 0;  // packed
    int32_t archonKit = 0;
    int32_t carrierKit = 0;
    int32_t dragoonKit = 0;
    int32_t drFrostKit = 0;
    int32_t marauderKit = 0;
    int32_t templerKit = 0;
    int32_t turretKit = 0;
    int32_t vesselKit = 0;
    int32_t marineKit = 0;
    int32_t ninjaKit = 0;
    int32_t thorKit = 0;
    int32_t airManKit = 0;
    int32_t dailyDoubleRewardCount = 0;
    int64_t lastDoubleRewardResetDate = 0;  // packed
    int32_t legendaryWeaponSkin = 0;
    int32_t rareWeaponSkin = 0;
    int32_t specialWeaponSkin = 0;
    int32_t legendaryHeroSkin = 0;
    int32_t rareHeroSkin = 0;
    int32_t specialHeroSkin = 0;
    int32_t legendarySpecialMaterial = 0;
    int32_t rareSpecialMaterial = 0;
    int32_t specialSpecialMaterial = 0;
    int32_t rareGachaKey = 0;
    int32_t epicGachaKey = 0;
    int32_t armorKit = 0;
    int32_t coreKit = 0;
    int32_t helmetKit = 0;
    int32_t shieldKit = 0;
    int32_t shoesKit = 0;
    int32_t weaponKit = 0;
    int32_t bunkerUncommon = 0;
    int32_t bunkerRare = 0;
    int32_t bunkerEpic = 0;
    int32_t turretLegendarySkinA = 0;
    int32_t archonLegendarySkinA = 0;
    int32_t drFrostLegendarySkinA = 0;
    int32_t marauderLegendarySkinA = 0;
    int32_t templerLegendarySkinA = 0;
    int32_t marineRankUpLegendary = 0;
    int32_t weaponRankUpLegendary = 0;
    int32_t unitRankUpLegendary = 0;
    int32_t marineLegendarySkinA = 0;
    int32_t marineLegendarySkinB = 0;
    int32_t marineLegendarySkinC = 0;
    int32_t marineLegendarySkinD = 0;
    int32_t marineLegendarySkinE = 0;
    int32_t marineMythicSkinA = 0;
    int32_t marineMythicSkinB = 0;
    int32_t marineMythicSkinC = 0;
    int32_t marineMythicSkinD = 0;
    int32_t weaponLegendarySkinA = 0;
    int32_t weaponLegendarySkinB = 0;
    int32_t weaponLegendarySkinC = 0;
    int32_t weaponLegendarySkinD = 0;
    int32_t weaponLegendarySkinE = 0;
    int32_t weaponMythicSkinA = 0;
    int32_t weaponMythicSkinB = 0;
    int32_t weaponMythicSkinC = 0;
    int32_t weaponMythicSkinD = 0;
    int32_t marineSkinBox1 = 0;
    int32_t marineSkinBox2 = 0;
    int32_t marineSkinBox3 = 0;
    int32_t marineSkinBox4 = 0;
    int32_t unitSkinBox1 = 0;
    int32_t unitSkinBox2 = 0;
    int32_t unitSkinBox3 = 0;
    int32_t unitSkinBox4 = 0;
    int32_t weaponSkinBox1 = 0;
    int32_t weaponSkinBox2 = 0;
    int32_t weaponSkinBox3 = 0;
    int32_t weaponSkinBox4 = 0;
    int32_t carrierMythicSkinA = 0;
    int32_t ninjaMythicSkinA = 0;
    int32_t reforgeCurrency = 0;
    int32_t refineCurrency = 0;
    int32_t luckyDungeonEntrance = 0;
    int32_t luckRandomEquipment = 0;
    int32_t luckRandomChip = 0;
    int32_t wasteLandCurrency = 0;
    int32_t wasteLandWater = 0;
    int32_t skinPassCurrency = 0;
    int32_t revivalInjection = 0;
    // Every owned amount of 1 or more, also those with a field above; the only home of the rest.
    std::vector<CurrencyEntrySaveData> additionalCurrencies;
    // The request ids of the grants (mail, coupons) that this wallet holds: a launch asks again for a
    // grant that the device wrote down and the stored wallet does not hold (PendingGrants).
    std::vector<std::string> grantIds;
    FIELDS(gold, gem, stamina, maxStamina, lastStaminaUpdate, archonKit, carrierKit, dragoonKit, drFrostKit,
           marauderKit, templerKit, turretKit, vesselKit, marineKit, ninjaKit, thorKit, airManKit,
           dailyDoubleRewardCount, lastDoubleRewardResetDate, legendaryWeaponSkin, rareWeaponSkin,
           specialWeaponSkin, legendaryHeroSkin, rareHeroSkin, specialHeroSkin, legendarySpecialMaterial,
           rareSpecialMaterial, specialSpecialMaterial, rareGachaKey, epicGachaKey, armorKit, coreKit,
           helmetKit, shieldKit, shoesKit, weaponKit, bunkerUncommon, bunkerRare, bunkerEpic,
           turretLegendarySkinA, archonLegendarySkinA, drFrostLegendarySkinA, marauderLegendarySkinA,
           templerLegendarySkinA, marineRankUpLegendary, weaponRankUpLegendary, unitRankUpLegendary,
           marineLegendarySkinA, marineLegendarySkinB, marineLegendarySkinC, marineLegendarySkinD,
           marineLegendarySkinE, marineMythicSkinA, marineMythicSkinB, marineMythicSkinC, marineMythicSkinD,
           weaponLegendarySkinA, weaponLegendarySkinB, weaponLegendarySkinC, weaponLegendarySkinD,
           weaponLegendarySkinE, weaponMythicSkinA, weaponMythicSkinB, weaponMythicSkinC, weaponMythicSkinD,
           marineSkinBox1, marineSkinBox2, marineSkinBox3, marineSkinBox4, unitSkinBox1, unitSkinBox2,
           unitSkinBox3, unitSkinBox4, weaponSkinBox1, weaponSkinBox2, weaponSkinBox3, weaponSkinBox4,
           carrierMythicSkinA, ninjaMythicSkinA, reforgeCurrency, refineCurrency, luckyDungeonEntrance,
           luckRandomEquipment, luckRandomChip, wasteLandCurrency, wasteLandWater, skinPassCurrency,
           revivalInjection, additionalCurrencies, grantIds)
};

// One amount field of the saved wallet.
struct WalletField {
    std::string_view name;
    ECurrencyType currency;
    bool fullSave;    // written by the player-facing save
    bool silentSave;  // written by the silent save
    bool gather;      // written by the builder of the save of all data
};

// In field order.
std::span<const WalletField> WalletFields();

}  // namespace cb
