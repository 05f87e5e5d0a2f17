// How a mode takes part in a battle: its rules, what it adds to damage and rewards, its stage, its
// result and its screens. The battle asks a mode through this alone and includes none of a mode's
// code; each mode implements it in its own folder and registers it by its game mode
// (battle_modes.h). Every answer here is the standard battle's, so a part overrides only what its
// mode changes, and a mode that did not register, or whose manager is not there, takes no part.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/mode/horde_buff_effect.h"
#include "core/data/shared_enums.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace cb {

enum class EEnemyRaceType : int32_t;
class BaseSnakeController;
class Chip;
class ChipEffectManager;
class Equipment;
class IStageServiceContext;
class StageManager;
class UnitSpawnManager;
struct RaceTowerStageDataData;
struct SpecialBoxRewardPayload;
struct StageDataSO;

// How long a mode that plays by itself waits on a choice, in seconds.
inline constexpr float kAutoSelectSeconds = 5.0f;

// A mode's own line-up: the units it places in which slots, and the slots it has opened.
struct BattleLineUp {
    struct Slot {
        int32_t slotIndex = 0;
        int32_t unitType = 0;  // an EUnitType value, or the mode's mark of an empty slot
    };
    std::vector<Slot> slots;
    std::optional<std::vector<int32_t>> unlockedSlots;
};

class BattleMode {
public:
    virtual ~BattleMode() = default;

    // ---- rules ----
    // Whether the mode runs the battle now.
    virtual bool IsOn() const { return false; }
    // Whether the mode's manager is there at all.
    virtual bool IsPresent() const { return false; }
    // Whether the stage is one of the mode's own ladder.
    virtual bool IsModeStage(int32_t stageId) const { return false; }
    // The mode's own units on the field in place of the player's line-up, or none.
    virtual std::optional<BattleLineUp> LineUp() const { return std::nullopt; }
    // A unit the mode keeps out of its cards.
    virtual bool IsUnitBanned(const std::string& unitTypeName) const { return false; }
    // The mode's own deck of a unit's cards, or none for the player's.
    virtual std::optional<std::vector<int32_t>> UnitDeck(EUnitType unit) const { return std::nullopt; }
    // The card choices the mode grants as its stage starts.
    virtual int32_t StageStartCardSelectionCount() const { return 0; }
    // Adverts the mode has bought off.
    virtual bool IsAdRemovalActive() const { return false; }

    // ---- playing by itself ----
    virtual bool IsAutoSelectEnabled() const { return false; }
    virtual bool IsFastAutoProgress() const { return false; }
    virtual void EnterFastAutoProgress() {}
    virtual void ExitFastAutoProgress() {}
    // Whether the mode moves the hero now (its auto play on and not suspended by a touch).
    virtual bool DrivesTheHero() const { return false; }
    // A touch of the player's, which suspends the auto play.
    virtual void NotifyManualInput() {}

    // ---- the mode's units ----
    // The units the mode places for a race, or none for a race it does not know.
    virtual std::optional<std::vector<EUnitType>> UnitsOfRace(EUnitRaceType race) const {
        return std::nullopt;
    }
    // The race the player picked for the mode, Human without one.
    virtual EUnitRaceType SelectedRaceType() const { return EUnitRaceType::Human; }

    // ---- the stage ----
    // The battle's scene is set up for the mode: it enters its mode.
    virtual void EnterMode() {}
    // The mode starts its own stage of that id.
    virtual engine::Task<> StartModeGameAsync(int32_t stageId) { return engine::Task<>::Completed(); }
    // A battle is built: the mode makes its stage play anew for it (the last one's goes), or ends it.
    virtual void StartStagePlay(IStageServiceContext& context) {}
    virtual void EndStagePlay() {}
    // The mode's opening card rounds before the waves.
    virtual engine::Task<> ShowInitialCardSelectionsAsync(int32_t rounds, engine::CancelToken token) {
        return engine::Task<>::Completed();
    }
    // A floor of the mode's own ladder as a stage, or none; then its units and minions placed.
    virtual std::shared_ptr<const StageDataSO> BuildFloorStage(const RaceTowerStageDataData* floor,
                                                               EUnitRaceType race) {
        return nullptr;
    }
    virtual engine::Task<> SpawnRaceUnitsAndMinionsAsync(EUnitRaceType race) {
        return engine::Task<>::Completed();
    }
    // The share of each wave's normal enemies the mode leaves out, and of every enemy's health.
    virtual float NormalEnemyCountReduction() const { return 0; }
    virtual float EnemyHealthReduction() const { return 0; }
    // The snakes' progress moved: the mode's effects that follow it.
    virtual void CheckResistanceRateModuleEffects(StageManager& stages) {}
    // A snake's head nears the bunker: whether the mode steps in.
    virtual bool CheckPreGameOverModuleEffects(StageManager& stages) { return false; }
    // The bunker fell: whether the mode revives it instead of ending the battle.
    virtual bool TryGameOverRevival() { return false; }
    // Whether the mode's revival is still to be offered on its retry screen.
    virtual bool CanUseRevival() const { return false; }

    // The stage's own run, for a mode that plays its stage through its stage play.
    virtual engine::Task<> StartStageAsync(std::shared_ptr<const StageDataSO> stage,
                                           engine::CancelToken token) {
        return engine::Task<>::Completed();
    }
    // The battle is lost; the mode settles its result.
    virtual void OnGameOver() {}
    // The mode's boss enters; its animator, or none when nothing plays.
    virtual engine::Animator* SpawnEntrance() { return nullptr; }
    // The mode's own flow in place of the waves.
    virtual engine::Task<> StartGameFlowAsync(engine::CancelToken token) {
        return engine::Task<>::Completed();
    }

    // ---- a boss run ----
    // Whether a run of the mode is being fought.
    virtual bool IsInGame() const { return false; }
    // The boss of the run, -1 without one.
    virtual int32_t CurrentBossID() const { return -1; }
    // The stage the run is fought on today.
    virtual int32_t GetTodayStageID() const { return 0; }
    virtual int32_t TimeLimitSeconds() const { return 0; }
    // The boss's rage: when it comes, and the check at each moment of the battle.
    virtual void SetEnrageTime(float seconds) {}
    virtual void CheckEnrageCondition() {}
    // The damage dealt to the boss, added hit by hit; the run's total and its bests.
    virtual void AddDamage(int64_t damage) {}
    virtual int64_t CurrentSessionDamage() const { return 0; }
    virtual int64_t TodayBestDamage() const { return 0; }
    virtual int64_t WeeklyBestDamage() const { return 0; }
    // What that much damage pays out.
    virtual std::map<ECurrencyType, int32_t> GetRewardsForDamageAsDictionary(int64_t damage) const {
        return {};
    }

    // ---- the player's guild ----
    // The guild level's share of the final attack and of the experience, as fractions.
    virtual float FinalAttackBonus() const { return 0; }
    virtual float ExpBonusRatio() const { return 0; }
    // The raid's strengthening stacks bought for today.
    virtual int32_t RaidStrengthenStack() const { return 0; }
    // The player's strength changed; the guild's board hears it.
    virtual void SyncMyCombatPower() {}
    // A battle ended; the guild's quests read it again.
    virtual void RefreshQuestStatus() {}
    // A lender's minions for the stage, when the player chose one.
    virtual engine::Task<> SpawnRentalMinionsAsync(engine::Ref<UnitSpawnManager> spawns) {
        return engine::Task<>::Completed();
    }

    // ---- the duel ----
    // The season cards the player owns (card id and count), none without a record; and the
    // season's card ids.
    virtual std::optional<std::vector<std::pair<int32_t, int32_t>>> OwnedCards() const {
        return std::nullopt;
    }
    virtual std::set<int32_t> SeasonCardIds() const { return {}; }
    // The chips of both sides handed to the chip effects for the match.
    virtual void ApplyChipContext(ChipEffectManager& chips) const {}
    // The opponent's unit of each line-up slot, none without a loadout.
    virtual std::optional<std::vector<int32_t>> OpponentTurretSlots() const { return std::nullopt; }
    // The units' attack power on the player's field or the opponent's, none to keep the standard.
    virtual std::optional<float> FieldAttackPower(bool opponentField) const { return std::nullopt; }
    // The stages of the match's rounds, and the round being fought (0 without the duel's screen).
    virtual std::vector<int32_t> MatchStageIds() const { return {}; }
    virtual int32_t CurrentRoundStageIndex() const { return 0; }
    // The player gives the match up.
    virtual void ForfeitMatch() {}
    // The opponent's field: where it lies, its snakes, how many a round brings.
    virtual engine::Vec2 OpponentFieldOffset() const { return {0, 0}; }
    virtual std::vector<BaseSnakeController*> OpponentSnakes() const { return {}; }
    virtual int32_t RoundSnakeCount() const { return 0; }
    // The walls of the fields: a field's bounds around a point, the way back in from past a wall,
    // and the signal of the bounds moving (none without walls).
    virtual bool TryGetFieldBounds(engine::Vec2 position, engine::Vec2& centre,
                                   engine::Vec2& halfExtents) const {
        return false;
    }
    virtual bool TryGetWallRecoveryDirection(engine::Vec2 position, float margin,
                                             engine::Vec2& direction) const {
        return false;
    }
    virtual engine::Signal<>* FieldBoundsChanged() const { return nullptr; }
    // The gate that starts a round's snakes together: its round's number, and each snake ready or
    // failed.
    virtual int32_t SnakeGateGeneration() const { return 0; }
    virtual void OnSnakeReady(BaseSnakeController* snake) {}
    virtual void OnSnakeSpawnFailed() {}
    // The snakes' health factor at the player's tier.
    virtual float TierHpCoefficient() const { return 1; }
    // A hit landed on either side, for the match's damage record.
    virtual void RecordDamage(bool isOpponent, EUnitType unit, double damage) {}

    // ---- damage ----
    // The units' attack power in the mode, asked only while it is on.
    virtual float BaseAttackPower() const { return 0; }
    // The mode's share added to a unit's damage percentage.
    virtual float PercentageDamageBonus(EUnitType unit) const { return 0; }
    // The mode's share added to a hit on an enemy of that race, debuffed or not.
    virtual float HitDamageBonus(EUnitType unit, EEnemyRaceType race, bool debuffed) const { return 0; }
    // The mode's rank buff on a unit's hit, for a unit of that race, as a fraction.
    virtual float RankBuffDamageBonus(EUnitType unit, EUnitRaceType race, int32_t enemyType) const {
        return 0;
    }

    // ---- the mode's buffs ----
    // Whether the mode has read its buffs in force.
    virtual bool IsBuffSystemInitialized() const { return false; }
    // The value of the buff in force with that effect, or none.
    virtual std::optional<int32_t> ActiveBuffValue(HordeBuffEffectType type) const { return std::nullopt; }
    virtual bool IsBuffActive(HordeBuffEffectType type) const { return false; }
    virtual bool IsBuffActive(int32_t buffId) const { return false; }
    // The value of the effect's buff at its level, 0 when none is in force.
    virtual int32_t GetBuffValueByEffectType(HordeBuffEffectType type) const { return 0; }
    // What the buffs count in a battle of the mode.
    virtual int32_t CurrentStageID() const { return 0; }
    virtual void OnUnitAttack(EUnitType unit) {}
    virtual void OnEnemyKilled() {}
    virtual void OnCriticalHit(EUnitType unit) {}
    // The buffs' damage terms, each in percent.
    virtual int32_t GetAttackCountDamageBonus(EUnitType unit) const { return 0; }
    virtual int32_t GetKillCountDamageBonus() const { return 0; }
    virtual int32_t GetLevelUpDamageBonus() const { return 0; }
    virtual bool IsHealthMaintainBuffActivated() const { return false; }
    virtual int32_t GetHealthMaintainDamageBonus() const { return 0; }
    virtual int32_t GetCriticalHitDamageBonus(EUnitType unit) const { return 0; }
    virtual int32_t ConsumeCriticalHitStacks(EUnitType unit) { return 0; }
    virtual int32_t GetPromotionCooldownReduction(EUnitType unit) const { return 0; }
    virtual bool IsUnitInOverlappingRace(EUnitType unit) const { return false; }
    virtual bool IsUnitInMiddleSlots(EUnitType unit) const { return false; }
    virtual int32_t GetOtherUnitsCardSelectionTotal(EUnitType excludedUnit) const { return 0; }

    // ---- the result ----
    // Opens the stage's special box into the result's rewards, noting what it gave.
    virtual void OpenSpecialBox(int32_t stageId, std::vector<std::shared_ptr<Equipment>>& equipment,
                                std::vector<std::shared_ptr<Chip>>& chips, SpecialBoxRewardPayload& payload) {
    }
    // How many of the equipment count for the mode's achievement.
    virtual int32_t CountAchievementEquipment(
        const std::vector<std::shared_ptr<Equipment>>& equipment) const {
        return 0;
    }
    // What clearing the mode's match pays.
    virtual std::vector<std::pair<ECurrencyType, int32_t>> MatchRewards() const { return {}; }
    // The rewards of a stage of the mode's, each currency once.
    virtual std::vector<std::pair<ECurrencyType, int32_t>> StageRewards(int32_t stageId) const { return {}; }
    // The stage after this one on the mode's ladder, 0 after the last.
    virtual int32_t NextStageId(int32_t stageId) const { return 0; }
    virtual bool CanChallenge(int32_t race) const { return false; }
    virtual bool CanClaimReward(int32_t race) const { return false; }
    virtual bool IsNoRewardWarnDismissedToday(int32_t race) const { return false; }
    // Enters a stage of the mode's ladder from the result.
    virtual void RequestEnterStage(int32_t stageId, int32_t race) {}
    // Whether the stage may still be played for a score today.
    virtual bool IsStagePlayableToday(int32_t stageId) const { return false; }
    // Whether the score beats the stage's stored best, and the score stored as the stage's.
    virtual bool CheckIfNewScoreRecord(int32_t stageId, int32_t score) const { return false; }
    virtual void UpdateStageScore(int32_t stageId, int32_t score) {}
    // The server took the stage's result.
    virtual void MarkPlayedThisWeek() {}

    // ---- screens ----
    // The mode's own defeat screen: whether it is open, and opening it (false when it cannot).
    virtual bool IsRetryScreenOpen() const { return false; }
    virtual bool ShowRetryScreen() { return false; }
    // The mode's own card screen for a level's choice.
    virtual bool IsSpecialCardSelectionOpen() const { return false; }
    virtual void ShowSpecialCardSelection(int32_t playerLevel) {}
    // Whether the mode's own HUD covers the field.
    virtual bool CoversTheField() const { return false; }
    // Shows the mode's buffs in force on the HUD's icons, one a node; false when it has none.
    virtual bool ShowBuffIcons(const std::vector<engine::Node*>& icons) const { return false; }
    // Empties the HUD's buff icons.
    virtual void ClearBuffIcons(const std::vector<engine::Node*>& icons) const {}
    // The stage's name on the HUD, or none for the stage's own.
    virtual std::optional<std::string> StageDisplayName(int32_t stageId) const { return std::nullopt; }
};

}  // namespace cb
