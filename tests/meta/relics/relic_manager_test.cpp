// The relic manager: the packed tables, the stored document, unlock, enhance and rank-up with their
// prices, the four slots with their events, and what relics give in battle.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>

#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/records/record_json.h"
#include "engine/values/enum_names.h"
#include "meta/relics/ui/relic_upgrade_modules.h"
#include "meta/relics/ui/relic_utility.h"
#include "meta/relics/ui/relic_widgets.h"
#include "relics_fixture.h"
#include "support/game_texts.h"
#include "support/printed_case_name.h"

namespace cb::SaveDataTypes {
// Found beside the type by the test framework, which names the cases by it.
static void PrintTo(ESaveDataType type, std::ostream* out) { *out << engine::EnumName(type); }
}  // namespace cb::SaveDataTypes

namespace cb::testing {
namespace {

using C = ECurrencyType;
using G = ERelicGrade;

RelicData Relic(int32_t id, G grade, EUnitType unit, C pieces, EUnitRaceType race = EUnitRaceType::Alien,
                ERelicSkillType skill = ERelicSkillType::None) {
    RelicData row;
    row.id = id;
    row.nameKey = "relic_name_4001";
    row.grade = grade;
    row.raceType = race;
    row.unitType = unit;
    row.unitDmgBase = 0.05f;
    row.unitDmgPerRank = 0.01f;
    row.skillType = skill;
    row.rankupCurrency = pieces;
    return row;
}

// What the bus carried, in order.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}
void HearAcquired(const RelicEventData& e) {
    Heard().push_back(fmt::format("acquired {} grade {}", e.RelicId, static_cast<int>(e.Grade)));
}
void HearEquipped(const RelicEquipEventData& e) {
    Heard().push_back(fmt::format("+{}@{}", e.RelicId, e.SlotIndex));
}
void HearUnequipped(const RelicEquipEventData& e) {
    Heard().push_back(fmt::format("-{}@{}", e.RelicId, e.SlotIndex));
}

class RelicManagerTest : public RelicsTest {
protected:
    // Four relics: a Rare, two Legendary relics of one unit and a Mythic Carrier relic with a skill.
    // Ranks: rank 1 costs 5 pieces; rank 2 costs 3 pieces or 10 stones; rank 3 costs nothing at all
    // (both amounts 0); rank 4 has no row. Levels: 2 costs 2 dust and 100 gold.
    void UseSmallTables() {
        relics->SetTablesForTest(
            {Relic(1, G::Rare, kNoUnit, C::RelicRare_piece1001),
             Relic(2, G::Legendary, EUnitType::Carrier, C::RelicLegend_piece1001),
             Relic(3, G::Legendary, EUnitType::Carrier, C::RelicLegend_piece1002),
             Relic(4, G::Mythic, EUnitType::Carrier, C::RelicMythic_piece1001, EUnitRaceType::Alien,
                   ERelicSkillType::CarrierSpecialInterceptor)},
            {{1, 4, C::RelicUpgradeCurrency, 0, C::Gold, 0},
             {2, 9, C::RelicUpgradeCurrency, 2, C::Gold, 100},
             {99, 50, C::RelicUpgradeCurrency, 0, C::Gold, 0},
             {100, 60, C::RelicUpgradeCurrency, 0, C::Gold, 0}},
            Ranks(),
            {{90, ERelicSkillType::CarrierSpecialInterceptor, 0, "relic_skill_8_0", 5, 2, 0.5f, 3},
             {91, ERelicSkillType::CarrierSpecialInterceptor, 5, "relic_skill_8_5", 30, 150},
             {92, ERelicSkillType::CarrierSpecialInterceptor, 10, "relic_skill_8_10", 1}});
        relics->TakeDocument(nullptr);
    }
    static std::vector<RelicRankupDataData> Ranks() {
        std::vector<RelicRankupDataData> rows;
        for (G grade : {G::Rare, G::Legendary, G::Mythic}) {
            rows.push_back({0, grade, 1, 10, 5, C::None, 0});
            rows.push_back({0, grade, 2, 20, 3, C::RelicRankupCurrency_Legendary, 10});
            rows.push_back({0, grade, 3, 30, 0, C::None, 0});
        }
        return rows;
    }
    RelicManager::Record Record(int32_t id) { return relics->GetSaveData(id); }
    void Own(int32_t id) { ASSERT_TRUE(relics->AcquireRelicFree(id)); }
};

TEST_F(RelicManagerTest, ThePackedTablesGiveEveryGradeItsRelicsAndEveryMythicSkillItsThreeSteps) {
    ASSERT_TRUE(StartRelics());
    std::map<G, int> perGrade;
    std::set<ERelicSkillType> skills;
    for (const RelicData* row : relics->GetAllRelicData()) {
        ++perGrade[row->grade];
        if (row->grade == G::Mythic) skills.insert(row->skillType);
        EXPECT_EQ(relics->GetRelicDataByPieceCurrency(row->rankupCurrency), row);
        for (int32_t rank = 1; rank <= RelicManager::MAX_RANK; ++rank)
            EXPECT_TRUE(relics->GetRankupData(row->grade, rank)) << row->id << " rank " << rank;
    }
    EXPECT_EQ(perGrade,
              (std::map<G, int>{{G::Rare, 19}, {G::Epic, 11}, {G::Legendary, 11}, {G::Mythic, 11}}));
    EXPECT_EQ(skills.size(), 11u);
    for (ERelicSkillType skill : skills) {
        std::vector<int32_t> ranks;
        for (const auto& row : relics->GetRelicSkillDataList(skill, RelicManager::MAX_RANK))
            ranks.push_back(row.rank);
        EXPECT_EQ(ranks, (std::vector<int32_t>{0, 5, 10}));
    }
    for (int32_t level = 1; level <= RelicManager::MAX_ENHANCE_LEVEL; ++level)
        EXPECT_TRUE(relics->GetUpgradeData(level));
    EXPECT_TRUE(Gacha().IsDataLoaded());
}

TEST_F(RelicManagerTest, RankRowsInAnyOrderAreFoundByGradeAndRankTheLaterOfTwoWinning) {
    ASSERT_TRUE(StartRelics());
    relics->SetTablesForTest({}, {},
                             {{0, G::Mythic, 3, 33},
                              {0, G::Rare, 2, 22},
                              {0, G::Mythic, 1, 11},
                              {0, G::Rare, 2, 99},
                              {0, G::Legendary, 2, 44}},
                             {});
    struct Case {
        G grade;
        int32_t rank;
        int32_t atk;  // 0: no row
    };
    for (const Case& c :
         {Case{G::Rare, 2, 99}, Case{G::Mythic, 1, 11}, Case{G::Mythic, 3, 33}, Case{G::Legendary, 2, 44},
          Case{G::Mythic, 2, 0}, Case{G::Epic, 1, 0}, Case{G::Legendary, 3, 0}, Case{G::Rare, 1, 0}}) {
        const RelicRankupDataData* row = relics->GetRankupData(c.grade, c.rank);
        EXPECT_EQ(row ? row->atk : 0, c.atk) << static_cast<int>(c.grade) << " rank " << c.rank;
    }
}

// A stored document that does not read must not be replaced by an empty one, which the next save
// would make permanent: the start-up fails and is tried again. The same for the gacha's document,
// whose loss would zero the pity count.
TEST_F(RelicManagerTest, WithoutTheLoadedStateNoBlankDocumentIsTakenChangedOrSaved) {
    server->newAccount = true;
    StartUp();
    saves->IsDataLoaded = false;  // as after a load that gave up
    relics = engine::Ref<RelicManager>(root->CreateManager<RelicManager>(334, false));
    init = relics->InitializeAsync();
    RunUntilDone(init);
    relics->AdoptLoadedDocument(nullptr);
    Gacha().AdoptLoadedDocument(nullptr);
    EXPECT_EQ(TakeErrors().size(), 2u);
    EXPECT_FALSE(relics->AcquireRelicFree(4001));
    wallet->SetCurrency(ECurrencyType::Relic_Gacha_ticket, 10);
    EXPECT_FALSE(Gacha().DrawRelics(10));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Relic_Gacha_ticket), 10);
    EXPECT_FALSE(saves->IsQueued(ESaveDataType::Relics));
    EXPECT_FALSE(saves->IsQueued(ESaveDataType::RelicGacha));

    saves->IsDataLoaded = true;  // loaded, and the player has no relic documents yet
    relics->AdoptLoadedDocument(nullptr);
    Gacha().AdoptLoadedDocument(nullptr);
    EXPECT_TRUE(relics->AcquireRelicFree(4001));
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Relics));
    EXPECT_TRUE(Gacha().DrawRelics(10));
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::RelicGacha));
}

// A stored document that the save service holds but that does not read as its record must not be
// replaced by an empty one, which the next save would make permanent (the relics owned, the pity
// count): the start-up fails and is tried again.
class UnreadDocumentTest : public RelicManagerTest, public ::testing::WithParamInterface<ESaveDataType> {};

TEST_P(UnreadDocumentTest, FailsTheStartUpAndKeepsTheStoredDocument) {
    server->newAccount = true;
    StartUp();
    // A record of another type stands for a document that did not decode.
    auto stored = std::make_shared<RelicSaveData>();
    RunUntilDone(saves->SaveDataAsync(GetParam(), engine::ShareRecord(stored)));
    relics = engine::Ref<RelicManager>(root->CreateManager<RelicManager>(334, false));
    init = relics->InitializeAsync();
    RunUntilDone(init);
    EXPECT_FALSE(init.Succeeded());
    EXPECT_FALSE(relics->IsInitialized());
    EXPECT_EQ(saves->CachedRecord(GetParam()).As<RelicSaveData>(), stored);
    init = {};  // the failure is reported when nobody holds the start-up any more
    EXPECT_EQ(TakeErrors().size(), 1u);
}
INSTANTIATE_TEST_SUITE_P(RelicsAndGacha, UnreadDocumentTest,
                         ::testing::Values(ESaveDataType::Relics, ESaveDataType::RelicGacha),
                         PrintedCaseName{});

TEST_F(RelicManagerTest, TheStoredDocumentFillsTheRecordsAndTheSlots) {
    SetDocuments(
        {{"relics", R"({"playerRelics":[
        {"relicId":4001,"isOwned":true,"currentGrade":2,"currentRank":3,"enhanceLevel":7,"isEquipped":true,"slotIndex":2},
        {"relicId":3001,"isOwned":true,"currentGrade":1,"currentRank":1,"enhanceLevel":1,"isEquipped":true,"slotIndex":9}]})"},
         {"relicgacha", R"({"pityCount":12,"legendaryGuaranteeSinceLastCount":4,"totalDrawCount":40})"}});
    ASSERT_TRUE(StartRelics());
    const auto slots = relics->GetEquippedRelics();
    ASSERT_TRUE(slots[2]);
    EXPECT_EQ(slots[2], Record(4001));
    EXPECT_EQ(slots[2]->currentRank, 3);
    EXPECT_FALSE(slots[0] || slots[1] || slots[3]);  // slot 9 sits nowhere, keeping its flags
    EXPECT_TRUE(Record(3001)->isEquipped);
    EXPECT_EQ(Gacha().GetCurrentPityCount(), 12);
    EXPECT_EQ(Gacha().GetLegendaryGuaranteeRemaining(), 6);
}

TEST_F(RelicManagerTest, UnlockTakesTheRankOneShardsAndAnnouncesTheRelic) {
    ASSERT_TRUE(StartRelics());
    UseSmallTables();
    Heard().clear();
    EventManager::Subscribe<RelicEventData>(GameEventType::RelicAcquired, &HearAcquired);
    wallet->SetCurrency(C::RelicMythic_piece1001, 4);
    EXPECT_FALSE(relics->CanAffordUnlock(4));
    EXPECT_FALSE(relics->AcquireRelic(4));
    wallet->SetCurrency(C::RelicMythic_piece1001, 7);
    ASSERT_TRUE(relics->AcquireRelic(4));
    EXPECT_EQ(wallet->GetCurrency(C::RelicMythic_piece1001), 2);
    const auto record = Record(4);
    EXPECT_TRUE(record->isOwned);
    EXPECT_EQ(record->currentGrade, G::Mythic);
    EXPECT_EQ(record->currentRank, 1);
    EXPECT_EQ(record->enhanceLevel, 1);
    EXPECT_EQ(record->slotIndex, -1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"acquired 4 grade 2"}));
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Relics));
    EventManager::Unsubscribe<RelicEventData>(GameEventType::RelicAcquired, &HearAcquired);
}

TEST_F(RelicManagerTest, RankUpPaysOneWayAndARowWithNoPriceBlocksWhileAMissingRowIsFree) {
    ASSERT_TRUE(StartRelics());
    UseSmallTables();
    Own(2);
    Own(3);
    // Both ways affordable: only the shards go.
    wallet->SetCurrency(C::RelicLegend_piece1001, 3);
    wallet->SetCurrency(C::RelicRankupCurrency_Legendary, 10);
    ASSERT_TRUE(relics->RankUpRelic(2));
    EXPECT_EQ(wallet->GetCurrency(C::RelicLegend_piece1001), 0);
    EXPECT_EQ(wallet->GetCurrency(C::RelicRankupCurrency_Legendary), 10);
    // Only the stones: they go instead.
    ASSERT_TRUE(relics->RankUpRelic(3));
    EXPECT_EQ(wallet->GetCurrency(C::RelicRankupCurrency_Legendary), 0);
    // Rank 3's row asks for nothing in either way, so it cannot be paid.
    EXPECT_FALSE(relics->CanRankUp(2));
    EXPECT_FALSE(relics->RankUpRelic(2));
    EXPECT_EQ(Record(2)->currentRank, 2);
    // Past the table's rows a rank costs nothing, up to rank 10.
    Record(2)->currentRank = 3;
    for (int32_t rank = 4; rank <= RelicManager::MAX_RANK; ++rank)
        ASSERT_TRUE(relics->RankUpRelic(2)) << rank;
    EXPECT_TRUE(relics->IsMaxRank(2));
    EXPECT_FALSE(relics->RankUpRelic(2));
}

TEST_F(RelicManagerTest, EnhancePaysBothCostsStopsAtLevelOneHundredAndNeverTakesARareRelic) {
    ASSERT_TRUE(StartRelics());
    UseSmallTables();
    Own(2);
    wallet->SetCurrency(C::RelicUpgradeCurrency, 2);
    wallet->SetCurrency(C::Gold, 99);
    EXPECT_FALSE(relics->EnhanceRelic(2));
    wallet->SetCurrency(C::Gold, 100);
    ASSERT_TRUE(relics->EnhanceRelic(2));
    EXPECT_EQ(wallet->GetCurrency(C::RelicUpgradeCurrency), 0);
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 0);
    Record(2)->enhanceLevel = 99;
    ASSERT_TRUE(relics->EnhanceRelic(2));
    EXPECT_EQ(Record(2)->enhanceLevel, 100);
    EXPECT_TRUE(relics->IsMaxEnhance(2));
    EXPECT_FALSE(relics->CanEnhance(2));

    Own(1);
    EXPECT_TRUE(relics->IsMaxEnhance(1));
    EXPECT_FALSE(relics->CanEnhance(1));
    wallet->SetCurrency(C::RelicRare_piece1001, 3);
    EXPECT_TRUE(relics->RankUpRelic(1));
    EXPECT_EQ(relics->GetTotalRelicAtkBonus(), 10 + 20);  // relic 2 at rank 1, the Rare at rank 2
}

TEST_F(RelicManagerTest, EquipKeepsOneRelicPerUnitAndMovesARelicBetweenSlots) {
    ASSERT_TRUE(StartRelics());
    UseSmallTables();
    Own(2);
    Own(3);
    EXPECT_FALSE(relics->EquipRelic(4, 0));  // not owned
    ASSERT_TRUE(relics->EquipRelic(2, 0));
    EXPECT_FALSE(relics->EquipRelic(3, 1));  // the same unit as slot 0
    ASSERT_TRUE(relics->EquipRelic(2, 2));   // its own slot does not count
    const auto slots = relics->GetEquippedRelics();
    EXPECT_FALSE(slots[0]);
    EXPECT_EQ(slots[2], Record(2));
    EXPECT_EQ(Record(2)->slotIndex, 2);
    relics->UnequipRelic(2);
    EXPECT_FALSE(Record(2)->isEquipped);
    EXPECT_EQ(Record(2)->slotIndex, -1);
}

TEST_F(RelicManagerTest, AnEquipPlanSendsOnlyTheChangesAndLeavesARelicNotOwnedOut) {
    ASSERT_TRUE(StartRelics());
    UseSmallTables();
    for (int32_t id : {1, 2, 3, 4}) Own(id);
    std::vector<std::string>& events = Heard();
    events.clear();
    EventManager::Subscribe<RelicEquipEventData>(GameEventType::RelicEquipped, &HearEquipped);
    EventManager::Subscribe<RelicEquipEventData>(GameEventType::RelicUnequipped, &HearUnequipped);

    relics->ApplyEquipPlan({1, 2, 3, 4});
    EXPECT_EQ(events, (std::vector<std::string>{"+1@0", "+2@1", "+3@2", "+4@3"}));
    events.clear();
    relics->ApplyEquipPlan({1, 2, 3, 4});
    EXPECT_TRUE(events.empty());
    relics->ApplyEquipPlan({-1, -1, -1, -1});
    EXPECT_EQ(events, (std::vector<std::string>{"-1@0", "-2@1", "-3@2", "-4@3"}));
    events.clear();
    relics->ApplyEquipPlan({99, -1, -1, -1});  // no such record: the slot stays empty
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(relics->GetEquippedRelics()[0]);

    EventManager::Unsubscribe<RelicEquipEventData>(GameEventType::RelicEquipped, &HearEquipped);
    EventManager::Unsubscribe<RelicEquipEventData>(GameEventType::RelicUnequipped, &HearUnequipped);
}

TEST_F(RelicManagerTest, OwnedRelicsRaiseTheirRaceEquippedOnesTheirUnitAndOnlyAnEquippedMythicGivesTheSkill) {
    ASSERT_TRUE(StartRelics());
    UseSmallTables();
    Own(2);
    Own(4);
    EXPECT_FLOAT_EQ(relics->GetTypeDamageBonus(EUnitRaceType::Alien), 8);  // level 1 rows of both
    EXPECT_FLOAT_EQ(relics->GetUnitDamageBonus(EUnitType::Carrier), 0);    // none equipped
    EXPECT_FALSE(relics->CanUseRelicSkill(ERelicSkillType::CarrierSpecialInterceptor));

    relics->ApplyEquipPlan({2, -1, -1, -1});
    EXPECT_FLOAT_EQ(relics->GetUnitDamageBonus(EUnitType::Carrier), 0.06f);  // 0.05 + 0.01 x rank 1
    Record(4)->currentRank = 5;  // changed behind the manager's back: the cache answers until a change
    relics->ApplyEquipPlan({-1, 4, -1, -1});
    const auto skill = relics->CanUseRelicSkill(ERelicSkillType::CarrierSpecialInterceptor);
    ASSERT_TRUE(skill);
    EXPECT_EQ(skill, Record(4));
    EXPECT_FLOAT_EQ(relics->GetUnitDamageBonus(EUnitType::Carrier), 0.1f);
    std::vector<int32_t> ranks;
    for (const auto& row : relics->GetRelicSkillDataList(ERelicSkillType::CarrierSpecialInterceptor, 5))
        ranks.push_back(row.rank);
    EXPECT_EQ(ranks, (std::vector<int32_t>{0, 5}));
    EXPECT_FALSE(relics->GetRelicSkillData(ERelicSkillType::ThorElectricPull, 10));
}

// The card of a relic says what the relic gives: a Rare relic's level adds nothing to its race, so
// its card shows its attack alone, while a Legendary one shows its attack, race attack and unit damage.
TEST_F(RelicManagerTest, ARelicsCardNamesOnlyTheBonusesTheBattleGives) {
    ASSERT_TRUE(StartRelics());
    UseSmallTables();
    Own(1);
    Own(2);
    const std::string attack = LocalizationManager::GetLocalizedText("ui_attack");
    const std::string race =
        LocalizationManager::GetLocalizedText(RelicUtility::GetRaceAtkKey(EUnitRaceType::Alien));
    const std::string rare =
        RelicUtility::GetRelicDesc(relics->GetRelicData(1), Record(1).get(), relics.Get());
    EXPECT_EQ(rare, attack + " +10");
    const std::string legendary =
        RelicUtility::GetRelicDesc(relics->GetRelicData(2), Record(2).get(), relics.Get());
    EXPECT_EQ(legendary.find(attack + " +10\n" + race + " +4\n"), 0u) << legendary;
    EXPECT_NE(legendary.find("6.0"), std::string::npos) << legendary;  // 0.05 + 0.01 at rank 1
    // The battle agrees: the Rare relic's race has only the Legendary relic's level.
    EXPECT_FLOAT_EQ(relics->GetTypeDamageBonus(EUnitRaceType::Alien), 4);

    // So do the unlock and level-up pages: no race attack for the Rare relic.
    auto headers = [](const std::vector<RelicStatGroup>& groups) {
        std::vector<std::string> out;
        for (const auto& group : groups) out.push_back(group.Header);
        return out;
    };
    RelicUnlockModule unlock(relics.Get());
    RelicLevelUpModule levelUp(relics.Get());
    const auto rareUnlock = headers(unlock.GetStatGroups(*relics->GetRelicData(1), *Record(1)));
    ASSERT_FALSE(rareUnlock.empty());
    EXPECT_EQ(rareUnlock[0], attack);
    EXPECT_EQ(std::count(rareUnlock.begin(), rareUnlock.end(), race), 0);
    EXPECT_TRUE(levelUp.GetStatGroups(*relics->GetRelicData(1), *Record(1)).empty());
    const auto legendaryUnlock = headers(unlock.GetStatGroups(*relics->GetRelicData(2), *Record(2)));
    ASSERT_GE(legendaryUnlock.size(), 2u);
    EXPECT_EQ(legendaryUnlock[1], race);
    EXPECT_EQ(headers(levelUp.GetStatGroups(*relics->GetRelicData(2), *Record(2))),
              std::vector<std::string>{race});
}

// Each relic's own text says what the packed rows give: the rank's attack, the level's attack for
// its race (not for a Rare relic), and the equipped unit damage of a Legendary or Mythic relic.
TEST_F(RelicManagerTest, EveryRelicsTextGivesTheNumbersOfItsRows) {
    ASSERT_TRUE(StartRelics());
    const engine::StringTable texts = GameTexts();
    const auto number = [](float value) { return engine::Compose("{0:0.##}", value); };
    const int32_t raceFirst = relics->GetUpgradeData(1)->typeATK;
    const int32_t raceStep = relics->GetUpgradeData(2)->typeATK - raceFirst;
    for (const RelicData* row : relics->GetAllRelicData()) {
        SCOPED_TRACE(row->id);
        const std::string* text = texts.Find(row->descKey, "en");
        ASSERT_TRUE(text);
        const int32_t rankAttack = relics->GetRankupData(row->grade, 1)->atk;
        EXPECT_EQ(relics->GetRankupData(row->grade, RelicManager::MAX_RANK)->atk,
                  rankAttack * RelicManager::MAX_RANK);
        EXPECT_NE(text->find(fmt::format("Attack +{} a rank.", rankAttack)), std::string::npos) << *text;
        const std::string race =
            fmt::format("attack +{} at level 1, +{} a level after.", raceFirst, raceStep);
        EXPECT_EQ(text->find(race) != std::string::npos, row->grade != G::Rare) << *text;
        if (row->grade == G::Legendary || row->grade == G::Mythic) {
            const float first = row->GetUnitDamageBonus(1) * 100,
                        step = row->GetUnitDamageBonus(2) * 100 - first;
            EXPECT_NE(text->find(fmt::format("damage +{}% at rank 1, +{}% a rank after.", number(first),
                                             number(step))),
                      std::string::npos)
                << *text;
        } else {
            EXPECT_EQ(text->find("Equipped"), std::string::npos) << *text;
        }
    }
}

// A skill step's text writes its row's numbers: {0}..{6} stand for arg1..arg7, and every number a
// text shows, in every language, is one the row sets.
TEST_F(RelicManagerTest, EverySkillStepTextShowsNumbersItsRowSets) {
    ASSERT_TRUE(StartRelics());
    const engine::StringTable texts = GameTexts();
    int steps = 0;
    for (int32_t type = 1; type <= static_cast<int32_t>(ERelicSkillType::AirManWindExtra); ++type)
        for (const RelicSkillDataData& row :
             relics->GetRelicSkillDataList(static_cast<ERelicSkillType>(type), RelicManager::MAX_RANK)) {
            SCOPED_TRACE(row.skllDesc);
            ++steps;
            const engine::StringTable::Entry* entry = texts.FindEntry(row.skllDesc);
            ASSERT_TRUE(entry);
            const float args[] = {row.arg1, row.arg2, row.arg3, row.arg4, row.arg5, row.arg6, row.arg7};
            for (const std::string& text : entry->texts)
                for (int n : NumberedPlaceholders(text)) {
                    ASSERT_LT(n, 7) << text;
                    EXPECT_NE(args[n], 0) << text << " shows {" << n << "}, which the row leaves 0";
                }
        }
    EXPECT_EQ(steps, 33);
}

// Each step's numbers in the units its unit reads them in: a percent that the unit divides by 100
// must not be written as a fraction (a 0.3 that meant 30 %), a factor must not be written as a
// percent (an 80 that meant 0.8), and a cooldown cut in seconds must leave the unit a cooldown.
TEST_F(RelicManagerTest, TheSkillStepsGiveTheirNumbersInTheUnitsTheirUnitsRead) {
    ASSERT_TRUE(StartRelics());
    enum Kind { Percent, Factor, Seconds, Count, Distance, CooldownCut, SizePercent };
    struct Step {
        int skill, rank;
        std::vector<Kind> args;
    };
    const Step steps[] = {
        {1, 0, {Seconds, Percent}},
        {1, 5, {Factor}},
        {1, 10, {Seconds}},
        {2, 0, {Percent}},
        {2, 5, {Seconds, Factor}},
        {2, 10, {Percent}},
        {3, 0, {Count, Percent, Seconds}},
        {3, 5, {Percent}},
        {3, 10, {Percent}},
        {4, 0, {Seconds, Percent}},
        {4, 5, {Percent, Percent, CooldownCut}},
        {4, 10, {Percent, Count}},
        {5, 0, {Percent, Count}},
        {5, 5, {Percent, Distance}},
        {5, 10, {Percent}},
        {6, 0, {Percent}},
        {6, 5, {Seconds}},
        {6, 10, {Count}},
        {7, 0, {Percent}},
        {7, 5, {Percent, Seconds, Percent}},
        {7, 10, {Factor, SizePercent}},
        {8, 0, {Count, Count, Seconds, Count}},
        {8, 5, {Percent, Percent}},
        {8, 10, {Count}},
        {9, 0, {Count}},
        {9, 5, {Count, Percent, Count}},
        {9, 10, {Percent}},
        {10, 0, {Percent, Percent}},
        {10, 5, {Seconds}},
        {10, 10, {Count, Percent}},
        {11, 0, {Count, Factor}},
        {11, 5, {Percent, Seconds}},
        {11, 10, {Count}},
    };
    // The blizzard's cooldown, which the Frostbot's cut shortens.
    float frostCooldown = 0;
    for (const auto& [path, row] :
         engine::Assets::Current()->LoadFolder<engine::TextAsset>("tables/units/DrFrostData"))
        frostCooldown = static_cast<float>(engine::Json::Parse(row->text).Find("cooldown")->AsDouble());
    ASSERT_GT(frostCooldown, 0);
    for (const Step& step : steps) {
        const RelicSkillDataData* row =
            relics->GetRelicSkillData(static_cast<ERelicSkillType>(step.skill), step.rank);
        ASSERT_TRUE(row) << step.skill << "/" << step.rank;
        const float args[] = {row->arg1, row->arg2, row->arg3, row->arg4, row->arg5, row->arg6, row->arg7};
        for (size_t i = 0; i < step.args.size(); ++i) {
            const float v = args[i];
            SCOPED_TRACE(fmt::format("skill {} rank {} arg{} = {}", step.skill, step.rank, i + 1, v));
            switch (step.args[i]) {
                case Percent:
                    EXPECT_TRUE(v >= 1 && v <= 1000);
                    break;
                case Factor:
                    EXPECT_TRUE(v > 0 && v < 10);
                    break;
                case Seconds:
                    EXPECT_TRUE(v > 0 && v <= 30);
                    break;
                case Count:
                    EXPECT_TRUE(v >= 1 && v <= 20 && v == std::floor(v));
                    break;
                case Distance:
                    EXPECT_TRUE(v > 0 && v <= 10);
                    break;
                case CooldownCut:
                    EXPECT_TRUE(v > 0 && v < frostCooldown);
                    break;
                case SizePercent:  // a radius in percent of a vessel's size, about a unit across
                    EXPECT_TRUE(v >= 50 && v <= 1000);
                    break;
            }
        }
    }
}

TEST(RelicData, AnEpicRelicGivesNoUnitDamageAndTheOthersGrowByRank) {
    RelicData row = Relic(1, G::Legendary, EUnitType::Thor, C::None);
    row.unitDmgBase = 2.5f;
    row.unitDmgPerRank = 0.5f;
    for (G grade : {G::Rare, G::Legendary, G::Mythic}) {
        row.grade = grade;
        EXPECT_FLOAT_EQ(row.GetUnitDamageBonus(3), 4.0f);
    }
    row.grade = G::Epic;
    EXPECT_FLOAT_EQ(row.GetUnitDamageBonus(3), 0);
}

}  // namespace
}  // namespace cb::testing

namespace cb::testing {
namespace {

// The bar of a relic not owned: shards over the unlock's shards, or the alternative currency when
// only that is complete. A row without an alternative amount (0) must read as no progress there,
// not as a division by zero that fills the bar.
TEST(RelicUnlockBar, ShowsTheShardsOrTheCompletedAlternativeAndNeverDividesByZero) {
    struct Case {
        int32_t fragments, needed, currency, currencyNeeded;
        float ratio;
        bool byCurrency;
    };
    const Case cases[] = {
        {15, 30, 0, 0, 0.5f, false},    // no alternative: the shards
        {15, 30, 500, 0, 0.5f, false},  // an alternative of 0 never completes
        {15, 30, 10, 10, 1.0f, true},   // the alternative complete, the shards not
        {45, 30, 10, 10, 1.0f, false},  // both complete: the shards
        {0, 0, 0, 0, 1.0f, false},      // nothing needed: done
    };
    for (const Case& c : cases) {
        const auto progress =
            RelicDisplayComponent::ProgressOf(c.fragments, c.needed, c.currency, c.currencyNeeded);
        EXPECT_FLOAT_EQ(progress.ratio, c.ratio) << c.fragments << "/" << c.needed << " " << c.currency;
        EXPECT_EQ(progress.byCurrency, c.byCurrency) << c.fragments << "/" << c.needed << " " << c.currency;
    }
}

}  // namespace
}  // namespace cb::testing
