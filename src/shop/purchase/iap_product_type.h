// The kinds of store product, which choose the feature that grants a paid order. The numbers are
// stored in the purchase records and never change.
#pragma once
#include <cstdint>

#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(IAPProductType, int32_t, Gem = 0, BattlePass = 1, Membership = 2, NewbiePackage = 3, ClearPackage = 4,
        EquipmentPackage = 5, RevivalPackage = 6, EnchantPackage = 7, VuzivazizEdodadeWater = 8,
        VuzivazizEdodadePass = 9, CurtainCallPassGemTrack = 10, CurtainCallPassIapTrack = 11,
        CurtainCallPackage = 12, ArkShopItem = 13, ArkSkipPackage = 14, VanguardShopItem = 15,
        SpecialPriceShop = 16, LuckyRollPass = 17, LuckyRollPackage = 18, LuckyCapsulePackage = 19,
        LimitedPackage = 20, NewbieTrainingPremium = 21, GemPackage = 22, LuckyMinionPass = 23,
        LuckyMinionPackage = 24, ArkVvipPackage = 25, ZozavuzuCurrency = 26, RevoruzeDazerIAPRouter = 27,
        BurgerPyramidPass = 28, BurgerPyramidPackage = 29, ArkModulePackage = 30,
        HalfAnniversaryCurrency = 31)

}  // namespace cb
