// A field for one unit at a time: the units' services with the effect service, walkers made from
// the real enemy template where a test puts them, and a unit made from its real template and row.
#pragma once
#include <memory>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_data_so.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/units/effects/card_effect_processor.h"
#include "battle/units/unit_controller.h"
#include "units_fixture.h"

namespace cb::testing {

class UnitFieldTest : public UnitsTest {
protected:
    // With the unit slots, for units that call on a partner of their side.
    explicit UnitFieldTest(bool withSlots = false) : UnitsTest(withSlots) {
        rows_.push_back({"EffectManager", 230, "Gameplay", true, true, BindManager<EffectManager>()});
        Managers::Instance()->CreateManager<EffectManager>(230, true);
        Seconds(0.3);
    }

    // A walker that stands still where it is put, registered for targeting.
    BaseEnemyController* Walker(engine::Vec2 at, float health = 100000) {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = 1001;
        row->enemyType = EEnemyType::Normal;
        row->maxHealth = health;
        row->moveSpeed = 0;
        engine::Node* node = PrefabLibrary::Instantiate("Prefabs/Enemies/1001", at.x, at.y);
        EXPECT_NE(node, nullptr);
        auto* enemy = node->GetComponent<BaseEnemyController>();
        enemy->InitializeAsync(row->enemyID, row).Forget();
        node->SetPosition(at);
        Get<DetectionManager>().RegisterEnemy(enemy);
        return enemy;
    }

    template <class Unit>
    Unit* Place(EUnitType type, engine::Vec2 at = {0, 0}) {
        engine::Node* node = PrefabLibrary::Instantiate(
            UnitRow::LoadFirstInFolder(&Get<ResourceManager>(), type).Info().unitTemplate, at.x, at.y);
        EXPECT_NE(node, nullptr);
        auto* unit = node->GetComponent<Unit>();
        UnitRow row = UnitRow::LoadFirstInFolder(&Get<ResourceManager>(), type);
        EXPECT_TRUE(row);
        unit->InitializeAsync(row, 0).Forget();
        Frames(1);
        return unit;
    }

    static float Lost(const BaseEnemyController* enemy) {
        return enemy->FinalMaxHealth - enemy->CurrentHealth;
    }
};

}  // namespace cb::testing
