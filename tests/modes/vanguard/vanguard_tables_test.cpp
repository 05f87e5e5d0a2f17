// The duel mode's packed tables, read where the game reads them: each holds the content the mode
// needs to reach its every branch (a support chip, chips of one effect at two rarities, the three
// chip boxes, the recharging advert, a gap in the match rewards ...), so that a change of the
// table generator cannot drop one unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "core/assets/resource_manager.h"
#include "engine/app/reset_registry.h"
#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "engine/records/json.h"
#include "meta/passes/battle_pass_tables.h"
#include "modes/vanguard/screens/vanguard_ranking_popup.h"
#include "modes/vanguard/screens/vanguard_tier_milestone_ui.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_match.h"
#include "modes/vanguard/vanguard_patrol_service.h"
#include "modes/vanguard/vanguard_season_cards.h"
#include "modes/vanguard/vanguard_shop.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "player/currency/currency_type.h"

namespace cb::testing {
namespace {

using R = EChipRarityType;

// Rows come through the game's own loader and path mapping, so a folder the game couldn't resolve
// shows up here as missing rows. Entries whose asset didn't load are left out, and the rest are
// copied, so the caller need not hold on to the assets.
template <class Row>
std::vector<Row> Rows(std::string_view folder) {
    std::vector<Row> rows;
    for (const auto& item : engine::Assets::Current()->LoadFolder<Row>(ResourceManager::ResolvePath(folder)))
        if (item.asset) rows.push_back(*item.asset);
    return rows;
}

// A folder's rows as the JSON they are packed in, the folder named as the game names it.
std::vector<engine::Json> JsonRows(std::string_view folder) {
    // The order in which a directory lists its files is not specified, so callers collect the rows
    // in sets and maps by id and never rely on their position.
    std::vector<engine::Json> rows;
    const std::filesystem::path packed = *engine::Assets::FindRoot() / ResourceManager::ResolvePath(folder);
    // Each file in the folder becomes a row. One that can't be read turns into an empty object and
    // still counts, so it shows in a size check or as a missing value and is not passed over
    // silently.
    for (const auto& file : std::filesystem::directory_iterator(packed))
        rows.push_back(engine::Json::Parse(engine::ReadWholeFile(file.path()).value_or("{}")));
    return rows;
}

int64_t Int(const engine::Json& row, const char* key) { return row[key].AsInt(); }

class VanguardTables : public ::testing::Test {
protected:
    // The registry is reset on both sides of a test, so that a test neither starts from state
    // registered by an earlier one nor leaves its own behind. The chip tests need this most, as
    // they fill tables that are reached through static calls.
    void SetUp() override { engine::ResetRegistry::ResetAll(); }
    void TearDown() override { engine::ResetRegistry::ResetAll(); }
};

TEST_F(VanguardTables, TheLadderHasFifteenTiersNamedAndBadgedFromBronzeToChaos) {
    const std::vector<engine::Json> tiers = JsonRows(VanguardTierTable::kFolder);
    ASSERT_EQ(tiers.size(), 15u);
    std::map<int64_t, engine::Json> byTier;
    // Keyed by tier number, the rows are checked from the lowest tier up whatever order the files
    // came in, and each failure prints the tier it concerns.
    for (const engine::Json& row : tiers) byTier[Int(row, "tier")] = row;
    // The key is the tier number's hundreds digit, and the value holds the name key and the points
    // needed for promotion. Chaos has 0, as there is no group above it.
    const std::map<int64_t, std::pair<const char*, int64_t>> groups = {
        {1, {"tier_bronze", 300}},   {2, {"tier_silver", 300}},  {3, {"tier_gold", 400}},
        {4, {"tier_platinum", 500}}, {5, {"tier_diamond", 500}}, {6, {"tier_chaos", 0}}};
    for (const auto& [tier, row] : byTier) {
        // Tier 303 gives 303 / 100 = 3, the gold group. A tier outside groups 1 to 6 makes the
        // at() calls below throw, which fails the test.
        const int64_t group = tier / 100;
        EXPECT_EQ(row["tierNameKey"].AsString(), groups.at(group).first) << tier;
        EXPECT_EQ(Int(row, "promoteThreshold"), groups.at(group).second) << tier;
        EXPECT_EQ(row["iconKey"].AsString(), std::to_string(group)) << tier;
        // Comparing two truth values checks both directions at once: gold and above must have a
        // coefficient over 1, and bronze and silver must not. The next two checks work the same
        // way: bronze alone loses no points on a defeat, and chaos alone is ranked absolutely.
        EXPECT_EQ(row["tierHpCoefficient"].AsDouble() > 1.0, group >= 3) << tier;
        EXPECT_EQ(Int(row, "losePenalty") == 0, group == 1) << tier;
        EXPECT_EQ(row["isAbsoluteRank"].AsBool(), group == 6) << tier;
        EXPECT_GT(Int(row, "winRewardScore"), 0) << tier;
    }
}

// The ban ids are compared as a whole set, so an added unit fails the test just as a dropped one
// does. The card rules are checked more loosely: the listed kinds must be present, and others may
// be too.
TEST_F(VanguardTables, ElevenUnitsCanBeBannedAndTheSeasonCardsHaveEveryKindOfRule) {
    const auto bans = Rows<VanguardUnitBanDataSO>(VanguardManager::UnitBanDataFolder);
    std::set<int32_t> ids;
    for (const auto& row : bans) {
        ids.insert(row.id);
        EXPECT_NE(row.UnitType, "Marine");
    }
    EXPECT_EQ(ids, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    int hidden = 0;
    std::set<std::pair<int32_t, ECardType>> kinds;
    for (const auto& rule : Rows<VanguardCardGrantRuleDataSO>(VanguardCardGrantRuleTable::kFolder)) {
        // Integer division keeps the rule ids within 10100 to 10199.
        EXPECT_EQ(rule.id / 100, 101) << rule.id;
        kinds.insert({rule.cardRank, rule.cardType});
        // The card is counted over all rules and not per rule, so a second rule that fixes it, or
        // one rule that lists it twice, makes the sum 2 and fails.
        hidden += static_cast<int>(std::count(rule.fixedCardIDs.begin(), rule.fixedCardIDs.end(), 201114));
    }
    EXPECT_EQ(hidden, 1) << "the hero's hidden card is fixed once";
    // The first element is written out as a pair so that the braced ones after it take its type.
    for (auto kind : {std::pair{1, ECardType::Common},
                      {1, ECardType::Chain},
                      {2, ECardType::Common},
                      {2, ECardType::Chain},
                      {2, ECardType::Promotion},
                      {1, ECardType::Spawn}})
        EXPECT_TRUE(kinds.contains(kind)) << kind.first;
    EXPECT_TRUE(std::any_of(kinds.begin(), kinds.end(), [](const auto& k) { return k.first == 3; }))
        << "a rank-3 rule, which neither counts nor picks";
}

TEST_F(VanguardTables, ThePoolGivesEveryUnitChipsFromRareUpAndOneHelpsAnotherUnit) {
    // The pool is static and holds nothing for this test until it is built, so this has to come
    // before All() is read. Unit chips and slot chips go in together and are told apart again by
    // their kind.
    VanguardChipPoolTable::Build(
        Rows<VanguardUnitChipPoolDataSO>(VanguardManager::UnitChipPoolFolder),
        Rows<VanguardEquipmentChipPoolDataSO>(VanguardManager::EquipmentChipPoolFolder));
    std::map<EUnitType, std::set<R>> unitRarities;
    std::set<EquipmentType> slots;
    int support = 0;
    for (const VanguardChipPoolEntry* entry : VanguardChipPoolTable::All()) {
        ASSERT_TRUE(entry);
        if (entry->kind == EVanguardChipKind::Exclusive) {
            unitRarities[entry->ownerUnit].insert(entry->rarity);
            const auto& targets = entry->targetUnits;
            // A chip counts as support when it names target units and its owner is not among them.
            // One with an empty target list is not counted, since it names no other unit.
            support += !targets.empty() &&
                       std::find(targets.begin(), targets.end(), entry->ownerUnit) == targets.end();
        } else {
            slots.insert(entry->equipmentSlot);
        }
    }
    EXPECT_GE(support, 1) << "a unit's chip whose target units name another unit";
    EXPECT_EQ(unitRarities.size(), 11u);
    // The sets are compared for equality, so each unit must have all five rarities, and a Common
    // or Uncommon chip of its own would fail as well.
    for (const auto& [unit, rarities] : unitRarities)
        EXPECT_EQ(rarities, (std::set<R>{R::Rare, R::Epic, R::Legendary, R::Mythic, R::Transcend}))
            << static_cast<int>(unit);
    EXPECT_EQ(slots.size(), 6u) << "every slot type";
}

// Equal and better chips of one effect: the read of every chip's effect lives in the chip tables,
// so these are checked on the packed equipment rows' ids against those tables.
TEST_F(VanguardTables, SlotChipsHoldOneEffectAtTwoRaritiesAndTwoOfEqualValues) {
    // The seven folders are merged into one map by chip id, because a slot chip names just its id
    // and not the rarity table that holds its effect.
    std::map<int64_t, engine::Json> effects;
    for (std::string_view folder :
         {"tables/chips/ChipEffectsCommonData", "tables/chips/ChipEffectsUnCommonData",
          "tables/chips/ChipEffectsRareData", "tables/chips/ChipEffectsEpicData",
          "tables/chips/ChipEffectsLegendaryData", "tables/chips/ChipEffectsMythicData",
          "tables/chips/ChipEffectsSpecialData"})
        for (engine::Json& row : JsonRows(folder)) effects[Int(row, "chipID")] = row;
    std::map<std::string, std::vector<engine::Json>> byEffect;  // effect type and targets
    for (const auto& row : Rows<VanguardEquipmentChipPoolDataSO>(VanguardManager::EquipmentChipPoolFolder)) {
        // The pool stores the chip id as text while the effect tables store a number, so it is
        // converted first. Text that is no number throws and fails the test.
        const auto effect = effects.find(std::stoll(row.chipId));
        ASSERT_NE(effect, effects.end()) << "a slot chip is a row of the chip effect tables: " << row.chipId;
        // The key is the JSON text of the effect type followed by that of the targets, so chips
        // are grouped together only when both are written alike. The same units listed in another
        // order would make a separate group.
        byEffect[effect->second["effectType"].Dump() + effect->second["targetUnits"].Dump()].push_back(
            effect->second);
    }
    bool twoRarities = false, equalValues = false;
    for (const auto& [key, rows] : byEffect)
        for (size_t a = 0; a < rows.size(); ++a)
            for (size_t b = a + 1; b < rows.size(); ++b) {
                // Starting b after a looks at each pair once. Pairs of the same rarity say nothing
                // about either question and are skipped, so equalValues can only be set by a pair
                // that has also set twoRarities.
                if (Int(rows[a], "rarityType") == Int(rows[b], "rarityType")) continue;
                twoRarities = true;
                // Both the main and the sub value must match for a pair to count as equal. Exact
                // comparison of doubles is fine here, as the values are read from the tables and
                // not calculated.
                equalValues |= rows[a]["effectValue"].AsDouble() == rows[b]["effectValue"].AsDouble() &&
                               rows[a]["subEffectValue"].AsDouble() == rows[b]["subEffectValue"].AsDouble();
            }
    // One pair of each sort anywhere in the pool is enough, since the flags are gathered over all
    // the groups.
    EXPECT_TRUE(twoRarities);
    EXPECT_TRUE(equalValues);
}

// The pool is built first because the selection groups hand out pool entries. The chests and boxes
// then refer to those groups by id, and the test follows each reference to its end: chest to pity
// group, and box to group to chips.
TEST_F(VanguardTables, ChestsPityGroupsAndTheThreeChipBoxesResolve) {
    VanguardChipPoolTable::Build(
        Rows<VanguardUnitChipPoolDataSO>(VanguardManager::UnitChipPoolFolder),
        Rows<VanguardEquipmentChipPoolDataSO>(VanguardManager::EquipmentChipPoolFolder));
    VanguardChipDropTable::Build(Rows<VanguardChipDropDataSO>(VanguardManager::ChipDropFolder));
    VanguardChipSelectionTable::Build(
        Rows<VanguardChipSelectionGroupDataSO>(VanguardManager::ChipSelectionFolder));
    VanguardChipSelectBoxTable::Build(
        Rows<VanguardChipSelectBoxDataSO>(VanguardManager::ChipSelectBoxFolder));
    std::set<int32_t> pityGroups;
    for (const char* chest : {"vanguard_standard_chest", "vanguard_special_chest"}) {
        const VanguardChipDropDataSO* row = VanguardChipDropTable::GetChest(chest);
        ASSERT_TRUE(row) << chest;
        int rarityWeight = 0, countWeight = 0;
        // A single rarity may well have weight 0, so only the sum has to be positive. With a sum
        // of 0 the chest would have nothing to draw from. The same goes for the draw counts, 1 to
        // 5.
        for (R rarity : {R::Common, R::Uncommon, R::Rare, R::Epic, R::Legendary, R::Mythic, R::Transcend})
            rarityWeight += row->GetWeight(rarity);
        for (int n = 1; n <= 5; ++n) countWeight += row->GetDrawCountWeight(n);
        EXPECT_GT(rarityWeight, 0) << chest;
        EXPECT_GT(countWeight, 0) << chest;
        EXPECT_FALSE(VanguardChipSelectionTable::GetEntries(row->pityGroupId).empty()) << chest;
        pityGroups.insert(row->pityGroupId);
    }
    // Each chest must have its own pity group, as two chests sharing one would leave a single id
    // in the set.
    EXPECT_EQ(pityGroups.size(), 2u);
    std::set<int32_t> boxGroups;
    for (auto [currency, rarity] : {std::pair{ECurrencyType::VanguardChipSelectBoxLegendary, R::Legendary},
                                    {ECurrencyType::VanguardChipSelectBoxMythic, R::Mythic},
                                    {ECurrencyType::VanguardChipSelectBoxTranscend, R::Transcend}}) {
        const VanguardChipSelectBoxEntry* box = VanguardChipSelectBoxTable::Get(currency);
        ASSERT_TRUE(box) << static_cast<int>(currency);
        EXPECT_EQ(box->boxRarity, rarity);
        const VanguardChipEntries& chips = VanguardChipSelectionTable::GetEntries(box->groupId);
        EXPECT_FALSE(chips.empty());
        // A box promises one rarity, so a single chip of another rarity in its group is an error.
        // The check that the group isn't empty goes before this, because an empty one would pass
        // the loop without testing anything.
        for (const VanguardChipPoolEntry* chip : chips) EXPECT_EQ(chip->rarity, rarity) << chip->chipId;
        boxGroups.insert(box->groupId);
    }
    EXPECT_EQ(boxGroups.size(), 3u);
    // No box may reuse a chest's pity group, or a change made to one list for the chests would
    // also change what the box offers.
    for (int32_t group : boxGroups) EXPECT_FALSE(pityGroups.contains(group));
}

// These rows are compared as exact sets, so the test has to be changed together with the tables
// whenever an option, a module or a pass level is added.
TEST_F(VanguardTables, PricesModulesAndThePassCarryTheirRows) {
    std::set<int64_t> option1, option2;
    for (const engine::Json& row : JsonRows("ScriptableObjects/VanguardOptionData1"))
        option1.insert(Int(row, "index"));
    for (const engine::Json& row : JsonRows("ScriptableObjects/VanguardOptionData2"))
        option2.insert(Int(row, "index"));
    EXPECT_EQ(option1, (std::set<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(option2, (std::set<int64_t>{1, 2, 3}));

    std::map<int64_t, std::pair<int64_t, std::string>> modules;  // id: kind and values
    for (const engine::Json& row : JsonRows(VanguardManager::ModuleDataFolder))
        modules[Int(row, "moduleId")] = {Int(row, "moduleType"), row["effectValues"].Dump()};
    // The values are compared as JSON text, so their order counts as well as the numbers:
    // [90,30,150] would not match.
    EXPECT_EQ(modules, (std::map<int64_t, std::pair<int64_t, std::string>>{
                           {1, {37, "[30,90,150]"}}, {2, {38, "[1]"}}, {3, {39, "[1]"}}, {4, {40, "[12]"}}}));

    // Just the second and third tracks are read, and what they give is gathered over all levels.
    // It doesn't matter at which level a module or box is granted, only that each one can be
    // reached.
    std::set<int64_t> levels, paidModules, paidBoxes;
    for (const engine::Json& row : JsonRows(PassTablePaths::VanguardRows)) {
        levels.insert(Int(row, "level"));
        for (const char* track : {"second", "third"}) {
            const std::string name(track);
            // The key is put together from the track, for example "second" + "SlotModuleId" gives
            // "secondSlotModuleId". The joined string lives until the call to Int is done, so
            // passing its c_str() is fine. A value of 0 or less means the slot holds no module.
            if (const int64_t module = Int(row, (name + "SlotModuleId").c_str()); module > 0)
                paidModules.insert(module);
            // Slots may give any reward, so types outside 1299 to 1301 are ignored and not treated
            // as errors.
            if (const int64_t type = Int(row, (name + "RewardType").c_str()); type >= 1299 && type <= 1301)
                paidBoxes.insert(type);
        }
    }
    // The three checks together rule out a gap: 30 different whole numbers with 1 as the smallest
    // and 30 as the largest must be every level from 1 to 30.
    EXPECT_EQ(levels.size(), 30u);
    EXPECT_EQ(*levels.begin(), 1);
    EXPECT_EQ(*levels.rbegin(), 30);
    EXPECT_EQ(paidModules, (std::set<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(paidBoxes, (std::set<int64_t>{1299, 1300, 1301}));
}

// The flags ask whether at least one row of a sort exists, so the shop can grow without touching
// them. The store products and the cycles are exact sets instead, and a new store id fails until
// it is listed here.
TEST_F(VanguardTables, TheShopSellsInTheStoreForAdvertsAndForEveryCycle) {
    std::set<std::string> products;
    std::set<EShopCycleType> cycles;
    bool dailyAdvert = false, tokenAdvert = false, specialStones = false, specialKeys = false;
    for (const VanguardShopDataSO& row : Rows<VanguardShopDataSO>(VanguardManager::ShopDataFolder)) {
        if (!row.productId.empty()) products.insert(row.productId);
        cycles.insert(row.shopCycleType);
        // An advert without a cool time has no refill clock, so what limits it is its daily cycle
        // and maxCount. That makes a maxCount above 0 part of the condition, as 0 means no limit.
        dailyAdvert |=
            row.isAd && row.adCoolTime <= 0 && row.shopCycleType == EShopCycleType::Daily && row.maxCount > 0;
        // This is the recharging kind: a stock of up to 3, refilled one by one every 4 hours, the
        // same numbers the ledger's own tests use.
        tokenAdvert |= row.isAd && row.productType == ECurrencyType::VanguardDuelToken &&
                       row.adCoolTime == 4 && row.maxCount == 3;
        specialStones |= row.productType == ECurrencyType::VanguardSpecialDS;
        specialKeys |= row.productType == ECurrencyType::VanguardSpecialKey;
    }
    EXPECT_EQ(products,
              (std::set<std::string>{"cb_vanguard_2", "cb_vanguard_4", "cb_vanguard_6", "cb_vanguard_7"}));
    EXPECT_EQ(cycles, (std::set<EShopCycleType>{EShopCycleType::Daily, EShopCycleType::Weekly,
                                                EShopCycleType::Monthly, EShopCycleType::Seasonal}));
    EXPECT_TRUE(dailyAdvert);
    EXPECT_TRUE(tokenAdvert);
    EXPECT_TRUE(specialStones);
    EXPECT_TRUE(specialKeys);
}

TEST_F(VanguardTables, RewardsLeaveAGapPayEveryDuelOutcomeAndRankTheListedBands) {
    std::set<int32_t> clears;
    for (const auto& row : Rows<VanguardStageRewardDataSO>(VanguardManager::StageRewardFolder))
        clears.insert(row.clearCount);
    // The gap is 11 to 19: no row exists for those clear counts, so the code that looks up a
    // reward has to cope with finding none.
    EXPECT_EQ(clears, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20}));

    std::set<EVanguardDuelRewardCondition> conditions;
    for (const auto& row : Rows<VanguardDuelRewardDataSO>(VanguardManager::DuelRewardFolder))
        conditions.insert(row.duelRewardCondition);
    // A set counts each condition once however many rows share it, so 3 means that no outcome is
    // left without a reward row.
    EXPECT_EQ(conditions.size(), 3u) << "Always, OnWin and OnLose";

    bool normalRising = false, fast = false;
    for (const engine::Json& row : JsonRows(VanguardPatrolService::RowFolder)) {
        // Patrol type 0 is the normal one and 1 the fast one. An interval of at least 1 is asked
        // for so that some normal reward really does rise with the tier.
        normalRising |= Int(row, "patrolType") == 0 && Int(row, "tierIncreaseInterval") >= 1;
        fast |= Int(row, "patrolType") == 1;
    }
    EXPECT_TRUE(normalRising);
    EXPECT_TRUE(fast);

    std::map<int64_t, int64_t> frames;  // first rank of a band: its frame
    for (const engine::Json& row : JsonRows(VanguardRankingRewardPanel::RewardSOFolder))
        frames[Int(row, "rank")] = Int(row, "rewardFrameId");
    // The listed first ranks must be there, and further bands are allowed.
    for (int64_t band : {1, 2, 3, 4, 11, 51, 101, 401}) EXPECT_TRUE(frames.contains(band)) << band;
    EXPECT_GT(frames[1], 0) << "the top band wins a frame";
    // Indexing a map gives 0 for a key that isn't there, so this line alone would also pass
    // without a band 401. It is the loop above that proves the band exists.
    EXPECT_EQ(frames[401], 0);

    std::set<int64_t> milestones;
    for (const engine::Json& row : JsonRows(VanguardTierMilestoneUI::SOFolder))
        milestones.insert(Int(row, "tier"));
    // No bronze tier has a milestone, and of silver just 201 and 202 are listed. From gold up the
    // set runs on to 601, the one chaos tier in it.
    EXPECT_EQ(milestones,
              (std::set<int64_t>{201, 202, 301, 302, 303, 401, 402, 403, 501, 502, 503, 504, 601}));
}

// What the shared tables hold for the mode: its currencies, its event shop and its balance table.
TEST_F(VanguardTables, TheSharedTablesCarryTheModesCurrenciesShopAndLadder) {
    const std::filesystem::path root = *engine::Assets::FindRoot();
    const engine::Json currencies =
        engine::Json::Parse(engine::ReadWholeFile(root / "tables/player/CurrencyData.json").value_or("{}"));
    std::set<int64_t> named;
    // A currency counts only if both its name and its icon path are filled in. The type is tested
    // before the text is read, so a row that lacks either field is left out and then reported
    // below by its number.
    for (const engine::Json& row : currencies["datas"].AsArray())
        if (row["currencyName"].IsString() && !row["currencyName"].AsString().empty() &&
            row["iconPath"].IsString() && !row["iconPath"].AsString().empty())
            named.insert(Int(row, "currencyType"));
    for (int64_t currency : {1290, 1291, 1292, 1293, 1294, 1295, 1299, 1300, 1301, 1302})
        EXPECT_TRUE(named.contains(currency)) << currency;

    int eventRows = 0;
    for (const auto& file : std::filesystem::directory_iterator(root / "tables/events/event_shop")) {
        const engine::Json row = engine::Json::Parse(engine::ReadWholeFile(file.path()).value_or("{}"));
        // The folder holds the rows of all events, so those of other types are passed over, as is
        // a row whose type is not a whole number.
        if (!row["eventType"].IsInt() || Int(row, "eventType") != 12) continue;
        ++eventRows;
        // Currencies and product types are written as names in these rows, not as the numbers the
        // mode's own tables use, so they are compared as text.
        EXPECT_EQ(row["costType"].AsString(), "VanguardChaosCoin") << file.path();
        EXPECT_EQ(row["productType"].AsString(), "Currency") << file.path();
    }
    // Without this the loop would pass even if no row of the event were left, since its checks run
    // only for rows it finds.
    EXPECT_GT(eventRows, 0);

    const engine::Json balance =
        engine::Json::Parse(engine::ReadWholeFile(root / "server/balance_tables.json").value_or("{}"));
    // Only the path entered for the ladder is compared here. The file it leads to is not opened.
    EXPECT_EQ(balance["VanguardTierData"].AsString(), "tables/vanguard/VanguardTierData.json");
}

}  // namespace
}  // namespace cb::testing
