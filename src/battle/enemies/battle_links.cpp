/*
 * Gives enemy and snake code one place to reach the rest of the battle: stage, base, enemy
 * registry, effects, sound, chips and damage. Most calls look up the owning manager through
 * Managers::Find at the moment of the call, forward to it, and return a neutral result when it is
 * absent: 1 for a multiplier, 0 for an amount, false, an empty list or no action. Mode-specific
 * questions go to the mode object from BattleModes::Of or to a static helper instead. No mutable
 * state is kept here, so answers follow whatever the managers hold at that moment and may differ
 * between two calls.
 */
#include "battle/enemies/battle_links.h"

#include "battle/bunker/base_controller.h"
#include "battle/bunker/bunker_skin_skill_controller.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/damage/damage_text_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/flow/battle_neighbours.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_instance.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/mode/battle_modes.h"
#include "battle/screens/game_retry_ui.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "services/audio/audio_manager.h"
#include "tutorial/tutorial_stage1_card_policy.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {
// The name the seasonal Ark mode registers its defeat screen under.
}  // namespace

// The stage being played, else the one the scene service chose.
int32_t BattleLinks::CurrentStageId() {
    // Both the manager and its data must be there. A stage manager whose CurrentStageData is null
    // falls through to the scene's selection, and with neither service the id is 0.
    if (auto stages = Managers::Find<StageManager>(); stages && stages->CurrentStageData)
        return stages->CurrentStageData->stageID;
    auto scenes = Managers::Find<SceneManager>();
    return scenes ? scenes->SelectedStageID : 0;
}
bool BattleLinks::IsStageActive() {
    auto stages = Managers::Find<StageManager>();
    return stages && stages->IsStageActive;
}
// Multiplies the stage's coefficient by that of the current wave, so 1.5 for the stage and 1.2 for
// the wave give 1.8. The wave index is read at call time; a value stored by the caller does not
// follow later waves.
float BattleLinks::HealthCoefficient() {
    auto stages = Managers::Find<StageManager>();
    return stages ? stages->GetStageHealthCoefficient() *
                        stages->GetWaveHealthCoefficient(stages->CurrentWaveIndex)
                  : 1;
}
// Built like HealthCoefficient but from the attack coefficients, so the two can scale differently
// within one wave. The fallback of 1 leaves attack unchanged.
float BattleLinks::AttackCoefficient() {
    auto stages = Managers::Find<StageManager>();
    return stages ? stages->GetStageAttackCoefficient() *
                        stages->GetWaveAttackCoefficient(stages->CurrentWaveIndex)
                  : 1;
}
GameModeType BattleLinks::CurrentGameMode() { return SceneManager::GameModeNow(); }
bool BattleLinks::IsVanguardMode() { return VanguardStagePlayService::IsVanguardMode(); }
bool BattleLinks::IsVanguardSpeedBoost() { return VanguardStagePlayService::BerserkSpeedBoost(); }
bool BattleLinks::IsBerserkAllDebuffImmunity() {
    return VanguardStagePlayService::BerserkAllDebuffImmunity();
}
bool BattleLinks::IsArkMode() { return BattleModes::IsOn(GameModeType::Ark); }
// Asks the Ark mode object directly, without testing IsArkMode first. What comes back while
// another mode is played is therefore decided by that object.
float BattleLinks::ArkEnemyHealthReduction() {
    return BattleModes::Of(GameModeType::Ark).EnemyHealthReduction();
}
bool BattleLinks::CheckPreGameOverModuleEffects() {
    auto stages = Managers::Find<StageManager>();
    return stages && stages->CheckPreGameOverModuleEffects();
}
void BattleLinks::NotifySnakeProgress() {
    if (auto stages = Managers::Find<StageManager>()) stages->NotifySnakePercentageChanged();
}
bool BattleLinks::IsTutorialCardPolicyActive() { return TutorialStage1CardPolicy::IsActive(); }
// The HUD's chosen speed, or the saved speed step without a HUD.
void BattleLinks::RestoreTimeScale() { GameSpeedConstants::RestoreTimeScale(); }

// The defeat offers: the battle screens' own, and the seasonal Ark mode's. While either is open a
// snake's arrival starts no second game over.
bool BattleLinks::IsRetryScreenOpen() {
    auto ui = UIManager::Find();
    // Without a UI manager the answer is false before the Ark mode is asked, so its screen counts
    // as closed too.
    if (!ui) return false;
    return ui->IsOpened<GameRetryUI>() || BattleModes::Of(GameModeType::Ark).IsRetryScreenOpen();
}
bool BattleLinks::CanUseArkRevival() { return BattleModes::Of(GameModeType::Ark).CanUseRevival(); }
// The seasonal Ark mode's defeat screen, which offers its revival.
engine::Task<bool> BattleLinks::ShowArkRetryScreenAsync() {
    co_return BattleModes::Of(GameModeType::Ark).ShowRetryScreen();
}
// The result is true only when Show hands back a screen. A missing UI manager and a failed show
// both give false, so the caller cannot tell them apart. The dead count travels to the screen as
// its parameter.
engine::Task<bool> BattleLinks::ShowRetryScreenAsync(int32_t deadCount) {
    auto ui = UIManager::Find();
    co_return ui && ui->Show<GameRetryUI>(UIParams{deadCount}) != nullptr;
}
void BattleLinks::HideGameUI() { BattleNeighbours::HideGameUI(); }
void BattleLinks::CloseCardSelection() { BattleNeighbours::HideCardSelectionUI(); }
// The three arguments go to the mode unchanged and its answer comes back as it is; no check that
// the race tower is being played is made here.
float BattleLinks::RaceTowerRankBuffBonus(EUnitType unit, EUnitRaceType race, int32_t enemyType) {
    return BattleModes::Of(GameModeType::RaceTower).RankBuffDamageBonus(unit, race, enemyType);
}
void BattleLinks::ExitRaceTowerFastAutoProgress() {
    BattleModes::Of(GameModeType::RaceTower).ExitFastAutoProgress();
}

// An empty Ref covers two cases, no base system and a base system without a current base. Callers
// have to test it before use.
engine::Ref<BaseController> BattleLinks::CurrentBase() {
    auto bases = Managers::Find<BaseSystemManager>();
    return engine::Ref<BaseController>(bases ? bases->CurrentBase() : nullptr);
}
// Stricter than HasBaseSystem, which only asks whether the manager exists. Here the base must also
// be active and its bunker alive, tested in that order, so the bunker is not looked at while the
// base is inactive.
bool BattleLinks::IsBaseAlive() {
    auto bases = Managers::Find<BaseSystemManager>();
    return bases && bases->IsBaseActive() && BattleNeighbours::IsBunkerAlive(bases->CurrentBase());
}
engine::Vec2 BattleLinks::BasePosition() {
    auto bases = Managers::Find<BaseSystemManager>();
    // The default vector can look like a real position. A caller that must tell the two apart can
    // ask HasBaseSystem first.
    return bases ? bases->BasePosition() : engine::Vec2{};
}
void BattleLinks::DamageBase(float damage, BaseEnemyController* attacker) {
    auto bases = Managers::Find<BaseSystemManager>();
    // Declaring the pointer inside the condition covers a missing manager and a missing bunker
    // with one test; in either case the damage is dropped.
    if (BaseController* bunker = bases ? bases->CurrentBase() : nullptr) bunker->TakeDamage(damage, attacker);
}
void BattleLinks::HealBaseByFraction(float fraction) {
    auto bases = Managers::Find<BaseSystemManager>();
    // The fraction is taken of maximum health, not of the health that is missing: 0.1 with a
    // maximum of 500 heals 50, however hurt the bunker is. The fraction is not clamped here.
    if (BaseController* bunker = bases ? bases->CurrentBase() : nullptr)
        bunker->Heal(bunker->MaxHealth() * fraction);
}
// Passes on the bunker's own answer, so false can mean that there is no bunker or that the bunker
// did not accept the freeze.
bool BattleLinks::FreezeBase(float seconds) {
    auto bases = Managers::Find<BaseSystemManager>();
    BaseController* bunker = bases ? bases->CurrentBase() : nullptr;
    return bunker && bunker->ApplyFreeze(seconds);
}
int32_t BattleLinks::DeadCount() {
    auto bases = Managers::Find<BaseSystemManager>();
    return bases ? bases->DeadCount : 0;
}
// The counter lives in the base system manager, where DeadCount reads it back. Without that
// manager the increment is lost and DeadCount stays 0.
void BattleLinks::AddDeadCount() {
    if (auto bases = Managers::Find<BaseSystemManager>()) ++bases->DeadCount;
}
bool BattleLinks::HasBaseSystem() { return static_cast<bool>(Managers::Find<BaseSystemManager>()); }
bool BattleLinks::IsLivingBunker(engine::Node* node) {
    auto bases = Managers::Find<BaseSystemManager>();
    BaseController* bunker = bases ? bases->CurrentBase() : nullptr;
    // Matching goes through the node hierarchy, so a part nested below the bunker's node also
    // counts as the bunker. The null tests come first because the later terms dereference both
    // pointers.
    return bunker && node && bunker->IsAlive() && node->IsChildOf(bunker->GetNode());
}
bool BattleLinks::TryTriggerEmergencyKnockback(float& percent) {
    // Cleared before the lookups, so a missing manager, bunker or skill controller leaves 0 in
    // percent and not an old value of the caller's.
    percent = 0;
    auto bases = Managers::Find<BaseSystemManager>();
    BaseController* bunker = bases ? bases->CurrentBase() : nullptr;
    BunkerSkinSkillController* skills = bunker ? bunker->SkinSkillController() : nullptr;
    return skills && skills->TryTriggerEmergencyKnockback(percent);
}

namespace {
// Copies a list of Refs into plain pointers and skips empty entries, so the result can be shorter
// than the input and its indexes need not match. The pointers carry no ownership: use them at once
// and do not store them beyond the objects' lifetime.
template <class T>
std::vector<T*> Raw(const std::vector<engine::Ref<T>>& list) {
    std::vector<T*> out;
    for (const auto& ref : list)
        if (ref) out.push_back(ref.Get());
    return out;
}
}  // namespace

bool BattleLinks::HasEnemyManager() { return static_cast<bool>(Managers::Find<EnemyManager>()); }
void BattleLinks::RegisterEnemy(BaseEnemyController* enemy) {
    if (auto enemies = Managers::Find<EnemyManager>()) enemies->RegisterEnemy(enemy);
}
void BattleLinks::UnregisterEnemy(BaseEnemyController* enemy) {
    if (auto enemies = Managers::Find<EnemyManager>()) enemies->UnregisterEnemy(enemy);
}
void BattleLinks::HandleEnemyDeath(BaseEnemyController* enemy) {
    if (auto enemies = Managers::Find<EnemyManager>()) enemies->HandleEnemyDeath(enemy);
}
void BattleLinks::RegisterStealthFieldActive(BaseEnemyController* enemy) {
    if (auto enemies = Managers::Find<EnemyManager>()) enemies->RegisterStealthFieldActive(enemy);
}
void BattleLinks::UnregisterStealthFieldActive(BaseEnemyController* enemy) {
    if (auto enemies = Managers::Find<EnemyManager>()) enemies->UnregisterStealthFieldActive(enemy);
}
// Detection has a registry of its own in DetectionManager, apart from the EnemyManager that
// RegisterEnemy reaches. The two are separate calls here, and so are their matching removals.
void BattleLinks::RegisterWithDetection(BaseEnemyController* enemy) {
    if (auto detection = Managers::Find<DetectionManager>()) detection->RegisterEnemy(enemy);
}
void BattleLinks::UnregisterFromDetection(BaseEnemyController* enemy) {
    if (auto detection = Managers::Find<DetectionManager>()) detection->UnregisterEnemy(enemy);
}
void BattleLinks::RegisterEvasionFieldActive(BaseEnemyController* enemy) {
    if (auto enemies = Managers::Find<EnemyManager>()) enemies->RegisterEvasionFieldActive(enemy);
}
void BattleLinks::UnregisterEvasionFieldActive(BaseEnemyController* enemy) {
    if (auto enemies = Managers::Find<EnemyManager>()) enemies->UnregisterEvasionFieldActive(enemy);
}
// Adds to the manager's speed field list, the one SpeedFieldEnemies reads back. Pair it with
// UnregisterSpeedFieldActive so that an enemy whose field has ended can leave that list.
void BattleLinks::RegisterSpeedFieldActive(BaseEnemyController* enemy) {
    if (auto enemies = Managers::Find<EnemyManager>()) enemies->RegisterSpeedFieldActive(enemy);
}
void BattleLinks::UnregisterSpeedFieldActive(BaseEnemyController* enemy) {
    if (auto enemies = Managers::Find<EnemyManager>()) enemies->UnregisterSpeedFieldActive(enemy);
}
std::vector<engine::Ref<BaseEnemyController>> BattleLinks::AliveEnemies() {
    auto enemies = Managers::Find<EnemyManager>();
    return enemies ? enemies->AliveEnemies() : std::vector<engine::Ref<BaseEnemyController>>{};
}
void BattleLinks::GetAliveEnemiesNonAlloc(std::vector<engine::Ref<BaseEnemyController>>* buffer) {
    // A null buffer is ignored. Without a manager the buffer is cleared, because a caller reusing
    // it would otherwise go on working with the enemies of its previous call.
    if (!buffer) return;
    if (auto enemies = Managers::Find<EnemyManager>())
        enemies->GetAliveEnemiesNonAlloc(buffer);
    else
        buffer->clear();
}
void BattleLinks::UnregisterSnakeController(BaseSnakeController* snake) {
    if (auto enemies = Managers::Find<EnemyManager>()) enemies->UnregisterSnakeController(snake);
}
std::vector<BaseSnakeController*> BattleLinks::Snakes() {
    auto enemies = Managers::Find<EnemyManager>();
    return enemies ? Raw(enemies->SnakeControllers()) : std::vector<BaseSnakeController*>{};
}
// These come from the Vanguard mode object, not from the EnemyManager list behind Snakes, so code
// that needs both sides has to ask both methods.
std::vector<BaseSnakeController*> BattleLinks::OpponentSnakes() {
    return BattleModes::Of(GameModeType::Vanguard).OpponentSnakes();
}
std::vector<BaseEnemyController*> BattleLinks::SpeedFieldEnemies() {
    auto enemies = Managers::Find<EnemyManager>();
    return enemies ? Raw(enemies->GetActiveSpeedFieldEnemies()) : std::vector<BaseEnemyController*>{};
}
bool BattleLinks::CheckAndApplyParalyzingBeforeGameOver() {
    auto enemies = Managers::Find<EnemyManager>();
    return enemies && enemies->CheckAndApplyParalyzingBeforeGameOver();
}
bool BattleLinks::IsParalyzingBeforeGameOverActive() {
    auto enemies = Managers::Find<EnemyManager>();
    return enemies && enemies->IsParalyzingBeforeGameOverActive();
}
bool BattleLinks::TryReviveOnGameOver() {
    auto enemies = Managers::Find<EnemyManager>();
    return enemies && enemies->TryReviveOnGameOver();
}
// The event is sent without any data, so a listener has to read the new state for itself.
void BattleLinks::DispatchOpponentMonsterChanged() {
    EventManager::Dispatch(GameEventType::VanguardOpponentMonsterChanged);
}
engine::Task<engine::Ref<BaseEnemyController>> BattleLinks::SpawnSingleEnemyAsync(int32_t enemyId,
                                                                                  bool give) {
    if (auto enemies = Managers::Find<EnemyManager>()) co_await enemies->SpawnSingleEnemyAsync(enemyId, give);
    co_return engine::Ref<BaseEnemyController>();
}
engine::Task<engine::Ref<BaseEnemyController>> BattleLinks::SpawnSingleEnemyAtPositionAsync(int32_t,
                                                                                            engine::Vec2,
                                                                                            bool) {
    co_return engine::Ref<BaseEnemyController>();
}

// Without the pool service an object is a fresh copy of its template; returning it destroys it.
engine::Node* BattleLinks::TakeFromPool(engine::Node* templateNode) {
    if (!templateNode) return nullptr;
    engine::Node* copy = templateNode->Clone();
    // Activated explicitly so that the caller gets a live node even from a template that is kept
    // inactive. The template itself is not changed.
    copy->SetActive(true);
    return copy;
}

// Effects are played by their table id; the enemy side names them.
namespace {
// A name that matches no EEffectType gives an empty optional, which the play methods treat as
// nothing to play and not as an error.
std::optional<EEffectType> EffectByName(std::string_view effectName) {
    return engine::ParseEnum<EEffectType>(effectName);
}
}  // namespace

void BattleLinks::PlayEffect(std::string_view effectName, engine::Vec2 position, float scale,
                             float rotation) {
    auto effects = Managers::Find<EffectManager>();
    auto type = EffectByName(effectName);
    if (!effects || !type) return;
    // The plain call is enough when nothing is changed. Otherwise the single scale is spread over
    // x and y while z stays 1, and rotation turns about z: scale 2 and rotation 90 become {2, 2,
    // 1} and {0, 0, 90}.
    if (scale == 1 && rotation == 0)
        effects->PlayEffectUnawaited(*type, position);
    else
        effects->PlayEffectWithRotationAndScaleUnawaited(*type, position, {0, 0, rotation}, {scale, scale, 1},
                                                         {});
}
void BattleLinks::PlayEffect(std::string_view effectName, engine::Vec2 position, engine::Vec2 scale,
                             float rotation, engine::Node* parent) {
    // Shares the path of the kept effect but forgets the task, so the caller neither waits for the
    // effect nor gets a handle to it.
    PlayKeptEffectAsync(effectName, position, scale, rotation, parent).Forget();
}
namespace {
// The parameters are held by value because the body can be suspended while the effect is prepared.
// Taking the parent as a Ref, not as a plain pointer, keeps the reference in the coroutine across
// that wait.
engine::Task<BattleLinks::KeptEffect> PlayAndKeepAsync(EEffectType type, engine::Vec2 position,
                                                       engine::Vec2 scale, float rotation,
                                                       engine::Ref<engine::Node> parent) {
    auto effects = Managers::Find<EffectManager>();
    if (!effects) co_return BattleLinks::KeptEffect{};
    engine::Ref<EffectInstance> instance;
    // Only the rotation selects the call. The scale is passed in both branches, so a scale of {1,
    // 1} needs no special case.
    if (rotation != 0)
        instance = co_await effects->PlayEffectWithRotationAndScaleAsync(type, position, {0, 0, rotation},
                                                                         {scale.x, scale.y, 1}, parent);
    else
        instance =
            co_await effects->PlayEffectWithScaleAsync(type, position, {scale.x, scale.y, 1}, {}, parent);
    co_return KeptEffect::Of(std::move(instance));
}
}  // namespace

engine::Task<BattleLinks::KeptEffect> BattleLinks::PlayKeptEffectAsync(std::string_view effectName,
                                                                       engine::Vec2 position,
                                                                       engine::Vec2 scale, float rotation,
                                                                       engine::Node* parent) {
    // This method is not a coroutine itself: the name is parsed before it returns, so the text
    // behind the string_view need not outlive the call. Turning it into a coroutine would lose
    // that. An unknown name or a missing manager gives an already finished task with an empty
    // KeptEffect.
    auto type = EffectByName(effectName);
    if (!type || !Managers::Find<EffectManager>()) return engine::Task<KeptEffect>::FromResult(KeptEffect{});
    return PlayAndKeepAsync(*type, position, scale, rotation, engine::Ref<engine::Node>(parent));
}
void BattleLinks::PlayEffectFollowing(std::string_view effectName, engine::Node* follow, float seconds) {
    auto effects = Managers::Find<EffectManager>();
    auto type = EffectByName(effectName);
    if (!follow || !effects || !type) return;
    engine::Ref<engine::Node> target(follow);
    // A positive time selects the call with a duration. Zero or less passes no duration at all, so
    // the length is then left to the effect manager. Both start at the node's present position and
    // hand over the node as target.
    if (seconds > 0)
        effects->PlayEffectWithDurationUnawaited(*type, follow->Position(), seconds, target, {});
    else
        effects->PlayEffectUnawaited(*type, follow->Position(), target);
}
void BattleLinks::ShowHealText(float amount, engine::Vec2 position) {
    if (auto texts = Managers::Find<DamageTextManager>()) texts->ShowHealText(amount, position);
}
void BattleLinks::ShowDebuffText(const std::string& key, engine::Vec2 position) {
    if (auto texts = Managers::Find<DamageTextManager>())
        texts->ShowDebuffText(key, position, EDamageTextType::Debuff);
}
void BattleLinks::ShowDefenseText(const std::string& key, engine::Vec2 position) {
    if (auto texts = Managers::Find<DamageTextManager>()) texts->ShowDefenseText(key, position);
}
void BattleLinks::PlaySound(std::string name, float volume, float pitch) {
    // An empty name stands for no sound and returns before the audio lookup. The started task is
    // forgotten, so callers do not wait for playback.
    if (name.empty()) return;
    if (auto audio = Managers::Find<AudioManager>())
        audio->PlayGameSFXAsync(std::move(name), volume).Forget();
}
void BattleLinks::PlaySoundUnscaled(std::string name, float volume, float pitch) {
    if (name.empty()) return;
    if (auto audio = Managers::Find<AudioManager>())
        audio->PlayGameSFXUnscaledAsync(std::move(name), volume, pitch).Forget();
}

void BattleLinks::RecordVanguardDamage(bool isOpponent, EUnitType unit, double damage) {
    BattleModes::Of(GameModeType::Vanguard).RecordDamage(isOpponent, unit, damage);
}
void BattleLinks::ProcessSnakeChestBodyKill(ESnakeBodyType kind) {
    if (auto level = Managers::Find<LevelManager>()) level->ProcessSnakeChestBodyKill(kind);
}
void BattleLinks::RecordEnemyKill(int32_t enemyId) {
    if (auto book = Managers::Find<EnemyBookManager>()) book->RecordEnemyKill(enemyId);
}

namespace {
// The effects of one kind in a list, summed; nothing without the chip effect service.
BattleLinks::ChipSum SumOfKind(const std::vector<AppliedChipEffect>& effects, int32_t effectType) {
    BattleLinks::ChipSum sum;
    for (const AppliedChipEffect& effect : effects) {
        // Kinds are compared as integers because callers pass the effect type as a plain number.
        if (static_cast<int32_t>(effect.effectType) != effectType) continue;
        sum.value += effect.effectValue;
        sum.sub += effect.subEffectValue;
        // The count separates no match from values that add up to zero. Two matches of 10 with sub
        // value 2 and 5 with sub value 1 give value 15, sub 3 and count 2.
        ++sum.count;
    }
    return sum;
}
// Returns a pointer into the chip manager's own list, or null without the manager. Nothing is
// copied, so read it at once and do not keep it while chips may change.
const std::vector<AppliedChipEffect>* AttackerEffects(EUnitType unit, bool isOpponent) {
    auto chips = Managers::Find<ChipEffectManager>();
    return chips ? &chips->GetAppliedEffects(unit, isOpponent) : nullptr;
}
}  // namespace

BattleLinks::ChipSum BattleLinks::UnitChipEffects(int32_t effectType, EUnitType unit, bool isOpponent) {
    const std::vector<AppliedChipEffect>* effects = AttackerEffects(unit, isOpponent);
    return effects ? SumOfKind(*effects, effectType) : ChipSum{};
}
// Multiplies the matching effects where UnitChipEffects adds them: 1.5 and 1.2 give 1.8. Sub
// values are not used. Since no match also gives 1, the any flag tells the caller whether an
// effect was found.
float BattleLinks::UnitChipProduct(int32_t effectType, EUnitType unit, bool isOpponent, bool& any) {
    any = false;
    float product = 1;
    if (const std::vector<AppliedChipEffect>* effects = AttackerEffects(unit, isOpponent))
        for (const AppliedChipEffect& effect : *effects)
            if (static_cast<int32_t>(effect.effectType) == effectType) {
                product *= effect.effectValue;
                any = true;
            }
    return product;
}
BattleLinks::ChipSum BattleLinks::GlobalChipEffects(int32_t effectType, bool isOpponent) {
    auto chips = Managers::Find<ChipEffectManager>();
    return chips ? SumOfKind(chips->GetGlobalChipEffects(isOpponent), effectType) : ChipSum{};
}
// Keeps each match as its own pair, in list order, for calculations that need to know which sub
// value belongs to which value. Matches of (10, 2) and (5, 1) stay two pairs here, while
// UnitChipEffects would merge them into 15 and 3.
std::vector<std::pair<float, float>> BattleLinks::UnitChipValuePairs(int32_t effectType, EUnitType unit,
                                                                     bool isOpponent) {
    std::vector<std::pair<float, float>> pairs;
    if (const std::vector<AppliedChipEffect>* effects = AttackerEffects(unit, isOpponent))
        for (const AppliedChipEffect& effect : *effects)
            if (static_cast<int32_t>(effect.effectType) == effectType)
                pairs.emplace_back(effect.effectValue, effect.subEffectValue);
    return pairs;
}
uint64_t BattleLinks::ChipListsVersion() {
    auto chips = Managers::Find<ChipEffectManager>();
    return chips ? chips->ListsVersion() : 0;
}
// A static count that needs no manager instance, unlike ChipListsVersion, which reads 0 when the
// manager is absent.
uint64_t BattleLinks::ChipListChanges() { return ChipEffectManager::ListChanges(); }
bool BattleLinks::HasDamageCalculator() {
    return static_cast<bool>(Managers::Find<DamageCalculationManager>());
}
float BattleLinks::UnitCriticalMultiplier(EUnitType unit, bool isOpponent) {
    auto calculator = Managers::Find<DamageCalculationManager>();
    return calculator ? calculator->GetUnitCriticalInfo(unit, false, isOpponent).multiplier : 1;
}
float BattleLinks::BaseDamageOnly(EUnitType unit, bool isOpponent) {
    auto calculator = Managers::Find<DamageCalculationManager>();
    // The fallback is 0 because this is an amount and not a factor. HasDamageCalculator tells a
    // missing calculator from a true result of 0.
    return calculator ? calculator->CalculateBaseDamageOnly(unit, 1, 0, {}, false, isOpponent) : 0;
}
float BattleLinks::BaseAttackPower() {
    auto calculator = Managers::Find<DamageCalculationManager>();
    return calculator ? calculator->BaseAttackPower() : 0;
}
float BattleLinks::UnitHit(EUnitType unit, float percentageModifiers, bool isOpponent, bool& isCritical) {
    auto calculator = Managers::Find<DamageCalculationManager>();
    if (!calculator) return 0;
    // Damage and critical flag are taken from one result so that they describe the same hit;
    // asking for them in two calls could pair values that do not belong together.
    DamageResult hit =
        calculator->CalculateUnitDamage(unit, percentageModifiers, 0, {}, false, isOpponent, 1);
    isCritical = hit.isCritical;
    return hit.finalDamage;
}
float BattleLinks::HordeDebuffDurationFactor(EDebuffType type) {
    struct DurationBuff {
        EDebuffType type;
        int32_t buffId;
        HordeBuffEffectType effect;
    };
    // Ties a debuff to the buff that must be active and to the effect that supplies its
    // percentage. A debuff without a row keeps factor 1. Keep one row per debuff, since the first
    // active match returns and later rows would not be added to it.
    static constexpr DurationBuff kBuffs[] = {
        {EDebuffType::Ignite, 100012, HordeBuffEffectType::IgniteDuration},
        {EDebuffType::Paralysis, 100013, HordeBuffEffectType::ParalysisDuration},
        {EDebuffType::Slow, 100014, HordeBuffEffectType::SlowDuration},
    };
    const BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    // Both tests come before any buff query, so outside a present horde mode the duration stays
    // unchanged.
    if (!horde.IsOn() || !horde.IsPresent()) return 1;
    // The buff value is a percentage added to the normal duration: 25 gives 1 + 25 / 100 = 1.25,
    // so a 4 second debuff would last 5. The cast to float comes before the division to keep the
    // fraction. A matching row whose buff is inactive falls through to 1.
    for (const DurationBuff& buff : kBuffs)
        if (buff.type == type && horde.IsBuffActive(buff.buffId))
            return 1 + static_cast<float>(horde.GetBuffValueByEffectType(buff.effect)) / 100;
    return 1;
}
// The fallback of 0 means that none of the resistance is ignored, so a missing equipment service
// leaves it in full effect.
float BattleLinks::EquipmentResistIgnoreFraction(EUnitRaceType race) {
    auto equipment = Managers::Find<EquipmentManager>();
    return equipment ? equipment->GetResistIgnoreFraction(race) : 0;
}

}  // namespace cb
