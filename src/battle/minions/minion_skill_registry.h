// The process-wide table from skill type to the skill class that implements it. Every request makes
// a new skill object: minions never share one. Types without a class give none, and such a minion
// attacks on its controller's own cooldown.
#pragma once
#include <functional>
#include <memory>

#include "meta/minions/minion_types.h"

namespace cb {

class IMinionSkill;

class MinionSkillRegistry {
public:
    using Factory = std::function<std::shared_ptr<IMinionSkill>()>;

    // Registers the twelve implemented kinds, once.
    static void Initialize();
    // Adds a factory, or replaces the one a type already has.
    static void Register(EMinionSkillType skillType, Factory factory);
    static std::shared_ptr<IMinionSkill> CreateSkill(EMinionSkillType skillType);
    static void ResetStatics();
};

}  // namespace cb
