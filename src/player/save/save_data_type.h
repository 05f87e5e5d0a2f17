// The kinds of saved data: one server document and one cached record per kind. The value keys the
// cache and the upload queue, the lower-cased member name is the document's key on the server,
// so neither may change once documents exist. Append new kinds at the end.
#pragma once
#include <cstdint>

#include "engine/values/enum_names.h"

namespace cb {
namespace SaveDataTypes {

// clang-format off
CB_ENUM(ESaveDataType, int32_t, Player, Currency, Progress, Units, Hero, Equipment, Chips, DailyShop,
        TimeLimitedShop, MaterialShop, GoldShop, Patrol, StaminaPurchase, SupplyStamina, DailyQuest,
        GuideQuest, Tutorial, System, Rewards, Skins, RankingProfile, HordeDungeon, Gacha,
        BunkerUpgrade, BunkerSkill, BunkerSkin, BattlePass, Membership, LuckyDungeon, EnemyBook,
        UnitSkin, NewbiePackage, ClearPackage, EquipmentPackage, RevivalPackage, StagePlayTimeRecord,
        IAPHistory, EventDozedove, VuzivazizEdodade, GoldDungeon, CurtainCall, Ark, LuckyCardPity,
        SpecialPriceShop, LuckyRoll, LuckyRoll2, LimitedPackage, NewbieTraining, ReturnEvent,
        GemPackage, LuckyCapsule, Minion, PunchKing, LuckyMinion, Preset, Zozavuzu, BurgerPyramid,
        Relics, RelicGacha, RaceTower, Vanguard, ContentsContinue, RevoruzeDazer, ReforgePackage,
        HalfAnniversary, EnchantPackage)
// clang-format on

}  // namespace SaveDataTypes

using SaveDataTypes::ESaveDataType;

}  // namespace cb
