// The keys under which a minion kind hands its assets to its skill through the skill context, and
// the types stored there: templates as handles to the template's component or node, points as
// nodes, the animator as a handle and its triggers as names (empty for none).
#pragma once

namespace cb::minion_keys {

inline constexpr const char* ProjectilePrefab = "ProjectilePrefab";            // Ref<MinionProjectile>
inline constexpr const char* SplitProjectilePrefab = "SplitProjectilePrefab";  // Ref<MinionProjectile>
inline constexpr const char* SkillProjectilePrefab = "SkillProjectilePrefab";  // Ref<MinionProjectile>
inline constexpr const char* FirePoint = "FirePoint";                          // Ref<engine::Node>
inline constexpr const char* SkillFirePoint = "SkillFirePoint";                // Ref<engine::Node>
inline constexpr const char* ShieldAttackPoint = "ShieldAttackPoint";          // Ref<engine::Node>
inline constexpr const char* AttackPoint = "AttackPoint";                      // Ref<engine::Node>
inline constexpr const char* EffectPrefab = "EffectPrefab";                    // Ref<engine::Node>
inline constexpr const char* AreaEffectPrefab = "AreaEffectPrefab";            // Ref<engine::Node>
inline constexpr const char* Animator = "Animator";                            // Ref<engine::Animator>
inline constexpr const char* AttackTrigger = "AttackTrigger";                  // std::string
inline constexpr const char* SkillTrigger = "SkillTrigger";                    // std::string
inline constexpr const char* DarkConfig = "DarkConfig";  // std::shared_ptr<const MinionDarkConfigSO>

}  // namespace cb::minion_keys
