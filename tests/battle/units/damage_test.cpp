// The damage calculator's formula, levels and parsing, the cooldown acceleration's total, and the
// floating numbers.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "battle/damage/damage_text.h"
#include "battle/damage/damage_text_manager.h"
#include "battle/damage/floating_number.h"
#include "battle/units/unit_row.h"
#include "core/assets/resource_manager.h"
#include "engine/render/camera.h"
#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "support/missing_table.h"
#include "ui/popups/combat_power_source.h"
#include "units_fixture.h"

namespace cb::testing {
namespace {

class DamageTest : public UnitsTest {};

TEST_F(DamageTest, FormulaAddsBonusesAsFractionsOnABaseOfOne) {
    auto& calculator = Get<DamageCalculationManager>();
    struct Case {
        float percentage, distance, hero, steampack, level, additional, expected;
    };
    // 70 attack, coefficient 1: the terms add their excess over 1, then the level bonus, then the
    // flat part.
    const Case cases[] = {
        {1, 1, 0, 0, 0, 0, 70},       {1.3f, 1, 0, 0, 0, 0, 91},     {1, 1.5f, 0, 0, 0, 0, 105},
        {1, 1, 0.2f, 0.1f, 0, 0, 91}, {1, 1, 0, 0, 0.25f, 0, 87.5f}, {0.5f, 1, 0, 0, 0, 10, 45},
    };
    for (const Case& c : cases) {
        DamageCalculationData data(EUnitType::Turret, 70, 1);
        data.percentageModifiers = c.percentage;
        data.distanceMultiplier = c.distance;
        data.heroUpgradeDamageBonus = c.hero;
        data.steampackDamageBonus = c.steampack;
        data.upgradeMultiplier = c.level;
        data.additionalDamage = c.additional;
        const DamageResult result = calculator.CalculateDamageWithAdvancedFormula(data);
        EXPECT_NEAR(result.baseDamage, c.expected, 1e-3f) << c.percentage << " " << c.distance;
        EXPECT_FALSE(result.isCritical);
        EXPECT_NEAR(result.finalDamage, c.expected, 1e-3f);
    }
}

TEST_F(DamageTest, CriticalHitsMultiplyAndAChanceOfZeroNeverCrits) {
    auto& calculator = Get<DamageCalculationManager>();
    DamageCalculationData sure(EUnitType::Turret, 70, 1);
    sure.upgradeMultiplier = 0;
    sure.criticalChance = 1;
    sure.criticalMultiplier = 2;
    EXPECT_TRUE(calculator.CalculateDamageWithAdvancedFormula(sure).isCritical);
    EXPECT_FLOAT_EQ(calculator.CalculateDamageWithAdvancedFormula(sure).finalDamage, 140);
    DamageCalculationData never(EUnitType::Turret, 70, 1);
    for (int i = 0; i < 200; ++i)
        EXPECT_FALSE(calculator.CalculateDamageWithAdvancedFormula(never).isCritical);
}

TEST_F(DamageTest, AUnitHitReadsItsRowAndTheFinalMultiplierScalesBothDamages) {
    auto& calculator = Get<DamageCalculationManager>();
    // The Turret's row coefficient is its "damage" field; the Thor's is its "splashDamage".
    EXPECT_FLOAT_EQ(calculator.GetUnitAttackMultiplier(EUnitType::Turret), 0.35f);
    EXPECT_FLOAT_EQ(calculator.GetUnitAttackMultiplier(EUnitType::Thor), 2.0f);
    EXPECT_FLOAT_EQ(calculator.GetUnitAttackMultiplier(EUnitType::Bunker), 1);
    EXPECT_FLOAT_EQ(calculator.BaseAttackPower(), 70);
    for (int i = 0; i < 50; ++i) {
        const DamageResult once =
            calculator.CalculateUnitDamage(EUnitType::Turret, 1, 0, {}, false, false, 1);
        const DamageResult twice =
            calculator.CalculateUnitDamage(EUnitType::Turret, 1, 0, {}, false, false, 2);
        EXPECT_NEAR(once.baseDamage, 24.5f, 1e-3f);
        EXPECT_NEAR(twice.baseDamage, 49, 1e-3f);
        EXPECT_NEAR(twice.finalDamage, twice.isCritical ? 49 * 1.5f : 49, 1e-2f);
    }
    EXPECT_FLOAT_EQ(calculator.CalculateExplosionDamage(EUnitType::Thor, 1, {}, false), 0);
    EXPECT_NEAR(calculator.CalculateExplosionDamage(EUnitType::Turret, 1, {}, false), 0.3f * 70, 1e-3f);
}

TEST_F(DamageTest, TheHeroCritsFromItsRowAndOthersWithoutARowNever) {
    auto& calculator = Get<DamageCalculationManager>();
    const CriticalInfo hero = calculator.GetUnitCriticalInfo(EUnitType::Marine, false, false);
    EXPECT_FLOAT_EQ(hero.chance, 0.08f);
    EXPECT_FLOAT_EQ(hero.multiplier, 1.6f);
    const CriticalInfo bunker = calculator.GetUnitCriticalInfo(EUnitType::Bunker, 10, false, false);
    EXPECT_FLOAT_EQ(bunker.chance, 0.1f);  // the additional 10 points alone
    EXPECT_FLOAT_EQ(bunker.multiplier, 1);
}

// Every hit reads its kind's row (race, critical figures, splash) without asking the resource
// service each time; a reload of the tables is still seen by the very next hit.
TEST_F(DamageTest, AUnitsRowIsReadAgainOnceTheTablesReload) {
    auto& calculator = Get<DamageCalculationManager>();
    const auto expectTheRow = [&](bool present) {
        for (int hit = 0; hit < 2; ++hit) {
            EXPECT_EQ(calculator.GetUnitRaceType(EUnitType::Turret),
                      present ? EUnitRaceType::Machine : EUnitRaceType::None);
            EXPECT_FLOAT_EQ(calculator.GetUnitCriticalInfo(EUnitType::Turret, false, false).chance,
                            present ? 0.05f : 0);
            EXPECT_NEAR(calculator.CalculateExplosionDamage(EUnitType::Turret, 1, {}, false),
                        present ? 0.3f * 70 : 0, 1e-3f);
        }
    };
    expectTheRow(true);
    MissingTable missing(std::string(UnitRow::Folder(EUnitType::Turret)), "tables/units/NoSuchFolder");
    expectTheRow(false);
    missing.Restore();
    expectTheRow(true);
}

// A kept row belongs to the service that handed it: a service destroyed without ever starting
// moves no version, and one made after it at the same address reads its rows for itself.
TEST_F(DamageTest, AKeptRowIsNotHandedToANewServiceAtTheOldOnesAddress) {
    auto bareService = [] {
        engine::Node* node = engine::Node::Create("Resources");
        node->SetActive(false);
        return node->AddComponent<ResourceManager>();
    };
    ResourceManager* first = bareService();
    ASSERT_TRUE(UnitRow::LoadFixed(first, EUnitType::Turret));
    const std::string turretRows(UnitRow::Folder(EUnitType::Turret));
    const std::string assets = ResourceManager::ResolvePath(turretRows);
    first->GetNode()->Destroy();
    Frames(1);
    // The rows' files are gone for the next service (the path changed without telling the cache).
    ResourceManager::RegisterAlias(turretRows, "tables/units/NoSuchFolder");
    std::vector<ResourceManager*> made;
    ResourceManager* second = nullptr;
    for (int tries = 0; tries < 16 && !second; ++tries) {
        made.push_back(bareService());
        if (made.back() == first) second = made.back();
    }
    const bool found = second && UnitRow::LoadFixed(second, EUnitType::Turret);
    ResourceManager::RegisterAlias(turretRows, assets);
    for (ResourceManager* service : made) service->GetNode()->Destroy();
    if (!second) GTEST_SKIP() << "no new service came at the old one's address";
    EXPECT_FALSE(found) << "the old service's row was handed to the new one";
}

// The combat power toast counts to the power of this moment, read from the running calculator;
// once it has stopped there is nothing to count to.
TEST_F(DamageTest, TheCombatPowerToastReadsTheRunningCalculator) {
    auto& calculator = Get<DamageCalculationManager>();
    ASSERT_TRUE(CombatPowerSource::BaseAttackPower());
    EXPECT_FLOAT_EQ(*CombatPowerSource::BaseAttackPower(), calculator.BaseAttackPower());
    calculator.Cleanup();
    EXPECT_FALSE(CombatPowerSource::BaseAttackPower());
}

TEST_F(DamageTest, LevelRulesAndInvariantNumbers) {
    const std::pair<int, float> levels[] = {{1, 0},      {6, 0.05f},  {11, 0.15f}, {16, 0.30f},
                                            {21, 0.50f}, {26, 0.75f}, {30, 0.75f}};
    for (auto [level, bonus] : levels)
        EXPECT_NEAR(DamageCalculationManager::CalculateUnitLevelBonus(level), bonus, 1e-5f);
    EXPECT_EQ(DamageCalculationManager::ParseInvariantFloat(" 0.25 "), 0.25f);
    EXPECT_EQ(DamageCalculationManager::ParseInvariantFloat("2.5e-1"), 0.25f);
    EXPECT_EQ(DamageCalculationManager::ParseInvariantFloat("0,25"), std::nullopt);
    EXPECT_EQ(DamageCalculationManager::ParseInvariantFloat(""), std::nullopt);
}

TEST_F(DamageTest, AccelerationTotalsAddExcessesAndStayWithinBounds) {
    auto& cooldowns = Get<CooldownAccelerationManager>();
    cooldowns.SetGlobalAcceleration(1.5f);
    cooldowns.SetUnitAcceleration(EUnitType::Thor, 2);
    EXPECT_FLOAT_EQ(cooldowns.GetTotalAcceleration(EUnitType::Thor, EUnitRaceType::Ancient, false), 2.5f);
    cooldowns.ResetGlobalAcceleration();
    cooldowns.SetUnitAcceleration(EUnitType::Thor, 0.05f);
    EXPECT_FLOAT_EQ(cooldowns.GetUnitAcceleration(EUnitType::Thor), 0.1f);
    EXPECT_FLOAT_EQ(cooldowns.GetTotalAcceleration(EUnitType::Thor, EUnitRaceType::Ancient, false), 0.1f);
    cooldowns.SetUnitAcceleration(EUnitType::Thor, 50);
    EXPECT_FLOAT_EQ(cooldowns.GetTotalAcceleration(EUnitType::Thor, EUnitRaceType::Ancient, false), 10);
    cooldowns.SetMinionHeroAcceleration(1.3f);
    EXPECT_NEAR(cooldowns.GetTotalAcceleration(EUnitType::Archon, EUnitRaceType::Alien, false), 1.3f, 1e-5f);
    EXPECT_FLOAT_EQ(cooldowns.GetTotalAcceleration(EUnitType::Ninja, EUnitRaceType::Human, false), 1);
    cooldowns.ResetRuntimeStateForBattle();
    EXPECT_FLOAT_EQ(cooldowns.GetTotalAcceleration(EUnitType::Thor, EUnitRaceType::Ancient, false), 1);
}

TEST_F(DamageTest, NumbersPickTheirLookAndTheSettingSilencesThem) {
    auto& texts = Get<DamageTextManager>();
    // A fire hit takes the normal look; a critical one its own, larger and in the warm yellow.
    texts.ShowDamageText(1234, {0, 2}, nullptr, EDamageTextType::Fire);
    ASSERT_NE(texts.NewestNumber(), nullptr);
    EXPECT_EQ(texts.NewestNumber()->Text(), "1.2K");
    EXPECT_EQ(texts.NewestNumber()->GetNode()->Name(), "NormalDamageNumber");
    texts.ShowDamageText(2500000, {0, 1}, nullptr, EDamageTextType::Critical);
    EXPECT_EQ(texts.NewestNumber()->Text(), "2.5M");
    EXPECT_EQ(texts.NewestNumber()->GetNode()->Name(), "CriticalDamageNumber");
    texts.ShowDamageText(999, {0, 0}, nullptr, EDamageTextType::Poison);
    EXPECT_EQ(texts.NewestNumber()->Text(), "999");
    EXPECT_EQ(texts.ActiveNumberCount(), 3u);
    EXPECT_EQ(texts.ActiveNumberCount(EDamageTextType::Critical), 1u);
    texts.SetDamageTextEnabled(false);
    texts.ShowDamageText(10, {0, 0}, nullptr, EDamageTextType::Normal);
    texts.ShowHealText(10, {0, 0});
    EXPECT_EQ(texts.ActiveNumberCount(), 3u);
    EXPECT_EQ(texts.ActiveTextCount(), 0u);
    Seconds(1.5);
    EXPECT_EQ(texts.ActiveNumberCount(), 0u);
}

// Finished numbers go back to be reused: a later volley counts only itself, each of its numbers
// once, and the newest is the last shown, however often the same numbers have risen before.
TEST_F(DamageTest, ReusedNumbersAreCountedOncePerRise) {
    auto& texts = Get<DamageTextManager>();
    std::set<const FloatingNumber*> first;
    for (int volley = 0; volley < 3; ++volley) {
        for (int i = 0; i < 40; ++i) {
            texts.ShowDamageText(static_cast<float>(100 + i), {0, 0}, nullptr, EDamageTextType::Normal);
            if (volley == 0) first.insert(texts.NewestNumber());
            if (volley > 0) EXPECT_TRUE(first.contains(texts.NewestNumber())) << "a number made anew";
        }
        EXPECT_EQ(texts.ActiveNumberCount(), 40u);
        EXPECT_EQ(texts.NewestNumber()->Text(), "139");
        Seconds(1.5);
        EXPECT_EQ(texts.ActiveNumberCount(), 0u);
        EXPECT_EQ(texts.NewestNumber(), nullptr);
    }
}

// A crowd under area fire takes far more hits than anyone reads: past the limit a hit shows no
// number until one has risen, and those rising are left to end, so the numbers stay bounded.
TEST_F(DamageTest, AFloodOfHitsRaisesNoMoreNumbersThanTheLimit) {
    auto& texts = Get<DamageTextManager>();
    texts._maxRisingNumbers = 5;
    std::set<const FloatingNumber*> made;
    for (int volley = 0; volley < 3; ++volley) {
        for (int i = 0; i < 40; ++i) {
            texts.ShowDamageText(static_cast<float>(100 + i), {0, 0}, nullptr,
                                 i % 2 ? EDamageTextType::Critical : EDamageTextType::Normal);
            made.insert(texts.NewestNumber());
        }
        EXPECT_EQ(texts.ActiveNumberCount(), 5u);
        EXPECT_EQ(texts.NewestNumber()->Text(), "104") << "the first five rise to the end";
        Seconds(1.5);
        EXPECT_EQ(texts.ActiveNumberCount(), 0u);
    }
    made.erase(nullptr);
    EXPECT_LE(made.size(), 5u) << "numbers made anew instead of reused";
    // A number whose node goes before it has risen gives its place back by the next frame.
    for (int i = 0; i < 5; ++i) texts.ShowDamageText(1, {0, 0}, nullptr, EDamageTextType::Normal);
    texts.NewestNumber()->GetNode()->Destroy();
    Seconds(0.1);
    texts.ShowDamageText(7, {0, 0}, nullptr, EDamageTextType::Normal);
    ASSERT_NE(texts.NewestNumber(), nullptr);
    EXPECT_EQ(texts.NewestNumber()->Text(), "7");
}

// A walker that counts how often its number's place is asked.
class PlacedWalker : public CountingWalker {
public:
    mutable int placesAsked = 0;
    engine::Vec2 GetDamageTextOrigin() const override {
        ++placesAsked;
        return CountingWalker::GetDamageTextOrigin();
    }
};

// An enemy's hit raises its number; past the limit, or with the numbers off, the hit asks nothing
// of where a number would stand, which costs the enemy's world matrix on every hit of a crowd.
TEST_F(DamageTest, AnEnemysHitAsksForItsNumbersPlaceOnlyWhenANumberMayRise) {
    engine::Node::Create("Camera")->AddComponent<engine::Camera>()->halfHeight = 7;
    auto& texts = Get<DamageTextManager>();
    texts._maxRisingNumbers = 3;
    auto* walker = SpawnCountingWalker<PlacedWalker>({0, 1}, 1e9f, false);
    auto hit = [&] { walker->TakeDamage(10, EUnitRaceType::Nature, false, EUnitType::Archon, {}); };
    for (int i = 0; i < 3; ++i) hit();
    EXPECT_EQ(texts.ActiveNumberCount(), 3u);
    EXPECT_EQ(walker->placesAsked, 3);
    for (int i = 0; i < 5; ++i) hit();
    EXPECT_EQ(texts.ActiveNumberCount(), 3u);
    EXPECT_EQ(walker->placesAsked, 3);
    Seconds(1.5);
    texts.SetDamageTextEnabled(false);
    hit();
    EXPECT_EQ(walker->placesAsked, 3);
    texts.SetDamageTextEnabled(true);
    hit();
    EXPECT_EQ(texts.ActiveNumberCount(), 1u);
    EXPECT_EQ(walker->placesAsked, 4);
    // At the limit again, a number whose node goes before it has risen gives its place to the
    // next frame's hit.
    for (int i = 0; i < 3; ++i) hit();
    EXPECT_EQ(walker->placesAsked, 6);
    texts.NewestNumber()->GetNode()->Destroy();
    Frames(1);
    hit();
    EXPECT_EQ(walker->placesAsked, 7);
    EXPECT_EQ(texts.ActiveNumberCount(), 3u);
}

// An enemy's number is asked of the damage numbers that the registry holds at its moment, not of
// those the enemy kept: a service at its limit replaced by one with room raises the next number,
// also one shown outside a hit, before the hit's own steps have found the services again.
TEST_F(DamageTest, AnEnemysNumberAsksTheNumbersRegisteredAtItsMoment) {
    engine::Node::Create("Camera")->AddComponent<engine::Camera>()->halfHeight = 7;
    auto& full = Get<DamageTextManager>();
    full._maxRisingNumbers = 1;
    auto* walker = SpawnCountingWalker<PlacedWalker>({0, 1}, 1e9f, false);
    for (int i = 0; i < 2; ++i) walker->TakeDamage(10, EUnitRaceType::Nature, false, EUnitType::Archon, {});
    EXPECT_EQ(full.ActiveNumberCount(), 1u);
    EXPECT_EQ(walker->placesAsked, 1) << "the second hit refused at the limit";
    Managers::Instance()->RemoveManager(&full);
    Managers::Instance()->CreateManager<DamageTextManager>(237, true);
    Frames(2);
    walker->ShowDamageText(10, false);
    EXPECT_EQ(Get<DamageTextManager>().ActiveNumberCount(), 1u);
    EXPECT_EQ(walker->placesAsked, 2);
}

TEST_F(DamageTest, TextsBeyondTheLimitCompleteTheOldestFirst) {
    engine::Node::Create("Camera")->AddComponent<engine::Camera>()->halfHeight = 7;
    auto& texts = Get<DamageTextManager>();
    texts._maxConcurrentTexts = 3;
    for (int i = 0; i < 4; ++i) texts.ShowHealText(5, {0, 0});
    EXPECT_EQ(texts.ActiveTextCount(), 3u);
    // Debuff texts may stand two beyond the limit.
    for (int i = 0; i < 2; ++i) texts.ShowDebuffText("unit_drag_hint", {0, 0}, EDamageTextType::Debuff);
    EXPECT_EQ(texts.ActiveTextCount(), 5u);
}

// A word over an enemy at the side of the field is moved in whole: at its settled size it keeps the
// screen's margin, and one far from the sides stays over its enemy (give or take the scatter).
TEST_F(DamageTest, ADebuffWordAtTheSideOfTheFieldStaysWholeOnTheScreen) {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate("DamageText");
    ASSERT_NE(node, nullptr);
    auto* text = node->GetComponent<DamageText>();
    ASSERT_NE(text, nullptr);
    constexpr float kCanvasWidth = 1440, kMargin = 48;
    for (float x : {0.0f, kCanvasWidth}) {
        text->ShowText("debuff_weakness_human", {x, 1500}, EDamageTextType::Debuff);
        const float half = std::min(text->_textComponent->MeasureLayout(0).preferred, 600.0f) / 2;
        EXPECT_GT(half, 100);
        const float placed = text->_rectTransform->AnchoredPosition().x;
        EXPECT_GE(placed - half, kMargin - 0.5f) << x;
        EXPECT_LE(placed + half, kCanvasWidth - kMargin + 0.5f) << x;
        text->ForceComplete();
    }
    text->ShowText("debuff_weakness_human", {720, 1500}, EDamageTextType::Debuff);
    EXPECT_NEAR(text->_rectTransform->AnchoredPosition().x, 720, text->_randomOffsetRange + 0.5f);
    node->Destroy();
}

// The duel's score band lies over the inner edges of its two halves, where the snakes come in: a
// half shows its texts between its outer edge and the band, and a word over an enemy by the band
// starts high enough to stand whole and rises no higher than its part allows.
TEST_F(DamageTest, AWordByTheDuelsScoreBandStaysWholeInItsHalf) {
    using Heights = DamageTextManager::Heights;
    const Heights band{1370, 1670};
    struct Case {
        engine::Rect viewport;
        std::optional<Heights> covered;
        float bottom, top;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, std::nullopt, 0, 3040},   // the whole screen
        {{0, 0, 1, 1}, band, 0, 3040},           // a band across the middle covers no edge
        {{0, 0, 1, 0.5f}, band, 0, 1370},        // the player's half, below the band
        {{0, 0.5f, 1, 0.5f}, band, 1670, 3040},  // the rival's half, above it
    };
    for (const Case& c : cases) {
        const Heights shown = DamageTextManager::ShownHeights(c.viewport, c.covered);
        EXPECT_FLOAT_EQ(shown.bottom, c.bottom) << c.viewport.y << " " << c.viewport.h;
        EXPECT_FLOAT_EQ(shown.top, c.top) << c.viewport.y << " " << c.viewport.h;
    }

    engine::Node* node = engine::TemplateLibrary::Main().Instantiate("DamageText");
    ASSERT_NE(node, nullptr);
    auto* text = node->GetComponent<DamageText>();
    ASSERT_NE(text, nullptr);
    constexpr float kMargin = 48;
    auto half = [&] { return text->_textComponent->size * 1.2f / 2; };
    // Over a rival snake coming in from under the band: held above it.
    text->SetShownHeights(1670, 3040);
    text->ShowText("debuff_disruption", {720, 1700}, EDamageTextType::Debuff);
    EXPECT_GE(text->_rectTransform->AnchoredPosition().y - half(), 1670 + kMargin - 0.5f);
    text->ForceComplete();
    // Over one of the player's by the band: it rises no further than the margin below it.
    text->SetShownHeights(0, 1370);
    text->ShowText("debuff_disruption", {720, 1360}, EDamageTextType::Debuff);
    EXPECT_LE(text->_rectTransform->AnchoredPosition().y + text->_moveDistance + half(),
              1370 - kMargin + 0.5f);
    text->ForceComplete();
    // Far from both edges it stays over its enemy, give or take the scatter.
    text->ShowText("debuff_disruption", {720, 700}, EDamageTextType::Debuff);
    EXPECT_NEAR(text->_rectTransform->AnchoredPosition().y, 700 + text->_startPositionYOffset,
                text->_randomOffsetRange + 0.5f);
    node->Destroy();
}

}  // namespace
}  // namespace cb::testing
