// The player's relics. Only what the battle reads is declared so far.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"

namespace cb {

// Declared with its underlying type only, which is enough to pass values around; code that names a
// member needs the full enum.
enum class ERelicSkillType : int32_t;

struct RelicSaveData {
    int32_t currentRank = 0;
};
struct RelicSkillDataData {
    int32_t id = 0;
    int32_t rank = 0;
    float arg1 = 0, arg2 = 0, arg3 = 0, arg4 = 0, arg5 = 0, arg6 = 0, arg7 = 0;
};

class RelicManager : public BaseManager {
public:
    // The optional lets a caller tell "no relic to use" from a relic whose currentRank is 0.
    std::optional<RelicSaveData> CanUseRelicSkill(ERelicSkillType skillType) const;
    std::vector<RelicSkillDataData> GetRelicSkillDataList(ERelicSkillType skillType,
                                                          int32_t currentRank) const;
    int32_t GetTotalRelicAtkBonus() const;
    float GetTypeDamageBonus(EUnitRaceType race) const;
    float GetUnitDamageBonus(EUnitType unitType) const;  // a fraction
};

}  // namespace cb
