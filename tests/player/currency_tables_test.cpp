/*
 * Checks how raw currency records become typed rows and how whole tables are loaded from two
 * lookups, a balance one asked first and a packed one behind it. The first test feeds the parsers
 * directly; the others go through LoadCurrencyTables, with PackedTable reading JSON files under
 * the asset root. A lookup answers with a table's text, or with nullopt when it has none. The last
 * two tests pass no balance lookup, so they judge the packed content itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/art/sprite_manifest.h"
#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "engine/records/record_json.h"
#include "player/currency/currency_families.h"
#include "player/tables/currency_tables.h"

namespace cb {
namespace {

using C = ECurrencyType;

std::optional<std::string> PackedTable(std::string_view name) {
    auto root = engine::Assets::FindRoot();
    if (!root) return std::nullopt;
    return engine::ReadWholeFile(*root / "tables/player" / (std::string(name) + ".json"));
}

TEST(CurrencyTables, RowsHoldOnlyDeclaredValues) {
    SkinDropDataJsonData raw;
    // Raw fields count from 1 and slots from 0, so randomskin3 = 160 is read back from slots[2],
    // where it has become None, while 142 survives in slots[1]. The weight of -4 comes out as 0
    // instead of staying negative.
    raw.skinboxType = 999;
    raw.randomskin3 = 160;
    raw.weight3 = 0;
    raw.randomskin1 = 141;
    raw.weight1 = -4;
    raw.randomskin2 = 142;
    raw.weight2 = 5;
    SkinDropDataSO row = SkinDropDataSOParser::FromJson(raw);
    EXPECT_EQ(row.skinboxType, C::None);
    EXPECT_EQ(row.slots[2].skin, C::None);
    EXPECT_EQ(row.slots[0].weight, 0);
    EXPECT_EQ(row.slots[1].skin, C::marine_legendary_b);

    RelicBoxDataJsonData relic;
    relic.currencyType = 999;
    relic.weight = -1;
    EXPECT_EQ(RelicBoxDataSOParser::FromJson(relic).currencyType, C::None);
    EXPECT_EQ(RelicBoxDataSOParser::FromJson(relic).weight, 0);

    // Route names match whatever their case, a number in text is taken as the enum's value ("3"
    // gives ClearReward), and an unknown name becomes Default instead of being dropped, so the
    // result keeps the input's length and order.
    EXPECT_EQ(CurrencyDataSOParser::ConvertRouteTypes({"gacha", "Unknown", "3", "Shop"}),
              (std::vector<EAcquisitionRouteType>{
                  EAcquisitionRouteType::Gacha, EAcquisitionRouteType::Default,
                  EAcquisitionRouteType::ClearReward, EAcquisitionRouteType::Shop}));
    EXPECT_EQ(CurrencyDataSOParser::ParseRarity(9), EChipRarityType::Common);
}

TEST(CurrencyTables, EachTableComesWhollyFromOneSource) {
    std::map<std::string, std::string> balance = {
        {"CurrencySettingsData", R"({"datas":[]})"},
        {"StaminaSettingData", R"({"datas":[{"settingID":0,"value":45}]})"},
    };
    // Captures the map by reference, so reassigning balance further down changes what this same
    // lookup returns.
    auto fromBalance = [&](std::string_view name) -> std::optional<std::string> {
        auto it = balance.find(std::string(name));
        return it == balance.end() ? std::nullopt : std::optional(it->second);
    };
    CurrencyTables tables = LoadCurrencyTables(fromBalance, PackedTable);
    EXPECT_EQ(GetCurrencySettingValue(tables.currencySettings, "GOLD_START", 0),
              1000);  // empty balance: packed
    EXPECT_EQ(GetStaminaSettingValue(tables.staminaSettings, EStaminaSettingID::MAX_STAMINA, 0), 45);
    // The balance's stamina table holds setting 0 alone, so START_STAMINA yields the caller's
    // default of 20: packed rows are not merged into a table the balance supplied.
    EXPECT_EQ(GetStaminaSettingValue(tables.staminaSettings, EStaminaSettingID::START_STAMINA, 20), 20);

    // An unreadable balance table ends the balance pass; the rest comes packed.
    balance = {{"CurrencySettingsData", "{broken"},
               {"StaminaSettingData", R"({"datas":[{"settingID":0,"value":45}]})"}};
    tables = LoadCurrencyTables(fromBalance, PackedTable);
    // The stamina text is the same valid 45 as before, yet the packed 30 is expected. This relies
    // on the currency settings being read ahead of the stamina table, so that the broken one stops
    // the pass first.
    EXPECT_EQ(GetStaminaSettingValue(tables.staminaSettings, EStaminaSettingID::MAX_STAMINA, 0), 30);
    EXPECT_EQ(GetCurrencySettingValue(tables.currencySettings, "GEM_START", 0), 10);
}

TEST(CurrencyTables, PackedContentCoversEveryBox) {
    CurrencyTables tables = LoadCurrencyTables(nullptr, PackedTable);
    std::set<C> skinBoxes;
    for (const SkinDropDataSO& row : tables.skinDrops) {
        EXPECT_TRUE(IsSkinBoxType(row.skinboxType));
        skinBoxes.insert(row.skinboxType);
    }
    // The set folds repeated rows together, so this counts distinct box types, not rows.
    EXPECT_EQ(skinBoxes.size(), 31u);
    std::set<C> relicBoxes;
    for (const RelicBoxDataSO& row : tables.relicBoxes) relicBoxes.insert(row.boxCurrency);
    EXPECT_EQ(relicBoxes, (std::set<C>{C::Relicbox_Mityic_0, C::Relicbox_Epic_1, C::Relic_piecebox_Epic,
                                       C::Relicbox_Legendary_1, C::Relicbox_Mityic_1, C::Relicbox_Mythic_1}));
    // With -1 as the default, a setting that has no row fails here just as a zero value does.
    for (EStaminaSettingID id : engine::EnumValues<EStaminaSettingID>())
        EXPECT_GT(GetStaminaSettingValue(tables.staminaSettings, id, -1), 0) << engine::EnumName(id);
    for (const CurrencyDataSO& row : tables.currencyData)
        EXPECT_NE(row.currencyType, C::None) << row.currencyTypeS;
}

TEST(CurrencyTables, EveryCurrencyIconIsASpriteTheGameCanDraw) {
    // A row naming an unknown sprite shows a blank cell wherever the currency is granted.
    auto root = engine::Assets::FindRoot();
    ASSERT_TRUE(root);
    auto sprites = engine::SpriteManifest::Load(*root);
    CurrencyTables tables = LoadCurrencyTables(nullptr, PackedTable);
    // An empty table would let the loop below pass without checking a single icon.
    ASSERT_FALSE(tables.currencyData.empty());
    for (const CurrencyDataSO& row : tables.currencyData)
        EXPECT_TRUE(sprites->Has(row.iconPath)) << row.currencyTypeS << ": " << row.iconPath;
}

}  // namespace
}  // namespace cb
