/*
 * Exercises the collection, JSON and filter helpers on small literal inputs, without a fixture or
 * running frames. The collection and JSON cases compare returned values, including the answers for
 * null, missing or mismatched input. The filter cases pass test-only structs through the filter
 * templates and count what the resulting view yields. Those views are lazy, so the items and
 * options they were built from take part in every later walk.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/text/collection_helpers.h"
#include "core/text/filter_service.h"
#include "core/text/json_helpers.h"

namespace cb {

enum class EquipmentTier : int32_t { Tier1 = 1, Tier2 = 2 };

namespace {

TEST(LinqExtensionTest, NothingIsNotEmptyFindGivesTheLastMatchAndAShuffleOfOneDrawsNothing) {
    std::vector<int> none;
    const std::vector<int>* absent = nullptr;
    // A null pointer does not count as empty, so a false answer alone does not prove there is a
    // vector to read.
    EXPECT_FALSE(LinqExtension::IsEmptyEx(absent));
    EXPECT_TRUE(LinqExtension::IsEmptyEx(&none));
    std::vector<int> numbers{1, 2, 3, 4};
    int calls = 0;
    // Both 2 and 4 match. The answer 4 after four calls shows the search visits the whole list
    // instead of stopping at 2.
    EXPECT_EQ(LinqExtension::FindEx(numbers, [&](int n) { return ++calls, n % 2 == 0; }), 4);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(LinqExtension::FindAllEx(numbers, [](int n) { return n > 2; }), (std::vector<int>{3, 4}));
    engine::Random random(7);
    std::vector<int> one{5};
    // The copy keeps the generator's state from before the shuffle, so equal next draws prove that
    // the state did not move.
    engine::Random before = random;
    LinqExtension::ShuffleEx(one, random);
    EXPECT_EQ(random.Range(0, 1000), before.Range(0, 1000));  // nothing drawn
}

TEST(JsonHelpersTest, DictionaryFormKeepsOrderAndTolerateBadShapes) {
    SerializableDictionary dictionary;
    dictionary["b"] = "2";
    dictionary["a"] = "1";
    // "b" is inserted first and stays first in the output; a sorted map would put "a" ahead.
    engine::Json json = SerializableDictionaryConverter::WriteJson(dictionary);
    EXPECT_EQ(json.Dump(), R"({"keys":["b","a"],"values":["2","1"],"nulls":[]})");
    // Three keys meet two values, so the key without a partner is dropped and two entries remain.
    auto read = SerializableDictionaryConverter::ReadJson(
        engine::Json::Parse(R"({"keys":["x","y","z"],"values":["1","2"]})"));
    EXPECT_EQ(read.size(), 2u);
    EXPECT_TRUE(SerializableDictionaryConverter::ReadJson(engine::Json::Parse(R"({"keys":["x"]})")).empty());
    static_assert(SerializableDictionaryConverter::CanConvert<SerializableDictionary>());
    static_assert(!SerializableDictionaryConverter::CanConvert<std::map<std::string, std::string>>());
}

TEST(JsonHelpersTest, FlexibleTimestamps) {
    using C = FlexibleUnixTimestampConverter;
    EXPECT_EQ(C::ReadJson(engine::Json(int64_t{1700000000})), 1700000000);
    EXPECT_EQ(C::ReadJson(engine::Json("1700000000")), 1700000000);
    EXPECT_EQ(C::ReadJson(engine::Json("")), std::nullopt);
    EXPECT_EQ(C::ReadJson(engine::Json(1.5)), std::nullopt);
    // Numbers and digit strings come back unchanged, while a date string comes back in
    // milliseconds: the same instant reads as 1700000000 above and 1700000000000 here.
    EXPECT_EQ(C::ReadJson(engine::Json("2023-11-14T22:13:20Z")), int64_t{1700000000000});
    EXPECT_EQ(C::WriteJson(std::nullopt).Dump(), "null");
}

struct TestChip {
    EquipmentType slotType;
    std::vector<EUnitType> targetUnits;
};
struct TestEquipment {
    EquipmentRarity rarity;
    EquipmentTier tier;
    EquipmentType equipmentType;
};

TEST(FilterServiceTest, EmptySetsImposeNothingAndAllSetsMustHold) {
    std::vector<TestChip> chips{{EquipmentType::Weapon, {EUnitType::Thor}}, {EquipmentType::Boots, {}}};
    ChipFilterOptions chipOptions;
    EXPECT_EQ(std::ranges::distance(FilterService::ApplyChipFilter(chips, chipOptions)), 2);
    chipOptions.UnitTypes.insert(EUnitType::Thor);
    // Once a unit is asked for, the Boots chip with no target units drops out: an empty list on
    // the item matches nothing, unlike an empty set in the options.
    EXPECT_EQ(std::ranges::distance(FilterService::ApplyChipFilter(chips, chipOptions)), 1);

    std::vector<TestEquipment> items{{EquipmentRarity::Epic, EquipmentTier::Tier1, EquipmentType::Armor},
                                     {EquipmentRarity::Epic, EquipmentTier::Tier2, EquipmentType::Shield},
                                     {EquipmentRarity::Rare, EquipmentTier::Tier1, EquipmentType::Armor}};
    EquipmentFilterOptions options;
    options.EquipmentRarities.insert(EquipmentRarity::Epic);
    EXPECT_EQ(std::ranges::distance(FilterService::ApplyEquipmentFilter(items, options)), 2);
    // The view refers to the options instead of copying them, so they must outlive it. Epic alone
    // lets two items through; adding Tier2 leaves just the Shield.
    auto view = FilterService::ApplyEquipmentFilter(items, options);
    options.EquipmentTiers.insert(EquipmentTier::Tier2);  // the options are read when the view is walked
    EXPECT_EQ(std::ranges::distance(view), 1);
}

}  // namespace
}  // namespace cb
