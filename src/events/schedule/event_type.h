// The kinds of live events, as the event calendar's rows store them. A new kind is added from its
// event's folder: `const engine::EnumMemberRegistration<EEventType> kKind("Festival", EEventType{14});`.
#pragma once
#include <cstdint>

#include "engine/values/enum_names.h"

namespace cb {

CB_ENUM(EEventType, int32_t, FindGoldenDozedove = 0, VuzivazizEdodade = 1, SkinPass = 2, Ark = 3,
        CurtainCall = 4, LuckyRoll = 5, PunchKing = 6, LuckyRoll2 = 7, LuckyMinion = 8, LuckyCapsule = 9,
        Zozavuzu = 10, BurgerPyramid = 11, Vanguard = 12, RevoruzeDazer = 13)

}  // namespace cb
