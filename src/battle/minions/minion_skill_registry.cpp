/*
 * Turns a skill type into a new skill object through a map of factories. The first CreateSkill
 * fills the map by way of Initialize, and later calls only look up and run the stored factory. The
 * map and its filled flag live together in one static Registry, which ResetStatics empties so that
 * the next request fills it again.
 */
#include "battle/minions/minion_skill_registry.h"

#include <map>

#include "battle/minions/basic_skills.h"
#include "battle/minions/battlecruiser/battlecruiser_missile_skill.h"
#include "battle/minions/dark_priest/dark_priest_trap_skill.h"
#include "battle/minions/dazuvazi/dazuvazi_projectile_skill.h"
#include "battle/minions/ghost/ghost_sniper_skill.h"
#include "battle/minions/golem/sandstorm_cone_skill.h"
#include "battle/minions/medic/medic_hero_buff_skill.h"
#include "battle/minions/pelk/pelk_spear_skill.h"
#include "battle/minions/scv/scv_repair_skill.h"
#include "battle/minions/turtle/turtle_projectile_skill.h"
#include "battle/minions/zealot/zealot_projectile_skill.h"
#include "engine/app/reset_registry.h"

namespace cb {

namespace {

struct Registry {
    std::map<EMinionSkillType, MinionSkillRegistry::Factory> factories;
    bool initialized = false;
};
// A function-local static is built on its first call, so the table is usable even from another
// file's static initialisers.
Registry& Table() {
    static Registry registry;
    return registry;
}
const engine::ResetRegistration kReset("minion skill registry", [] { MinionSkillRegistry::ResetStatics(); });

template <class Skill>
MinionSkillRegistry::Factory Make() {
    return [] { return std::make_shared<Skill>(); };
}

}  // namespace

void MinionSkillRegistry::Initialize() {
    Registry& registry = Table();
    if (registry.initialized) return;
    // These calls overwrite what is already stored, so a custom factory registered before the
    // first Initialize is lost for these twelve types; register it afterwards.
    Register(EMinionSkillType::BasicProjectile, Make<BasicProjectileSkill>());
    Register(EMinionSkillType::BasicArea, Make<BasicAreaSkill>());
    Register(EMinionSkillType::TurtleProjectile, Make<TurtleProjectileSkill>());
    Register(EMinionSkillType::ZealotProjectile, Make<ZealotProjectileSkill>());
    Register(EMinionSkillType::BattlecruiserMissile, Make<BattlecruiserMissileSkill>());
    Register(EMinionSkillType::SandstormCone, Make<SandstormConeSkill>());
    Register(EMinionSkillType::SCVRepair, Make<SCVRepairSkill>());
    Register(EMinionSkillType::MedicHeroBuff, Make<MedicHeroBuffSkill>());
    Register(EMinionSkillType::GhostSniper, Make<GhostSniperSkill>());
    Register(EMinionSkillType::DazuVaziProjectile, Make<DazuVaziProjectileSkill>());
    Register(EMinionSkillType::PelkSpear, Make<PelkSpearSkill>());
    Register(EMinionSkillType::DarkPriestTrap, Make<DarkPriestTrapSkill>());
    registry.initialized = true;
}

void MinionSkillRegistry::Register(EMinionSkillType skillType, Factory factory) {
    Table().factories[skillType] = std::move(factory);
}

std::shared_ptr<IMinionSkill> MinionSkillRegistry::CreateSkill(EMinionSkillType skillType) {
    if (!Table().initialized) Initialize();
    auto found = Table().factories.find(skillType);
    // An empty std::function throws when called, so a type registered with one gives null, as an
    // unknown type does.
    return found != Table().factories.end() && found->second ? found->second() : nullptr;
}

void MinionSkillRegistry::ResetStatics() { Table() = {}; }

}  // namespace cb
