// A Dragoon from its real template and row, and walkers registered with the real detection
// registry, over the units' fixture. The access class reaches the Dragoon's private state.
#pragma once
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_data_so.h"
#include "battle/units/dragoon/dragoon_controller.h"
#include "battle/units/unit_row.h"
#include "engine/render/line_renderer.h"
#include "units_fixture.h"

namespace cb {

// Accessors that return a reference let a test overwrite the value in place, as in ChainDelay(d) =
// 0; those that return by value only read. Each one dereferences the pointer unchecked, so pass a
// live Dragoon.
class DragoonTestAccess {
public:
    static DragoonController& D(DragoonController* d) { return *d; }
    static float& ChainDelay(DragoonController* d) { return d->_chainDelay; }
    static float& LineDuration(DragoonController* d) { return d->_lineDuration; }
    static int32_t& BranchLimit(DragoonController* d) { return d->_branchLimit; }
    static float& MaxDamageMultiplier(DragoonController* d) { return d->_maxDamageMultiplier; }
    static float& CurrentDamageMultiplier(DragoonController* d) { return d->_currentDamageMultiplier; }
    static float& AdditionalDamageMultiplier(DragoonController* d) { return d->_additionalDamageMultiplier; }
    static engine::LineRenderer* MainLine(DragoonController* d) { return d->_currentLaser.Get(); }
    static size_t LinePoolSize(DragoonController* d) { return d->_lineRendererPool.size(); }
    static bool HasAuxiliary(DragoonController* d) { return d->_auxiliaryLaser.has_value(); }
    // Null also stands for no auxiliary laser at all. Ask HasAuxiliary to learn whether the beam
    // exists, since it looks at the optional and not at the target.
    static BaseEnemyController* AuxiliaryTarget(DragoonController* d) {
        return d->_auxiliaryLaser ? d->_auxiliaryLaser->target.Get() : nullptr;
    }
    static bool HasRelicBeam(DragoonController* d) { return d->_relicExtraLaser.has_value(); }
    static BaseEnemyController* RelicTarget(DragoonController* d) {
        return d->_relicExtraLaser ? d->_relicExtraLaser->target.Get() : nullptr;
    }
    // Only rank and the two arguments are set, and the rest of the row keeps its defaults. The row
    // goes through the Dragoon's own handler, so the test gets that handler's effects and not just
    // changed fields.
    static void ApplyRelicRow(DragoonController* d, int32_t rank, float arg1, float arg2) {
        RelicSkillDataData row;
        row.rank = rank;
        row.arg1 = arg1;
        row.arg2 = arg2;
        d->OnApplyRelicRankEffect(row);
    }
    static size_t SkillBeamCount(DragoonController* d) { return d->_skillExtraLasers.size(); }
    // Writes the skill's fields directly. Zeroing the counter makes the count start here, whatever
    // attacks the Dragoon made before.
    static void GiveMultiAttack(DragoonController* d, int32_t extra) {
        d->_hasMultiAttackSkill = true;
        d->_multiAttackExtraCount = extra;
        d->_attackCounter = 0;
    }
    static int32_t AttackCounter(DragoonController* d) { return d->_attackCounter; }
    static void UpdateLine(DragoonController* d, engine::LineRenderer* line, engine::Vec2 from,
                           engine::Vec2 to, float wave) {
        d->UpdateLineRenderer(line, from, to, wave);
    }
    static void Attack(DragoonController* d, BaseEnemyController* target) { d->AttackTarget(target); }
    static int32_t KillStacks(DragoonController* d) { return d->_killStatsBoostStacks; }
    // Recording a kill and applying the boost are separate calls, so a test can read KillStacks
    // between them.
    static void RecordKill(DragoonController* d, BaseEnemyController* e) { d->RecordKillForStatsBoost(e); }
    static void ApplyKillBoost(DragoonController* d) { d->ApplyKillStatsBoostToCurrentAttack(); }
    static float BaseDuration(DragoonController* d) { return d->_baseDuration; }
};

namespace testing {

class DragoonTest : public UnitsTest {
protected:
    DragoonTest() : UnitsTest(false) {}

    DragoonController* MakeDragoon(engine::Vec2 at = {0, -5}) {
        engine::Node* node = PrefabLibrary::Instantiate("Prefabs/Units/Dragoon", at.x, at.y, true);
        EXPECT_NE(node, nullptr);
        auto* dragoon = node->GetComponent<DragoonController>();
        UnitRow row = UnitRow::LoadFirstInFolder(&Get<ResourceManager>(), EUnitType::Dragoon);
        EXPECT_TRUE(row);
        // The task is dropped, not awaited, so the frame run next gives it time to finish and the
        // IsInitialized check confirms that it did.
        dragoon->InitializeAsync(row, 0).Forget();
        Frames(1);
        EXPECT_TRUE(dragoon->IsInitialized);
        return dragoon;
    }
    // The default health is meant to outlast a test's hits. Floats near 1e9 lie 64 apart, so
    // subtracting 10 from one changes nothing; pass a smaller health where a kill or the exact
    // remainder matters.
    CountingWalker* Walker(engine::Vec2 at, float health = 1e9f) {
        return SpawnCountingWalker(at, health, false);
    }
    using A = DragoonTestAccess;
};

}  // namespace testing
}  // namespace cb
