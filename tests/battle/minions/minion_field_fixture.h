// A battlefield for minions: the units' services with the effect service and walkers from the real
// enemy template, a hero node to follow, and minions made from their real battle templates with a
// row and skill rows of the test's own (no minion manager: each minion takes what it is given).
#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "battle/minions/base_minion_controller.h"
#include "battle/minions/minion_skill.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/units/unit_controller.h"
#include "battle/units/unit_field_fixture.h"
#include "engine/scene/node.h"
#include "meta/minions/minion_rows.h"
#include "meta/minions/minion_save_data.h"

namespace cb::testing {

class MinionFieldTest : public UnitFieldTest {
protected:
    MinionFieldTest() { hero = engine::Node::Create("Hero"); }

    // A minion row of the id (its template is "Prefabs/Minions/ID") with a skill type and range.
    const MinionDataSO* Row(int32_t id, EMinionSkillType skillType, float range = 10,
                            EMinionMoveType moveType = EMinionMoveType::Fast) {
        MinionDataSO& row = rows_.emplace_back();
        row.id = id;
        row.skillType = skillType;
        row.range = range;
        row.moveType = moveType;
        row.raceType = EUnitRaceType::Human;
        return &row;
    }
    const MinionSkillDataSO* Skill(int32_t id, EMinionSkillType type, bool isBaseAttack, EMinionRarity rarity,
                                   std::vector<float> args = {}) {
        MinionSkillDataSO& row = skills_.emplace_back();
        row.id = id;
        row.skillType = type;
        row.isBaseAttack = isBaseAttack;
        row.skillRarity = rarity;
        float* slots[] = {&row.arg1, &row.arg2, &row.arg3, &row.arg4, &row.arg5, &row.arg6, &row.arg7};
        for (size_t i = 0; i < args.size() && i < 7; ++i) *slots[i] = args[i];
        return &row;
    }

    // The minion of the row from its template, set up beside the hero; with skill rows, its skill is
    // set up again on them at the rarity, as the minion manager's rows would have set it up.
    template <class T = BaseMinionController>
    T* Spawn(const MinionDataSO* row, engine::Vec2 offset = {-1, 0},
             std::vector<const MinionSkillDataSO*> skillRows = {},
             EMinionRarity rarity = EMinionRarity::Mythic) {
        engine::Node* node = PrefabLibrary::Instantiate("Prefabs/Minions/" + std::to_string(row->id), 0, 0);
        EXPECT_NE(node, nullptr);
        auto* minion = node->GetComponent<T>();
        auto entry = std::make_shared<MinionSaveData>();
        entry->minionId = row->id;
        minion->Initialize(row, entry, hero, offset);
        if (!skillRows.empty() && minion->Skill()) {
            MinionSkillContext* context = minion->SkillContext();
            context->UnlockedSkillData = std::move(skillRows);
            context->SetSkillTierData(rarity, &context->UnlockedSkillData);
            minion->Skill()->Cleanup();
            minion->Skill()->Initialize(context);
        }
        return minion;
    }

    engine::Node* hero = nullptr;

private:
    std::deque<MinionDataSO> rows_;
    std::deque<MinionSkillDataSO> skills_;
};

}  // namespace cb::testing
