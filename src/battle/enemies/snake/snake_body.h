// One body of a snake: what the player's units shoot at. A pooled enemy with its own health, shown
// as a number on it, and a kind (normal, or a chest that raises the level when killed). It is drawn
// as a row of segments laid along the path and takes damage through an intake of its own. When it
// dies the snake closes the hole: the nodes ahead of it slide back by the gap.
#pragma once
#include <string>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/i_snake_node.h"
#include "battle/enemies/snake/snake_body_info.h"
#include "engine/signals/signal.h"

namespace engine {
class SpriteRenderer;
class CircleCollider;
class WorldText;
}  // namespace engine

namespace cb {

class BaseSnakeController;
class SnakeSegment;

class SnakeBody : public BaseEnemyController, public SnakeNodeLinks {
public:
    static constexpr float HIT_EFFECT_INTERVAL = 0.3f;
    static constexpr float HP_TEXT_UPDATE_INTERVAL = 0.1f;
    static constexpr float MIN_SCALE = 0.001f;
    static constexpr float kTargetableT = 0.01f;
    static constexpr int kCentreSegment = 2;

    // Authored in the body's template.
    engine::Ref<engine::WorldText> hpText;
    engine::Ref<engine::Node> chestImage;
    engine::Ref<engine::Node> epicChestImage;
    engine::Ref<engine::Node> luckyChestsImage;
    engine::Ref<engine::Node> rouletteChestImage;
    std::vector<engine::Ref<SnakeSegment>> segments;
    FIELDS(hpText, chestImage, epicChestImage, luckyChestsImage, rouletteChestImage, segments)

    engine::Signal<> OnDeath;

    void InitializeBody(const SnakeBodyInfo& info, engine::Ref<BaseSnakeController> snake,
                        std::string bodySprite);

    void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical, EUnitType attackerUnitType,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, EUnitType attackerUnitType,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, engine::Vec2 damageSource) override;
    void TakeMinionDamage(float damage, EUnitRaceType attackerRace, int32_t minionId,
                          engine::Vec2 damageSource) override;
    void Die() override;

    bool IsValidAttackTarget() const override { return CurrentPositionT() >= kTargetableT; }
    // The body's hit circles stand on the field only while it may be attacked: the shots, blasts
    // and hammers that find enemies by their circles would otherwise meet a body waiting in the
    // start area, which takes no hit, and be spent on it there.
    void SetCurrentPositionT(float t) override;
    bool IsStealthed() const override { return isStealth; }
    ESnakeBodyType BodyType() const { return bodyType; }
    BaseSnakeController* Controller() const;
    bool HasSlowDebuff() const { return HasDebuff(EDebuffType::Slow); }
    bool HasParalyzingDebuff() const { return HasDebuff(EDebuffType::Paralysis); }
    bool HasOverloadDebuff() const { return HasDebuff(EDebuffType::Overload); }
    float SlowDebuffMultiplier() const;
    engine::Node* NodeObject() const override { return GetNode(); }

    // One frame of movement along the path (the snake calls it).
    void Move();
    // After all updates: segments onto the path, then the health text.
    void LayoutSegments();
    void FlushHpText();
    void SetHpText(float hp);
    void SetAlpha(float alpha);
    void CheatScaleHealth(float ratio);

    static void SetVanguardResistances(std::vector<EUnitRaceType> races, std::vector<float> rates);
    static void ClearVanguardResistances();
    static void SetVanguardBodyHpCheatMultiplier(float m);
    static float VanguardBodyHpCheatMultiplier();

protected:
    void OnDestroy() override;
    void SetupBaseComponents() override;
    void ApplyStageAndWaveCoefficients(const EnemyDataSO* enemyData) override;
    float GetExtraResistRate(EUnitRaceType attackerRace) const override;

private:
    void TakeBodyDamage(float damage, EUnitRaceType attackerRace, bool isCritical,
                        EUnitType attackerUnitType);
    void PlaySegmentHitEffect();
    void SetHitCirclesOn(bool on);
    void ResetForNewLife();
    static ESnakeBodyType BodyTypeOfThisStage(ESnakeBodyType type);
    void DressSegments(int32_t segmentOrder, int32_t snakeId);
    void ShowChestMarker();
    void HideAllMarkers();
    engine::Task<> DieAsync();
    engine::Task<> CloseGapAsync();
    void UnlinkFromChain();
    float SpaceBehind(const ISnakeNode* prev) const;

    std::string bodySprite;
    ESnakeBodyType bodyType = ESnakeBodyType::Normal;
    engine::Ref<BaseSnakeController> controller;
    bool isStealth = true;
    bool _hasStartedFade = false;
    std::vector<engine::Ref<engine::CircleCollider>> segmentColliders;
    bool _hitCirclesOn = true;  // as the circles are made
    bool _isExternallyDestroyed = false;
    struct LayoutCache {
        bool valid = false;
        float t = 0;
        float spacing = 0;
        engine::Vec2 position;
        engine::Vec2 scale;
    } _layoutCache;
    std::string _lastHpText;
    float _lastHitEffectTime = -1e30f;
    bool _hpTextDirty = false;
    float _lastHpTextApplyTime = -1e30f;
};

}  // namespace cb
