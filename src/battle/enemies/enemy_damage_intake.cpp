// The shared damage pipeline of every enemy but snake bodies, and the supporting operations that
// the bodies' own intake reuses.
#include <algorithm>
#include <cmath>

#include "battle/damage/damage_text_manager.h"
#include "battle/enemies/attacker_chips.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/battle_links.h"
#include "battle/enemies/components/enemy_stealth_component.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/hit_walk.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/mode/battle_mode.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/signals/message_broker.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "meta/chips/chip_effect_manager.h"

namespace cb {

namespace {
constexpr float kMinRaceFactor = 0.1f;
constexpr float kMaxRaceFactor = 3.0f;
constexpr float kEvasionTextRise = 0.5f;

float RollPercent() { return engine::Random::Global().Range(0.0f, 100.0f); }

// The Ark's part while it runs the battle; null outside it.
BattleMode* ArkInItsMode(const EnemyServices& services) {
    BattleMode* ark = services.CachedArkMode;
    return ark && ark->IsOn() ? ark : nullptr;
}

// Whether a unit's plain hits may take the short path for all that the attacker and the field
// decide: no minion's, DrFrost's, the Vessel's or the Ninja's, no evasion field about, no chip
// that changes a multiplier or may strike again, outside the Ark's mode. A plain hit asks it at
// every hit, a walk once for its hits.
bool AttackerAllowsShortPath(EUnitType unit, const AttackerChips& chips, const EnemyServices& services) {
    if (unit == BaseEnemyController::kMinionAttacker || unit == EUnitType::DrFrost ||
        unit == EUnitType::Vessel || unit == EUnitType::Ninja)
        return false;
    if (const EnemyManager* enemies = services.CachedEnemyManager.Get();
        enemies && !enemies->GetActiveEvasionFieldEnemies().empty())
        return false;
    return !chips.anyMultiplier && !chips.anyProc && !ArkInItsMode(services);
}

// The kinds that count the damage they take or show it on a bar, whose every hit the full pipeline
// takes.
constexpr bool CountsOrShowsItsDamage(EEnemyType type) {
    return type == EEnemyType::Boss || type == EEnemyType::Elite || type == EEnemyType::PunchingBag ||
           type == EEnemyType::RaidBoss;
}

// Flatten compiles in the calls the pipeline makes, not the calls those make in turn: the record's
// few steps, asked for at every hit, are compiled in by name (the book's bonus likewise).
void RecordUnitDamage(const EnemyServices& services, EUnitType unit, float damage) {
    if (GameStatisticsManager* statistics = services.CachedGameStatisticsManager.Get())
        [[clang::always_inline]]
        statistics->RecordUnitDamage(unit, damage);
}

// Rate of the first entry of `races` that is `race`, walking both lists up to the shorter.
float MatchingRate(const std::vector<EUnitRaceType>& races, const std::vector<float>& rates,
                   EUnitRaceType race) {
    for (size_t i = 0; i < races.size() && i < rates.size(); ++i)
        if (races[i] == race) return rates[i];
    return 0;
}
}  // namespace

void BaseEnemyController::TakeDamage(float damage, EUnitRaceType race, bool isCritical, EUnitType unit,
                                     engine::Vec2 source) {
    TakeDamageInternal(damage, race, isCritical, unit, 0, source);
}
void BaseEnemyController::TakeDamage(float damage, EUnitRaceType race, EUnitType unit, engine::Vec2 source) {
    TakeDamageInternal(damage, race, false, unit, 0, source);
}
void BaseEnemyController::TakeDamage(float damage, EUnitRaceType race, bool isCritical, engine::Vec2 source) {
    TakeDamageInternal(damage, race, isCritical, EUnitType::Marine, 0, source);
}
void BaseEnemyController::TakeDamage(float damage, EUnitRaceType race, engine::Vec2 source) {
    TakeDamageInternal(damage, race, false, EUnitType::Marine, 0, source);
}
void BaseEnemyController::TakeMinionDamage(float damage, EUnitRaceType race, int32_t minionId,
                                           engine::Vec2 source) {
    TakeDamageInternal(damage, race, false, kMinionAttacker, minionId, source);
}

// A crowd takes tens of thousands of hits a frame, and a hit is some thirty small steps. The
// pipeline, its multipliers and its procs each have the steps of this file that they call compiled
// into their own body (flatten), rather than paying a call for each; what a subclass may replace
// and what other files define stay calls.
[[gnu::flatten]] void BaseEnemyController::TakeDamageInternal(float damage, EUnitRaceType race,
                                                              bool isCritical, EUnitType unit,
                                                              int32_t minionId, engine::Vec2) {
    if (!(CurrentHealth > 0) || _isBeingDestroyed || !(damage > 0) || _isReturnedToPool) return;
    engine::ObjectPin pin(this);
    const AttackerChips::HitScope hit;
    if (TakePlainHit(damage, race, isCritical, unit, minionId)) return;
    EnemySkillHandle skill = _currentSkill;  // kept alive through the whole hit
    // Found once a hit: nothing between its steps registers a manager.
    const EnemyServices& services = Services();
    if (WardsOffHit(skill.get(), services)) return;
    if (unit == EUnitType::DrFrost || unit == EUnitType::Vessel || unit == EUnitType::Ninja)
        if (auto* stealth = StealthPart(); stealth && stealth->IsStealthed()) stealth->DeactivateStealth();

    const bool unitHit = minionId < 1;
    // A minion's hit skips the chips that read the attacking unit.
    const AttackerChips* chips = unitHit ? &AttackerChips::For(unit, IsOpponent) : nullptr;
    const uint64_t chipListChanges = ChipEffectManager::ListChanges();
    const float d = IncomingDamage(damage, race, unit, chips, isCritical, services);
    LoseHealth(d);

    if (skill) skill->OnDamageTaken(d);
    if (skill && EnemyData && EnemyData->skillType == EEnemySkillType::DamageReduction)
        skill->OnDamageTaken(0);
    if (unitHit) {
        if (unit != kMinionAttacker) RecordUnitDamage(services, unit, d);
        if (AttackerChips::ProcsMayStrike(*chips, chipListChanges)) ProcessChipProcs(isCritical, d, unit);
    } else if (GameStatisticsManager* statistics = services.CachedGameStatisticsManager.Get()) {
        statistics->RecordMinionDamage(minionId, d);
    }
    ShowDamageEffect(d, isCritical);
    if (EnemyData) {
        const EEnemyType type = Type();
        if (type == EEnemyType::Boss && _bossHealthBarInitialized) SendBossHealthUpdateEvent();
        if (type == EEnemyType::Elite && _eliteHealthBarInitialized) SendEliteHealthUpdateEvent();
    }
    PublishChipMessages(isCritical);
    if (CurrentHealth <= 0) Die();
}

// A crowd's common hit: a unit's plain hit, no skill, no evasion field, no stealth to break, no
// chip that changes a multiplier or may strike again, outside the Ark's mode, no kept factor but
// the race's, and an enemy whose type neither counts damage nor shows a bar. Its factors besides
// the race's, the book's and the tower's rank are then exactly 1, so the hit is the full
// pipeline's to the bit. Each condition is read at every hit from what a kill or a change of the
// chips' lists would change.
[[gnu::flatten]] bool BaseEnemyController::TakePlainHit(float damage, EUnitRaceType race, bool isCritical,
                                                        EUnitType unit, int32_t minionId) {
    if (isCritical || minionId >= 1 || _currentSkill || !EnemyData) return false;
    const EEnemyType type = Type();
    if (CountsOrShowsItsDamage(type)) return false;
    const EnemyServices& services = Services();
    const AttackerChips& chips = AttackerChips::For(unit, IsOpponent);
    if (!AttackerAllowsShortPath(unit, chips, services)) return false;
    const KeptHitTerms& kept = HitTerms(race);
    if (!kept.onlyOnes) return false;
    const uint64_t chipListChanges = ChipEffectManager::ListChanges();
    // The tower's rank term is the full pipeline's last factor, multiplied in here in its place.
    const float rankFactor = 1 + BattleLinks::RaceTowerRankBuffDamageBonus(unit, race, type);
    const float d = EnemyBookFactor(services, false) * (kept.raceFactor * damage) * rankFactor;
    CurrentHealth = std::max(CurrentHealth - d, 0.0f);
    LastAppliedDamage = d;
    RecordUnitDamage(services, unit, d);
    if (AttackerChips::ProcsMayStrike(chips, chipListChanges)) ProcessChipProcs(false, d, unit);
    ShowDamageEffect(d, false);
    PublishChipMessages(false);
    if (CurrentHealth <= 0) Die();
    return true;
}

// A walk's hit on an enemy that allows the short path lands as TakePlainHit lands it, the walk's
// decisions read in place of the conditions, services, book, numbers' manager and listeners that
// it asks for at every hit. Without a skill or a proc no step of the hit before its kill can change them but
// a message that the hero's chips hear; its chips' procs are left out, as the walk decided that none can
// strike while the lists stand.
void BaseEnemyController::TakeWalkHit(HitWalk& walk) {
    if (!WalkStands(walk)) DecideWalk(walk);
    if (!_baseKind) {
        TakeDamage(walk.Damage(), walk.Race(), false, walk.Unit(), {});
        walk.ForgetIfPlain();
        return;
    }
    const EEnemyType type = Type();
    const KeptHitTerms* kept = nullptr;
    if (walk._plain && CurrentHealth > 0 && !_isBeingDestroyed && !_isReturnedToPool && !_currentSkill &&
        EnemyData && IsOpponent == walk._isOpponent && !CountsOrShowsItsDamage(type)) [[clang::always_inline]]
        kept = &HitTerms(walk.Race());
    if (!kept || !kept->onlyOnes) {
        TakeDamageInternal(walk.Damage(), walk.Race(), false, walk.Unit(), 0, {});
        walk.ForgetIfPlain();
        return;
    }
    engine::ObjectPin pin(this);
    if (!walk._bookKindKnown || walk._bookKind != EnemyID) {
        walk._bookFactor = walk._book ? walk._book->GetDamageFactor(EnemyID) : 1;
        walk._bookKind = EnemyID;
        walk._bookKindKnown = true;
    }
    const EUnitType unit = walk.Unit();
    const float rankFactor = 1 + BattleLinks::RaceTowerRankBuffDamageBonus(unit, walk.Race(), type);
    const float d = walk._bookFactor * (kept->raceFactor * walk.Damage()) * rankFactor;
    CurrentHealth = std::max(CurrentHealth - d, 0.0f);
    LastAppliedDamage = d;
    if (GameStatisticsManager* statistics = walk._statistics) statistics->RecordUnitDamage(unit, d);
    // The base kind's ShowDamageEffect and ShowDamageText, the numbers' manager as the walk found it.
    if (!DamageFlashJustRestarted()) RestartDamageFlash();
    if (const DamageTextManager* texts = walk._texts; texts && !texts->RefusesUncounted())
        ShowDamageTextAsked(d, false);
    if (walk._heard) {
        PublishChipMessages(false);
        walk.Forget();
    }
    if (CurrentHealth <= 0) {
        Die();
        walk.Forget();
    }
}

// The short path's conditions that read no enemy, and what its hits reach, as they stand now.
[[gnu::noinline]] void BaseEnemyController::DecideWalk(HitWalk& walk) {
    const EnemyServices& services = Services();
    const EUnitType unit = walk.Unit();
    walk._plain = walk.Damage() > 0 &&
                  AttackerAllowsShortPath(unit, AttackerChips::For(unit, walk.IsOpponent()), services);
    walk._heard = engine::MessageBroker::Heard<OnAllAttackPerMaxHealthDamage>();
    walk._statistics = services.CachedGameStatisticsManager.Get();
    walk._book = services.CachedEnemyBookManager.Get();
    walk._texts = services.CachedDamageTextManager.Get();
    walk._bookKindKnown = false;
    walk._listChanges = ChipEffectManager::ListChanges();
    walk._registryStamp = Managers::RegistryStamp();
    walk._decided = true;
}

bool BaseEnemyController::WalkStands(const HitWalk& walk) {
    return walk._decided && walk._listChanges == ChipEffectManager::ListChanges() &&
           walk._registryStamp == Managers::RegistryStamp();
}

// A skill that blocks damage, or an evasion field the enemy stands in, takes the whole hit.
bool BaseEnemyController::WardsOffHit(IEnemySkill* skill, const EnemyServices& services) {
    if (skill && skill->ShouldBlockDamage()) {
        skill->ShowDefenseText();
        return true;
    }
    if (EnemyData && skill &&
        (EnemyData->skillType == EEnemySkillType::TeleportShield ||
         EnemyData->skillType == EEnemySkillType::DamageImmunity) &&
        skill->ShouldBlockDamage())
        return true;
    if (CheckEvasionFieldAndShouldEvade(services)) {
        ShowEvasionText();
        return true;
    }
    return false;
}

// The hit after every multiplier. `unitChips` are the attacker's chips of a unit hit, null for a
// minion's; chips that change no multiplier are left out, as each of their steps would leave the
// damage and the critical flag as they are.
[[gnu::flatten]] float BaseEnemyController::IncomingDamage(float damage, EUnitRaceType race, EUnitType unit,
                                                           const AttackerChips* unitChips, bool& isCritical,
                                                           const EnemyServices& services) const {
    const bool unitHit = unitChips != nullptr;
    const AttackerChips* chips = unitHit && unitChips->anyMultiplier ? unitChips : nullptr;
    const KeptHitTerms& kept = HitTerms(race);
    const float keptRaceFactor = kept.raceFactor;
    const bool onlyOnes = kept.onlyOnes;
    const float incoming = kept.incoming;
    const float incomingForRace = kept.incomingForRace;
    const float globalReduction = kept.globalReduction;
    const float raceFactor = chips && CheckIgnoreDamageReductionProc(*chips) ? 1 : keptRaceFactor;
    // A crowd's hit waits on the chain of multiplies below before its health falls. The factors
    // that read no step of it are asked for first, so that no call between its steps sends the
    // product through memory; and the kept factors that are exactly 1 are left out of it.
    const float skillReduction = GetDamageReductionMultiplier();
    // The mode is asked once for the module terms and for the book's bonus, which it leaves out.
    BattleMode* ark = ArkInItsMode(services);
    const float moduleFactor = 1 + ModuleTerms(ark, unit);
    const float bookFactor = EnemyBookFactor(services, ark != nullptr);
    const float rankFactor = unitHit ? 1 + BattleLinks::RaceTowerRankBuffDamageBonus(unit, race, Type()) : 1;
    float d = raceFactor * damage;
    if (!onlyOnes) d = d * incoming * incomingForRace;
    if (chips) d = ApplyChipTargetBonuses(d, unit, *chips, isCritical);
    d = d * skillReduction;
    if (!onlyOnes) d = d * globalReduction;
    d = d * moduleFactor;
    d = bookFactor * d;
    return d * rankFactor;
}

// The chips that read the target: its health, its debuffs, its rank, a full-health critical.
float BaseEnemyController::ApplyChipTargetBonuses(float damage, EUnitType unit, const AttackerChips& chips,
                                                  bool& isCritical) const {
    float d = damage;
    if (chips.anyTargetBonus)
        d = damage * ApplyHighHealthDamageBonus(chips) * ApplyDebuffedTargetDamageBonus(chips) *
            ApplyEliteBossTargetDamageBonus(chips);
    if (!isCritical && IsFullHealth()) d = ApplyFullHealthCriticalChipEffect(d, unit, chips, isCritical);
    return d;
}

// Training bags and raid bosses count what they take and never fall.
void BaseEnemyController::LoseHealth(float d) {
    CurrentHealth = CurrentHealth - d;
    const EEnemyType type = Type();
    if (EnemyData && (type == EEnemyType::PunchingBag || type == EEnemyType::RaidBoss)) {
        AccumulatedDamage += d;
        CurrentHealth = std::max(CurrentHealth, 1.0f);
    } else {
        CurrentHealth = std::max(CurrentHealth, 0.0f);
    }
    LastAppliedDamage = d;
}

// The chips that strike again after a landed unit hit. They are read again here, after the skill
// and the statistics have heard of the hit, unless no proc can strike.
[[gnu::flatten]] void BaseEnemyController::ProcessChipProcs(bool isCritical, float d, EUnitType unit) {
    if (!IsAlive() || unit == EUnitType::Bunker) return;
    const AttackerChips& chips = AttackerChips::For(unit, IsOpponent);
    if (!chips.anyProc) return;
    ProcessCriticalMaxHealthDamage(isCritical, d, unit, chips);
    ProcessProcCriticalDamage(unit, chips);
    ProcessAllAttackMaxHealthDamage(d, unit, chips);
}

// Only the hero's chips listen to these, and only when such a chip is worn.
void BaseEnemyController::PublishChipMessages(bool isCritical) {
    using engine::MessageBroker;
    if (isCritical && MessageBroker::Heard<OnCriticalPerMaxHealthDamage>())
        MessageBroker::Publish(OnCriticalPerMaxHealthDamage{engine::Ref<BaseEnemyController>(this)});
    if (MessageBroker::Heard<OnAllAttackPerMaxHealthDamage>())
        MessageBroker::Publish(OnAllAttackPerMaxHealthDamage{engine::Ref<BaseEnemyController>(this)});
}

float BaseEnemyController::GetIncomingDamageMultiplier() const {
    return _debuffController ? _debuffController->GetIncomingDamageMultiplier() : 1;
}
float BaseEnemyController::GetIncomingDamageMultiplierForRace(EUnitRaceType attackerRace) const {
    return _debuffController ? _debuffController->GetIncomingDamageMultiplierForRace(attackerRace) : 1;
}

bool BaseEnemyController::CheckEvasionFieldAndShouldEvade(const EnemyServices& services) const {
    const EnemyManager* enemies = services.CachedEnemyManager.Get();
    return enemies && !enemies->GetActiveEvasionFieldEnemies().empty() && EvadesInAField(*enemies);
}

bool BaseEnemyController::EvadesInAField(const EnemyManager& enemies) const {
    for (const engine::Ref<BaseEnemyController>& listed : enemies.GetActiveEvasionFieldEnemies()) {
        BaseEnemyController* field = listed.Get();
        if (!field || !(field->CurrentHealth > 0) || field->_isBeingDestroyed || field->_isReturnedToPool)
            continue;
        engine::Vec2 a = Position();
        engine::Vec2 b = field->Position();
        if ((a - b).Length() <= field->EvasionFieldRadius() && RollPercent() < field->EvasionChance())
            return true;
    }
    return false;
}

void BaseEnemyController::ShowEvasionText() {
    if (_currentSkill) {
        _currentSkill->ShowEvasionText();
        return;
    }
    if (DamageTextManager* texts = Services().CachedDamageTextManager.Get())
        texts->ShowDefenseText("enemy_evasion", Position() + engine::Vec2{0, kEvasionTextRise});
}

float BaseEnemyController::CalculateRaceDamageMultiplier(EUnitRaceType race) const {
    return RaceFactorOf(RaceResistance(race), race);
}
float BaseEnemyController::RaceResistance(EUnitRaceType race) const {
    float resist = 0;
    if (EnemyData && EnemyData->enemyResist && EnemyData->enemyResistRate)
        resist = MatchingRate(*EnemyData->enemyResist, *EnemyData->enemyResistRate, race);
    resist += StageResistRate(race);
    resist += GetExtraResistRate(race);
    return resist;
}
float BaseEnemyController::RaceFactorOf(float resist, EUnitRaceType race) {
    if (resist > 0) {
        float ignore = BattleLinks::EquipmentResistIgnoreFraction(race);
        if (ignore > 0) resist *= 1 - ignore;
    }
    return std::clamp(1 - resist, kMinRaceFactor, kMaxRaceFactor);
}

// The equipment eases a positive resistance, and its items change in place with nothing to follow
// them by: such terms serve the hit that worked them out alone.
const KeptHitTerms& BaseEnemyController::WorkOutHitTerms(EUnitRaceType race) const {
    KeptHitTerms& terms = _hitTerms;
    const float resist = RaceResistance(race);
    terms.row = EnemyData.get();
    terms.race = race;
    terms.raceFactor = RaceFactorOf(resist, race);
    terms.incoming = GetIncomingDamageMultiplier();
    terms.incomingForRace = GetIncomingDamageMultiplierForRace(race);
    terms.globalReduction = GetGlobalDamageReductionMultiplier();
    terms.onlyOnes = terms.incoming == 1 && terms.incomingForRace == 1 && terms.globalReduction == 1;
    terms.epoch = resist > 0 ? 0 : KeptHitTerms::Epoch();
    return terms;
}

float BaseEnemyController::GetExtraResistRate(EUnitRaceType) const { return 0; }

float BaseEnemyController::ApplyHighHealthDamageBonus(const AttackerChips& chips) const {
    // Without any such effect the sum is 0 at every health, and the factor 1.
    if (FinalMaxHealth <= 0 || chips.highHealthBonuses.empty()) return 1;
    // Each effect counts when the health share is above its threshold; its sub-value is the bonus.
    float healthPercent = CurrentHealth / FinalMaxHealth * 100;
    return 1 + chips.HighHealthBonusBelow(healthPercent) / 100;
}
float BaseEnemyController::ApplyDebuffedTargetDamageBonus(const AttackerChips& chips) const {
    if (!_debuffController || !_debuffController->HasAnyDebuff()) return 1;
    return chips.debuffedTargetFactor;
}
float BaseEnemyController::ApplyEliteBossTargetDamageBonus(const AttackerChips& chips) const {
    EEnemyType type = Type();
    if (!EnemyData || (type != EEnemyType::Elite && type != EEnemyType::Boss)) return 1;
    return chips.eliteBossTargetFactor;
}
bool BaseEnemyController::CheckIgnoreDamageReductionProc(const AttackerChips& chips) const {
    float sum = chips.ignoreDamageReductionProc.value;
    return sum > 0 && RollPercent() < sum;
}
float BaseEnemyController::ApplyFullHealthCriticalChipEffect(float damage, EUnitType unit,
                                                             const AttackerChips& chips,
                                                             bool& isCritical) const {
    const float product = chips.fullHealthCriticalProduct;
    if (!chips.anyFullHealthCritical || !BattleLinks::HasDamageCalculator()) return damage;
    isCritical = true;
    damage = BattleLinks::UnitCriticalMultiplier(unit, IsOpponent) * damage;
    if (product > 1) damage = product * damage;
    return damage;
}
float BaseEnemyController::GetDamageReductionMultiplier() const {
    return _currentSkill ? _currentSkill->GetDamageMultiplier() : 1;
}
float BaseEnemyController::SumModuleBonuses(EUnitType unit) const {
    return ModuleTerms(ArkInItsMode(Services()), unit);
}
float BaseEnemyController::ModuleTerms(BattleMode* arkInItsMode, EUnitType unit) const {
    if (!arkInItsMode) return 0;
    bool debuffed = _debuffController && _debuffController->HasAnyDebuff();
    return arkInItsMode->HitDamageBonus(unit, EnemyData ? EnemyData->typeName : EEnemyRaceType::None,
                                        debuffed);
}
float BaseEnemyController::GetEnemyBookDamageBonus() const {
    const EnemyServices& services = Services();
    const EnemyBookManager* book = BookOfItsKind(services, ArkInItsMode(services) != nullptr);
    return book ? book->GetDamageBonus(EnemyID) / 100 : 0;
}
float BaseEnemyController::EnemyBookFactor(const EnemyServices& services, bool arkMode) const {
    const EnemyBookManager* book = BookOfItsKind(services, arkMode);
    if (!book) return 1;
    [[clang::always_inline]] return book->GetDamageFactor(EnemyID);
}
// The Ark's mode and an enemy without a row take no bonus from the book.
const EnemyBookManager* BaseEnemyController::BookOfItsKind(const EnemyServices& services,
                                                           bool arkMode) const {
    return !EnemyData || arkMode ? nullptr : services.CachedEnemyBookManager.Get();
}

float BaseEnemyController::ProcessCriticalMaxHealthDamage(bool isCritical, float finalDamage, EUnitType unit,
                                                          const AttackerChips& attacker) {
    if (!IsAlive() || unit == EUnitType::Bunker || !isCritical) return 0;
    const BattleLinks::ChipSum chips = attacker.criticalMaxHealthDamage;
    if (chips.value <= 0) return 0;
    return DealProcDamage(std::min(chips.value / 100 * FinalMaxHealth, chips.sub * finalDamage), unit, true);
}
float BaseEnemyController::ProcessProcCriticalDamage(EUnitType unit, const AttackerChips& attacker) {
    if (!IsAlive() || unit == EUnitType::Bunker) return 0;
    const BattleLinks::ChipSum chips = attacker.procCriticalDamage;
    if (chips.value <= 0 || chips.sub <= 0 || !(RollPercent() < chips.value)) return 0;
    if (!BattleLinks::HasDamageCalculator()) return 0;
    float base = BattleLinks::BaseDamageOnly(unit, IsOpponent);
    float crit = BattleLinks::UnitCriticalMultiplier(unit, IsOpponent);
    return DealProcDamage(chips.sub * (base * crit), unit, true);
}
float BaseEnemyController::ProcessAllAttackMaxHealthDamage(float finalDamage, EUnitType unit,
                                                           const AttackerChips& attacker) {
    if (!IsAlive() || unit == EUnitType::Bunker) return 0;
    const BattleLinks::ChipSum chips = attacker.allAttackMaxHealthDamage;
    if (chips.value <= 0) return 0;
    return DealProcDamage(std::min(chips.value / 100 * FinalMaxHealth, chips.sub * finalDamage), unit, false);
}
float BaseEnemyController::DealProcDamage(float extra, EUnitType unit, bool critical) {
    float before = CurrentHealth;
    CurrentHealth = std::max(0.0f, before - extra);
    RecordUnitDamage(Services(), unit, extra);
    BattleLinks::RecordVanguardDamage(IsOpponent, unit, static_cast<double>(before - CurrentHealth));
    ShowDamageEffect(extra, critical);
    return extra;
}

}  // namespace cb
