// Every call that the enemy side makes into its battle neighbours, in one place: the stage and
// wave loop, the enemy registry and snake list, pools, effects, damage numbers, statistics, the
// in-battle level, the bunker, chips, the Ark and duel modes, sounds and shakes. Each answers as
// a battle without that neighbour would (nothing registered, factor 1, bonus 0, no effect); the
// bodies change as the neighbours land, the callers do not. What every hit reports to or reads
// (statistics, damage numbers, the enemy book, the Ark mode, evasion fields) goes through the
// services the enemy keeps instead (enemy_services.h).
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/enemies/enemy_types.h"
#include "battle/flow/effects/kept_effect.h"
#include "core/data/shared_enums.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace engine {
class Node;
}

namespace cb {

class BaseEnemyController;
class BaseSnakeController;
class BaseController;
class EffectInstance;
class UnitController;
enum class GameModeType : int32_t;

class BattleLinks {
public:
    // Stage and mode.
    static int32_t CurrentStageId();
    static bool IsStageActive();
    // Stage coefficient times the current wave's (1 outside a running stage).
    static float HealthCoefficient();
    static float AttackCoefficient();
    static GameModeType CurrentGameMode();
    static bool IsVanguardMode();
    static bool IsVanguardSpeedBoost();
    static bool IsBerserkAllDebuffImmunity();
    static bool IsArkMode();
    static float ArkEnemyHealthReduction();  // a fraction
    static bool CheckPreGameOverModuleEffects();
    // The snake progress line again, once a dead body has left its snake's count.
    static void NotifySnakeProgress();
    static bool IsTutorialCardPolicyActive();
    static void RestoreTimeScale();

    // The retry screens: shown with the continues used; false when they cannot open.
    static bool IsRetryScreenOpen();
    static bool CanUseArkRevival();
    static engine::Task<bool> ShowArkRetryScreenAsync();
    static engine::Task<bool> ShowRetryScreenAsync(int32_t deadCount);
    static void HideGameUI();
    static void CloseCardSelection();
    static void ExitRaceTowerFastAutoProgress();

    // The bunker.
    static engine::Ref<BaseController> CurrentBase();
    static bool IsBaseAlive();
    static engine::Vec2 BasePosition();
    static void DamageBase(float damage, BaseEnemyController* attacker);
    static void HealBaseByFraction(float fraction);
    // Freezes the bunker; true when it was not frozen already.
    static bool FreezeBase(float seconds);
    static int32_t DeadCount();
    static void AddDeadCount();
    static bool HasBaseSystem();
    // Whether a collider's node is the living bunker's.
    static bool IsLivingBunker(engine::Node* node);
    static bool TryTriggerEmergencyKnockback(float& percent);

    // The enemy registry and the snake list.
    static bool HasEnemyManager();
    static void RegisterEnemy(BaseEnemyController* enemy);
    static void UnregisterEnemy(BaseEnemyController* enemy);
    static void HandleEnemyDeath(BaseEnemyController* enemy);
    static void RegisterStealthFieldActive(BaseEnemyController* enemy);
    static void UnregisterStealthFieldActive(BaseEnemyController* enemy);
    static void RegisterWithDetection(BaseEnemyController* enemy);
    static void UnregisterFromDetection(BaseEnemyController* enemy);
    static void RegisterEvasionFieldActive(BaseEnemyController* enemy);
    static void UnregisterEvasionFieldActive(BaseEnemyController* enemy);
    static void RegisterSpeedFieldActive(BaseEnemyController* enemy);
    static void UnregisterSpeedFieldActive(BaseEnemyController* enemy);
    // A copy of the living enemies, to walk while enemies die.
    static std::vector<engine::Ref<BaseEnemyController>> AliveEnemies();
    // The same into the caller's own list, for walks made every frame; empty without a battle.
    static void GetAliveEnemiesNonAlloc(std::vector<engine::Ref<BaseEnemyController>>* buffer);
    static void UnregisterSnakeController(BaseSnakeController* snake);
    static std::vector<BaseSnakeController*> Snakes();
    static std::vector<BaseSnakeController*> OpponentSnakes();
    static std::vector<BaseEnemyController*> SpeedFieldEnemies();
    static bool CheckAndApplyParalyzingBeforeGameOver();
    static bool IsParalyzingBeforeGameOverActive();
    static bool TryReviveOnGameOver();
    static void DispatchOpponentMonsterChanged();
    // A single enemy at the normal spawn position, or at a given one; none without the registry.
    static engine::Task<engine::Ref<BaseEnemyController>> SpawnSingleEnemyAsync(int32_t enemyId,
                                                                                bool giveExperience);
    static engine::Task<engine::Ref<BaseEnemyController>> SpawnSingleEnemyAtPositionAsync(
        int32_t enemyId, engine::Vec2 position, bool giveExperience);

    // Pools: an object from the pool of a template, taken and woken; none without one.
    static engine::Node* TakeFromPool(engine::Node* templateNode);

    // Feedback.
    // Effects by their effect-table name ("VFX_Bunker_Crack"); rotation in degrees.
    static void PlayEffect(std::string_view effectName, engine::Vec2 position, float scale = 1,
                           float rotation = 0);
    static void PlayEffect(std::string_view effectName, engine::Vec2 position, engine::Vec2 scale,
                           float rotation, engine::Node* parent);
    // A played effect that its owner may stop before it ends by itself.
    using KeptEffect = cb::KeptEffect;
    static engine::Task<KeptEffect> PlayKeptEffectAsync(std::string_view effectName, engine::Vec2 position,
                                                        engine::Vec2 scale = {1, 1}, float rotation = 0,
                                                        engine::Node* parent = nullptr);
    // An effect that follows a node, for a time or until it ends by itself (0).
    static void PlayEffectFollowing(std::string_view effectName, engine::Node* follow, float seconds = 0);
    static void ShowHealText(float amount, engine::Vec2 position);
    static void ShowDebuffText(const std::string& key, engine::Vec2 position);
    static void ShowDefenseText(const std::string& key, engine::Vec2 position);
    static void PlaySound(std::string name, float volume = 1, float pitch = 1);
    static void PlaySoundUnscaled(std::string name, float volume = 1, float pitch = 1);

    // Statistics, level, book.
    static void RecordVanguardDamage(bool isOpponent, EUnitType unit, double damage);
    static void ProcessSnakeChestBodyKill(ESnakeBodyType kind);
    static void RecordEnemyKill(int32_t enemyId);

    // Chips: sums of effect values (and sub-values) for the attacker's unit or the enemy's side.
    struct ChipSum {
        float value = 0;
        float sub = 0;
        int count = 0;
    };
    static ChipSum UnitChipEffects(int32_t effectType, EUnitType unit, bool isOpponent);
    static float UnitChipProduct(int32_t effectType, EUnitType unit, bool isOpponent, bool& any);
    static ChipSum GlobalChipEffects(int32_t effectType, bool isOpponent);
    // The (value, sub-value) pairs of the effects of one kind, in list order.
    static std::vector<std::pair<float, float>> UnitChipValuePairs(int32_t effectType, EUnitType unit,
                                                                   bool isOpponent);
    // Moves whenever the lists that the chip sums above read change; 0 without the chip service.
    static uint64_t ChipListsVersion();
    // Moves at every change of any chip service's lists; cheaper, but blind to a change of mode
    // that the lists have not yet followed, which the version above makes them follow.
    static uint64_t ChipListChanges();
    // The damage calculator: the unit's critical multiplier and a base hit; none without it.
    static bool HasDamageCalculator();
    static float UnitCriticalMultiplier(EUnitType unit, bool isOpponent);
    static float BaseDamageOnly(EUnitType unit, bool isOpponent);
    static float BaseAttackPower();
    // A unit's own calculated hit with a percentage modifier on a base of 1; 0 without the calculator.
    static float UnitHit(EUnitType unit, float percentageModifiers, bool isOpponent, bool& isCritical);
    // The horde dungeon's daily duration buff for a debuff type, as a factor (1 outside it).
    static float HordeDebuffDurationFactor(EDebuffType type);
    static float EquipmentResistIgnoreFraction(EUnitRaceType race);
    // Asked at every hit, so compiled into it: only a unit's hit on a snake may earn the race
    // tower's rank buff, and only those ask the tower's part.
    static float RaceTowerRankBuffDamageBonus(EUnitType unit, EUnitRaceType race, EEnemyType type) {
        constexpr auto kNoUnit = static_cast<EUnitType>(9999);
        if (type != EEnemyType::Snake || unit == EUnitType::Marine || unit == kNoUnit) return 0;
        return RaceTowerRankBuffBonus(unit, race, static_cast<int32_t>(type));
    }
    static float RaceTowerRankBuffBonus(EUnitType unit, EUnitRaceType race, int32_t enemyType);
};

}  // namespace cb
