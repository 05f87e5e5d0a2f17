#include "battle/enemies/battle_links.h"

#include "battle/enemies/base_enemy_controller.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "modes/ark/ark_manager.h"
#include "services/audio/audio_manager.h"

namespace cb {

// The stage loop, the wave tables and the duel mode's stage service are the battle flow's; until
// they answer, a battle is the stage the scene service chose, with neutral coefficients.
int32_t BattleLinks::CurrentStageId() {
    auto scenes = Managers::Find<SceneManager>();
    return scenes ? scenes->SelectedStageID : 0;
}
bool BattleLinks::IsStageActive() { return false; }
float BattleLinks::HealthCoefficient() { return 1; }
float BattleLinks::AttackCoefficient() { return 1; }
GameModeType BattleLinks::CurrentGameMode() {
    auto scenes = Managers::Find<SceneManager>();
    return scenes ? scenes->CurrentGameMode : GameModeType::Standard;
}
bool BattleLinks::IsVanguardMode() { return CurrentGameMode() == GameModeType::Vanguard; }
bool BattleLinks::IsVanguardSpeedBoost() { return false; }
bool BattleLinks::IsBerserkAllDebuffImmunity() { return false; }
bool BattleLinks::IsArkMode() {
    auto ark = Managers::Find<ArkManager>();
    return ark && ark->IsArkMode();
}
float BattleLinks::ArkEnemyHealthReduction() { return 0; }
bool BattleLinks::CheckPreGameOverModuleEffects() { return false; }
bool BattleLinks::IsTutorialCardPolicyActive() { return false; }
// The battlefield keeps the chosen game speed; until it answers, the normal speed.
void BattleLinks::RestoreTimeScale() { engine::Time::SetScale(1); }

// The defeat offer belongs to the battle screens: without it every snake arrival is final.
bool BattleLinks::IsRetryScreenOpen() { return false; }
bool BattleLinks::CanUseArkRevival() { return false; }
engine::Task<bool> BattleLinks::ShowArkRetryScreenAsync() { co_return false; }
engine::Task<bool> BattleLinks::ShowRetryScreenAsync(int32_t) { co_return false; }
void BattleLinks::HideGameUI() {}
void BattleLinks::CloseCardSelection() {}
void BattleLinks::ExitRaceTowerFastAutoProgress() {}

engine::Ref<BaseController> BattleLinks::CurrentBase() { return {}; }
bool BattleLinks::IsBaseAlive() { return false; }
engine::Vec2 BattleLinks::BasePosition() { return {}; }
void BattleLinks::DamageBase(float, BaseEnemyController*) {}
void BattleLinks::HealBaseByFraction(float) {}
bool BattleLinks::FreezeBase(float) { return false; }
int32_t BattleLinks::DeadCount() { return 0; }
void BattleLinks::AddDeadCount() {}
bool BattleLinks::HasBaseSystem() { return false; }
bool BattleLinks::IsLivingBunker(engine::Node*) { return false; }
bool BattleLinks::TryTriggerEmergencyKnockback(float&) { return false; }

bool BattleLinks::HasEnemyManager() { return false; }
void BattleLinks::RegisterEnemy(BaseEnemyController*) {}
void BattleLinks::UnregisterEnemy(BaseEnemyController*) {}
void BattleLinks::HandleEnemyDeath(BaseEnemyController*) {}
void BattleLinks::RegisterStealthFieldActive(BaseEnemyController*) {}
void BattleLinks::UnregisterStealthFieldActive(BaseEnemyController*) {}
void BattleLinks::RegisterWithDetection(BaseEnemyController*) {}
void BattleLinks::UnregisterFromDetection(BaseEnemyController*) {}
void BattleLinks::RegisterEvasionFieldActive(BaseEnemyController*) {}
void BattleLinks::UnregisterEvasionFieldActive(BaseEnemyController*) {}
void BattleLinks::RegisterSpeedFieldActive(BaseEnemyController*) {}
void BattleLinks::UnregisterSpeedFieldActive(BaseEnemyController*) {}
std::vector<engine::Ref<BaseEnemyController>> BattleLinks::AliveEnemies() { return {}; }
void BattleLinks::UnregisterSnakeController(BaseSnakeController*) {}
std::vector<BaseSnakeController*> BattleLinks::Snakes() { return {}; }
std::vector<BaseSnakeController*> BattleLinks::OpponentSnakes() { return {}; }
std::vector<BaseEnemyController*> BattleLinks::EvasionFieldEnemies() { return {}; }
std::vector<BaseEnemyController*> BattleLinks::SpeedFieldEnemies() { return {}; }
bool BattleLinks::CheckAndApplyParalyzingBeforeGameOver() { return false; }
bool BattleLinks::IsParalyzingBeforeGameOverActive() { return false; }
bool BattleLinks::TryReviveOnGameOver() { return false; }
void BattleLinks::DispatchOpponentMonsterChanged() {}
engine::Task<engine::Ref<BaseEnemyController>> BattleLinks::SpawnSingleEnemyAsync(int32_t, bool) {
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
    copy->SetActive(true);
    return copy;
}

void BattleLinks::PlayEffect(std::string_view, engine::Vec2, float, float) {}
void BattleLinks::PlayEffect(std::string_view, engine::Vec2, engine::Vec2, float, engine::Node*) {}
void BattleLinks::PlayEffectFollowing(std::string_view, engine::Node*, float) {}
void BattleLinks::ShowDamageText(float, engine::Vec2, BaseEnemyController*, int32_t) {}
void BattleLinks::ShowHealText(float, engine::Vec2) {}
void BattleLinks::ShowDebuffText(const std::string&, engine::Vec2) {}
void BattleLinks::ShowDefenseText(const std::string&, engine::Vec2) {}
bool BattleLinks::HasDamageText() { return false; }
void BattleLinks::PlaySound(std::string name, float volume, float pitch) {
    if (name.empty()) return;
    if (auto audio = Managers::Find<AudioManager>())
        audio->PlayGameSFXAsync(std::move(name), volume).Forget();
}
void BattleLinks::PlaySoundUnscaled(std::string name, float volume, float pitch) {
    if (name.empty()) return;
    if (auto audio = Managers::Find<AudioManager>())
        audio->PlayGameSFXUnscaledAsync(std::move(name), volume, pitch).Forget();
}

void BattleLinks::RecordUnitDamage(EUnitType, float) {}
void BattleLinks::RecordMinionDamage(int32_t, float) {}
void BattleLinks::RecordVanguardDamage(bool, EUnitType, double) {}
void BattleLinks::ProcessSnakeChestBodyKill(ESnakeBodyType) {}
void BattleLinks::RecordEnemyKill(int32_t) {}
float BattleLinks::EnemyBookDamageBonus(int32_t) { return 0; }

BattleLinks::ChipSum BattleLinks::UnitChipEffects(int32_t, EUnitType, bool) { return {}; }
float BattleLinks::UnitChipSubSumBelow(int32_t, EUnitType, bool, float) { return 0; }
float BattleLinks::UnitChipProduct(int32_t, EUnitType, bool, bool& any) {
    any = false;
    return 1;
}
BattleLinks::ChipSum BattleLinks::GlobalChipEffects(int32_t, bool) { return {}; }
bool BattleLinks::HasDamageCalculator() { return false; }
float BattleLinks::UnitCriticalMultiplier(EUnitType, bool) { return 1; }
float BattleLinks::BaseDamageOnly(EUnitType, bool) { return 0; }
float BattleLinks::BaseAttackPower() { return 0; }
float BattleLinks::EquipmentResistIgnoreFraction(EUnitRaceType) { return 0; }
float BattleLinks::ArkModuleBonuses(EUnitType, EEnemyRaceType, bool) { return 0; }
float BattleLinks::RaceTowerRankBuffDamageBonus(EUnitType, EUnitRaceType, EEnemyType) { return 0; }

}  // namespace cb
