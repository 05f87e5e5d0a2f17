/*
 * Holds the currency enum's numbers and names steady, tests the borders between the currency
 * families, and reads the wallet record from JSON. The family checks pair a member with a near
 * neighbour that must stay out, so widening a range by accident shows up here. The wallet tests
 * compare the field table with the record's own field names, then parse a partial record to see
 * what absent, null and differently cased fields become.
 */
#include <gtest/gtest.h>

#include "engine/records/record_json.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_save_data.h"

namespace cb {
namespace {

using C = ECurrencyType;

TEST(CurrencyTypes, ValuesAndNamesAreFixed) {
    // A currency added or removed changes this count, so it has to be updated along with the enum.
    EXPECT_EQ(engine::EnumCount<C>(), 608u);
    struct Case {
        C type;
        int32_t value;
        const char* name;
    } cases[] = {
        {C::RandomChip0_3, 43, "RandomChip0_3"},
        {C::RandomChip0_4, 51, "RandomChip0_4"},
        {C::Ark_Revival_Injection, 221, "Ark_Revival_Injection"},
        {C::bunker_legendary_a, 332, "bunker_legendary_a"},
        {C::RandomEquipment4_9, 345, "RandomEquipment4_9"},
        {C::RandomEquipment1_9, 1000, "RandomEquipment1_9"},
        {C::RandomChip0_133, 1153, "RandomChip0_133"},
        {C::skinbox_marine_12, 1371, "skinbox_marine_12"},
    };
    // The numbers do not follow from the names: RandomChip0_3 is 43 but RandomChip0_4 is 51, and
    // RandomEquipment4_9 at 345 comes before RandomEquipment1_9 at 1000. Each value therefore has
    // to be stated, not computed from its neighbour.
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int32_t>(c.type), c.value) << c.name;
        EXPECT_EQ(engine::EnumName(c.type), c.name);
    }
    // A value without an enumerator is named by its number as text.
    EXPECT_EQ(engine::EnumName(C(400)), "400");
}

TEST(CurrencyTypes, EachFamilyTakesItsOwnCurrenciesAndNotItsNeighbours) {
    EXPECT_FALSE(IsRandomEquipmentType(C::RandomEquipmentKit));
    EXPECT_TRUE(IsRandomEquipmentType(C::RandomEquipment4_3_1));
    EXPECT_TRUE(IsSpecificRarityChipType(C::RandomCommon));
    EXPECT_FALSE(IsRandomChipType(C::RandomCommon));
    EXPECT_TRUE(IsRandomChipType(C::RandomChip2_0));
    EXPECT_EQ(GetChipRarityFromCurrencyType(C::RandomCommon), 0);
    EXPECT_EQ(GetChipRarityFromCurrencyType(C::RandomTranscend), 6);
    // Gold gives 0, the same as RandomCommon, so a rarity of 0 alone does not show that the
    // currency is a chip.
    EXPECT_EQ(GetChipRarityFromCurrencyType(C::Gold), 0);
    EXPECT_FALSE(IsArkCurrency(C::ArkCurrency));
    EXPECT_TRUE(IsArkCurrency(C::ArkEpicGachaKey));
    EXPECT_TRUE(IsUnitSkinCurrencyType(C::templer_transcend_a));
    EXPECT_FALSE(IsUnitSkinCurrencyType(C::carrier_mythic_a));
    EXPECT_FALSE(IsUnitSkinCurrencyType(C::bunker_legendary_a));
    EXPECT_TRUE(IsHeroSkinCurrencyType(C::RareHeroSkin));
    EXPECT_TRUE(IsHeroSkinCurrencyType(C::marine_mythic_event_a));
    EXPECT_TRUE(IsWeaponSkinCurrencyType(C::SpecialWeaponSkin));
    EXPECT_TRUE(IsLegendarySkinCurrencyType(C::LegendaryHeroSkin));
    EXPECT_TRUE(IsLegendarySkinCurrencyType(C::rankup_bunker_legendary));
    EXPECT_TRUE(IsSkinBoxType(C::skinbox_bunker_2));
    EXPECT_TRUE(IsRelicBoxType(C::Relic_piecebox_Epic));
    EXPECT_TRUE(IsRelicBoxType(C::Relicbox_Mityic_1));
    EXPECT_FALSE(IsRelicBoxType(C::RelicEpic_1001));
    EXPECT_TRUE(IsUnitKitType(C::AirManKit));
    EXPECT_FALSE(IsUnitKitType(C::RandomKit));
    EXPECT_TRUE(IsVanguardSeasonCurrency(C::VanguardDuelToken));
    EXPECT_FALSE(IsVanguardSeasonCurrency(C::VanguardChaosCoin));
    // A number cast to the enum need not be declared; these lie below zero, in a gap between
    // declared values, and far above the values listed earlier. The predicates must answer false
    // for them.
    for (C undeclared : {C(-5), C(300), C(5000)}) {
        EXPECT_FALSE(IsSkinBoxType(undeclared));
        EXPECT_FALSE(IsLegendarySkinCurrencyType(undeclared));
    }
}

TEST(CurrencySaveData, FieldTableMatchesTheRecord) {
    auto names = engine::FieldNames<CurrencySaveDataType>();
    // Each search starts from the previous match, so a table field that stands earlier in the
    // record than its predecessor is not found and fails. Record fields absent from the table are
    // skipped over, and the size check at the end accounts for them.
    size_t at = 0;
    for (const WalletField& field : WalletFields()) {
        auto found = std::find(names.begin() + at, names.end(), field.name);
        ASSERT_NE(found, names.end()) << field.name << " out of order or missing";
        at = found - names.begin();
        EXPECT_TRUE(field.fullSave) << field.name;
    }
    // + stamina ceiling, two dates, count, list, grant ids
    EXPECT_EQ(WalletFields().size() + 6, names.size());
}

TEST(CurrencySaveData, ReadsCamelCaseFieldsWithoutRegardToCase) {
    // Here marinekit fills marineKit, the missing ceiling keeps its default of 30, and a null list
    // reads as an empty one.
    auto record = engine::ReadJsonText<CurrencySaveDataType>(
        R"({"gold":5,"marinekit":7,"lastStaminaUpdate":5249653628403200000,"additionalCurrencies":null})");
    EXPECT_EQ(record.gold, 5);
    EXPECT_EQ(record.marineKit, 7);
    EXPECT_EQ(record.maxStamina, 30);
    EXPECT_EQ(record.lastStaminaUpdate, 5249653628403200000);
    EXPECT_TRUE(record.additionalCurrencies.empty());
    EXPECT_TRUE(record.grantIds.empty()) << "a wallet stored before the grant ids holds none";
}

}  // namespace
}  // namespace cb
