// The chips that an enemy's intake reads on a hit: the attacker's target bonuses, its full-health
// critical and its ignore-reduction chance, and the side's procs, each through a real hit on a
// walker with the chip service, the chip inventory and the damage calculator behind it; and the
// side's debuff duration bonus, read once for a volley of debuffs while the chip lists stand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemies/battle_links.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/hit_walk.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/data/balance_data_manager.h"
#include "core/events/event_manager.h"
#include "engine/signals/message_broker.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/chips/chip_manager.h"
#include "units_fixture.h"

namespace cb {
namespace {

using testing::CountingWalker;
using testing::UnitsTest;

constexpr EUnitType kAttacker = EUnitType::Turret;
constexpr float kHealth = 10000;
constexpr float kDamage = 100;

enum class For { Attacker, AnotherUnit, Everyone };

struct Equipped {
    EChipEffectType type;
    float value, subValue;
    For target;
};

class HitChipsTest : public UnitsTest {
protected:
    HitChipsTest()
        : UnitsTest(true, {
                              {"BalanceDataManager", 130, "System", false, true,
                               testing::BindManager<BalanceDataManager>()},
                              {"ChipEffectManager", 333, "System", true, true,
                               testing::BindManager<ChipEffectManager>()},
                          }) {
        inventory = engine::Node::Create("Chips")->AddComponent<ChipManager>();
        Get<ChipEffectManager>().SetChipManager(inventory);
    }
    ~HitChipsTest() override { Get<ChipEffectManager>().SetChipManager(nullptr); }

    // Exactly these chips, each in the first socket of a slot of its own (a slot holds one chip of
    // an effect).
    void Equip(const std::vector<Equipped>& equipped) {
        constexpr int32_t kSlots = 6;
        ASSERT_LE(equipped.size(), size_t{kSlots});
        for (int32_t slot = 0; slot < kSlots; ++slot)
            inventory->UnequipChip(static_cast<EquipmentType>(slot), 0, false);
        int32_t slot = 0;
        for (const Equipped& e : equipped) {
            auto chip = std::make_shared<Chip>(
                slot + 1, EChipRarityType::Common, static_cast<EquipmentType>(slot),
                e.target == For::Everyone
                    ? std::vector<EUnitType>{}
                    : std::vector<EUnitType>{e.target == For::Attacker ? kAttacker : EUnitType::Archon},
                e.type, e.value, e.subValue, "");
            ASSERT_EQ(inventory->EquipChip(chip, 0), ChipEquipResult::Success);
            ++slot;
        }
        Get<ChipEffectManager>().RefreshAllEffects();
    }

    template <class Kind = BaseEnemyController>
    Kind* Walker(EEnemyType type, float healthShare, float resistToAttacker, int32_t kind = 11001) {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = kind;
        row->enemyType = type;
        row->maxHealth = kHealth;
        if (resistToAttacker != 0) {
            row->enemyResist = std::vector<EUnitRaceType>{AttackerRace()};
            row->enemyResistRate = std::vector<float>{resistToAttacker};
        }
        auto* enemy = engine::Node::Create("Walker")->AddComponent<Kind>();
        enemy->InitializeAsync(row->enemyID, row).Forget();
        Frames(1);
        enemy->FinalMaxHealth = kHealth;
        enemy->CurrentHealth = kHealth * healthShare;
        return enemy;
    }

    EUnitRaceType AttackerRace() { return Get<DamageCalculationManager>().GetUnitRaceType(kAttacker); }

    ChipManager* inventory = nullptr;
};

// Each chip changes the hit only where its rule says; the numbers follow the rules' formulas.
TEST_F(HitChipsTest, EachChipShapesTheHitWhereItsRuleSays) {
    using E = EChipEffectType;
    const float critical = BattleLinks::UnitCriticalMultiplier(kAttacker, false);
    const float base = BattleLinks::BaseDamageOnly(kAttacker, false);
    ASSERT_GT(critical, 1);
    ASSERT_GT(base, 0);
    // The walker hit: its kind, its health share, whether a debuff is on it, its resistance to the
    // attacker's race.
    struct Target {
        EEnemyType type = EEnemyType::Normal;
        float healthShare = 0.5f;
        bool debuffed = false;
        float resist = 0;
    };
    const Target walker, full{.healthShare = 1}, debuffed{.debuffed = true}, elite{.type = EEnemyType::Elite};
    struct Case {
        const char* name;
        std::vector<Equipped> chips;
        Target target;
        bool critical;         // as the hit comes
        float lost;            // health the hit takes, procs included
        bool landsAsCritical;  // as the hit leaves its critical flag
    };
    const Equipped highLine{E::HighHealthDamageBonus, 50, 20, For::Attacker};
    const Equipped debuffBonus{E::DebuffedTargetDamageBonus, 30, 0, For::Attacker};
    const Equipped eliteBonus{E::EliteBossTargetDamageBonus, 25, 0, For::Attacker};
    const Equipped fullCritical{E::FullHealthCriticalDamage, 2, 0, For::Attacker};
    const Equipped maxShare{E::AllAttackMaxHealthDamage, 1, 0.5f, For::Everyone};
    const Equipped criticalShare{E::CriticalMaxHealthDamage, 0.1f, 3, For::Everyone};
    // clang-format off
    const Case cases[] = {
        {"no chips",                          {}, full, false, 100, false},
        {"high health, above the line",       {highLine}, {.healthShare = 0.8f}, false, 120, false},
        {"high health, at the line",          {highLine}, walker, false, 100, false},
        {"two high-health lines, one passed", {highLine, {E::HighHealthDamageBonus, 70, 10, For::Attacker}},
                                              {.healthShare = 0.6f}, false, 120, false},
        {"debuffed target, none on it",       {debuffBonus}, walker, false, 100, false},
        {"debuffed target",                   {debuffBonus}, debuffed, false, 130, false},
        {"elite target, a walker",            {eliteBonus}, walker, false, 100, false},
        {"elite target",                      {eliteBonus}, elite, false, 125, false},
        {"everyone's bonus",                  {{E::EliteBossTargetDamageBonus, 25, 0, For::Everyone}}, elite,
                                              false, 125, false},
        {"another unit's bonus",              {{E::EliteBossTargetDamageBonus, 25, 0, For::AnotherUnit}}, elite,
                                              false, 100, false},
        {"full-health critical",              {fullCritical}, full, false, 100 * critical * 2, true},
        {"full-health critical, below full",  {fullCritical}, {.healthShare = 0.99f}, false, 100, false},
        {"resistance",                        {}, {.resist = 0.5f}, false, 50, false},
        {"resistance ignored",                {{E::IgnoreDamageReductionProc, 100, 0, For::Attacker}},
                                              {.resist = 0.5f}, false, 100, false},
        {"share of maximum health",           {maxShare}, walker, false, 150, false},
        {"critical share, not critical",      {criticalShare}, walker, false, 100, false},
        {"critical share",                    {criticalShare}, walker, true, 110, true},
        {"critical proc",                     {{E::ProcCriticalDamage, 100, 2, For::Everyone}}, walker, false,
                                              100 + 2 * (base * critical), false},
        {"every chip at once, the bonuses multiplying",
                                              {{E::HighHealthDamageBonus, 10, 20, For::Attacker}, debuffBonus,
                                               eliteBonus, maxShare},
                                              {.type = EEnemyType::Elite, .debuffed = true}, false, 195 * 1.5f,
                                              false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Equip(c.chips);
        BaseEnemyController* enemy = Walker(c.target.type, c.target.healthShare, c.target.resist);
        if (c.target.debuffed) enemy->ApplyDebuff(EDebuffType::Paralysis, 1, 1, 0, {}, std::nullopt, 1);
        const float before = enemy->CurrentHealth;
        bool landsAsCritical = false;
        int landed = 0;
        const uint64_t listening = engine::MessageBroker::Subscribe<OnCriticalPerMaxHealthDamage>(
            enemy, [&](const OnCriticalPerMaxHealthDamage&) { landsAsCritical = true; });
        const uint64_t counting = engine::MessageBroker::Subscribe<OnAllAttackPerMaxHealthDamage>(
            enemy, [&](const OnAllAttackPerMaxHealthDamage& m) { landed += m.Enemy.Get() == enemy; });
        enemy->TakeDamage(kDamage, AttackerRace(), c.critical, kAttacker, {});
        engine::MessageBroker::Unsubscribe<OnCriticalPerMaxHealthDamage>(listening);
        engine::MessageBroker::Unsubscribe<OnAllAttackPerMaxHealthDamage>(counting);
        EXPECT_FLOAT_EQ(before - enemy->CurrentHealth, c.lost);
        EXPECT_EQ(landsAsCritical, c.landsAsCritical);
        EXPECT_EQ(landed, 1) << "every landed hit tells the hero's chips of itself";
        enemy->GetNode()->Destroy();
        Frames(1);
    }
}

// Who lands the hit decides which chips it reads: a unit its own and everyone's, the bunker the
// bonuses but no procs, an attacker of no unit with no minion id the bonuses and the procs under
// that type, a minion none. The two without a unit of the slots are summed on every hit, not kept.
TEST_F(HitChipsTest, TheAttackersKindDecidesWhichChipsTheHitReads) {
    Equip({{EChipEffectType::EliteBossTargetDamageBonus, 25, 0, For::Everyone},
           {EChipEffectType::AllAttackMaxHealthDamage, 1, 0.5f, For::Everyone}});
    struct Case {
        const char* name;
        std::optional<EUnitType> unit;  // none: a minion's hit
        float lost;
    };
    const Case cases[] = {
        {"a unit", kAttacker, 125 * 1.5f},
        {"the bunker", EUnitType::Bunker, 125},
        {"no unit", BaseEnemyController::kMinionAttacker, 125 * 1.5f},
        {"a minion", std::nullopt, 100},
        {"a unit after the others", kAttacker, 125 * 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseEnemyController* enemy = Walker(EEnemyType::Elite, 0.5f, 0);
        const float before = enemy->CurrentHealth;
        if (c.unit)
            enemy->TakeDamage(kDamage, AttackerRace(), false, *c.unit, {});
        else
            enemy->TakeMinionDamage(kDamage, AttackerRace(), 3, {});
        EXPECT_FLOAT_EQ(before - enemy->CurrentHealth, c.lost);
        enemy->GetNode()->Destroy();
        Frames(1);
    }
}

// A chip equipped between two hits on one enemy reaches the second, and one taken off leaves it.
TEST_F(HitChipsTest, TheNextHitReadsTheChipsThatStandThen) {
    BaseEnemyController* enemy = Walker(EEnemyType::Elite, 0.5f, 0);
    const auto lost = [&] {
        const float before = enemy->CurrentHealth;
        enemy->TakeDamage(kDamage, AttackerRace(), false, kAttacker, {});
        return before - enemy->CurrentHealth;
    };
    EXPECT_FLOAT_EQ(lost(), 100);
    Equip({{EChipEffectType::EliteBossTargetDamageBonus, 25, 0, For::Attacker},
           {EChipEffectType::AllAttackMaxHealthDamage, 1, 0.5f, For::Everyone}});
    EXPECT_FLOAT_EQ(lost(), 125 * 1.5f);
    Equip({{EChipEffectType::EliteBossTargetDamageBonus, 40, 0, For::Attacker}});
    EXPECT_FLOAT_EQ(lost(), 140);
    Equip({});
    EXPECT_FLOAT_EQ(lost(), 100);
}

// A plain hit (a unit's, not critical, on a walker with no skill, no chip that changes a
// multiplier or strikes again) takes a short path of its own; it must land as the full pipeline
// lands it. Twin walkers take the same hit, with the book's bonus and the statistics counting, one
// with a high-health line that no health passes beside the case's chips, which sends its hit down
// the full pipeline with a factor of 1.
TEST_F(HitChipsTest, APlainHitLandsAsTheFullPipelineLandsIt) {
    using E = EChipEffectType;
    const Equipped neverPassed{E::HighHealthDamageBonus, 100, 50, For::Attacker};
    struct Case {
        const char* name;
        EEnemyType type = EEnemyType::Normal;
        float healthShare = 0.5f;
        float resist = 0;
        std::optional<EDebuffType> debuff;
        std::vector<Equipped> chips;
        float damage = 37.3f;
    };
    // clang-format off
    const Case cases[] = {
        {.name = "a walker"},
        {.name = "a snake's head", .type = EEnemyType::Snake},
        {.name = "an elite, which the short path leaves", .type = EEnemyType::Elite},
        {.name = "a resisted race", .resist = 0.35f},
        {.name = "a weak race", .resist = -0.6f},
        {.name = "a debuff with no damage factor", .debuff = EDebuffType::Paralysis},
        {.name = "a debuff with one", .debuff = EDebuffType::Vulnerable},
        {.name = "another unit's proc", .chips = {{E::AllAttackMaxHealthDamage, 1, 0.5f, For::AnotherUnit}}},
        {.name = "a chip of no hit", .chips = {{E::DebuffDurationPercent, 50, 0, For::Everyone}}},
        {.name = "a kill", .healthShare = 0.001f},
        {.name = "a kill to the bit", .healthShare = 0.01f, .damage = 100},
        {.name = "a kill, resisted", .healthShare = 0.002f, .resist = 0.5f},
    };
    // clang-format on
    // A book in which the walker stands at a bonus that kills do not move, and a statistics
    // service counting a running stage.
    auto* book = Managers::Instance()->CreateManager<EnemyBookManager>(250, false);
    ASSERT_TRUE(book->LoadRows(R"({"datas": [{"enemyID": 11001, "enemyName": "", "enemyType": 1,
        "typeName": 1, "enemyDescription": "", "unitType": [], "killsPerLevel": 1,
        "damageBoostLevel1": 7, "damageBoostLevel2": 7, "damageBoostLevel3": 7,
        "damageBoostLevel4": 7, "damageBoostLevel5": 7, "currencyType": 2, "amount": 0}]})"));
    book->RegisterEnemyOnSpawn(11001, 1);
    book->RecordEnemyKill(11001);
    ASSERT_FLOAT_EQ(book->GetDamageBonus(11001), 7);
    auto* statistics = Managers::Instance()->CreateManager<GameStatisticsManager>(260, false);
    statistics->InitializeAsync().Forget();
    const StageDataSO stage{.stageID = 1001, .stageName = "stage"};
    StageEventData started;
    started.StageData = &stage;
    EventManager::Dispatch(GameEventType::StageStarted, started);
    ASSERT_TRUE(statistics->IsGameActive());
    const auto counted = [&] {
        const auto records = statistics->UnitDamageStatsMap();
        const auto* unit = records.Find(kAttacker);
        return unit && *unit ? (*unit)->TotalDamage : 0;
    };
    struct Landed {
        float health, applied;
        bool alive;
        int told;
        float counted;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto land = [&](bool full) {
            std::vector<Equipped> chips = c.chips;
            if (full) chips.push_back(neverPassed);
            Equip(chips);
            BaseEnemyController* enemy = Walker(c.type, c.healthShare, c.resist);
            if (c.debuff) enemy->ApplyDebuff(*c.debuff, 1, 1, 0, {}, std::nullopt, 1);
            int told = 0;
            const uint64_t counting = engine::MessageBroker::Subscribe<OnAllAttackPerMaxHealthDamage>(
                enemy, [&](const OnAllAttackPerMaxHealthDamage& m) { told += m.Enemy.Get() == enemy; });
            const float countedBefore = counted();
            enemy->TakeDamage(c.damage, AttackerRace(), false, kAttacker, {});
            engine::MessageBroker::Unsubscribe<OnAllAttackPerMaxHealthDamage>(counting);
            const Landed landed{enemy->CurrentHealth, enemy->LastAppliedDamage, enemy->IsAlive(), told,
                                counted() - countedBefore};
            enemy->GetNode()->Destroy();
            Frames(1);
            return landed;
        };
        const Landed full = land(true), plain = land(false);
        EXPECT_GT(full.applied, 0);
        EXPECT_EQ(plain.health, full.health);  // to the bit
        EXPECT_EQ(plain.applied, full.applied);
        EXPECT_EQ(plain.alive, full.alive);
        EXPECT_EQ(plain.told, full.told);
        EXPECT_EQ(plain.told, 1);
        // The service's running sum rounds each hit to its growing total: near, not to the bit.
        EXPECT_NEAR(full.counted, full.applied, 1e-3f);
        EXPECT_NEAR(plain.counted, plain.applied, 1e-3f);
    }
}

// A walk's hits (a rupture's line) land on a crowd as the same hits, one by one through TakeDamage,
// land on its twin: with what the walk decides once for its hits changed in mid-walk, by a kill
// that moves the book's factor, by a kill whose level-up equips a chip that multiplies, by the
// hero's chips hearing of each hit and equipping one, and with an elite and a walker under a
// damage debuff, which the full pipeline takes, and a kind whose TakeDamage adds a step of its
// own, which takes its hit through it, between the plain ones. Each twin is a kind of its
// own, the two standing at the same level of the same book rows.
TEST_F(HitChipsTest, AWalksHitsLandAsTheHitsOneByOne) {
    struct Enemy {
        float healthShare = 0.5f;
        EEnemyType type = EEnemyType::Normal;
        std::optional<EDebuffType> debuff;
        bool ownIntake = false;  // a kind whose TakeDamage adds a step of its own
    };
    enum class Equips { Never, OnLevelUp, OnSecondHitHeard };
    struct Case {
        const char* name;
        std::vector<Enemy> crowd;
        Equips equips = Equips::Never;
    };
    const Enemy walker, dying{.healthShare = 0.0005f};
    // clang-format off
    const Case cases[] = {
        {.name = "plain walkers", .crowd = {walker, walker, walker}},
        {.name = "a kill moves the book", .crowd = {walker, dying, walker, dying, walker}},
        {.name = "a kill equips a chip", .crowd = {walker, dying, walker, walker}, .equips = Equips::OnLevelUp},
        {.name = "the hero's chips hear and equip", .crowd = {walker, walker, walker}, .equips = Equips::OnSecondHitHeard},
        {.name = "the full pipeline between", .crowd = {walker, {.type = EEnemyType::Elite}, walker,
                                                        {.debuff = EDebuffType::Vulnerable}, walker, dying, walker}},
        {.name = "a kind of its own intake", .crowd = {walker, {.ownIntake = true}, walker, dying, walker}},
    };
    // clang-format on
    // A bonus that rises with every kill, in both kinds' rows.
    auto* book = Managers::Instance()->CreateManager<EnemyBookManager>(250, false);
    const auto rowOf = [](int32_t kind) {
        return "{\"enemyID\": " + std::to_string(kind) +
               R"(, "enemyName": "", "enemyType": 1, "typeName": 1, "enemyDescription": "",
            "unitType": [], "killsPerLevel": 1, "damageBoostLevel1": 5, "damageBoostLevel2": 10,
            "damageBoostLevel3": 15, "damageBoostLevel4": 20, "damageBoostLevel5": 25,
            "currencyType": 2, "amount": 0})";
    };
    constexpr int32_t kWalked = 12001, kOneByOne = 12002;
    ASSERT_TRUE(book->LoadRows(R"({"datas": [)" + rowOf(kWalked) + ", " + rowOf(kOneByOne) + "]}"));
    auto* statistics = Managers::Instance()->CreateManager<GameStatisticsManager>(260, false);
    statistics->InitializeAsync().Forget();
    const StageDataSO stage{.stageID = 1001, .stageName = "stage"};
    StageEventData started;
    started.StageData = &stage;
    EventManager::Dispatch(GameEventType::StageStarted, started);
    const Equipped highLine{EChipEffectType::HighHealthDamageBonus, 10, 20, For::Attacker};
    // Equips the high-health line when a kind of the book levels up.
    static std::function<void()> onLevelUp;
    onLevelUp = [&] { Equip({highLine}); };
    void (*equipOnLevelUp)(const EnemyBookEventData&) = [](const EnemyBookEventData&) { onLevelUp(); };
    struct Landed {
        float health, applied;
        bool alive;
        size_t ownSteps;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto land = [&](int32_t kind, bool walked) {
            Equip({});
            book->RegisterEnemyOnSpawn(kind, 1);
            std::vector<BaseEnemyController*> crowd;
            for (const Enemy& e : c.crowd) {
                crowd.push_back(e.ownIntake ? Walker<CountingWalker>(e.type, e.healthShare, 0, kind)
                                            : Walker(e.type, e.healthShare, 0, kind));
                if (e.debuff) crowd.back()->ApplyDebuff(*e.debuff, 1, 1, 0, {}, std::nullopt, 1);
            }
            int heard = 0;
            std::vector<uint64_t> listening;
            if (c.equips == Equips::OnSecondHitHeard)
                for (BaseEnemyController* enemy : crowd)
                    listening.push_back(engine::MessageBroker::Subscribe<OnAllAttackPerMaxHealthDamage>(
                        enemy, [&](const OnAllAttackPerMaxHealthDamage&) {
                            if (++heard == 2) Equip({highLine});
                        }));
            if (c.equips == Equips::OnLevelUp)
                EventManager::Subscribe(GameEventType::EnemyBookLevelUp, equipOnLevelUp);
            {
                HitWalk walk(kDamage, AttackerRace(), kAttacker, false);
                for (BaseEnemyController* enemy : crowd) {
                    if (!enemy->IsAlive()) continue;
                    if (walked)
                        enemy->TakeWalkHit(walk);
                    else
                        enemy->TakeDamage(kDamage, AttackerRace(), false, kAttacker, {});
                }
            }
            if (c.equips == Equips::OnLevelUp)
                EventManager::Unsubscribe(GameEventType::EnemyBookLevelUp, equipOnLevelUp);
            for (uint64_t id : listening)
                engine::MessageBroker::Unsubscribe<OnAllAttackPerMaxHealthDamage>(id);
            std::vector<Landed> landed;
            for (BaseEnemyController* enemy : crowd) {
                auto* counting = dynamic_cast<CountingWalker*>(enemy);
                landed.push_back({enemy->CurrentHealth, enemy->LastAppliedDamage, enemy->IsAlive(),
                                  counting ? counting->hits.size() : 0});
                enemy->GetNode()->Destroy();
            }
            Frames(1);
            return landed;
        };
        const std::vector<Landed> oneByOne = land(kOneByOne, false), walked = land(kWalked, true);
        EXPECT_EQ(book->GetDamageBonus(kWalked), book->GetDamageBonus(kOneByOne));
        ASSERT_EQ(walked.size(), oneByOne.size());
        for (size_t i = 0; i < walked.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GT(oneByOne[i].applied, 0);
            EXPECT_EQ(walked[i].health, oneByOne[i].health);  // to the bit
            EXPECT_EQ(walked[i].applied, oneByOne[i].applied);
            EXPECT_EQ(walked[i].alive, oneByOne[i].alive);
            EXPECT_EQ(walked[i].ownSteps, oneByOne[i].ownSteps);
            EXPECT_EQ(walked[i].ownSteps, size_t{c.crowd[i].ownIntake});
        }
    }
}

// The side's duration chips lengthen a debuff by their percent. Inside a volley the bonus is read
// at the first application and kept while the chip lists stand: a change of the lists between two
// applications of one volley reaches the second, and every application after it.
TEST_F(HitChipsTest, ADebuffsDurationFollowsTheChipListsInsideAVolleyAsOutside) {
    DebuffController::SetRowsForTesting({{.debuffType = EDebuffType::Slow, .duration = 2, .maxCount = 1}});
    auto slowedFor = [&] {
        BaseEnemyController* walker = Walker(EEnemyType::Normal, 1, 0);
        walker->ApplyDebuff(EDebuffType::Slow, 1, 1, 0, {}, std::nullopt, 0.5f);
        const DebuffController::DebuffInstance* slow =
            walker->Debuffs()->ActiveDebuffs().Find(EDebuffType::Slow);
        return slow ? slow->remainingTime : 0;
    };
    auto longer = [](float percent) {
        return std::vector<Equipped>{{EChipEffectType::DebuffDurationPercent, percent, 0, For::Everyone}};
    };
    EXPECT_FLOAT_EQ(slowedFor(), 2);
    Equip(longer(50));
    EXPECT_FLOAT_EQ(slowedFor(), 3);
    {
        const DebuffController::Volley volley;
        EXPECT_FLOAT_EQ(slowedFor(), 3);
        Equip({});
        EXPECT_FLOAT_EQ(slowedFor(), 2);
        Equip(longer(100));
        EXPECT_FLOAT_EQ(slowedFor(), 4);
        EXPECT_FLOAT_EQ(slowedFor(), 4);
        {
            const DebuffController::Volley inner;
            Equip(longer(50));
            EXPECT_FLOAT_EQ(slowedFor(), 3);
        }
        EXPECT_FLOAT_EQ(slowedFor(), 3);
    }
    Equip(longer(100));
    EXPECT_FLOAT_EQ(slowedFor(), 4);
}

}  // namespace
}  // namespace cb
