// The records of the saved-document and coupon replies.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/records/json.h"
#include "server/server_response.h"

namespace cb {

struct GameDataItem {
    std::string key;
    engine::Json data;  // the stored document, as an object
    FIELDS(key, data)
};

// The server's copy of the wallet. Keys keep their mixed spelling; reading matches them without
// regard to case, so a wallet saved as "turretKit" reads back into `turretkit`.
struct UserCurrencyData {
    int32_t gold = 0, gem = 0, stamina = 0, randomkit = 0, marinekit = 0, turretkit = 0, archonkit = 0,
            drfrostkit = 0, marauderkit = 0, templerkit = 0, dragoonkit = 0, vesselkit = 0, carrierkit = 0,
            ninjakit = 0, thorkit = 0, airmankit = 0, rareGachaKey = 0, epicGachaKey = 0, armorKit = 0,
            coreKit = 0, helmetKit = 0, shieldKit = 0, shoesKit = 0, weaponKit = 0, turretLegendarySkinA = 0,
            archonLegendarySkinA = 0, drFrostLegendarySkinA = 0, marauderLegendarySkinA = 0,
            templerLegendarySkinA = 0, marineRankUpLegendary = 0, weaponRankUpLegendary = 0,
            unitRankUpLegendary = 0, marineLegendarySkinA = 0, marineLegendarySkinB = 0,
            marineLegendarySkinC = 0, marineLegendarySkinD = 0, marineLegendarySkinE = 0,
            marineMythicSkinA = 0, marineMythicSkinB = 0, marineMythicSkinC = 0, marineMythicSkinD = 0,
            weaponLegendarySkinA = 0, weaponLegendarySkinB = 0, weaponLegendarySkinC = 0,
            weaponLegendarySkinD = 0, weaponLegendarySkinE = 0, weaponMythicSkinA = 0, weaponMythicSkinB = 0,
            weaponMythicSkinC = 0, weaponMythicSkinD = 0, marineSkinBox1 = 0, marineSkinBox2 = 0,
            marineSkinBox3 = 0, marineSkinBox4 = 0, unitSkinBox1 = 0, unitSkinBox2 = 0, unitSkinBox3 = 0,
            unitSkinBox4 = 0, weaponSkinBox1 = 0, weaponSkinBox2 = 0, weaponSkinBox3 = 0, weaponSkinBox4 = 0,
            carrierMythicSkinA = 0, ninjaMythicSkinA = 0, bunkerUncommon = 0, bunkerRare = 0, bunkerEpic = 0,
            reforgeCurrency = 0, refineCurrency = 0, luckyEntrance = 0, luckRandomEquipment = 0,
            luckRandomChip = 0, wasteLandCurrency = 0, wasteLandWater = 0, skinPassCurrency = 0,
            revivalInjection = 0;
    FIELDS(gold, gem, stamina, randomkit, marinekit, turretkit, archonkit, drfrostkit, marauderkit,
           templerkit, dragoonkit, vesselkit, carrierkit, ninjakit, thorkit, airmankit, rareGachaKey,
           epicGachaKey, armorKit, coreKit, helmetKit, shieldKit, shoesKit, weaponKit, turretLegendarySkinA,
           archonLegendarySkinA, drFrostLegendarySkinA, marauderLegendarySkinA, templerLegendarySkinA,
           marineRankUpLegendary, weaponRankUpLegendary, unitRankUpLegendary, marineLegendarySkinA,
           marineLegendarySkinB, marineLegendarySkinC, marineLegendarySkinD, marineLegendarySkinE,
           marineMythicSkinA, marineMythicSkinB, marineMythicSkinC, marineMythicSkinD, weaponLegendarySkinA,
           weaponLegendarySkinB, weaponLegendarySkinC, weaponLegendarySkinD, weaponLegendarySkinE,
           weaponMythicSkinA, weaponMythicSkinB, weaponMythicSkinC, weaponMythicSkinD, marineSkinBox1,
           marineSkinBox2, marineSkinBox3, marineSkinBox4, unitSkinBox1, unitSkinBox2, unitSkinBox3,
           unitSkinBox4, weaponSkinBox1, weaponSkinBox2, weaponSkinBox3, weaponSkinBox4, carrierMythicSkinA,
           ninjaMythicSkinA, bunkerUncommon, bunkerRare, bunkerEpic, reforgeCurrency, refineCurrency,
           luckyEntrance, luckRandomEquipment, luckRandomChip, wasteLandCurrency, wasteLandWater,
           skinPassCurrency, revivalInjection)
};

struct GameDataLoadResponse {
    UserCurrencyData data;
    FIELDS(data)
};

struct GameRefreshData {
    std::vector<int32_t> dailyHordeBuff;
    FIELDS(dailyHordeBuff)
};

struct CouponResponse {
    std::vector<RewardItem> changedItems;
    bool success = false;
    FIELDS(changedItems, success)
};

}  // namespace cb
