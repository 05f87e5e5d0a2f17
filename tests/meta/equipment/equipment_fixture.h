// The player's save service and wallet with an equipment manager over small tables, and a random
// source that answers the draws it is given, in the order the rules draw them.
#pragma once
#include <deque>

#include "engine/app/reset_registry.h"
#include "meta/equipment/equipment_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {

class ScriptedRandom : public EquipmentRandomSource {
public:
    std::deque<int32_t> below;  // empty: 0
    std::deque<float> values;   // empty: 0.99 (no re-type, no second line)
    std::deque<float> ranges;   // empty: the lower end
    int32_t Below(int32_t bound) override { return Next(below, 0) % std::max(bound, 1); }
    float Value() override { return Next(values, 0.99f); }
    float Range(float min, float) override { return Next(ranges, min); }

private:
    template <class T>
    static T Next(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

inline EquipmentTierColumns Columns(int32_t tier, float common, float rare, float epic, float legendary,
                                    float mythic, float transcend) {
    return {tier, common, common, rare, epic, legendary, mythic, transcend};
}

// Bonus lines from Epic up; effects: 12 raises its item's lines, 14 adds a card choice, 7 is a
// Human through-damage that is listed at rank 1 with weight 0, 15 adds stage experience.
inline const std::map<std::string, std::string, std::less<>> kBalanceTables = {
    {"EquipmentBonusSlotData",
     R"({"datas":[{"rarity":0,"bonusSlotCount":0},{"rarity":2,"bonusSlotCount":0},
        {"rarity":3,"bonusSlotCount":2,"hasEquipmentEffect":true},
        {"rarity":4,"bonusSlotCount":3,"hasEquipmentEffect":true},
        {"rarity":5,"bonusSlotCount":4,"hasEquipmentEffect":true},
        {"rarity":6,"bonusSlotCount":4,"hasEquipmentEffect":true}]})"},
    {"EquipmentBonusLockCostData",
     R"({"datas":[{"tier":1,"baseValue":10,"valuePerLock":5},{"tier":6,"baseValue":20,"valuePerLock":10}]})"},
    {"EquipmentBonusInitialRateData", R"({"datas":[{"tier":1,"minRate":0.5,"maxRate":0.5},
        {"tier":6,"minRate":0.5,"maxRate":0.5}]})"},
    {"EquipmentBonusTierGrowthData", R"({"datas":[{"tier":1,"growthminRate":0.25,"growthmaxRate":0.25},
        {"tier":2,"growthminRate":0.25,"growthmaxRate":0.25}]})"},
    {"EquipmentEffectData", R"({"datas":[{"id":1,"effectType":12,"descLocalKey":"equipment_effect_desc_12"},
        {"id":2,"effectType":14},{"id":3,"effectType":7},{"id":4,"effectType":15}]})"},
    {"EquipmentEffectRankData", R"({"datas":[
        {"id":1,"effectType":12,"rank":0,"weight":10,"value":5},{"id":2,"effectType":12,"rank":1,"weight":10,"value":20},
        {"id":3,"effectType":12,"rank":2,"weight":10,"value":30},{"id":4,"effectType":14,"rank":0,"weight":10,"value":5},
        {"id":5,"effectType":14,"rank":1,"weight":10,"value":10},{"id":6,"effectType":7,"rank":1,"weight":0,"value":50},
        {"id":7,"effectType":7,"rank":2,"weight":5,"value":150},{"id":8,"effectType":7,"rank":3,"weight":5,"value":200},
        {"id":9,"effectType":15,"rank":1,"weight":0,"value":10}]})"},
    {"EquipmentPromotion", R"({"datas":[{"tier":6,"currencyValue1":100,"currencyValue2":2}]})"},
};

class EquipmentTest : public PlayerTest {
protected:
    EquipmentTest() {
        StartNewAccount();
        gear = engine::Ref<EquipmentManager>(root->CreateManager<EquipmentManager>(301, false));
        RunUntilDone(gear->InitializeAsync());
        UseSmallTables();
        Frames(1);
    }
    ~EquipmentTest() override { engine::ResetRegistry::ResetAll(); }

    void UseSmallTables() {
        gear->SetRandomSource(random);
        gear->SetTierRows({Columns(1, 10, 30, 50, 80, 120, 160), Columns(2, 20, 40, 60, 90, 130, 170),
                           Columns(6, 60, 90, 200, 300, 400, 500)});
        gear->SetBonusValueRows({Columns(1, 0, 0, 20, 30, 40, 50), Columns(6, 0, 0, 60, 100, 150, 200)});
        gear->SetUpgradeRows({{0, 0, 100, 1}, {1, 5, 200, 2}, {2, 15, 300, 3}, {3, 30, 400, 4}});
        gear->SetDismantleRows({Columns(1, 10, 10, 10, 10, 10, 10)}, {{1, 1, 2, 3, 4}});
        gear->LoadRefinementSystemDataFromTexts(kBalanceTables);
    }

    // An item as a reward makes it, without random lines: `lines` are its stats and values.
    std::shared_ptr<Equipment> Item(EquipmentRarity rarity, EquipmentType slot, int32_t tier,
                                    std::vector<EquipmentBonusOption> lines = {}) {
        auto item = gear->CreateEquipment(rarity, slot, static_cast<EquipmentTier>(tier));
        if (!lines.empty()) item->bonusOptions = std::move(lines);
        return item;
    }

    template <typename T>
    T Await(engine::Task<T> task) {
        RunUntilDone(task);
        return task.Result();
    }

    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    engine::Ref<EquipmentManager> gear;
};

}  // namespace cb::testing
