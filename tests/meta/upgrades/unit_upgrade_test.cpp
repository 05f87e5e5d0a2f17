// The unit levels over small row sets and over the packed rows: steps and their prices, refusals,
// gaps, the saved record, and the parameters that the battle reads.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "engine/scene/node.h"
#include "upgrades_fixture.h"

namespace cb::testing {
namespace {

// Builds one level row. The costs are the price of reaching that level, not of leaving it. Without
// a parameters argument the JSON text stays empty, which is enough for tests of levels and prices.
BaseUpgradeDataSO Row(EUnitType unit, int32_t level, int32_t gold, int32_t kits,
                      std::string parameters = {}) {
    BaseUpgradeDataSO row;
    row.unitType = unit;
    row.level = level;
    row.goldCost = gold;
    row.kitCost = kits;
    row.parametersJson = std::move(parameters);
    return row;
}

class UnitUpgradeTest : public UpgradesTest {
protected:
    UnitUpgradeTest() {
        // The Turret's rows are out of order, so lookups must go by level. Thor's rows skip level
        // 3, which makes level 2 its last reachable one although a row for level 4 exists.
        units->SetUpgradeRows({Row(EUnitType::Turret, 2, 200, 4), Row(EUnitType::Turret, 1, 0, 1),
                               Row(EUnitType::Turret, 3, 300, 6), Row(EUnitType::Thor, 1, 0, 1),
                               Row(EUnitType::Thor, 2, 100, 2), Row(EUnitType::Thor, 4, 100, 2)});
        wallet->SetCurrency(ECurrencyType::Gold, 1000);
        // Enough for one Turret step and not for two: 9 - 4 leaves 5, and level 3 asks for 6.
        wallet->SetCurrency(ECurrencyType::TurretKit, 9);
    }
};

TEST_F(UnitUpgradeTest, AStepPaysTheRowOfTheLevelReachedAndSavesTheLevels) {
    UnitUpgradeCompletedEventData seen;
    struct Listener : engine::Component {
        UnitUpgradeCompletedEventData* into = nullptr;
        // Copies the event out, so the test can read its fields after the upgrade call has ended.
        void On(const UnitUpgradeCompletedEventData& e) { *into = e; }
    };
    auto* listener = engine::Node::Create("listener")->AddComponent<Listener>();
    // Must be set before the upgrade, because the handler writes through this pointer without a
    // check.
    listener->into = &seen;
    EventManager::Subscribe<UnitUpgradeCompletedEventData>(GameEventType::UnitUpgradeCompleted, listener,
                                                           &Listener::On);

    EXPECT_TRUE(Await(units->UpgradeUnitAsync(EUnitType::Turret)));
    EXPECT_EQ(units->GetUnitLevel(EUnitType::Turret), 2);
    // The row of level 2 was charged, 200 gold and 4 kits, and not level 1's 0 and 1.
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), 800);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::TurretKit), 5);
    EXPECT_EQ(seen.PreviousLevel, 1);
    EXPECT_EQ(seen.NewLevel, 2);
    EXPECT_EQ(seen.KitSpent, 4);
    EXPECT_EQ(seen.KitType, ECurrencyType::TurretKit);
    // The record is built from the levels in memory, so it shows the new level at once.
    EXPECT_EQ(units->BuildSaveRecord()->turretLevel, 2);

    // Gold for the next step but too few kits: nothing at all is taken.
    EXPECT_FALSE(units->CanUpgradeUnit(EUnitType::Turret));
    // The 800 gold left would cover the 300 asked; only the kits fall short, 5 against 6. Gold
    // must not be spent before the kits are known to suffice.
    EXPECT_FALSE(Await(units->UpgradeUnitAsync(EUnitType::Turret)));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), 800);
    EXPECT_EQ(units->GetUnitLevel(EUnitType::Turret), 2);
}

// The wallet's change event runs other code between the two spends; when that code takes the kits,
// the kit spend fails after the check passed. The gold goes back and the level stays.
TEST_F(UnitUpgradeTest, AKitSpendThatFailsAfterTheCheckTakesNothingAndRaisesNothing) {
    SetKitThief(ECurrencyType::TurretKit);
    // The plain and the awaited upgrade must each undo the gold spend, so both run through the
    // same steps.
    for (bool async : {false, true}) {
        wallet->SetCurrency(ECurrencyType::Gold, 1000);
        // Refilled each round, since the thief emptied the purse in the round before. Without this
        // the second round would fail at the check and never reach the spend.
        wallet->SetCurrency(ECurrencyType::TurretKit, 9);
        ASSERT_TRUE(units->CanUpgradeUnit(EUnitType::Turret));
        const bool upgraded =
            async ? Await(units->UpgradeUnitAsync(EUnitType::Turret)) : units->UpgradeUnit(EUnitType::Turret);
        EXPECT_FALSE(upgraded);
        EXPECT_EQ(units->GetUnitLevel(EUnitType::Turret), 1);
        // Gold goes from 1000 to 800 and back: the thief empties the kits on that spend, the kit
        // spend fails and the 200 is returned.
        EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), 1000);
    }
}

TEST_F(UnitUpgradeTest, LastLevelsAndGapsStopUpgrades) {
    wallet->SetCurrency(ECurrencyType::ThorKit, 10);
    EXPECT_TRUE(units->UpgradeUnit(EUnitType::Thor));
    EXPECT_TRUE(units->IsMaxLevel(EUnitType::Thor));  // no row of level 3
    // Funds are still there, 900 gold and 8 kits, so it is the absent row of level 3 that stops
    // the step.
    EXPECT_FALSE(units->UpgradeUnit(EUnitType::Thor));
    EXPECT_TRUE(units->IsMaxLevel(EUnitType::Ninja));  // no rows at all
    EXPECT_FALSE(units->AreAllUnitsMaxLevel());        // the Turret can still rise
    // Levels go by save order. Counted from 0, place 6 is the Turret at its last level 3 and place
    // 9 is Thor at 2, just before its gap. The other units have no rows and count as finished at
    // level 1.
    units->LoadUnitLevels({1, 1, 1, 1, 1, 1, 3, 1, 1, 2, 1});
    EXPECT_TRUE(units->AreAllUnitsMaxLevel());
}

TEST_F(UnitUpgradeTest, LoadedLevelsBelowTwoReadOneAndTheResetReportsEveryUnit) {
    UnitsSaveDataType record;
    // No Thor row of level 7 exists in this table. Loading raises low values to 1 but does not cut
    // high ones down to the rows at hand.
    record.thorLevel = 7;
    record.turretLevel = -3;
    record.ninjaLevel = 0;  // written while locked
    units->LoadUnitLevels(UnitUpgradeManager::LevelsFromRecord(record));
    EXPECT_EQ(units->GetUnitLevel(EUnitType::Thor), 7);
    EXPECT_EQ(units->GetUnitLevel(EUnitType::Turret), 1);
    EXPECT_EQ(units->GetUnitLevel(EUnitType::Ninja), 1);
    units->ResetToDefaultLevels();
    EXPECT_EQ(units->GetUnitLevel(EUnitType::Thor), 1);
}

// Needs no fixture: a row parses its own JSON text without any manager.
TEST(UpgradeRowTest, ParametersReadByExactNameWithFixedFieldsFirst) {
    BaseUpgradeDataSO row =
        Row(EUnitType::Thor, 12, 5, 6,
            R"({"parameters":[{"name":"damage","value":"1.2"},{"name":"damage","value":"1.5"},)"
            R"({"name":"level","value":"99"},{"name":"damageRadius","value":"0"},)"
            R"({"name":"explosionRadius","value":"1.5"}]})");
    // The two readers treat a repeated name differently: the single lookup returns the first
    // entry, while the map of all parameters keeps the last.
    EXPECT_EQ(row.GetParameterValue("damage"), "1.2");
    EXPECT_EQ(row.GetAllParameters()["damage"], "1.5");
    // Names are case-sensitive, and an unknown name reads "0" instead of failing.
    EXPECT_EQ(row.GetParameterValue("Damage"), "0");
    // The row's own level field wins over the entry of the same name, which says 99.
    EXPECT_EQ(row.GetParameterValue("level"), "12");
    // The stored damageRadius is "0", so the helper falls back to explosionRadius. The row's own
    // lookup has no part in that fallback.
    EXPECT_EQ(UpgradeDataHelper::GetParameterValue(&row, "damageRadius"), "1.5");
    // Text that cannot be parsed acts like a row without parameters: lookups give "0" and the map
    // is empty.
    BaseUpgradeDataSO broken = Row(EUnitType::Thor, 1, 0, 1, "{not json");
    EXPECT_EQ(broken.GetParameterValue("damage"), "0");
    EXPECT_TRUE(broken.GetAllParameters().empty());
    EXPECT_EQ(UpgradeDataHelper::GetParameterValue(&broken, "damageRadius"), "0");
    EXPECT_EQ(UpgradeDataHelper::GetParameterKey("폭발 피해"), "damage");
    // A name that is already a key comes back unchanged.
    EXPECT_EQ(UpgradeDataHelper::GetParameterKey("duration"), "duration");
}

// The packed rows: levels 1..26 without gaps for each unit, kits in every price, and every key
// that the unit's battle code reads present at every level (a missing one would read 0).
TEST_F(UpgradesTest, ThePackedRowsCarryEveryKeyTheirUnitReads) {
    const std::map<EUnitType, std::vector<std::string>> keys = {
        {EUnitType::Turret, {"damage", "splashDamage", "explosionRadius"}},
        {EUnitType::Marauder, {"damage", "splashDamage", "explosionRadius"}},
        {EUnitType::Templer, {"damage"}},
        {EUnitType::Dragoon, {"damage", "duration"}},
        {EUnitType::Carrier, {"damage", "droneAttackCount", "droneCooldown"}},
        {EUnitType::Ninja, {"damage", "maxAttackCount"}},
        {EUnitType::Archon, {"splashDamage", "duration"}},
        {EUnitType::DrFrost, {"splashDamage", "duration"}},
        {EUnitType::Vessel, {"splashDamage", "duration"}},
        {EUnitType::Thor, {"splashDamage", "damageRadius"}},
        {EUnitType::AirMan, {"splashDamage", "damageRadius"}}};
    for (const auto& [unit, names] : keys) {
        auto rows = units->GetAllUpgradeData(unit);
        // Must stop the test on a wrong count, and it names the unit whose rows are short or too
        // many.
        ASSERT_EQ(rows.size(), 26u) << engine::EnumName(unit);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Index 0 must hold level 1 and index 25 level 26, which proves order, no gaps and no
            // duplicates in one comparison.
            EXPECT_EQ(rows[i]->level, static_cast<int32_t>(i) + 1);
            EXPECT_GT(rows[i]->kitCost, 0);
            const auto all = rows[i]->GetAllParameters();
            // Tests for presence, not value: a lookup gives "0" for an absent key and for a stored
            // zero alike, so it could not tell them apart.
            for (const std::string& name : names)
                EXPECT_TRUE(all.contains(name)) << engine::EnumName(unit) << name;
        }
    }
}

}  // namespace
}  // namespace cb::testing
