// What equipment gives in battle, and the workshop's operations: enhancement, refinement with its
// locks and draws, special effects, promotion and dismantling, and the drop tables' draws.
#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/units/unit_data_so.h"
#include "battle/units/unit_row.h"
#include "core/assets/game_assets.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "equipment_fixture.h"
#include "meta/equipment/drop_data_manager.h"
#include "meta/equipment/equipment_battle_stamp.h"
#include "meta/quests/daily_quest_manager.h"
#include "support/missing_table.h"
#include "ui/popups/info/gacha_probability.h"

namespace cb::testing {
namespace {

using R = EquipmentRarity;
using S = EquipmentType;
using B = EquipmentBonusType;
using FX = EEquipmentEffectType;
using C = ECurrencyType;

class EquipmentUpgradeTest : public EquipmentTest {
protected:
    std::shared_ptr<Equipment> Wear(R rarity, S slot, int32_t tier, std::vector<EquipmentBonusOption> lines,
                                    std::optional<FX> effect = std::nullopt) {
        auto item = Item(rarity, slot, tier, std::move(lines));
        item->equipmentEffect.reset();
        if (effect) item->equipmentEffect = EquipmentEffectInstance{0, *effect};
        gear->AddToInventory(item, false);
        gear->EquipItem(item);
        return gear->GetEquippedItem(slot);
    }
};

TEST_F(EquipmentUpgradeTest, BattleCountsTheFirstTwoLinesAndLineOneFromEpic) {
    struct Case {
        R rarity;
        std::vector<EquipmentBonusOption> lines;
        EUnitType unit;
        float expected;
    };
    const Case cases[] = {
        {R::Rare, {{B::MarineAttack, 30}, {B::MarineAttack, 20}}, EUnitType::Marine, 30},
        {R::Epic, {{B::MarineAttack, 30}, {B::MarineAttack, 20}}, EUnitType::Marine, 50},
        {R::Rare, {{B::None, 0}, {B::AllUnitsAttack, 10}}, EUnitType::Thor, 0},
        {R::Epic, {{B::None, 0}, {B::AllUnitsAttack, 10}}, EUnitType::Thor, 10},
        {R::Epic, {{B::HumanAttack, 7}, {B::MachineAttack, 3}}, EUnitType::Bunker, 7},
        {R::Legendary,
         {{B::TurretAttack, 1}, {B::TurretAttack, 2}, {B::TurretAttack, 40}},
         EUnitType::Turret,
         3},
    };
    for (const Case& c : cases) {
        Wear(c.rarity, S::Weapon, 1, c.lines);
        EXPECT_EQ(gear->GetUnitSpecificAttackBonus(c.unit), c.expected) << engine::EnumName(c.rarity);
    }
    Wear(R::Epic, S::Weapon, 1, {{B::MarineAttack, 4}, {B::HumanAttack, 6}});
    EXPECT_EQ(gear->GetUnitSpecificAttackBonus(EUnitRaceType::Human), 6);
}

// A unit's race is its row's; without the row it is the kind's own, and when reading the row throws
// it is Human, as when there is no resource service.
TEST_F(EquipmentUpgradeTest, AUnitsRaceIsItsRowsElseItsKindsAndHumanWhenTheReadThrows) {
    EXPECT_EQ(gear->GetUnitRaceType(EUnitType::Turret), EUnitRaceType::Machine);
    {
        MissingTable missing(std::string(UnitRow::Folder(EUnitType::Turret)), "tables/units/NoSuchFolder");
        EXPECT_EQ(gear->GetUnitRaceType(EUnitType::Turret), EUnitRaceType::Machine);
    }
    // For its scope, reading a Turret row throws; the rows are read anew on the way in and out.
    struct ThrowingRows {
        ThrowingRows() {
            engine::AssetTypes::Register<TurretDataSO>(
                "Turret row", {".json"}, [](const engine::AssetSource&) -> std::shared_ptr<TurretDataSO> {
                    throw std::runtime_error("unreadable row");
                });
            ReadAnew();
        }
        ~ThrowingRows() {
            RegisterRowAsset<TurretDataSO>("Turret row");
            ReadAnew();
        }
        static void ReadAnew() {
            if (engine::Assets* assets = GameAssets()) assets->ClearCache();
            if (auto resources = Managers::Find<ResourceManager>()) resources->ClearCache();
        }
    };
    {
        ThrowingRows throwing;
        EXPECT_EQ(gear->GetUnitRaceType(EUnitType::Turret), EUnitRaceType::Human);
    }
    EXPECT_EQ(gear->GetUnitRaceType(EUnitType::Turret), EUnitRaceType::Machine);
}

// The battle's stamp of the worn equipment holds the resource service that the equipment reads its
// units' rows through: that service dropping its cache changes what the getters may read.
TEST_F(EquipmentUpgradeTest, TheBattleStampMovesWithTheCacheOfTheEquipmentsOwnResourceService) {
    Wear(R::Epic, S::Weapon, 1, {{B::HumanAttack, 6}});
    auto resources = Managers::Find<ResourceManager>();
    ASSERT_TRUE(resources);
    EquipmentBattleStamp stamp;
    stamp.Take(*gear);
    EXPECT_TRUE(stamp.Matches(*gear));
    resources->ClearCache();
    EXPECT_FALSE(stamp.Matches(*gear)) << "the equipment's service dropped its cache unseen";
    stamp.Take(*gear);
    EXPECT_TRUE(stamp.Matches(*gear));
}

TEST_F(EquipmentUpgradeTest, TotalAttackCountsEachSlotsEnhancementEvenUnderAPlaceholder) {
    EXPECT_EQ(gear->GetTotalEquipmentAttackPower(), 0);
    gear->EnhancementData().SetEnhancementLevel(S::Weapon, 2);
    EXPECT_EQ(gear->GetTotalEquipmentAttackPower(), 15);
    Wear(R::Rare, S::Armor, 1, {});
    EXPECT_EQ(gear->GetTotalEquipmentAttackPower(), 45);
}

TEST_F(EquipmentUpgradeTest, TheLineBoostEffectScalesItsOwnItemsLinesByStars) {
    // One line at the Legendary tier-1 maximum (30): one star, effect value 20.
    auto item = Wear(R::Legendary, S::Shield, 1, {{B::MarineAttack, 30}, {B::MarineAttack, 20}},
                     FX::CurrentPartBonusStatAdd);
    EXPECT_EQ(item->GetMaxedBonusCount(), 1);
    EXPECT_FLOAT_EQ(gear->GetUnitSpecificAttackBonus(EUnitType::Marine), 60);
    EXPECT_FLOAT_EQ(gear->GetEquippedEffectValue(FX::CurrentPartBonusStatAdd), 20);
    EXPECT_FALSE(gear->GetEquipmentEffectDescriptionText(item.get()).empty());
    // A rarity without effects carries the same effect for nothing.
    auto rare = Wear(R::Rare, S::Shield, 1, {{B::MarineAttack, 30}}, FX::CurrentPartBonusStatAdd);
    EXPECT_FLOAT_EQ(gear->GetUnitSpecificAttackBonus(EUnitType::Marine), 30);
    EXPECT_TRUE(gear->GetEquipmentEffectDescriptionText(rare.get()).empty());
}

TEST_F(EquipmentUpgradeTest, OneEnhancePressBuysWhatTheWalletPaysAndStopsAtTheTop) {
    wallet->SetCurrency(C::Gold, 300);
    wallet->SetCurrency(C::WeaponKit, 1);
    EXPECT_EQ(Await(gear->EnhanceEquipmentToMaxAsync(S::Weapon, false, false)), 1);  // kits for one step
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 200);
    wallet->SetCurrency(C::Gold, 10000);
    wallet->SetCurrency(C::WeaponKit, 100);
    EXPECT_EQ(Await(gear->EnhanceEquipmentToMaxAsync(S::Weapon, false, false)), 2);  // rows stop at 3
    EXPECT_EQ(gear->GetEnhancementLevel(S::Weapon), 3);
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 10000 - 200 - 300);
    // At the top the cost cache still holds the last prices; the test must still say no (fault).
    EXPECT_FALSE(gear->CanEnhanceEquipment(gear->GetEquippedItem(S::Weapon)));
    EXPECT_FALSE(Await(gear->EnhanceEquipmentAsync(S::Weapon, false)));
    // The level belongs to the slot: wearing another weapon keeps it.
    Wear(R::Rare, S::Weapon, 1, {});
    EXPECT_EQ(gear->GetEnhancementLevel(S::Weapon), 3);
}

// One request counts once toward the daily quests, however many levels it bought.
TEST_F(EquipmentUpgradeTest, AnEnhanceRequestCountsOnceTowardTheDailyQuests) {
    auto daily = engine::Ref<DailyQuestManager>(root->CreateManager<DailyQuestManager>(330, false));
    RunUntilDone(daily->InitializeAsync());
    wallet->SetCurrency(C::Gold, 10000);
    wallet->SetCurrency(C::WeaponKit, 100);
    EXPECT_EQ(Await(gear->EnhanceEquipmentToMaxAsync(S::Weapon, false, false)), 3);
    EXPECT_EQ(daily->GetConditionProgress(EDailyQuestCondition::EquipmentEnhance, true), 1);
    wallet->SetCurrency(C::Gold, 10000);
    Await(gear->EnhanceEquipmentToMaxAsync(S::Weapon, true, false));  // quiet: no events, no count
    EXPECT_EQ(daily->GetConditionProgress(EDailyQuestCondition::EquipmentEnhance, true), 1);
}

TEST_F(EquipmentUpgradeTest, RefinePricesValidLocksAndRefusesWhenNothingCanChange) {
    auto item = Wear(R::Legendary, S::Armor, 1,
                     {{B::ThorAttack, 30}, {B::NinjaAttack, 30}, {B::AlienAttack, 30}}, FX::CardChoiceAdd);
    const std::vector<int32_t> locks = {-1, 7, 0, 0};
    EXPECT_EQ(gear->GetRefineCost(S::Armor, &locks, false), std::make_pair(15, 0));
    const std::vector<int32_t> all = {0, 1, 2};
    EXPECT_FALSE(gear->HasRefinableTarget(S::Armor, &all, true));
    wallet->SetCurrency(C::ReforgeCurrency, 100);
    EXPECT_FALSE(Await(gear->RefineEquipmentAsync(S::Armor, all, true)));
    EXPECT_EQ(wallet->GetCurrency(C::ReforgeCurrency), 100);
    EXPECT_TRUE(gear->HasRefinableTarget(S::Armor, &all, false));  // the effect can still change
    Wear(R::Mythic, S::Helmet, 1, {{B::ThorAttack, 1}});
    EXPECT_EQ(gear->GetRefineCost(S::Helmet, nullptr, true).second, 30);
    Wear(R::Rare, S::Boots, 1, {{B::ThorAttack, 1}});
    EXPECT_FALSE(gear->HasRefinableTarget(S::Boots, nullptr, false));
}

TEST_F(EquipmentUpgradeTest, ALockedLineKeepsItsStatAndGrowsAMaxedFreeLineChangesStat) {
    auto item = Wear(R::Epic, S::Weapon, 1, {{B::ThorAttack, 10}, {B::NinjaAttack, 20}});
    item->equipmentEffect.reset();  // nothing but the lines can change
    wallet->SetCurrency(C::ReforgeCurrency, 1000);
    // First: the double roll says no, the pick is line 0 (locked): it grows by a quarter of 20.
    random->values = {0.99f};
    random->below = {0};
    EXPECT_TRUE(Await(gear->RefineEquipmentAsync(S::Weapon, std::vector<int32_t>{0}, false)));
    EXPECT_EQ(item->GetOptionStat(0), B::ThorAttack);
    EXPECT_FLOAT_EQ(item->GetOptionValue(0), 15);
    EXPECT_EQ(wallet->GetCurrency(C::ReforgeCurrency), 1000 - 15);
    EXPECT_EQ(item->accumulatedRefineCost, 15);
    // Then line 1, at the maximum and free: a new stat, the value kept.
    random->values = {0.99f};
    random->below = {1, 0};
    EXPECT_TRUE(Await(gear->RefineEquipmentAsync(S::Weapon, std::nullopt, false)));
    EXPECT_NE(item->GetOptionStat(1), B::NinjaAttack);
    EXPECT_FLOAT_EQ(item->GetOptionValue(1), 20);
}

// The fault: the second pick indexed an empty list when the only candidate, a locked line, had
// just reached the maximum; the price was already paid.
TEST_F(EquipmentUpgradeTest, NoSecondPickWhenTheOnlyCandidateJustMaxedOut) {
    auto item = Wear(R::Epic, S::Weapon, 1, {{B::ThorAttack, 18}, {B::NinjaAttack, 20}});
    item->equipmentEffect.reset();
    wallet->SetCurrency(C::ReforgeCurrency, 100);
    std::vector<std::vector<int32_t>> seen;
    struct Listener : engine::Component {
        std::vector<std::vector<int32_t>>* into = nullptr;
        void On(EquipmentType, std::vector<int32_t> lines, bool) { into->push_back(lines); }
    };
    auto* listener = engine::Node::Create("listener")->AddComponent<Listener>();
    listener->into = &seen;
    gear->OnEquipmentRefined.Connect(listener, &Listener::On);
    random->values = {0.0f};  // a second change is due
    const std::vector<int32_t> both = {0, 1};
    EXPECT_TRUE(Await(gear->RefineEquipmentAsync(S::Weapon, both, false)));
    EXPECT_FLOAT_EQ(item->GetOptionValue(0), 20);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::vector<int32_t>{0});
}

// The fault: for a tier without a bonus maximum, growth set the line to 0.
TEST_F(EquipmentUpgradeTest, GrowthWithoutABonusMaximumLeavesTheValue) {
    auto item = Wear(R::Epic, S::Weapon, 2, {{B::ThorAttack, 12}, {B::NinjaAttack, 20}});
    item->equipmentEffect.reset();
    random->values = {0.99f, 0.9f};  // no second change; the free line grows
    EXPECT_TRUE(Await(gear->RefineEquipmentAsync(S::Weapon, std::nullopt, false)));
    EXPECT_FLOAT_EQ(item->GetOptionValue(0), 12);
}

TEST_F(EquipmentUpgradeTest, TheEffectRerollsFromTheStarPoolAvoidingItsOwnType) {
    auto item = Wear(R::Epic, S::Boots, 1, {{B::ThorAttack, 20}, {B::NinjaAttack, 20}}, FX::CardChoiceAdd);
    // Locked lines at the maximum: only the effect changes. Two stars: only type 7 has weight.
    const std::vector<int32_t> both = {0, 1};
    wallet->SetCurrency(C::ReforgeCurrency, 100);
    EXPECT_TRUE(Await(gear->RefineEquipmentAsync(S::Boots, both, false)));
    EXPECT_EQ(item->equipmentEffect->effectType, FX::HumanTypeThroughDamage);
    EXPECT_EQ(item->equipmentEffect->id, 3);
    EXPECT_FLOAT_EQ(gear->GetResistIgnoreFraction(EUnitRaceType::Human), 1);  // 150 % is capped
    EXPECT_EQ(gear->GetResistIgnoreFraction(EUnitRaceType::Alien), 0);
    // A rank row of weight 0 keeps its value but is never listed or rolled.
    EXPECT_EQ(gear->GetEffectValue(FX::HumanTypeThroughDamage, 1), 50);
    EXPECT_EQ(gear->RollRandomEffect(1, FX::CurrentPartBonusStatAdd)->effectType, FX::CardChoiceAdd);
    EXPECT_EQ(gear->RollRandomEffect(3, FX::HumanTypeThroughDamage), nullptr);
    EXPECT_EQ(gear->RollRandomEffect(4, FX::None), nullptr);
    auto list = gear->GetEquipmentEffectProbabilityDataSource()->GetProbabilityItems();
    ASSERT_EQ(list.size(), 4u);  // ranks 0 to 3
    EXPECT_EQ(list[1].label, EquipmentManager::BuildStarLabel(1));
    EXPECT_EQ(EquipmentManager::BuildStarLabel(0), EquipmentManager::EFFECT_STAR_EMPTY_SPRITE);
}

TEST_F(EquipmentUpgradeTest, ExperienceBonusRoundsHalvesToEvenAndNeverDropsBelowOne) {
    EXPECT_EQ(gear->ApplyOutGameExpBonuses(5, "stage"), 5);
    Wear(R::Epic, S::EnergyCore, 1, {{B::ThorAttack, 20}, {B::NinjaAttack, 1}}, FX::NormalEliteStageExpAdd);
    const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {5, 6}, {15, 16}, {0, 0}, {-3, -3}};
    for (const auto& [base, expected] : cases)
        EXPECT_EQ(gear->ApplyOutGameExpBonuses(base, "stage"), expected) << base;
}

TEST_F(EquipmentUpgradeTest, PromotionPricesMythicByTheMultiplierAndNeedsTierSix) {
    auto legendary = Item(R::Legendary, S::Weapon, 6, {{B::ThorAttack, 10}});
    legendary->equipmentEffect.reset();
    EXPECT_EQ(gear->GetPromotionCost(legendary.get()), std::make_pair(100, 2));
    auto mythic = Item(R::Mythic, S::Weapon, 6);
    EXPECT_EQ(gear->GetPromotionCost(mythic.get()), std::make_pair(300, 6));  // no balance value: 3
    auto low = Item(R::Legendary, S::Weapon, 1);
    EXPECT_FALSE(EquipmentManager::CanPromote(low.get()));
    EXPECT_EQ(gear->GetPromotionPreview(low.get())->rarity, R::Mythic);
    EXPECT_EQ(gear->GetPromotionPreview(Item(R::Transcend, S::Weapon, 6).get()), nullptr);

    wallet->SetCurrency(C::ReforgeCurrency, 150);
    wallet->SetCurrency(C::EquipmentPromotionStone, 2);
    ASSERT_TRUE(gear->PromoteEquipment(legendary, false));
    EXPECT_EQ(legendary->rarity, R::Mythic);
    EXPECT_EQ(legendary->attackPower, 400);
    EXPECT_EQ(legendary->bonusOptions.size(), 4u);
    EXPECT_TRUE(legendary->equipmentEffect.has_value());
    EXPECT_EQ(legendary->accumulatedRefineCost, 100);
    EXPECT_EQ(legendary->accumulatedPromotionStone, 2);
    EXPECT_FALSE(gear->PromoteEquipment(legendary, false));  // 300 and 6 are not held
    EXPECT_EQ(legendary->rarity, R::Mythic);
}

TEST_F(EquipmentUpgradeTest, DismantlingRefundsInSinglePrecisionAndPaysOnlyWhatLeaves) {
    auto stack = Item(R::Common, S::Boots, 1);
    stack->quantity = 3;
    stack->accumulatedRefineCost = 1;
    EXPECT_EQ(gear->GetDismantleResult({stack}), 30 + 2);
    auto spent = Item(R::Epic, S::Boots, 1);
    spent->accumulatedRefineCost = 90;
    spent->accumulatedPromotionStone = 1;
    EXPECT_EQ(gear->GetDismantleResult({spent}), 10 + 63);
    EXPECT_EQ(gear->GetDismantlePromotionResult({spent}), 1 + 1);
    EXPECT_EQ(gear->GetDismantleResult({Item(R::Mythic, S::Boots, 1)}), 0);

    gear->AddToInventory(spent, false);
    auto locked = Item(R::Epic, S::Helmet, 1);
    locked->SetLocked(true);
    gear->AddToInventory(locked, false);
    EXPECT_FALSE(gear->DismantleEquipments({spent, locked}));
    EXPECT_EQ(gear->Inventory().size(), 2u);
    // Listed twice, and once not owned at all: paid once.
    EXPECT_TRUE(gear->DismantleEquipments({spent, spent, Item(R::Epic, S::Armor, 1)}));
    EXPECT_EQ(wallet->GetCurrency(C::ReforgeCurrency), 73);
    EXPECT_EQ(wallet->GetCurrency(C::EquipmentPromotionStone), 2);
    EXPECT_FALSE(gear->DismantleEquipments({Item(R::Epic, S::Armor, 1)}));
    EXPECT_EQ(wallet->GetCurrency(C::ReforgeCurrency), 73);
}

TEST(DropTables, WeightedPicksAndTheirEdges) {
    using V = std::vector<EquipmentRarity>;
    const V five = {R::Common, R::Uncommon, R::Rare, R::Epic, R::Legendary};
    EXPECT_EQ(DropDataManager::SelectRandomByWeight({0, 0, 0, 0, 10}, five), R::Legendary);
    EXPECT_EQ(DropDataManager::SelectRandomByWeight({0, 0, 0, 0, 0}, five), R::Common);
    EXPECT_EQ(DropDataManager::SelectRandomByWeight({0, 5}, V{R::Rare, R::Epic, R::Legendary}), R::Rare);
    // Nothing to pick from: reported, and the first rarity rather than a read past the end.
    EXPECT_EQ(DropDataManager::SelectRandomByWeight({}, V{}), R::Common);
}

}  // namespace
}  // namespace cb::testing
