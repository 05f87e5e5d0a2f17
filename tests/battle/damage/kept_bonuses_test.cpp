// The damage calculator keeps what the player's progression adds to a hit. Every way that
// progression can change must reach the next hit at once: after each change below the running
// calculator answers as one made anew, which keeps nothing yet, and so it does already to those who
// hear a change announced. The bunker's proximity bonus, read at the hit from the field, is held
// here too.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/bunker/base_controller.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/units/unit_row.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "engine/app/random.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/chips/chip_manager.h"
#include "meta/equipment/equipment_fixture.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/quests/gate/gate_fixture.h"
#include "meta/relics/relic_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/save/progress_records.h"
#include "support/missing_table.h"

namespace cb::testing {
namespace {

// The packed profile frames (as the gate's tests know them): 1 opens at level 10 (attack 1), 3 is
// timed (event final bonus 3), 4 permanent (final bonus 3).
constexpr int32_t kTimedFrame = 3, kPermanentFrame = 4;
constexpr int32_t kRelic = 7, kMinion = 2401;
// A minion record's last daily reset that no clock of the tests reaches (the year 2100).
constexpr int64_t kFarDailyReset = 4102444800;

// What a hit reads of the calculator: the attack power, the critical figures of a unit and of the
// hero, the deterministic damage of both, a critical hit's skin bonus included, the minions' unit
// damage bonus, the relics' unit damage and race attack of a unit, a unit's hit on a fixed seed
// with all its terms, and a Turret's blast.
struct Figures {
    float attack = 0;
    CriticalInfo archon, hero;
    float archonDamage = 0, heroDamage = 0, criticalDamage = 0, minionUnitDamage = 0;
    float relicUnitDamage = 0, relicRaceAttack = 0;
    DamageResult archonHit, heroHit;
    float turretBlast = 0;

    static bool SameHit(const DamageResult& x, const DamageResult& y) {
        const DamageCalculationData &a = x.calculationData, &b = y.calculationData;
        return x.finalDamage == y.finalDamage && x.isCritical == y.isCritical &&
               a.baseAttackPower == b.baseAttackPower && a.upgradeMultiplier == b.upgradeMultiplier &&
               a.percentageModifiers == b.percentageModifiers && a.criticalChance == b.criticalChance &&
               a.criticalMultiplier == b.criticalMultiplier &&
               a.heroUpgradeDamageBonus == b.heroUpgradeDamageBonus &&
               a.steampackDamageBonus == b.steampackDamageBonus;
    }
    bool operator==(const Figures& o) const {
        return attack == o.attack && archon.chance == o.archon.chance &&
               archon.multiplier == o.archon.multiplier && hero.chance == o.hero.chance &&
               hero.multiplier == o.hero.multiplier && archonDamage == o.archonDamage &&
               heroDamage == o.heroDamage && criticalDamage == o.criticalDamage &&
               minionUnitDamage == o.minionUnitDamage && relicUnitDamage == o.relicUnitDamage &&
               relicRaceAttack == o.relicRaceAttack && SameHit(archonHit, o.archonHit) &&
               SameHit(heroHit, o.heroHit) && turretBlast == o.turretBlast;
    }
};

std::ostream& operator<<(std::ostream& out, const Figures& f) {
    return out << "attack " << f.attack << ", archon " << f.archon.chance << "/" << f.archon.multiplier
               << ", hero " << f.hero.chance << "/" << f.hero.multiplier << ", damage " << f.archonDamage
               << " " << f.heroDamage << " " << f.criticalDamage << ", minions' unit damage "
               << f.minionUnitDamage << ", relics " << f.relicUnitDamage << " " << f.relicRaceAttack
               << ", hit " << f.archonHit.finalDamage << (f.archonHit.isCritical ? " critical" : "")
               << ", the hero's " << f.heroHit.finalDamage << (f.heroHit.isCritical ? " critical" : "")
               << ", blast " << f.turretBlast;
}

// A unit's hit on a seed of its own: the roll is the same for every calculator, and the game's
// source goes on as it was.
DamageResult SeededHit(DamageCalculationManager& calculator, EUnitType unit, bool steampack = false) {
    engine::Random& source = engine::Random::Global();
    const engine::Random saved = source;
    source = engine::Random(29);
    const DamageResult hit = calculator.CalculateUnitDamage(unit, 1, 0, {}, steampack, false, 1);
    source = saved;
    return hit;
}

Figures Read(DamageCalculationManager& calculator) {
    Figures figures;
    figures.attack = calculator.BaseAttackPower();
    figures.archon = calculator.GetUnitCriticalInfo(EUnitType::Archon, 0, false, false);
    figures.hero = calculator.GetUnitCriticalInfo(EUnitType::Marine, 0, false, false);
    figures.archonDamage = calculator.CalculateBaseDamageOnly(EUnitType::Archon, 1, 0, {}, false, false);
    figures.heroDamage = calculator.CalculateBaseDamageOnly(EUnitType::Marine, 1, 0, {}, false, false);
    DamageCalculationData sure(EUnitType::Archon, figures.attack, 1);
    sure.criticalChance = 2;
    sure.criticalMultiplier = 2;
    figures.criticalDamage = calculator.CalculateDamageWithAdvancedFormula(sure).finalDamage;
    figures.minionUnitDamage = calculator.GetMinionUnitDamageBonusPercent();
    figures.relicUnitDamage = calculator.GetRelicUnitDamageBonus(EUnitType::Archon);
    figures.relicRaceAttack = calculator.GetRelicTypeAttackBonus(EUnitType::Archon);
    figures.archonHit = SeededHit(calculator, EUnitType::Archon);
    figures.heroHit = SeededHit(calculator, EUnitType::Marine);
    figures.turretBlast = calculator.CalculateExplosionDamage(EUnitType::Turret, 1, {}, false);
    return figures;
}

class KeptBonusesTest : public GateTest {
protected:
    KeptBonusesTest() {
        scenes = root->CreateManager<SceneManager>(120, false);
        chipEffects = root->CreateManager<ChipEffectManager>(333, false);
        relics = root->CreateManager<RelicManager>(340, false);
        bunker = root->CreateManager<BunkerUpgradeManager>(341, false);
        bunkerSkins = root->CreateManager<BunkerSkinManager>(342, false);
        minions = root->CreateManager<MinionManager>(343, false);
        skins = root->CreateManager<SkinManager>(344, false);
        unitSkins = root->CreateManager<UnitSkinManager>(345, false);
        unitUpgrades = root->CreateManager<UnitUpgradeManager>(346, false);
        heroes = root->CreateManager<HeroUpgradeManager>(347, false);
        calculator = root->CreateManager<DamageCalculationManager>(350, false);
        chips = engine::Node::Create("Chips")->AddComponent<ChipManager>();
    }
    ~KeptBonusesTest() override {
        if (chipEffects) chipEffects->SetChipManager(nullptr);
    }

    // A relic document in which the player owns one Legendary relic at `rank`.
    static std::shared_ptr<RelicSystemSaveData> Owned(int32_t relicId, int32_t rank) {
        auto document = std::make_shared<RelicSystemSaveData>();
        document->playerRelics.push_back(std::make_shared<RelicSaveData>(
            RelicSaveData{relicId, true, ERelicGrade::Legendary, rank, 1, true, 0}));
        return document;
    }

    void StartAll() {
        server->newAccount = true;
        Start();
        chipEffects->SetChipManager(chips);
        RunUntilDone(chipEffects->InitializeAsync());
        RunUntilDone(unitUpgrades->InitializeAsync());
        RunUntilDone(calculator->InitializeAsync());
        relics->SetTablesForTest(
            {Relic()}, {{1, 6, ECurrencyType::RelicUpgradeCurrency, 0, ECurrencyType::Gold, 0}},
            {{1, ERelicGrade::Legendary, 1, 30}, {2, ERelicGrade::Legendary, 2, 45}}, {});
        relics->TakeDocument(nullptr);
        bunker->SetUpgradeData({{1, EBunkerUpgradeType::IncreaseBaseAttackPower, 5},
                                {2, EBunkerUpgradeType::IncreaseCriticalDamage, 20},
                                {3, EBunkerUpgradeType::IncreaseBaseAttackPower, 7}});
        bunkerSkins->SetTable({{.id = 51, .skinId = "bunker_a", .rank = 1, .addMaxHp = 12}});
        minions->SetTablesForTest(MinionRows(6));
        minions->SetSaveDataForTest(std::make_shared<MinionSystemSaveData>());
        skins->SetTables({{.id = 61,
                           .heroSkinId = "hero_a",
                           .targetUnit = EUnitType::Archon,
                           .effectValue1 = 40,
                           .effectValue2 = 15},
                          {.id = 62, .heroSkinId = "hero_b", .targetUnit = kAllUnits, .effectValue2 = 5}},
                         {{.id = 71, .weaponSkinId = "weapon_a", .effectValue = 25}});
        unitSkins->SetTable({{.id = 81,
                              .unitSkinId = "archon_a",
                              .targetUnit = EUnitType::Archon,
                              .effectValue1 = 30,
                              .effectType2 = ERaceDamageType::AlienDamage,
                              .effectValue2 = 20,
                              .skillValue = 10}});
        // The hero's attack grows with the player's level through this chip.
        Equip(1, EChipEffectType::AttackPowerPerPlayerLevel, 2, 1);
    }

    // One minion whose unit damage bonus grows with its grade; `secondBonus` is that of the second.
    static MinionTables MinionRows(float secondBonus) {
        MinionTables rows;
        rows.SetRows({{.id = kMinion, .rankupCurrencyType = ECurrencyType::MinionPiece_2401}}, {},
                     {{1, 10}, {2, 25}, {3, 40}},
                     {{100, EMinionRarity::Uncommon, 0, 40, 4, 10},
                      {101, EMinionRarity::Uncommon, 1, 45, secondBonus, 11},
                      {102, EMinionRarity::Rare, 1, 50, 9, 12}},
                     {}, {});
        return rows;
    }

    // The hero's first rank: steps of damage and of critical rate, by the rates given.
    static HeroUpgradeDataSO HeroRank(float damageRate, float criticalRate) {
        HeroUpgradeDataSO row;
        row.rankID = 1;
        row.parameterTypes = {EHeroUpgradeParameter::Damage, EHeroUpgradeParameter::CriticalRate};
        row.parameterIncreaseRates = {damageRate, criticalRate};
        row.maxUpgradeCounts = {10, 10};
        row.upgradeDisplayTexts = {"option", "option"};
        row.goldCost = 100;
        row.marineKitCost = 1;
        return row;
    }

    static RelicData Relic() {
        RelicData row;
        row.id = kRelic;
        row.grade = ERelicGrade::Legendary;
        row.raceType = EUnitRaceType::Alien;
        row.unitType = EUnitType::Archon;
        row.unitDmgBase = 0.1f;
        row.unitDmgPerRank = 0.05f;
        return row;
    }

    // Buys the hero's first upgrade with saving blocked, as the tutorial does, so that no record's
    // save tells of the step and only the upgrades' own version moves; true when it was bought.
    bool BuyHeroUpgradeWithSavingBlocked() {
        saves->BlockSaving();
        wallet->SetCurrency(ECurrencyType::Gold, 100);
        wallet->SetCurrency(ECurrencyType::MarineKit, 1);
        const bool bought = heroes->UpgradeOption(1, 1);
        saves->UnblockSaving();
        return bought;
    }

    // The equipment service with one tier's rows: an epic item's line is at its maximum at 20.
    EquipmentManager* StartGear() {
        auto* gear = root->CreateManager<EquipmentManager>(301, false);
        RunUntilDone(gear->InitializeAsync());
        gear->SetTierRows({Columns(1, 10, 30, 50, 80, 120, 160)});
        gear->SetBonusValueRows({Columns(1, 0, 0, 20, 30, 40, 50)});
        return gear;
    }

    void Equip(int32_t slot, EChipEffectType type, float value, float subValue) {
        auto chip = std::make_shared<Chip>(slot, EChipRarityType::Common, EquipmentType::Weapon,
                                           std::vector<EUnitType>{}, type, value, subValue, "");
        chips->UnequipChip(EquipmentType::Weapon, slot, false);
        ASSERT_EQ(chips->EquipChip(chip, slot), ChipEquipResult::Success);
        chipEffects->RefreshAllEffects();
    }

    // What `read` gives of a calculator that keeps nothing yet.
    template <class ReadFigures>
    auto ReadFresh(ReadFigures read) {
        engine::Node* node = engine::Node::Create("FreshCalculator");
        auto* fresh = node->AddComponent<DamageCalculationManager>();
        RunUntilDone(fresh->InitializeAsync());
        const auto figures = read(*fresh);
        node->Destroy();
        Frames(1);
        return figures;
    }
    Figures Fresh() { return ReadFresh(Read); }

    struct Change {
        const char* change;
        std::function<void()> apply;
    };
    // After each change in turn the running calculator answers as one made anew, and the change
    // moved what it answers.
    template <size_t N>
    void ExpectEachChangeReachesTheNextHit(const Change (&changes)[N]) {
        for (const Change& c : changes) {
            SCOPED_TRACE(c.change);
            const Figures before = Read(*calculator);
            c.apply();
            const Figures kept = Read(*calculator);
            const Figures fresh = Fresh();
            EXPECT_NE(fresh, before) << "the change moved nothing";
            EXPECT_EQ(kept, fresh);
        }
    }

    SceneManager* scenes = nullptr;
    ChipEffectManager* chipEffects = nullptr;
    RelicManager* relics = nullptr;
    BunkerUpgradeManager* bunker = nullptr;
    BunkerSkinManager* bunkerSkins = nullptr;
    MinionManager* minions = nullptr;
    SkinManager* skins = nullptr;
    UnitSkinManager* unitSkins = nullptr;
    UnitUpgradeManager* unitUpgrades = nullptr;
    HeroUpgradeManager* heroes = nullptr;
    DamageCalculationManager* calculator = nullptr;
    ChipManager* chips = nullptr;
};

TEST_F(KeptBonusesTest, EveryChangeOfTheProgressionReachesTheNextHitAtOnce) {
    StartAll();
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool ofTheMinions = false;
    };
    const Case cases[] = {
        {"a chip of flat attack is equipped", [&] { Equip(2, EChipEffectType::AttackPowerFlat, 9, 0); }},
        {"a chip of critical damage is equipped",
         [&] { Equip(3, EChipEffectType::CriticalDamagePercent, 30, 0); }},
        // Written as the driver writes it: no event and no save go with it.
        {"the player's level rises", [&] { profile->CurrentLevel = 12; }},
        {"a relic is owned", [&] { relics->TakeDocument(Owned(kRelic, 1)); }},
        {"the relic ranks up", [&] { ASSERT_TRUE(relics->RankUpRelicFree(kRelic)); }},
        {"the relic tables are read again",
         [&] {
             relics->SetTablesForTest(
                 {}, {}, {{1, ERelicGrade::Legendary, 1, 30}, {2, ERelicGrade::Legendary, 2, 60}}, {});
         }},
        {"the bunker rises a level", [&] { bunker->SetCurrentLevel(1); }},
        {"the bunker rises to a critical level", [&] { bunker->SetCurrentLevel(2); }},
        {"the bunker's table is read again",
         [&] {
             bunker->SetUpgradeData({{1, EBunkerUpgradeType::IncreaseBaseAttackPower, 8},
                                     {2, EBunkerUpgradeType::IncreaseCriticalDamage, 20}});
         }},
        {"a bunker skin is owned",
         [&] {
             BunkerSkinSaveDataType record;
             record.unlockedSkins.push_back({"bunker_a", 51, 1, 0});
             bunkerSkins->ApplySaveRecord(record);
         }},
        {"a minion is unlocked", [&] { ASSERT_TRUE(minions->ForceUnlockMinion(kMinion)); }, true},
        {"the minion is promoted",
         [&] {
             wallet->SetCurrency(ECurrencyType::MinionPiece_2401, 50);
             auto promoted = minions->PromoteAsync(kMinion);
             RunUntilDone(promoted);
             ASSERT_TRUE(promoted.Result());
         },
         true},
        {"the minion's rarity is set", [&] { minions->SetMinionRarity(kMinion, EMinionRarity::Rare); }, true},
        {"the stored minion record is taken",
         [&] {
             auto record = std::make_shared<MinionSystemSaveData>(*minions->GetSaveData());
             record->minions.front() = std::make_shared<MinionSaveData>(*record->minions.front());
             record->minions.front()->currentRarity = EMinionRarity::Uncommon;
             record->lastDailyResetTime = kFarDailyReset;  // so that taking it saves nothing
             minions->AdoptLoadedRecord(record);
         },
         true},
        {"the minion tables are read again", [&] { minions->SetTablesForTest(MinionRows(8)); }, true},
        {"the minion rises a level",
         [&] {
             auto record = std::make_shared<MinionSystemSaveData>(*minions->GetSaveData());
             record->minions.front() = std::make_shared<MinionSaveData>(*record->minions.front());
             record->minions.front()->level = 2;
             minions->SetSaveDataForTest(record);
         },
         true},
        {"the minion is levelled up",
         [&] {
             auto levelled = minions->LevelUpAsync(kMinion);
             RunUntilDone(levelled);
             ASSERT_TRUE(levelled.Result());
         },
         true},
        {"hero and weapon skins are owned",
         [&] {
             SkinsSaveDataType record;
             record.unlockedSkins = {{61, 1, 0}, {62, 1, 0}, {71, 1, 0}};
             skins->ApplySaveRecord(record);
         }},
        {"a unit skin is owned",
         [&] {
             UnitSkinSaveDataType record;
             record.unlockedSkins.push_back({"archon_a", 81, 1, 0});
             unitSkins->ApplySaveRecord(record);
         }},
        {"the unit skin's skill is placed", [&] { RunUntilDone(unitSkins->EquipSkillAsync("archon_a", 0)); }},
        {"a unit rises a level", [&] { unitUpgrades->LoadUnitLevels({6, 1, 1, 1, 1, 1, 1, 1, 1, 11, 1}); }},
        {"the levels are reset", [&] { unitUpgrades->ResetToDefaultLevels(); }},
        {"a unit rises again", [&] { unitUpgrades->LoadUnitLevels({6, 1, 1, 1, 1, 1, 1, 1, 1, 11, 1}); }},
        // The hero's upgrade totals are kept with the upgrades' version; its level bonus comes from
        // the same counts.
        {"the hero is upgraded",
         [&] {
             HeroOptionCounts counts;
             counts.InsertOrAssign(HeroUpgradeManager::OptionKey(1, 0), 4);
             heroes->LoadProgress(1, counts);
         }},
        {"the hero's rank table is read again", [&] { heroes->SetRankTable({HeroRank(2.5f, 1.5f)}); }},
        // As in the tutorial, which blocks saving: no record's save tells of the step.
        {"a hero upgrade is bought while saving is blocked",
         [&] { ASSERT_TRUE(BuyHeroUpgradeWithSavingBlocked()); }},
        {"a unit is unlocked", [&] { gate->UnlockContent(EContentType::Unit_Thor); }},
        {"the unit is locked again", [&] { gate->LockContent(EContentType::Unit_Thor); }},
        {"a permanent frame is granted",
         [&] { RunUntilDone(gate->UnlockPermanentProfileFrame(kPermanentFrame)); }},
        {"a timed frame is granted",
         [&] {
             RunUntilDone(gate->UnlockTimedProfileFrame(kTimedFrame, clock->NowUnscaled().AddSeconds(1)));
         }},
        {"the timed frame runs out", [&] { Frames(90); }},
        {"a duel starts", [&] { scenes->CurrentGameMode = GameModeType::Vanguard; }},
        {"the duel ends", [&] { scenes->CurrentGameMode = GameModeType::Standard; }},
        // Services that go, where no version moves: the last rows, as the services stay gone.
        {"the bunker's upgrades leave the registry, still standing until the frame ends",
         [&] { root->RemoveManager(bunker); }},
        {"the unit levels' service is destroyed but stays registered",
         [&] {
             unitUpgrades->GetNode()->Destroy();
             Frames(1);
         }},
    };
    // What a listener reads as the minions announce a change of their stats (before it is saved).
    std::optional<Figures> heard;
    uint64_t heardMinions = 0;
    minions->OnPassiveStatsChanged.Connect(calculator, [&] {
        heard = Read(*calculator);
        heardMinions = minions->BonusVersion();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const Figures before = Read(*calculator);
        const uint64_t minionsBefore = minions->BonusVersion();
        heard.reset();
        c.apply();
        // The running calculator first: the fresh one's reads could set off what tells of a change.
        const Figures kept = Read(*calculator);
        const Figures fresh = Fresh();
        EXPECT_NE(fresh, before) << "the change moved nothing";
        EXPECT_EQ(kept, fresh);
        if (heard) EXPECT_EQ(*heard, fresh) << "as the change was announced";
        // A save of any record forgets every kept figure, and most changes of the minions come
        // with one; their own version must move all the same, and before they announce it.
        if (c.ofTheMinions) {
            EXPECT_NE(minions->BonusVersion(), minionsBefore);
            if (heard) EXPECT_NE(heardMinions, minionsBefore) << "as the change was announced";
        }
    }
}

// The equipment's figures: its items are shared and changed in place, also where no event or
// save goes with the change (the driver and the screens' own writes), and its tables can be read
// again; each change reaches the next hit as a calculator made anew reads it.
TEST_F(KeptBonusesTest, EveryChangeOfTheEquipmentReachesTheNextHitAtOnce) {
    StartAll();
    EquipmentManager* gear = StartGear();
    gear->SetUpgradeRows({{0, 0, 100, 1}, {1, 5, 200, 2}, {2, 15, 300, 3}});
    // Effect 6 strengthens normal and elite stages by its rank's value.
    auto tables = kBalanceTables;
    tables["EquipmentEffectData"] = R"({"datas":[{"id":1,"effectType":12},{"id":6,"effectType":6}]})";
    tables["EquipmentEffectRankData"] = R"({"datas":[{"id":1,"effectType":12,"rank":0,"value":5},
        {"id":2,"effectType":12,"rank":1,"value":20},{"id":3,"effectType":12,"rank":2,"value":30},
        {"id":4,"effectType":6,"rank":1,"value":40},{"id":5,"effectType":6,"rank":3,"value":70}]})";
    gear->LoadRefinementSystemDataFromTexts(tables);
    auto* stages = root->CreateManager<StageManager>(360, false);
    StageDataSO normalStage;
    normalStage.stageID = 2002;
    stages->CurrentStageData = &normalStage;

    auto weapon = gear->CreateEquipment(EquipmentRarity::Epic, EquipmentType::Weapon, EquipmentTier::Tier1);
    weapon->bonusOptions = {{EquipmentBonusType::ArchonAttack, 10}, {EquipmentBonusType::AllUnitsAttack, 5}};
    auto helmet = gear->CreateEquipment(EquipmentRarity::Epic, EquipmentType::Helmet, EquipmentTier::Tier1);
    helmet->bonusOptions = {{EquipmentBonusType::MarineAttack, 20}};
    const auto withTables = [&](const char* table, const char* text) {
        tables[table] = text;
        gear->LoadRefinementSystemDataFromTexts(tables);
    };
    const Change cases[] = {
        {"an item is worn", [&] { ASSERT_TRUE(gear->EquipItem(weapon)); }},
        // Written as the driver and the screens write them: no event and no save go with them.
        {"a worn item's line is rewritten",
         [&] { gear->GetEquippedItem(EquipmentType::Weapon)->SetOptionValue(0, 30); }},
        {"a worn item's line takes another stat",
         [&] {
             gear->GetEquippedItem(EquipmentType::Weapon)->SetOptionStat(1, EquipmentBonusType::HumanAttack);
         }},
        {"a worn item's attack is rewritten",
         [&] { gear->GetEquippedItem(EquipmentType::Weapon)->attackPower = 77; }},
        {"a worn item's effect is rolled",
         [&] {
             gear->GetEquippedItem(EquipmentType::Weapon)->equipmentEffect =
                 EquipmentEffectInstance{1, EEquipmentEffectType::CurrentPartBonusStatAdd};
         }},
        {"the bonus maxima are read again, so the lines earn stars",
         [&] { gear->SetBonusValueRows({Columns(1, 0, 0, 5, 30, 40, 50)}); }},
        {"a worn item gains a line, a star more",
         [&] {
             gear->GetEquippedItem(EquipmentType::Weapon)
                 ->bonusOptions.push_back({EquipmentBonusType::AlienAttack, 5});
         }},
        {"the effects' values are read again",
         [&] {
             withTables("EquipmentEffectRankData", R"({"datas":[{"id":1,"effectType":12,"rank":0,"value":5},
                 {"id":2,"effectType":12,"rank":1,"value":20},{"id":3,"effectType":12,"rank":2,"value":30},
                 {"id":6,"effectType":12,"rank":3,"value":50},
                 {"id":4,"effectType":6,"rank":1,"value":40},{"id":5,"effectType":6,"rank":3,"value":70}]})");
         }},
        {"a worn item's rarity changes",
         [&] { gear->GetEquippedItem(EquipmentType::Weapon)->rarity = EquipmentRarity::Rare; }},
        {"the rarities that carry effects are read again",
         [&] {
             withTables("EquipmentBonusSlotData", R"({"datas":[{"rarity":2,"hasEquipmentEffect":true},
                 {"rarity":3,"hasEquipmentEffect":true}]})");
         }},
        {"the worn item's rarity rises again",
         [&] { gear->GetEquippedItem(EquipmentType::Weapon)->rarity = EquipmentRarity::Epic; }},
        {"a worn item's effect changes to the stage's",
         [&] {
             gear->GetEquippedItem(EquipmentType::Weapon)->equipmentEffect =
                 EquipmentEffectInstance{6, EEquipmentEffectType::NormalEliteStageDamage};
         }},
        {"a second item is worn", [&] { ASSERT_TRUE(gear->EquipItem(helmet)); }},
        {"a slot's enhancement rises",
         [&] { gear->EnhancementData().SetEnhancementLevel(EquipmentType::Helmet, 1); }},
        {"the upgrade rows are read again",
         [&] { gear->SetUpgradeRows({{0, 0, 100, 1}, {1, 9, 200, 2}, {2, 15, 300, 3}}); }},
        {"the worn item's tier changes",
         [&] { gear->GetEquippedItem(EquipmentType::Weapon)->tier = EquipmentTier::Tier2; }},
    };
    ExpectEachChangeReachesTheNextHit(cases);
    stages->CurrentStageData = nullptr;
}

// A volley's hits compare the worn items with their stamp at the first of them; once it closes,
// the next hit compares them again, and inside it a manager that comes is read at once.
TEST_F(KeptBonusesTest, AVolleyComparesTheEquipmentAtItsFirstHitAndTheHitAfterItAgain) {
    StartAll();
    auto* gear = root->CreateManager<EquipmentManager>(301, false);
    RunUntilDone(gear->InitializeAsync());
    auto weapon = gear->CreateEquipment(EquipmentRarity::Epic, EquipmentType::Weapon, EquipmentTier::Tier1);
    weapon->attackPower = 40;
    ASSERT_TRUE(gear->EquipItem(weapon));
    const Figures before = Read(*calculator);
    {
        const DamageCalculationManager::Volley volley(calculator);
        Read(*calculator);
        gear->GetEquippedItem(EquipmentType::Weapon)->attackPower = 90;
        Read(*calculator);
    }
    const Figures after = Read(*calculator);
    const Figures fresh = Fresh();
    EXPECT_NE(fresh, before) << "the change moved nothing";
    EXPECT_EQ(after, fresh);

    // Other equipment, set up beforehand, takes the first's place in a volley's midst: its items
    // are read, and the first's are not kept.
    auto* other = engine::Node::Create("OtherEquipment")->AddComponent<EquipmentManager>();
    RunUntilDone(other->InitializeAsync());
    auto sword = other->CreateEquipment(EquipmentRarity::Epic, EquipmentType::Weapon, EquipmentTier::Tier1);
    sword->attackPower = 15;
    ASSERT_TRUE(other->EquipItem(sword));
    {
        const DamageCalculationManager::Volley volley(calculator);
        Read(*calculator);
        root->RemoveManager(gear);
        root->RegisterManager(other, "EquipmentManager");
        const Figures inVolley = Read(*calculator);
        const Figures withOther = Fresh();
        EXPECT_NE(withOther, fresh) << "the other equipment moved nothing";
        EXPECT_EQ(inVolley, withOther);
    }
}

// A volley checks the sources in full at its first hit; what a hit's consequences can change
// before the next one (a chip taken, a relic or a unit raised, a service gone) reaches that next
// hit all the same.
TEST_F(KeptBonusesTest, AChangeBetweenTwoHitsOfAVolleyReachesTheSecond) {
    StartAll();
    relics->TakeDocument(Owned(kRelic, 1));
    const DamageCalculationManager::Volley volley(calculator);
    const Change changes[] = {
        {"a chip of flat attack is equipped", [&] { Equip(2, EChipEffectType::AttackPowerFlat, 9, 0); }},
        {"the relic ranks up", [&] { ASSERT_TRUE(relics->RankUpRelicFree(kRelic)); }},
        {"a unit rises a level", [&] { unitUpgrades->LoadUnitLevels({6, 1, 1, 1, 1, 1, 1, 1, 1, 11, 1}); }},
        // No version moves with it, only the registry.
        {"the relics leave", [&] { root->RemoveManager(relics); }},
    };
    ExpectEachChangeReachesTheNextHit(changes);
}

// A volley's later hits of one unit and side take the moment's terms that its first hit worked
// out: a timed buff that starts or ends between two of them, or the clock passing a buff's end,
// reaches the next hit of each unit and side as it reaches a hit outside a volley.
TEST_F(KeptBonusesTest, ATimedBuffThatStartsOrEndsBetweenTwoHitsOfAVolleyReachesTheNext) {
    StartAll();
    // The minions' buff reaches the Archon's hits, the flame's the Turret's; one of each side.
    const auto hits = [&] {
        std::vector<DamageResult> each;
        for (const bool opponent : {false, true})
            for (const EUnitType unit : {EUnitType::Archon, EUnitType::Turret}) {
                engine::Random& source = engine::Random::Global();
                const engine::Random saved = source;
                source = engine::Random(29);
                each.push_back(calculator->CalculateUnitDamage(unit, 1, 0, {}, false, opponent, 1));
                source = saved;
            }
        return each;
    };
    const Change changes[] = {
        {"the minions' buff starts", [&] { calculator->ApplyMinionHeroBuff(20, 0, 40, 60); }},
        {"the flame's buff starts", [&] { calculator->ApplyFlameDamageBuff(30, 0.05f); }},
        {"the clock passes the flame's end", [&] { Frames(6); }},
        {"the minions' buff ends", [&] { calculator->ClearMinionHeroBuff(); }},
    };
    const auto play = [&](bool inAVolley) {
        std::optional<DamageCalculationManager::Volley> volley;
        if (inAVolley) volley.emplace(calculator);
        std::vector<std::vector<DamageResult>> seen{hits()};
        for (const Change& c : changes) {
            c.apply();
            seen.push_back(hits());
        }
        return seen;
    };
    const auto outside = play(false), inside = play(true);
    for (size_t step = 0; step < outside.size(); ++step) {
        SCOPED_TRACE(step == 0 ? "before the changes" : changes[step - 1].change);
        if (step > 0) {
            bool moved = false;
            for (size_t hit = 0; hit < outside[step].size(); ++hit)
                moved = moved || !Figures::SameHit(outside[step][hit], outside[step - 1][hit]);
            EXPECT_TRUE(moved) << "the change moved nothing";
        }
        for (size_t hit = 0; hit < outside[step].size(); ++hit)
            EXPECT_TRUE(Figures::SameHit(inside[step][hit], outside[step][hit])) << "hit " << hit;
    }
}

// A volley checks the sources in full at its first hit, not on what the volley before it found: the
// player's level, a plain field that moves no version, changed between two volleys reaches the
// second.
TEST_F(KeptBonusesTest, EachVolleyChecksTheSourcesAtItsOwnFirstHit) {
    StartAll();
    const auto inAVolley = [](DamageCalculationManager& of) {
        const DamageCalculationManager::Volley volley(&of);
        return Read(of);
    };
    const Figures before = inAVolley(*calculator);
    profile->CurrentLevel = 12;
    const Figures after = inAVolley(*calculator);  // before a calculator made anew moves the registry
    const Figures fresh = Fresh();
    EXPECT_NE(fresh, before) << "the change moved nothing";
    EXPECT_EQ(after, fresh);
}

// A calculation looks each service up once and holds it while it is open; the next one looks
// again, so a service that has left since is not read, and one that has come is.
TEST_F(KeptBonusesTest, EachHitFindsTheServicesThatStandAtIt) {
    StartAll();
    relics->TakeDocument(Owned(kRelic, 1));
    SkinsSaveDataType skinRecord;
    skinRecord.unlockedSkins = {{61, 1, 0}, {62, 1, 0}, {71, 1, 0}};
    skins->ApplySaveRecord(skinRecord);
    UnitSkinSaveDataType unitSkinRecord;
    unitSkinRecord.unlockedSkins.push_back({"archon_a", 81, 1, 0});
    unitSkins->ApplySaveRecord(unitSkinRecord);
    ASSERT_TRUE(minions->ForceUnlockMinion(kMinion));
    unitUpgrades->LoadUnitLevels({6, 1, 1, 1, 1, 1, 1, 1, 1, 11, 1});
    HeroOptionCounts counts;
    counts.InsertOrAssign(HeroUpgradeManager::OptionKey(1, 0), 4);
    heroes->LoadProgress(1, counts);
    EquipmentManager* gear = nullptr;
    const Change cases[] = {
        {"equipment is worn",
         [&] {
             gear = root->CreateManager<EquipmentManager>(301, false);
             RunUntilDone(gear->InitializeAsync());
             auto weapon =
                 gear->CreateEquipment(EquipmentRarity::Epic, EquipmentType::Weapon, EquipmentTier::Tier1);
             weapon->attackPower = 40;
             weapon->bonusOptions = {{EquipmentBonusType::ArchonAttack, 10}};
             ASSERT_TRUE(gear->EquipItem(weapon));
         }},
        {"the relics leave", [&] { root->RemoveManager(relics); }},
        {"the hero and weapon skins leave", [&] { root->RemoveManager(skins); }},
        {"the unit skins leave", [&] { root->RemoveManager(unitSkins); }},
        {"the minions leave", [&] { root->RemoveManager(minions); }},
        {"the hero upgrades leave", [&] { root->RemoveManager(heroes); }},
        {"the unit levels leave", [&] { root->RemoveManager(unitUpgrades); }},
        {"the equipment leaves", [&] { root->RemoveManager(gear); }},
    };
    ExpectEachChangeReachesTheNextHit(cases);
}

// The figures kept for one unit or race are its own: read for two units of different races in
// turn, each answers as the services do for that unit (a calculator made anew keeps them the
// same way, so only the services tell a figure read under another unit's key).
TEST_F(KeptBonusesTest, EachUnitAndRaceKeepsItsOwnFigures) {
    StartAll();
    relics->TakeDocument(Owned(kRelic, 1));
    auto* gear = root->CreateManager<EquipmentManager>(301, false);
    RunUntilDone(gear->InitializeAsync());
    auto weapon = gear->CreateEquipment(EquipmentRarity::Epic, EquipmentType::Weapon, EquipmentTier::Tier1);
    weapon->bonusOptions = {{EquipmentBonusType::ArchonAttack, 10}, {EquipmentBonusType::MarineAttack, 20}};
    ASSERT_TRUE(gear->EquipItem(weapon));
    struct Of {
        float relicUnit, relicRace, equipmentUnit;
    };
    const auto services = [&](EUnitType unit) {
        return Of{relics->GetUnitDamageBonus(unit),
                  relics->GetTypeDamageBonus(calculator->GetUnitRaceType(unit)),
                  gear->GetUnitSpecificAttackBonus(unit)};
    };
    const Of archon = services(EUnitType::Archon), marine = services(EUnitType::Marine);
    ASSERT_NE(archon.relicUnit, marine.relicUnit);
    ASSERT_NE(archon.relicRace, marine.relicRace);
    ASSERT_NE(archon.equipmentUnit, marine.equipmentUnit);
    for (EUnitType unit : {EUnitType::Archon, EUnitType::Marine, EUnitType::Archon, EUnitType::Marine}) {
        SCOPED_TRACE(engine::EnumName(unit));
        const Of& expected = unit == EUnitType::Archon ? archon : marine;
        EXPECT_EQ(calculator->GetRelicUnitDamageBonus(unit), expected.relicUnit);
        EXPECT_EQ(calculator->GetRelicTypeAttackBonus(unit), expected.relicRace);
        EXPECT_EQ(calculator->GetEquipmentUnitSpecificAttackBonus(unit), expected.equipmentUnit);
    }
}

// A hit may come before the calculator has read the upgrade tables (the combat power of a screen
// shown early): it finds no level bonus then, and the one read once the tables are in replaces it.
TEST_F(KeptBonusesTest, ALevelBonusReadBeforeTheUpgradeTablesIsForgottenWhenTheyAreRead) {
    StartAll();
    unitUpgrades->LoadUnitLevels({6, 1, 1, 1, 1, 1, 1, 1, 1, 11, 1});
    engine::Node* node = engine::Node::Create("EarlyCalculator");
    auto* early = node->AddComponent<DamageCalculationManager>();
    const float untabled = early->CalculateBaseDamageOnly(EUnitType::Archon, 1, 0, {}, false, false);
    RunUntilDone(early->InitializeAsync());
    const Figures read = Read(*early);
    node->Destroy();
    Frames(1);
    const Figures fresh = Fresh();
    EXPECT_NE(untabled, fresh.archonDamage) << "the level gave no bonus";
    EXPECT_EQ(read, fresh);
}

// A blast's level bonus is kept beside the unit's plain one: a level up, a reset and the tables read
// again each reach the next blast as a calculator made anew reads it, and the blast takes the
// splash damage's bonus, not the plain one read just before.
TEST_F(KeptBonusesTest, ABlastsLevelBonusFollowsTheUnitsLevel) {
    StartAll();
    // The Turret's tables give its splash damage the same bonus as its plain damage at every level:
    // here the splash bonus is set apart, so that a blast given the plain one shows.
    auto resources = Managers::Find<ResourceManager>();
    ASSERT_TRUE(resources);
    for (const auto& row : resources->LoadAllCached<BaseUpgradeDataSO>(UnitUpgradeManager::kUpgradeRowsPath))
        if (row && row->unitType == EUnitType::Turret)
            row->parametersJson = fmt::format(
                R"({{"parameters":[{{"name":"damage","value":"{}"}},{{"name":"splashDamage","value":"{}"}}]}})",
                row->GetParameterValue("damage").value_or("0"), 0.05f * float(row->level));
    RunUntilDone(calculator->InitializeAsync());
    const auto blast = [](DamageCalculationManager& of) {
        (void)of.CalculateBaseDamageOnly(EUnitType::Turret, 1, 0, {}, false, false);
        return of.CalculateExplosionDamage(EUnitType::Turret, 1, {}, false);
    };
    const auto splashOfTheTables = [](DamageCalculationManager& of) {
        return of.CalculateExplosionDamageWithMultiplier(
            EUnitType::Turret, of.GetUnitUpgradeMultiplierFromCache(EUnitType::Turret, "splashDamage"), 1, {},
            false);
    };
    ASSERT_GT(blast(*calculator), 0) << "the Turret's blasts strike";
    const Change changes[] = {
        {"the Turret rises a level",
         [&] { unitUpgrades->LoadUnitLevels({1, 1, 1, 1, 1, 1, 9, 1, 1, 1, 1}); }},
        {"the levels are reset", [&] { unitUpgrades->ResetToDefaultLevels(); }},
        {"it rises again and the tables are read again",
         [&] {
             unitUpgrades->LoadUnitLevels({1, 1, 1, 1, 1, 1, 5, 1, 1, 1, 1});
             RunUntilDone(calculator->InitializeAsync());
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.change);
        const float before = blast(*calculator);
        c.apply();
        const float fresh = ReadFresh(blast);
        EXPECT_NE(fresh, before) << "the change moved nothing";
        EXPECT_EQ(blast(*calculator), fresh);
        EXPECT_EQ(blast(*calculator), splashOfTheTables(*calculator));
    }
    resources->ClearCache();  // the rows changed above
}

// A blast keeps terms of its own for each unit and each use of the random chips: one worked out
// after another takes its own, as a calculator that asks it alone does.
TEST_F(KeptBonusesTest, EachUnitsBlastWithAndWithoutTheRandomChipsKeepsTermsOfItsOwn) {
    StartAll();
    struct Blast {
        EUnitType unit;
        bool randomChips;
        float operator()(DamageCalculationManager& of) const {
            engine::Random& source = engine::Random::Global();
            const engine::Random saved = source;
            source = engine::Random(29);
            const float value = randomChips
                                    ? of.CalculateExplosionDamage(unit, 1, {}, false)
                                    : of.CalculateExplosionDamageWithMultiplier(unit, 0, 1, {}, false);
            source = saved;
            return value;
        }
    };
    const Blast blasts[] = {{EUnitType::Turret, true},
                            {EUnitType::Turret, false},
                            {EUnitType::Marauder, true},
                            {EUnitType::Marauder, false}};
    const float turretWithoutTheChip = ReadFresh(blasts[0]);
    Equip(2, EChipEffectType::AllDamageRandomRange, 10, 30);
    ASSERT_NE(ReadFresh(blasts[0]), turretWithoutTheChip) << "the random chip added nothing";
    ASSERT_NE(ReadFresh(blasts[0]), ReadFresh(blasts[2])) << "the units' blasts are alike";
    for (const Blast& first : blasts)
        for (const Blast& then : blasts) {
            if (&first == &then) continue;
            SCOPED_TRACE(fmt::format("{} {} then {} {}", engine::EnumName(first.unit), first.randomChips,
                                     engine::EnumName(then.unit), then.randomChips));
            const auto both = [&](DamageCalculationManager& of) {
                (void)first(of);
                return then(of);
            };
            EXPECT_EQ(ReadFresh(both), ReadFresh(then));
        }
}

// A unit's race comes from its row, which the resource service gives; the chip walk kept for the
// unit counts a race chip by the race it reads at the hit, also when no version moved with it.
TEST_F(KeptBonusesTest, AUnitsChipWalkFollowsTheRaceItReads) {
    StartAll();
    ASSERT_EQ(calculator->GetUnitRaceType(EUnitType::Archon), EUnitRaceType::Alien);
    Equip(2, EChipEffectType::AlienRaceDamagePercent, 8, 0);
    const float ofItsRace = calculator->GetChipPercentageDamageModifiersFast(EUnitType::Archon, "", false);
    root->RemoveManager(root->GetManager<ResourceManager>().Get());
    ASSERT_EQ(calculator->GetUnitRaceType(EUnitType::Archon), EUnitRaceType::None);
    EXPECT_NEAR(calculator->GetChipPercentageDamageModifiersFast(EUnitType::Archon, "", false),
                ofItsRace - 0.08f, 1e-6f);
}

// The hero's hit reads its steampack at the hit: one with it after one without takes its bonus,
// and one without it after one with it takes none.
TEST_F(KeptBonusesTest, TheHerosHitTakesItsSteampackAtTheHit) {
    StartAll();
    HeroUpgradeDataSO rank = HeroRank(2, 1);
    rank.parameterTypes = {EHeroUpgradeParameter::Damage, EHeroUpgradeParameter::SteampackDamage,
                           EHeroUpgradeParameter::SteampackCritRate};
    rank.parameterIncreaseRates = {2, 1, 4};
    rank.maxUpgradeCounts = {10, 10, 10};
    rank.upgradeDisplayTexts = {"option", "option", "option"};
    heroes->SetRankTable({rank});
    HeroOptionCounts counts;
    counts.InsertOrAssign(HeroUpgradeManager::OptionKey(1, 0), 3);
    counts.InsertOrAssign(HeroUpgradeManager::OptionKey(1, 1), 5);
    counts.InsertOrAssign(HeroUpgradeManager::OptionKey(1, 2), 2);
    heroes->LoadProgress(1, counts);
    const auto fresh = [&](bool steampack) {
        return ReadFresh(
            [&](DamageCalculationManager& c) { return SeededHit(c, EUnitType::Marine, steampack); });
    };
    const DamageResult without = fresh(false), with = fresh(true);
    EXPECT_EQ(without.calculationData.steampackDamageBonus, 0);
    EXPECT_GT(with.calculationData.steampackDamageBonus, 0) << "the steampack moved nothing";
    EXPECT_GT(with.calculationData.criticalChance, without.calculationData.criticalChance);
    for (bool steampack : {false, true, false, true}) {
        SCOPED_TRACE(steampack ? "with the steampack" : "without it");
        EXPECT_TRUE(Figures::SameHit(SeededHit(*calculator, EUnitType::Marine, steampack),
                                     steampack ? with : without));
    }
    // A steampack upgrade bought after both were kept (saving blocked, so that only the upgrades'
    // version moves) reaches the next hit with the steampack, and the level bonus that every
    // upgrade raises reaches both.
    ASSERT_TRUE(BuyHeroUpgradeWithSavingBlocked());
    const DamageResult withMore = fresh(true), withoutAfter = fresh(false);
    EXPECT_GT(withMore.calculationData.steampackDamageBonus, with.calculationData.steampackDamageBonus);
    EXPECT_GT(withoutAfter.calculationData.upgradeMultiplier, without.calculationData.upgradeMultiplier);
    for (bool steampack : {true, false}) {
        SCOPED_TRACE(steampack ? "with the steampack, after the upgrade" : "without it, after the upgrade");
        EXPECT_TRUE(Figures::SameHit(SeededHit(*calculator, EUnitType::Marine, steampack),
                                     steampack ? withMore : withoutAfter));
    }
}

// A unit's hit keeps what it takes from its row from hit to hit: the next hit reads the race and
// critical figures the row gives then, also when the registry stands (the resource service
// destroyed but still registered, so that no version moves).
TEST_F(KeptBonusesTest, AUnitsNextHitTakesWhatItsRowGivesThen) {
    StartAll();
    relics->TakeDocument(Owned(kRelic, 1));                   // race attack for the Archon's race
    Equip(2, EChipEffectType::AlienRaceDamagePercent, 8, 0);  // and a chip of it
    const DamageResult withRow = SeededHit(*calculator, EUnitType::Archon);
    ASSERT_EQ(SeededHit(*calculator, EUnitType::Archon).finalDamage, withRow.finalDamage);
    root->GetManager<ResourceManager>()->GetNode()->Destroy();
    Frames(1);
    ASSERT_EQ(calculator->GetUnitRaceType(EUnitType::Archon), EUnitRaceType::None);
    const DamageCalculationData kept = SeededHit(*calculator, EUnitType::Archon).calculationData;
    const DamageCalculationData fresh = ReadFresh(
        [](DamageCalculationManager& c) { return SeededHit(c, EUnitType::Archon).calculationData; });
    EXPECT_NE(fresh.percentageModifiers, withRow.calculationData.percentageModifiers)
        << "the race moved nothing";
    // The tables read at the start (the attack and level multipliers) are the running one's own.
    EXPECT_EQ(kept.baseAttackPower, fresh.baseAttackPower);
    EXPECT_EQ(kept.percentageModifiers, fresh.percentageModifiers);
    EXPECT_EQ(kept.criticalChance, fresh.criticalChance);
    EXPECT_EQ(kept.criticalMultiplier, fresh.criticalMultiplier);
}

// The units' rows come from the resource service's cache, one of the kept figures' sources: a row
// that leaves the cache, or is found in it again, reaches the next hit, in a volley or out of one.
TEST_F(KeptBonusesTest, AUnitsNextHitFollowsItsRowThroughTheResourceCache) {
    StartAll();
    relics->TakeDocument(Owned(kRelic, 1));                   // race attack for the Archon's race
    Equip(2, EChipEffectType::AlienRaceDamagePercent, 8, 0);  // and a chip of it
    const auto hit = [](DamageCalculationManager& c) {
        return SeededHit(c, EUnitType::Archon).calculationData;
    };
    // What the row gives a hit; the attack multiplier is of the tables read at the calculator's start.
    const auto expectRowsTerms = [](const DamageCalculationData& a, const DamageCalculationData& b) {
        EXPECT_EQ(a.baseAttackPower, b.baseAttackPower);
        EXPECT_EQ(a.percentageModifiers, b.percentageModifiers);
        EXPECT_EQ(a.criticalChance, b.criticalChance);
        EXPECT_EQ(a.criticalMultiplier, b.criticalMultiplier);
    };
    for (const bool inVolley : {false, true}) {
        SCOPED_TRACE(inVolley ? "in a volley" : "out of one");
        std::optional<DamageCalculationManager::Volley> volley;
        if (inVolley) volley.emplace(calculator);
        const DamageCalculationData withRow = hit(*calculator);
        MissingTable missing(std::string(UnitRow::FixedPath(EUnitType::Archon)), "nowhere/archon");
        const DamageCalculationData without = hit(*calculator), fresh = ReadFresh(hit);
        EXPECT_NE(fresh.percentageModifiers, withRow.percentageModifiers) << "the race moved nothing";
        expectRowsTerms(without, fresh);
        missing.Restore();
        expectRowsTerms(hit(*calculator), withRow);
    }
}

// A row missing at one hit and loaded at a later one adds to the resource service's cache, which
// moves none of its versions: only a row found stands with the kept figures, so the later hit
// reads the row, in a volley or out of one.
TEST_F(KeptBonusesTest, AUnitsRowLoadedAfterAHitWithoutItReachesTheNext) {
    StartAll();
    relics->TakeDocument(Owned(kRelic, 1));                   // race attack for the Archon's race
    Equip(2, EChipEffectType::AlienRaceDamagePercent, 8, 0);  // and a chip of it
    const std::string path(UnitRow::FixedPath(EUnitType::Archon));
    const std::string assets = ResourceManager::ResolvePath(path);
    for (const bool inVolley : {false, true}) {
        SCOPED_TRACE(inVolley ? "in a volley" : "out of one");
        std::optional<DamageCalculationManager::Volley> volley;
        if (inVolley) volley.emplace(calculator);
        const DamageCalculationData withRow = SeededHit(*calculator, EUnitType::Archon).calculationData;
        MissingTable missing(path, "nowhere/archon");
        const DamageCalculationData without = SeededHit(*calculator, EUnitType::Archon).calculationData;
        ASSERT_NE(without.percentageModifiers, withRow.percentageModifiers) << "the race moved nothing";
        ResourceManager::RegisterAlias(path, assets);  // found again, with nothing cached dropped
        const DamageCalculationData found = SeededHit(*calculator, EUnitType::Archon).calculationData;
        EXPECT_EQ(found.percentageModifiers, withRow.percentageModifiers);
        EXPECT_EQ(found.criticalChance, withRow.criticalChance);
        EXPECT_EQ(found.criticalMultiplier, withRow.criticalMultiplier);
    }
}

// A hit's flat attack is kept for the unit's race, which its row gives with no version of its own,
// and from the calculator's base attack: a hit reads the race it reads then and the base as set.
TEST_F(KeptBonusesTest, AHitsFlatAttackFollowsTheRaceItReadsAndTheBaseAttack) {
    StartAll();
    relics->TakeDocument(Owned(kRelic, 1));  // race attack for the Archon's race
    const auto hit = [&] {
        return calculator->CalculateBaseDamageOnly(EUnitType::Archon, 1, 0, {}, false, false);
    };
    const float before = hit();
    calculator->SetBaseDamage(calculator->PureBaseAttackPower() + 30);
    const float ofItsRace = hit();
    EXPECT_GT(ofItsRace, before) << "the base attack set moved nothing";
    root->RemoveManager(root->GetManager<ResourceManager>().Get());
    ASSERT_EQ(calculator->GetUnitRaceType(EUnitType::Archon), EUnitRaceType::None);
    EXPECT_LT(hit(), ofItsRace) << "the race attack of a race the unit no longer reads";
}

// In a duel the chip figures come from two sets: each side keeps its own, read as one made anew.
TEST_F(KeptBonusesTest, EachSideOfADuelKeepsItsOwnChipFigures) {
    StartAll();
    scenes->CurrentGameMode = GameModeType::Vanguard;
    const auto chip = [](EChipEffectType type, float value) {
        return Chip(1, EChipRarityType::Common, EquipmentType::Weapon, {}, type, value, 0, "");
    };
    const std::vector<Chip> mine{
        chip(EChipEffectType::CriticalRatePercent, 10), chip(EChipEffectType::CriticalDamagePercent, 20),
        chip(EChipEffectType::AttackPowerFlat, 5), chip(EChipEffectType::AllDamagePercent, 3),
        chip(EChipEffectType::BunkerProximityDamagePercent, 10)};
    const std::vector<Chip> theirs{
        chip(EChipEffectType::CriticalRatePercent, 40), chip(EChipEffectType::CriticalDamagePercent, 70),
        chip(EChipEffectType::AttackPowerFlat, 50), chip(EChipEffectType::AllDamagePercent, 9),
        chip(EChipEffectType::BunkerProximityDamagePercent, 30)};
    chipEffects->SetVanguardChipContext(&mine, &theirs);
    auto* bases = root->CreateManager<BaseSystemManager>(361, false);
    RunUntilDone(bases->InitializeAsync());
    RunUntilDone(bases->CreateBaseAsync(1));
    ASSERT_NE(bases->CurrentBase(), nullptr);
    const engine::Vec2 nearTheBunker = bases->BasePosition() + engine::Vec2{0, 7};

    struct Sides {
        CriticalInfo own, opponent;
        float ownAttack = 0, opponentAttack = 0;
        float ownWalk = 0, opponentWalk = 0;  // the chips' percentages of a hit
        float ownProximity = 0, opponentProximity = 0;
    };
    const auto read = [&](DamageCalculationManager& calc) {
        Sides sides;
        sides.own = calc.GetUnitCriticalInfo(EUnitType::Archon, 0, false, false);
        sides.opponent = calc.GetUnitCriticalInfo(EUnitType::Archon, 0, false, true);
        {
            OpponentSetScope side(chipEffects, true);
            sides.opponentAttack = calc.BaseAttackPower();
            sides.opponentWalk = calc.GetChipPercentageDamageModifiersFast(EUnitType::Archon, "", false);
            sides.opponentProximity = calc.CalculateDistanceBasedDamageMultiplier(nearTheBunker);
        }
        sides.ownAttack = calc.BaseAttackPower();
        sides.ownWalk = calc.GetChipPercentageDamageModifiersFast(EUnitType::Archon, "", false);
        sides.ownProximity = calc.CalculateDistanceBasedDamageMultiplier(nearTheBunker);
        return sides;
    };
    read(*calculator);  // what each side reads is kept now
    const Sides kept = read(*calculator);
    const Sides anew = ReadFresh(read);

    EXPECT_NE(anew.own.chance, anew.opponent.chance);
    EXPECT_NE(anew.own.multiplier, anew.opponent.multiplier);
    EXPECT_NE(anew.ownAttack, anew.opponentAttack);
    EXPECT_NE(anew.ownWalk, anew.opponentWalk);
    EXPECT_NE(anew.ownProximity, anew.opponentProximity);
    EXPECT_EQ(kept.own.chance, anew.own.chance);
    EXPECT_EQ(kept.own.multiplier, anew.own.multiplier);
    EXPECT_EQ(kept.opponent.chance, anew.opponent.chance);
    EXPECT_EQ(kept.opponent.multiplier, anew.opponent.multiplier);
    EXPECT_EQ(kept.ownAttack, anew.ownAttack);
    EXPECT_EQ(kept.opponentAttack, anew.opponentAttack);
    EXPECT_EQ(kept.ownWalk, anew.ownWalk);
    EXPECT_EQ(kept.opponentWalk, anew.opponentWalk);
    EXPECT_EQ(kept.ownProximity, anew.ownProximity);
    EXPECT_EQ(kept.opponentProximity, anew.opponentProximity);
}

// An enemy keeps its hits' race factor from one hit to the next, but not a resisted race's: the
// equipment eases a positive resistance, and its worn items change in place with nothing to tell
// the enemy so. Each change below reaches the next hit, as it does an enemy that keeps nothing.
TEST_F(KeptBonusesTest, AResistedRacesNextHitFollowsTheWornEquipment) {
    StartAll();
    EquipmentManager* gear = StartGear();
    // Effect 1 lets the machines' hits through their resistance by its rank's value.
    auto tables = kBalanceTables;
    tables["EquipmentEffectData"] = R"({"datas":[{"id":1,"effectType":8}]})";
    tables["EquipmentEffectRankData"] = R"({"datas":[{"id":1,"effectType":8,"rank":1,"value":20},
        {"id":2,"effectType":8,"rank":2,"value":60}]})";
    gear->LoadRefinementSystemDataFromTexts(tables);
    auto weapon = gear->CreateEquipment(EquipmentRarity::Epic, EquipmentType::Weapon, EquipmentTier::Tier1);
    weapon->bonusOptions = {{EquipmentBonusType::ArchonAttack, 20}, {EquipmentBonusType::AllUnitsAttack, 5}};
    ASSERT_TRUE(gear->EquipItem(weapon));

    auto row = std::make_shared<EnemyDataSO>();
    row->enemyResist = std::vector<EUnitRaceType>{EUnitRaceType::Machine};
    row->enemyResistRate = std::vector<float>{0.5f};
    auto walker = [&] {
        auto* enemy = engine::Node::Create("Walker")->AddComponent<BaseEnemyController>();
        enemy->CurrentHealth = enemy->FinalMaxHealth = 1e6f;
        enemy->IsInitialized = true;
        enemy->EnemyData = row;
        return enemy;
    };
    BaseEnemyController* kept = walker();
    BaseEnemyController* fresh = walker();
    Equipment& worn = *gear->GetEquippedItem(EquipmentType::Weapon);
    const Change cases[] = {
        {"the worn item's effect is rolled, one star",
         [&] {
             worn.equipmentEffect =
                 EquipmentEffectInstance{1, EEquipmentEffectType::MachineTypeThroughDamage};
         }},
        {"a line reaches its maximum, two stars", [&] { worn.SetOptionValue(1, 20); }},
        {"the effect is rolled away", [&] { worn.equipmentEffect.reset(); }},
    };
    auto hit = [](BaseEnemyController* enemy) {
        enemy->TakeDamage(100, EUnitRaceType::Machine, false, EUnitType::Archon, {});
        return enemy->LastAppliedDamage;
    };
    float before = hit(kept);
    for (const Change& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        fresh->ForgetHitTerms();
        const float now = hit(fresh);
        EXPECT_NE(now, before) << "the change moved nothing";
        EXPECT_EQ(hit(kept), now);
        before = now;
    }
}

// A hit near the bunker gains the chip's percentage by its distance, and one within 2 also gains it
// once for each living enemy within 2 of the bunker (at least once). Both distances are flat in the
// all-around view and only the height difference otherwise.
TEST_F(KeptBonusesTest, AHitNearTheBunkerCountsTheLivingEnemiesCloseToIt) {
    StartAll();
    Equip(2, EChipEffectType::BunkerProximityDamagePercent, 10, 0);
    auto* stages = root->CreateManager<StageManager>(360, false);
    auto* bases = root->CreateManager<BaseSystemManager>(361, false);
    RunUntilDone(bases->InitializeAsync());
    RunUntilDone(bases->CreateBaseAsync(1));
    ASSERT_NE(bases->CurrentBase(), nullptr);
    auto* enemies = root->CreateManager<EnemyManager>(362, false);
    const engine::Vec2 bunker{0, -4};
    bases->CurrentBase()->GetNode()->SetPosition(bunker);
    ASSERT_EQ(bases->BasePosition(), bunker);

    // Close in both views: a, b (at exactly 2); in neither: c, and d is dead; close only by height:
    // e and f.
    const engine::Vec2 around[] = {{0, 1.5f}, {0, 2}, {0, 2.05f}, {0, 0.5f}, {3, 0.25f}, {1.5f, -1.5f}};
    std::vector<BaseEnemyController*> standing;
    for (engine::Vec2 at : around) {
        engine::Node* node = engine::Node::Create("Enemy");
        node->SetPosition(bunker + at);
        auto* enemy = node->AddComponent<BaseEnemyController>();
        enemy->CurrentHealth = enemy->FinalMaxHealth = 100;
        enemy->IsInitialized = true;
        enemies->RegisterEnemy(enemy);
        standing.push_back(enemy);
    }
    standing[3]->CurrentHealth = 0;

    struct Case {
        bool allAround;
        engine::Vec2 target;
        float expected;
    };
    const Case cases[] = {
        {false, {0, 20}, 1},  // 14 or more away: no bonus
        {false, {0, 7}, 1 + 0.1f * 7 / 14},
        {false, {0, 1}, 1 + 0.1f * 13 / 14 + 0.4f},
        {false, {0, -2}, 1 + 0.1f * 12 / 14 + 0.4f},
        {false, {3, 0}, 1 + 0.1f + 0.4f},
        {true, {3, 0}, 1 + 0.1f * 11 / 14},
        {true, {0, 1}, 1 + 0.1f * 13 / 14 + 0.2f},
        {true, {0, 2}, 1 + 0.1f * 12 / 14 + 0.2f},
    };
    for (const Case& c : cases) {
        stages->Is360AttackModeEnabled = c.allAround;
        EXPECT_NEAR(calculator->CalculateDistanceBasedDamageMultiplier(bunker + c.target), c.expected, 1e-5f)
            << (c.allAround ? "all around, " : "") << c.target.x << " " << c.target.y;
    }
    // With no living enemy close, a close hit still gains the percentage once.
    stages->Is360AttackModeEnabled = false;
    for (BaseEnemyController* enemy : standing) enemy->CurrentHealth = 0;
    EXPECT_NEAR(calculator->CalculateDistanceBasedDamageMultiplier(bunker + engine::Vec2{0, 1}),
                1 + 0.1f * 13 / 14 + 0.1f, 1e-5f);
}

}  // namespace
}  // namespace cb::testing
