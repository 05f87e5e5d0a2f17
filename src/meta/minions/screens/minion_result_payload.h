// What the minion result popup shows after a level-up or a promotion, built by the upgrade screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "meta/minions/minion_rows.h"
#include "meta/minions/screens/minion_widgets.h"

namespace cb {

struct MinionResultPayload {
    struct StatGroup {
        std::string HeaderKey;  // a text key
        MinionStatRows Stats;
    };
    bool IsLevelUp = false;
    int32_t MinionId = 0;
    int32_t LevelBefore = 0, LevelAfter = 0;
    EMinionRarity CurrentRarity = EMinionRarity::Uncommon;  // before
    EMinionRarity NextRarity = EMinionRarity::Uncommon;     // after
    std::vector<StatGroup> StatGroups;
    const MinionSkillDataSO* UnlockedSkill = nullptr;
};

}  // namespace cb
