// The hero: the unit that stands in the centre slot at the bottom of the field, follows the
// player's drag sideways and fires volleys of pooled bullets along the gun direction (straight up,
// or where the player points in the 360-degree mode). A target only gates the attack. It also
// carries the steampack (a card-unlocked burst at double fire rate), the muzzle flashes, casing and
// sound, the weapon and hero skins, and hosts the battle's chip effect system.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/units/marine/projectile_batch_effect_tracker.h"
#include "battle/units/unit_controller.h"
#include "battle/units/unit_data_so.h"
#include "core/events/event_payloads.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"

namespace engine {
class Animator;
struct AnimatorControllerData;
class Camera;
class Node;
class SpriteRenderer;
}  // namespace engine

namespace cb {

class EffectManager;
class InjectSDEffectSystem;
class MarineAimIndicator;
class MarineProjectileController;
class ObjectPoolManager;
class SkinDataSO;
template <class T>
class ObjectPool;

// One muzzle-flash object of the hero's template, by the kind it shows.
struct MuzzleEffectData {
    EMuzzleEffectType muzzleType = EMuzzleEffectType::None;
    engine::Ref<engine::Node> effectObject;
};

class MarineController : public UnitController {
public:
    static constexpr float StormTriggerCooldown = 2.0f;
    static constexpr float AUTO_FOLLOW_SPEED = 10.0f;
    static constexpr float AUTO_REFRESH_INTERVAL = 0.1f;
    static constexpr float VANGUARD_MOVE_EDGE_MARGIN = 0.3f;
    static constexpr float kPlayerMoveHalfWidth = 3.0f;
    static constexpr int kDefaultSteampackTrigger = 450;
    static constexpr int kDefaultSteampackDuration = 70;
    static constexpr int kLongSteampackDuration = 140;
    static constexpr int kPrewarmCount = 100;
    static constexpr float kMuzzleOffset = 0.2f;
    static constexpr float kBulletSpacing = 0.15f;
    static constexpr const char* IS_MOVING = "IsMoving";
    static constexpr const char* kFirstDragKey = "MarineFirstDragCompleted";
    static constexpr const char* kAttackSound = "MarineAttack";

    // The firing direction that every unit reads; (0, 1) outside the 360-degree mode.
    static engine::Vec2 CurrentMarineGunDirection;

    // Template parts. The bullets and the aim indicator are object templates of their own, named by
    // path, so that their pools outlive the hero that fills them.
    engine::Ref<engine::Node> _gunPivot;
    engine::Ref<engine::Node> _muzzleTransform;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Node> _steampackLoopEffectObject;
    engine::Ref<engine::SpriteRenderer> _weaponSpriteRenderer;
    std::vector<engine::Ref<engine::Node>> _muzzleFlashes;  // one per kind below, in order
    std::vector<EMuzzleEffectType> _muzzleFlashTypes;
    std::string _normalProjectilePath = "Prefabs/Units/MarineBullet";
    std::string _stimpackProjectilePath = "Prefabs/Units/MarineStimpackBullet";
    std::string _aimIndicatorPath = "Prefabs/Units/MarineAimIndicator";
    float _gunRotationSpeed = 5;
    float _muzzleEffectMinInterval = 0.1f;
    FIELDS(_gunPivot, _muzzleTransform, _animator, _steampackLoopEffectObject, _weaponSpriteRenderer,
           _muzzleFlashes, _muzzleFlashTypes, _normalProjectilePath, _stimpackProjectilePath,
           _aimIndicatorPath, _gunRotationSpeed, _muzzleEffectMinInterval)

    MarineController() = default;
    MarineController(const MarineController& other);

    EUnitType UnitType() const override { return EUnitType::Marine; }
    EAttackType AttackType() const override { return EAttackType::Projectile; }
    bool CanAttack() const override { return IsAlive(); }
    EUnitRaceType UnitRace() const override;
    bool CanDetectStealth() const override { return false; }
    bool SteampackState() const override { return _steampackActive; }

    engine::Task<> InitializeAsync(UnitRow unitData, int32_t slotIndex) override;
    DamageResult CalculateCurrentDamage(float percentageModifiers, float additionalDamage,
                                        engine::Vec2 targetPosition) override;

    const MarineDataSO* MarineData() const { return _marineData.get(); }
    float CurrentDamageMultiplier() const { return _damageMultiplier; }
    bool IsMoving() const { return CurrentState == EUnitState::Moving; }
    bool CanMove() const { return _marineData && _marineData->canMove && IsAlive(); }
    bool IsSteampackActive() const { return _steampackActive; }
    // The time between two attacks that the hero goes back to when no steampack runs.
    float CooldownOutsideSteampack() const { return _steampackActive ? _originalBaseCooldown : BaseCooldown; }
    engine::Vec2 CurrentGunDirection() const { return _currentGunDirection; }
    engine::Node* MuzzleTransform() const;
    bool IsAutoModeActive() const;
    bool UseProjectilePoolResilience();
    bool Is360AttackMode() const { return _is360AttackMode; }
    void SetIs360AttackMode(bool value);
    int ProjectileCount() const { return _maxProjectileCount; }
    float ProjectileSpeed() const { return _projectileSpeed; }
    int PenetrationCount() const { return _penetrationCount; }
    int ReflectionCount() const { return _reflectionCount; }
    float MinX() const { return _minX; }
    float MaxX() const { return _maxX; }

    // Steampack. Each attack counts towards it (or uses one up while it runs).
    void UpdateSteampack();
    void AddSteampackCharge(float chargeMultiplier);
    int SteampackAttackCount() const { return _attackCount; }
    int SteampackTriggerCount() const { return _steampackTriggerCount; }
    int SteampackDuration() const { return _steampackDuration; }
    int SteampackRemainingAttacks() const { return _steampackRemainingAttacks; }

    // The hero's upgrade bonuses as the lobby shows them.
    float GetHeroEnhancedDamageMultiplier(bool isSteampackActive) const;
    float GetHeroEnhancedCriticalRate(bool isSteampackActive) const;
    float GetHeroEnhancedCriticalDamage(bool isSteampackActive) const;
    bool ShouldApplySkillEffects() const;

    // Card modifiers (percent arguments are percent points).
    void ModifyProjectileCount(int amount);
    void ModifyDamageMultiplier(float multiplierChange);
    void ModifyPenetration(int amount);
    void ModifyProjectileSpeed(float speedChange);
    void ModifyAttackSpeed(float speedMultiplier);
    void EnableAuxiliaryProjectiles() { _hasAuxiliaryProjectiles = true; }
    void EnableKnockback(float force);
    void EnableStormTriggerOnHit(float chancePercent);
    void ModifyBasicPenetration(int value) { _basicPenetrationBonus += value; }
    void EnableExplosionOnHit(float chancePercent);
    void EnableAuxiliaryOnHit(int count);
    void ModifyExplosionRadius(float percentageIncrease);
    void AddProjectileReflection(int count) { _reflectionCount += count; }
    void ChangeDamageTypeToMachine() { _damageTypeIsMachine = true; }
    void ChangeDamageTypeToNature() { _damageTypeIsNature = true; }
    void IncreaseExplosionDamageAndChance(float value);
    void EnableRuptureOnHit(float chancePercent);
    void EnableDisruptOnHit(float chancePercent);
    void EnableSteampackEffect();
    void DecreaseSteampackTrigger();
    void IncreaseSteampackDuration();

    // What each bullet receives.
    int GetCurrentBasicPenetration() const { return _penetrationCount + _basicPenetrationBonus; }
    float GetCurrentExplosionChance() const { return _explosionChance + _explosionChanceBonus / 100; }
    float GetCurrentExplosionDamageMultiplier() const {
        return _explosionDamageMultiplier * (1 + _explosionDamageBonus / 100);
    }
    EUnitRaceType GetCurrentAttackerRace() const;
    float GetCurrentRuptureChance() const { return _steampackActive ? _ruptureChance * 2 : _ruptureChance; }
    int GetCurrentAuxiliaryOnHitCount() const {
        return _steampackActive ? _auxiliaryOnHitCount * 2 : _auxiliaryOnHitCount;
    }
    float GetCurrentKnockbackForce() const {
        return _steampackActive ? _knockbackForce * 2 : _knockbackForce;
    }
    float ExplosionRadiusMultiplier() const { return _explosionRadiusMultiplier; }
    bool TryTriggerStorm(engine::Vec2 position);

    // Movement and aiming.
    void RefreshMovementBounds() { SetupMovementBounds(); }

    // The damage a bullet of this volley carries.
    DamageResult CalculateProjectileDamage();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    void SetupComponents() override;
    engine::Task<> InitializeUnitSpecific(UnitRow unitData) override;
    void UpdateUnitSpecific() override {}
    void AttackTarget(BaseEnemyController* target) override;
    void ExecuteAttack(BaseEnemyController* target) override;

    void AttachChipEffectSystem();
    void SubscribeChipMessages();
    void ApplyHordeBuffs(float& range);
    void ApplyChipEffects();
    engine::Task<> WaitForBattleServicesAsync();
    void PrewarmBulletPools();
    void FireVolley(engine::Vec2 direction);
    void FireMainBullet(engine::Vec2 direction, int index, int count, int batchId);
    void FireAuxiliaryShots(engine::Vec2 direction);
    MarineProjectileController* TakeBullet(MarineProjectileController* bulletTemplate);
    MarineProjectileController* CurrentBulletTemplate();
    engine::Vec2 MuzzlePosition() const;
    engine::Vec2 BulletBasePosition() const;
    void ConfigureBulletExtras(MarineProjectileController* bullet);
    void PlayAttackEffects(engine::Vec2 direction);
    void PlayMuzzleFlash(engine::Vec2 direction);
    void ReadHeroUpgradeBonuses();

    void ActivateSteampack();
    void DeactivateSteampack();
    void AnnounceSteampack();

    // Movement and aiming.
    void UpdateMovementAndAim();
    void UpdateAiming();
    void UpdateDragAndFollow();
    void HandleTouches();
    void HandleMouse();
    void StartDrag(engine::Vec2 world, int fingerId);
    void FollowDrag(engine::Vec2 world);
    void EndDrag();
    // A drag that an interface element took from under its pointer (an offer opened over it): that
    // pointer, still held, may lead the hero again once the field is under it.
    void EndDragUnderInterface(int fingerId);
    void SetupMovementBounds();
    void SetupGunPivot();
    void ApplyGunVisualRotation();
    void SetTargetDirection(engine::Vec2 direction);
    void SetMovingAnimation(bool moving);
    bool TryGetValidInputPosition(engine::Vec2& world);
    bool TryStartNewAimInput(engine::Vec2& world);
    void RefreshFollowTarget();
    BaseEnemyController* ChooseFollowTarget();
    void MoveTowardsFollowTarget();
    void ReleaseAutomaticModes();
    void CompleteFirstDrag();
    void ShowFirstDragGuideIfDue();
    void NotifyManualInput();
    engine::Vec2 ScreenToWorld(engine::Vec2 canvas) const;

    // Skins.
    void ApplySkins();
    void ApplyWeaponSkin();
    void ApplyHeroSkin();
    void HandleSkinEquipped(int32_t skinId, ESkinType type);

    std::shared_ptr<const MarineDataSO> _marineData;
    engine::Ref<InjectSDEffectSystem> injectSDEffectSystem;
    bool _ownsChipEffectSystem = false;
    bool _is360AttackMode = false;
    float _projectileSpeed = 0;
    int _maxProjectileCount = 1;
    float _damageMultiplier = 1;
    int _penetrationCount = 0;
    bool _isDragging = false;
    engine::Vec2 _dragStartPosition;
    engine::Vec2 _originalPosition;
    float _minX = -kPlayerMoveHalfWidth;
    float _maxX = kPlayerMoveHalfWidth;
    float _fixedY = 0;
    engine::Vec2 _currentTargetDirection{0, 1};
    engine::Vec2 _currentGunDirection{0, 1};
    float _lastYRotation = 0;
    // The main camera, taken at set-up; looked up again if the scene has replaced it.
    engine::Ref<engine::Camera> _camera;
    engine::Ref<MarineAimIndicator> _currentAimIndicator;
    PoolRef<ObjectPool<MarineAimIndicator>> _aimIndicatorPool;
    float _cachedGunAngle = 0;
    std::map<EMuzzleEffectType, engine::Ref<engine::Node>> _muzzleEffectDictionary;
    EMuzzleEffectType _currentNormalMuzzleType = EMuzzleEffectType::Basic;
    EMuzzleEffectType _currentStimpackMuzzleType = EMuzzleEffectType::BasicStimpack;
    engine::Ref<EffectManager> _effectManager;
    engine::Ref<ObjectPoolManager> _poolManager;
    float _lastMuzzleEffectTime = -1000;

    // Modifiers.
    bool _hasAuxiliaryProjectiles = false;
    bool _triggerStormOnHit = false;
    float _stormOnHitChance = 0.05f;
    float _stormLastTriggerTime = -999;
    // The storm callback that every bullet of this marine shares (ConfigureBulletExtras).
    std::shared_ptr<const std::function<bool(engine::Vec2)>> _stormTrigger;
    bool _hasKnockback = false;
    float _knockbackForce = 0;
    int _basicPenetrationBonus = 0;
    bool _explosionOnHitEnabled = false;
    float _explosionChance = 0;
    float _explosionDamageMultiplier = 3;
    bool _auxiliaryOnHitEnabled = false;
    int _auxiliaryOnHitCount = 1;
    float _explosionRadiusMultiplier = 1;
    int _reflectionCount = 0;
    bool _damageTypeIsMachine = false;
    bool _damageTypeIsNature = false;
    float _explosionDamageBonus = 0;
    float _explosionChanceBonus = 0;
    bool _ruptureOnHitEnabled = false;
    float _ruptureChance = 0;
    bool _disruptOnHitEnabled = false;
    float _disruptChance = 0;
    // Attack per kill from the chips: a flat addition to every bullet's damage.
    float _additionalAttack = 0;

    // Steampack.
    bool _steampackActive = false;
    bool _steampackCardSelected = false;
    int _attackCount = 0;
    int _steampackTriggerCount = kDefaultSteampackTrigger;
    int _steampackDuration = kDefaultSteampackDuration;
    int _steampackRemainingAttacks = 0;
    float _steampackDamageBonus = 1.0f;
    float _originalBaseCooldown = 0;
    SteampackUpdateEventData _steampackEventData;

    float _heroDamageBonus = 0, _heroCritRateBonus = 0, _heroCritDamageBonus = 0;
    float _heroSteampackCritRateBonus = 0, _heroSteampackCritDamageBonus = 0;

    // Drag and automatic following.
    int _dragFingerId = -1;
    bool _isMouseDragging = false;
    // The pointer whose drag an interface element took, while it stays held (-1 for the mouse).
    std::optional<int> _takenDragPointer;
    float _autoRefreshNextTime = 0;
    float _autoTargetX = 0;
    bool _autoActive = false;
    engine::Ref<BaseEnemyController> _followTarget;
    uint32_t _followTargetVersion = 0;
    bool _lastMovingAnim = false;
    bool _hasMovingAnimCache = false;
    bool _projectileResilienceChecked = false;
    bool _projectileResilienceEnabled = false;

    engine::Ref<MarineAimIndicator> _aimIndicatorTemplate;
    engine::Ref<MarineProjectileController> _normalProjectileTemplate;
    engine::Ref<MarineProjectileController> _stimpackProjectileTemplate;

    // Skins.
    const SkinDataSO* _currentWeaponSkin = nullptr;
    const SkinDataSO* _currentHeroSkin = nullptr;
    engine::Ref<MarineProjectileController> _defaultNormalProjectile;
    engine::Ref<MarineProjectileController> _defaultStimpackProjectile;
    std::string _defaultWeaponSprite;
    std::shared_ptr<const engine::AnimatorControllerData> _defaultAnimationSet;
    bool _skinsSubscribed = false;
};

}  // namespace cb
