// The tier of a piece of equipment; the value is the tier number.
#pragma once
#include <cstdint>

#include "engine/values/enum_names.h"

namespace cb {

// clang-format off
CB_ENUM(EquipmentTier, int32_t, Tier0 = 0, Tier1, Tier2, Tier3, Tier4, Tier5, Tier6, Tier7, Tier8, Tier9, Tier10, Tier11, Tier12, Tier13, Tier14, Tier15, Tier16, Tier17, Tier18, Tier19, Tier20, Tier21, Tier22, Tier23, Tier24, Tier25, Tier26, Tier27, Tier28, Tier29, Tier30, Tier31, Tier32, Tier33, Tier34, Tier35, Tier36, Tier37, Tier38, Tier39, Tier40, Tier41, Tier42, Tier43, Tier44, Tier45, Tier46, Tier47, Tier48, Tier49, Tier50, Tier51, Tier52, Tier53, Tier54, Tier55, Tier56, Tier57, Tier58, Tier59, Tier60, Tier61, Tier62, Tier63, Tier64, Tier65, Tier66, Tier67, Tier68, Tier69, Tier70, Tier71, Tier72, Tier73, Tier74, Tier75, Tier76, Tier77, Tier78, Tier79, Tier80, Tier81, Tier82, Tier83, Tier84, Tier85, Tier86, Tier87, Tier88, Tier89, Tier90, Tier91, Tier92, Tier93, Tier94, Tier95, Tier96, Tier97, Tier98, Tier99, Tier100)
// clang-format on

}  // namespace cb
