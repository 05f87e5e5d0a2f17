// Real frames over the game's unit rows and templates, with a composition root of the services a
// unit reads in battle: resources, the scene service, pools, detection, the damage calculator, the
// cooldown acceleration, the damage numbers and the unit slots. Without the effect service a
// hero's set-up waits, so placements stay in flight until a test adds one.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/damage/cooldown_acceleration_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/damage/damage_text_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_data_so.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/effects/card_effect_processor.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/app/frame_fixture.h"
#include "engine/app/reset_registry.h"
#include "engine/app/time.h"
#include "engine/assets/assets.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "support/bare_scene.h"
#include "support/game_templates.h"
#include "support/running_manager.h"
#include "ui/ui_fixture.h"

namespace cb::testing {

// An enemy of a test's own kind that stands still where it is put: a small circle on the enemy layer,
// full health, registered for targeting.
template <class Enemy>
Enemy* BareEnemy(engine::Vec2 at, const char* name = "Enemy") {
    engine::Node* node = engine::Node::Create(name);
    node->SetPosition(at);
    node->AddComponent<engine::CircleCollider>()->SetRadius(0.2f);
    if (auto layer = engine::Physics::World().Layers().Define("Enemy")) node->SetLayer(*layer);
    auto* enemy = node->AddComponent<Enemy>();
    enemy->CurrentHealth = enemy->FinalMaxHealth = 1e6f;
    enemy->IsInitialized = true;
    if (auto detection = Managers::Find<DetectionManager>()) detection->RegisterEnemy(enemy);
    return enemy;
}

// A walker that counts the hits it takes and their sizes.
class CountingWalker : public BaseEnemyController {
public:
    std::vector<float> hits;
    void TakeDamage(float damage, EUnitRaceType race, bool critical, EUnitType attacker,
                    engine::Vec2 source) override {
        if (!IsAlive()) return;
        hits.push_back(damage);
        BaseEnemyController::TakeDamage(damage, race, critical, attacker, source);
    }
};

class UnitsTest : public engine::testing::FrameTest {
protected:
    // A card's effect given to the unit through its kind's card processor, as an offer taken does.
    static bool Apply(UnitController* unit, ECardEffectType type, float value,
                      ECardType cardType = ECardType::Common, int32_t cardId = 1) {
        ICardEffectProcessor* processor = CardEffectProcessorFactory::GetProcessor(unit->UnitType());
        return processor && processor->ProcessCardEffect(
                                CardEffectData(cardId, type, value, cardType, unit->UnitType(), ""), unit);
    }
    // Extra rows join the root's table: services that one family of units needs beyond these.
    explicit UnitsTest(bool withSlots = true, std::vector<ManagerDefinition> extraRows = {}) {
        engine::ResetRegistry::ResetAll();
        engine::Time::SetScale(1);
        LoadGameTemplatesOnce();
        LoadBareTitleScene();
        Frames(1);
        rows_ = {
            {"ResourceManager", 100, "System", true, true, BindManager<ResourceManager>()},
            {"SceneManager", 120, "System", true, true, BindManager<SceneManager>()},
            {"DamageCalculationManager", 175, "System", true, true, BindManager<DamageCalculationManager>()},
            {"CooldownAccelerationManager", 176, "System", true, true,
             BindManager<CooldownAccelerationManager>()},
            {"ObjectPoolManager", 195, "Gameplay", true, true, BindManager<ObjectPoolManager>()},
            {"DetectionManager", 200, "Gameplay", true, true, BindManager<DetectionManager>()},
            {"DamageTextManager", 237, "Gameplay", true, true, BindManager<DamageTextManager>()},
        };
        if (withSlots)
            rows_.push_back(
                {"UnitSpawnManager", 240, "Gameplay", false, true, BindManager<UnitSpawnManager>()});
        rows_.insert(rows_.end(), extraRows.begin(), extraRows.end());
        Managers::UseDefinitionsForNextRoot(&rows_);
        engine::Node::Create("Managers")->AddComponent<Managers>();
        Frames(30);
    }
    ~UnitsTest() override {
        engine::Tweens::KillAll();
        engine::Time::SetScale(1);
        engine::ResetRegistry::ResetAll();
    }

    template <class T>
    T& Get() {
        return *RunningManager<T>();
    }

    // Frames until the condition holds, at most the seconds given; whether it held.
    template <class F>
    bool RunUntil(F done, double seconds) {
        return FramesUntil(done, static_cast<int>(seconds * 60)) >= 0;
    }

    // A normal walker of that health, initialised and known to the detection registry; with
    // `collider`, on the enemy layer with a collider of its own, for what finds enemies by contact.
    template <class Walker = CountingWalker>
    Walker* SpawnCountingWalker(engine::Vec2 at, float health, bool collider) {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = 11001;
        row->enemyType = EEnemyType::Normal;
        row->maxHealth = health;
        engine::Node* node = engine::Node::Create("Walker");
        if (collider) node->SetLayer(*engine::Physics::World().Layers().Find("Enemy"));
        node->SetPosition(at);
        if (collider) node->AddComponent<engine::CircleCollider>()->SetRadius(0.3f);
        auto* enemy = node->AddComponent<Walker>();
        enemy->InitializeAsync(row->enemyID, row).Forget();
        Frames(1);
        Get<DetectionManager>().RegisterEnemy(enemy);
        return enemy;
    }

    std::vector<ManagerDefinition> rows_;
};

}  // namespace cb::testing
