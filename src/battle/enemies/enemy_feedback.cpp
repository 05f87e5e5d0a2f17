// What an enemy shows and announces about its health: boss and elite bar events, healing and
// maximum-health cuts, floating numbers, the red and green flashes, and the death effect of its race.
#include <algorithm>
#include <cmath>

#include "battle/damage/damage_text_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/battle_links.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "core/events/event_manager.h"
#include "engine/object/object_fetch.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"

namespace cb {

namespace {
constexpr float kTextRise = 0.5f;
// A debuff's name stands 0.2 higher than a heal number shown at the same position, which uses
// kTextRise.
constexpr float kDebuffTextRise = 0.7f;
constexpr float kFlashSeconds = 0.1f;
constexpr int kHealFlashMs = 150;
// A wounded enemy gains half of what it is given: a heal of 40 raises its health by 20 at most.
constexpr float kWoundedHealShare = 0.5f;
constexpr float kEliteDeathEffectScale = 1.5f;
constexpr int32_t kDamageTextNormal = 0;
constexpr int32_t kDamageTextCritical = 1;
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kGreen{0, 1, 0, 1};
}  // namespace

// Health bars.
void BaseEnemyController::InitializeBossHealthBar() {
    if (Type() != EEnemyType::Boss) return;
    // Heal and ReduceMaxHealth look at this flag before sending an update, so they announce
    // nothing for a boss whose bar has not been set up.
    _bossHealthBarInitialized = true;
    _bossHealthEventData.BossController = engine::Ref<BaseEnemyController>(this);
    _bossHealthEventData.BossName = EnemyData->enemyName;
    _bossHealthEventData.IsBossActive = true;
    _bossHealthEventData.SetHealth(CurrentHealth, FinalMaxHealth);
    _bossHealthEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::BossHealthUpdate, _bossHealthEventData);
}
void BaseEnemyController::SendBossHealthUpdateEvent() {
    if (Type() != EEnemyType::Boss) return;
    _bossHealthEventData.BossController = engine::Ref<BaseEnemyController>(this);
    _bossHealthEventData.IsBossActive = true;
    // SetHealth is handed the present maximum, but the event goes out with the MaxHealth it held
    // before the call. After a cut from 200 to 180 the field therefore still reads 200.
    float max = _bossHealthEventData.MaxHealth;  // sent at initialisation only
    _bossHealthEventData.SetHealth(CurrentHealth, FinalMaxHealth);
    _bossHealthEventData.MaxHealth = max;
    _bossHealthEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::BossHealthUpdate, _bossHealthEventData);
}
void BaseEnemyController::SendBossHealthDeactivateEvent() {
    if (Type() != EEnemyType::Boss) return;
    _bossHealthEventData.BossController = engine::Ref<BaseEnemyController>(this);
    // Only the flag and the timestamp change here; the name and the health values stay as they
    // were last filled in.
    _bossHealthEventData.IsBossActive = false;
    _bossHealthEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::BossHealthUpdate, _bossHealthEventData);
}
void BaseEnemyController::InitializeEliteHealthBar() {
    if (Type() != EEnemyType::Elite) return;
    _eliteHealthBarInitialized = true;
    _eliteHealthEventData.EliteController = engine::Ref<BaseEnemyController>(this);
    _eliteHealthEventData.EliteName = EnemyData->enemyName;
    _eliteHealthEventData.IsEliteActive = true;
    _eliteHealthEventData.SetHealth(CurrentHealth, FinalMaxHealth);
    _eliteHealthEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::EliteHealthUpdate, _eliteHealthEventData);
}
void BaseEnemyController::SendEliteHealthUpdateEvent() {
    if (Type() != EEnemyType::Elite) return;
    _eliteHealthEventData.EliteController = engine::Ref<BaseEnemyController>(this);
    _eliteHealthEventData.IsEliteActive = true;
    // Kept across SetHealth as for the boss, so the event's MaxHealth stays the one from
    // initialisation.
    float max = _eliteHealthEventData.MaxHealth;
    _eliteHealthEventData.SetHealth(CurrentHealth, FinalMaxHealth);
    _eliteHealthEventData.MaxHealth = max;
    _eliteHealthEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::EliteHealthUpdate, _eliteHealthEventData);
}
void BaseEnemyController::SendEliteHealthDeactivateEvent() {
    if (Type() != EEnemyType::Elite) return;
    _eliteHealthEventData.EliteController = engine::Ref<BaseEnemyController>(this);
    _eliteHealthEventData.IsEliteActive = false;
    _eliteHealthEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::EliteHealthUpdate, _eliteHealthEventData);
}

// Healing and maximum-health cuts.
void BaseEnemyController::Heal(float healAmount) {
    // Written as a negated comparison so that a NaN amount is turned away along with zero and
    // negative ones.
    if (!IsAlive() || !(healAmount > 0)) return;
    float factor =
        _debuffController && _debuffController->HasDebuff(EDebuffType::Wounded) ? kWoundedHealShare : 1;
    float before = CurrentHealth;
    // With 90 of 100 health, a heal of 30 on a wounded enemy counts as 15, reaches 105 and is
    // capped at 100.
    CurrentHealth = std::min(before + factor * healAmount, FinalMaxHealth);
    // An enemy already at full health gains nothing, so there is no flash, number or event.
    if (!(CurrentHealth > before)) return;
    // The number shows the health really gained, after the wound and the cap: 10 in a case where
    // 30 was asked but only 10 fitted.
    ShowHealEffect(CurrentHealth - before);
    if (_bossHealthBarInitialized) SendBossHealthUpdateEvent();
    if (_eliteHealthBarInitialized) SendEliteHealthUpdateEvent();
}

void BaseEnemyController::ReduceMaxHealth(float reductionPercent) {
    if (!IsAlive() || !(reductionPercent > 0)) return;
    // The percentage is taken from the maximum as it stands, so cuts compound: 10 percent twice
    // takes 200 to 180, then to 162. The floor of 1 keeps a cut of 100 percent or more from
    // leaving a living enemy with no maximum.
    FinalMaxHealth = std::max(1.0f, FinalMaxHealth - reductionPercent / 100 * FinalMaxHealth);
    // Health already within the new maximum is left alone and no event is sent: 150 of 200 cut by
    // 10 percent becomes 150 of 180.
    if (CurrentHealth <= FinalMaxHealth) return;
    CurrentHealth = FinalMaxHealth;
    if (_bossHealthBarInitialized) SendBossHealthUpdateEvent();
    if (_eliteHealthBarInitialized) SendEliteHealthUpdateEvent();
}

void BaseEnemyController::ShowHealEffect(float healAmount) {
    // The flash runs on its own as an unawaited task, so the number appears without waiting for
    // it.
    if (_spriteRenderer) HealFlashEffect().Forget();
    ShowHealText(healAmount);
}

engine::Task<> BaseEnemyController::HealFlashEffect() {
    if (!_spriteRenderer || !GetNode()->ActiveInHierarchy()) co_return;
    _spriteRenderer->color = kGreen;
    // Whatever the wait throws is swallowed, so the colour is put back even when the delay is cut
    // short. The renderer is tested again afterwards because it may have gone in the meantime.
    try {
        co_await engine::RealDelayMs(kHealFlashMs);
    } catch (...) {
    }
    if (_spriteRenderer) _spriteRenderer->color = engine::Color::White();
}

void BaseEnemyController::ShowHealText(float healAmount) {
    BattleLinks::ShowHealText(healAmount, Position() + engine::Vec2{0, kTextRise});
}

// Hits.
void BaseEnemyController::ShowDamageEffect(float damage, bool isCritical) {
    // While a restarted flash has yet to begin, further hits add only their numbers; a burst of
    // hits does not restart it each time.
    if (!DamageFlashJustRestarted()) return RestartFlashAndShowDamageText(damage, isCritical);
    ShowDamageText(damage, isCritical);
}

void BaseEnemyController::RestartFlashAndShowDamageText(float damage, bool isCritical) {
    RestartDamageFlash();
    ShowDamageText(damage, isCritical);
}

void BaseEnemyController::RestartDamageFlash() {
    // Without a renderer or on an inactive node no flash starts and the flags stay as they are,
    // yet the caller still shows the number.
    if (!_spriteRenderer || !GetNode()->ActiveInHierarchy()) return;
    engine::Sequence* flash = _damageFlashSequence.Get();
    // The sequence is built on the first hit and replayed on later ones; a new one is made only
    // when the handle is empty or the old one is no longer active.
    if (!flash || !flash->IsActive()) {
        flash = engine::Tweens::MakeSequence(GetNode());
        flash->AppendCallback(this, [this] {
            // The flash has now begun, so the next hit may restart it and keep the sprite red for
            // a fresh interval.
            _damageFlashRestarted = false;
            if (_spriteRenderer) _spriteRenderer->color = kRed;
        });
        flash->AppendInterval(kFlashSeconds);
        flash->AppendCallback(this, [this] {
            if (_spriteRenderer) _spriteRenderer->color = _originalSpriteColor;
            _isDamageFlashActive = false;
        });
        // Unscaled time keeps the flash at its length when the game is slowed or paused. Without
        // switching auto-kill off, the sequence would be gone after one play and could not be
        // restarted.
        flash->SetUnscaled(true)->SetAutoKill(false);
        // A kill during the red interval skips the closing callback, so the colour and both flags
        // are restored here too.
        flash->onKill.Connect(this, [this] {
            if (_spriteRenderer) _spriteRenderer->color = _originalSpriteColor;
            _isDamageFlashActive = false;
            _damageFlashRestarted = false;
        });
        _damageFlashSequence = flash;
    }
    _isDamageFlashActive = true;
    flash->Restart();
    // Stays set until the sequence's first callback runs.
    _damageFlashRestarted = true;
}

// Pulls the renderer, node and sequence that RestartDamageFlash reads towards the cache, changing
// no state. With a restart already pending there is nothing to prepare.
void BaseEnemyController::FetchAheadOfFlashRestart() const {
    if (_damageFlashRestarted) return;
    engine::FetchAhead(_spriteRenderer.Fetch(), 0);
    if (const engine::Node* node = GetNode()) engine::FetchLines(node, sizeof(engine::Node));
    engine::FetchAhead(_damageFlashSequence.Fetch(), sizeof(engine::Sequence));
}

void BaseEnemyController::StopDamageEffects() {
    // The kill must come before the handle is emptied, which would lose the sequence. The lines
    // after it repeat the clean-up for an enemy that has no sequence to kill.
    if (auto* flash = _damageFlashSequence.Get()) flash->Kill();
    _damageFlashSequence.Reset();
    _isDamageFlashActive = false;
    _damageFlashRestarted = false;
    if (_spriteRenderer) _spriteRenderer->color = _originalSpriteColor;
}

engine::Vec2 BaseEnemyController::GetDamageTextOrigin() const { return Position(); }
int32_t BaseEnemyController::GetDamageTextType(float) const { return kDamageTextNormal; }

// A crowd's hits mostly find the numbers at their limit: that is asked before the number's place,
// which costs a world matrix, and before the work of showing one. Where the kept services and the
// manager's own fields tell it, that is all; otherwise the whole question is asked, as before.
void BaseEnemyController::ShowDamageText(float damage, bool isCritical) {
    // The kept services are read directly only while they are current; otherwise, or when the
    // manager does not refuse outright, ShowDamageTextAsked decides.
    if (s_services.IsCurrent()) {
        const DamageTextManager* texts = s_services.CachedDamageTextManager.Get();
        if (!texts || texts->RefusesUncounted()) return;
    }
    ShowDamageTextAsked(damage, isCritical);
}

void BaseEnemyController::ShowDamageTextAsked(float damage, bool isCritical) {
    DamageTextManager* texts = Services().CachedDamageTextManager.Get();
    if (texts && !texts->RefusesDamageNumbers()) ShowDamageNumber(*texts, damage, isCritical);
}

void BaseEnemyController::ShowDamageNumber(DamageTextManager& texts, float damage, bool isCritical) {
    engine::Vec2 at = GetDamageTextOrigin() + engine::Vec2{0, _damageTextYOffset};
    // A critical hit takes its own style whatever the damage; GetDamageTextType is asked only for
    // the others.
    const int32_t style = isCritical ? kDamageTextCritical : GetDamageTextType(damage);
    texts.ShowDamageText(damage, at, GetNode(), static_cast<EDamageTextType>(style), this);
}

void BaseEnemyController::ShowDebuffText(const std::string& debuffName) {
    BattleLinks::ShowDebuffText(debuffName, Position() + engine::Vec2{0, kDebuffTextRise});
}

void BaseEnemyController::PlayDeathEffectAtPosition(engine::Vec2 position) {
    // A missing row, or a race without a case below, means no effect at all.
    if (!EnemyData) return;
    const char* effect = nullptr;
    switch (EnemyData->typeName) {
        case EEnemyRaceType::Void:
            effect = "VoidMonsterDie";
            break;
        case EEnemyRaceType::Nature:
            effect = "ZergMonsterDie";
            break;
        case EEnemyRaceType::Machine:
            effect = "TerranMonsterDie";
            break;
        case EEnemyRaceType::AlienE:
            effect = "VFX_Protoss_Monster_Die";
            break;
        case EEnemyRaceType::Ice:
            effect = "VFX_Ice_Monster_Die";
            break;
        case EEnemyRaceType::Fire:
            effect = "VFX_Fire_Monster_Die";
            break;
        default:
            return;
    }
    // A failure to play the effect ends here, so the caller's own work carries on. Elites get the
    // effect at 1.5 times its size, bosses and the rest at 1.
    try {
        BattleLinks::PlayEffect(effect, position, Type() == EEnemyType::Elite ? kEliteDeathEffectScale : 1);
    } catch (...) {
    }
}

}  // namespace cb
