/*
 * Pins the texts, paths and colours that the player sees, together with the cache that loads
 * assets behind them. Number formats, enum names and resource paths are checked by direct calls
 * that need no scene. Localised texts, assets and nicknames run on the core fixture, where the
 * order matters: texts are loaded before a table is edited, and the rainbow can load only once a
 * Managers root with a ResourceManager exists.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/text_colors.h"
#include "core/text/text_utility.h"
#include "core_fixture.h"
#include "engine/assets/asset_types.h"
#include "engine/scene/node.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui_text.h"
#include "player/currency/currency_type.h"
#include "player/tables/currency_tables.h"

namespace cb {
namespace {

using TextFormatTest = testing::CoreTest;

// The text code cannot know this enum in advance, so it can tell a percentage from a flat value
// only by what the enum itself carries.
CB_ENUM(TestEffect, int32_t, AttackPowerPercent = 0, FlatDamage = 1)

TEST(TextUtilityTest, CompactAmountsAndDamageNumbers) {
    struct Case {
        int32_t amount;
        const char* text;
    };
    // The suffix is chosen before rounding: 999999 is still below a million, so it is divided by
    // 1000 and 999.999 is then rounded to 1000.0K. Negative amounts such as -5 stay plain.
    for (Case c : {Case{999, "999"}, Case{1000, "1.0K"}, Case{999999, "1000.0K"}, Case{1000000, "1.0M"},
                   Case{-5, "-5"}})
        EXPECT_EQ(TextUtility::FormatCurrency(c.amount), c.text) << c.amount;
    // 999.6 is below 1000 when the suffix is chosen, so it is rounded to a plain 1000 and not
    // written as 1.0K. The flag puts a plus in front, and 2.5e9, which is beyond a 32-bit integer,
    // gets a B.
    EXPECT_EQ(TextUtility::FormatDamageText(999.6f, false), "1000");
    EXPECT_EQ(TextUtility::FormatDamageText(1500.0f, false), "1.5K");
    EXPECT_EQ(TextUtility::FormatDamageText(20.0f, true), "+20");
    EXPECT_EQ(TextUtility::FormatDamageText(2.5e9f, false), "2.5B");
}

TEST(TextUtilityTest, NameValueSplitAndColour) {
    // The cut falls before the space in front of the plus, so the two halves joined give the
    // original text again.
    auto [name, value] = TextUtility::SplitLocalizedFormat("Attack +{0}%");
    EXPECT_EQ(name, "Attack");
    EXPECT_EQ(value, " +{0}%");
    // Without a plus both halves hold the whole text, so joining them would show it twice.
    auto whole = TextUtility::SplitLocalizedFormat("No plus here");
    EXPECT_EQ(whole.first, "No plus here");
    EXPECT_EQ(whole.second, "No plus here");
    // The extra arguments fill the first placeholders and the value takes the next one: Ranger
    // goes to {0} and 12.5 to {1}.
    const engine::FormatArg args[] = {engine::FormatArg("Ranger")};
    auto built = TextUtility::BuildNameValueTexts("{0} damage +{1}%", 12.5f, args);
    EXPECT_EQ(built.first, "Ranger damage");
    EXPECT_EQ(built.second, " +12.5%");
    // The colour is passed without the hash sign, which the function adds.
    EXPECT_EQ(TextUtility::ColorText("hi", "ff0000"), "<color=#ff0000>hi</color>");
}

TEST_F(TextFormatTest, EffectTextsCountdownsAndNames) {
    // The tables must be loaded before one can be fetched; the entry set below goes into the same
    // table that the lookups read.
    LoadTexts();
    auto* en = LocalizationLibrary::Instance().GetTable("LocalizationTables", "en");
    en->Set("effect", "Damage +{value}% ({subvalue})");
    // A percentage is rounded to a whole number, 12.4 to 12, and the second value is cut to two
    // decimals, 1.2345 to 1.23.
    EXPECT_EQ(TextUtility::GetFormattedEffectText("effect", TestEffect::AttackPowerPercent, 12.4f, 1.2345f),
              "Damage +12% (1.23)");
    // A second value of 0 is not filled in, and its placeholder stays in the text.
    EXPECT_EQ(TextUtility::GetFormattedEffectText("effect", TestEffect::AttackPowerPercent, 12.6f, 0),
              "Damage +13% ({subvalue})");
    // A flat effect keeps its decimal, where the percentage above lost it.
    EXPECT_EQ(TextUtility::GetFormattedEffectText("effect", TestEffect::FlatDamage, 12.4f, 0),
              "Damage +12.4% ({subvalue})");
    // The main value follows the same rule: 0 leaves {value} standing, so a caller with a real
    // zero gets the raw pattern.
    EXPECT_EQ(TextUtility::GetFormattedEffectText("effect", TestEffect::FlatDamage, 0, 0),
              "Damage +{value}% ({subvalue})");
    // A number with no member in the enum counts as not a percentage, without an error.
    EXPECT_FALSE(TextUtility::IsPercentageEffect(static_cast<TestEffect>(9)));
    // From one day up the text shows days, hours and minutes, keeping a zero hour and leaving out
    // seconds. Below one hour it shows minutes and seconds.
    EXPECT_EQ(TextUtility::FormatCountdown(engine::TimeSpan::FromParts(1, 0, 5, 0)), "1d 0h 5m");
    EXPECT_EQ(TextUtility::FormatCountdown(engine::TimeSpan::FromParts(0, 0, 59, 59)), "59m 59s");
    EXPECT_EQ(TextUtility::GetUnitName(EUnitType::Bunker), "Bunker");
    // The shown name need not match the member: AirMan appears as Gale.
    EXPECT_EQ(TextUtility::GetUnitName(EUnitType::AirMan), "Gale");
    EXPECT_EQ(TextUtility::GetSpecificATKTypeName(EUnitType::Bunker), "Bunker attack");
    // The two functions fall back differently for None: the race name gives Unknown, the attack
    // name gives None.
    EXPECT_EQ(TextUtility::GetRaceTypeName(EUnitRaceType::None), "Unknown");
    EXPECT_EQ(TextUtility::GetSpecificATKTypeName(EUnitRaceType::None), "None");
    EXPECT_EQ(TextUtility::GetTierLocalizedTierName(ETierType::None), "Bronze");
    EXPECT_EQ(TextUtility::GetTierLocalizedTierName(ETierType::Silver), "Silver");
}

TEST(CurrencyUtilsTest, KitsKindsAndTallies) {
    EXPECT_EQ(CurrencyUtils::MapEquipmentToCurrency(EquipmentType::Boots), ECurrencyType::ShoesKit);
    // A number outside the enum throws, so code that casts stored numbers must be ready for it.
    EXPECT_THROW(CurrencyUtils::MapEquipmentToCurrency(static_cast<EquipmentType>(6)), std::out_of_range);
    EXPECT_TRUE(CurrencyUtils::IsRandomChip(ECurrencyType::RandomChip0_1));
    // The kit shares the beginning of its name with the random equipment entries but is not one of
    // them.
    EXPECT_FALSE(CurrencyUtils::IsRandomEquipment(ECurrencyType::RandomEquipmentKit));
    EXPECT_TRUE(CurrencyUtils::IsRandomEquipment(ECurrencyType::RandomEquipment1_2));
    // The tally starts at the largest 32-bit value, so adding 1 lands on the smallest. That is
    // written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    std::map<ECurrencyType, int32_t> tally{{ECurrencyType::Gold, 2147483647}};
    CurrencyUtils::Accumulate(&tally, ECurrencyType::Gold, 1);
    EXPECT_EQ(tally[ECurrencyType::Gold], -2147483647 - 1);  // wraps as 32-bit tallies do
}

TEST(ResourceUtilityTest, PathsNameTheMembers) {
    EXPECT_EQ(ResourceUtility::GetEquipmentIconPath(EquipmentType::Weapon),
              "Sprites/UI/Equipment/item_gear_Weapon");
    EXPECT_EQ(ResourceUtility::GetChipRarityFramePathForChipTypeFrame(EChipRarityType::Mythic),
              "Sprites/UI/ItemFrame/UI_frame_item_Mythic_box");
    // No tier shares the Bronze picture, just as its name is shown as Bronze.
    EXPECT_EQ(ResourceUtility::GetTierSpritePath(ETierType::None),
              ResourceUtility::GetTierSpritePath(ETierType::Bronze));
    EXPECT_EQ(ResourceUtility::GetMinionBGImagePath(EMinionRarity::Uncommon),
              "Sprites/UI/ItemFrame/UI_frame_item_Uncommon");
    EXPECT_EQ(ResourceUtility::GetMinionBGImagePath(EMinionRarity::Rare),
              "Sprites/UI/ItemFrame/UI_frame_item_Rare");
    // This path is not made from the member's name, unlike most others here, so renaming HeroSkin
    // and changing its picture are separate matters.
    EXPECT_EQ(ResourceUtility::GetSelectionBoxIconPath(ESelectionBoxType::HeroSkin),
              "Sprites/UI/Equipment/icon_picto_marine");
    // A value without a member goes into the path as its number, while the colour lookup below
    // answers white for one.
    EXPECT_EQ(ResourceUtility::GetEquipmentRarityFramePath(static_cast<EquipmentRarity>(9)),
              "Sprites/UI/ItemFrame/UI_frame_item_9");
    EXPECT_EQ(ResourceUtility::GetRarityColor(EquipmentRarity::Transcend),
              (engine::Color{0.9f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(ResourceUtility::GetRarityColor(static_cast<EquipmentRarity>(7)), (engine::Color{1, 1, 1, 1}));
}

TEST_F(TextFormatTest, TheAssetManagerCachesByPathAndType) {
    auto* resources = engine::Node::Create("r")->AddComponent<ResourceManager>();
    // The alias leads the path used by the game to the file that holds the table; the cache is
    // still asked by the game's path.
    ResourceManager::RegisterAlias("JsonFiles/BalanceData", "tables/core/balance_data");
    auto first = resources->LoadResource<engine::TextAsset>("JsonFiles/BalanceData");
    ASSERT_TRUE(first);
    // Comparing the pointers shows that the second load returns the cached object and not an equal
    // copy.
    EXPECT_EQ(resources->LoadResource<engine::TextAsset>("JsonFiles/BalanceData").get(), first.get());
    // The type is part of the cache key, so the same path asked for as a Sprite finds nothing.
    EXPECT_FALSE(resources->GetCachedResource<Sprite>("JsonFiles/BalanceData"));
    EXPECT_FALSE(resources->LoadResource<engine::TextAsset>("JsonFiles/Nothing"));
    // A path that climbs out of the resource folder loads nothing.
    EXPECT_FALSE(resources->LoadResource<engine::TextAsset>("../outside"));
    auto gold = resources->LoadResource<Sprite>("Sprites/Currency/Gold_Icon");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->path, "Sprites/Currency/Gold_Icon");
    resources->Cleanup();
    EXPECT_EQ(resources->CachedCount(), 0u);
    EXPECT_EQ(ResourceManager::BuildCatalogPath("Sprites/X", ".png"), "Assets/Resources_moved/Sprites/X.png");
}

// The catalogue keys carry the base and the extension of the type; an asset found by key is cached
// under it and handed out again.
TEST_F(TextFormatTest, TheCatalogueFindsAssetsByTheirKeys) {
    auto* resources = engine::Node::Create("r")->AddComponent<ResourceManager>();
    ResourceManager::RegisterAlias("JsonFiles/BalanceData", "tables/core/balance_data");
    EXPECT_EQ(ResourceManager::BuildCatalogPath<Sprite>("Sprites/X"), "Assets/Resources_moved/Sprites/X.png");
    EXPECT_EQ(ResourceManager::GetCatalogExtension<engine::TextAsset>(), ".asset");

    auto table = resources->LoadCatalogAssetAsync<engine::TextAsset>("JsonFiles/BalanceData");
    // No frame has run since the request, so the load must already be complete when its result is
    // read.
    ASSERT_TRUE(table.IsDone());
    auto found = table.Result();
    ASSERT_TRUE(found);
    // The short path was requested, but the entry is stored under the full key with base and
    // extension.
    EXPECT_EQ(
        resources->GetCachedResource<engine::TextAsset>("Assets/Resources_moved/JsonFiles/BalanceData.asset"),
        found);
    auto again = resources->LoadSingleCatalogAssetAsync<engine::TextAsset>(
        "Assets/Resources_moved/JsonFiles/BalanceData.asset");
    EXPECT_EQ(again.Result(), found);
    EXPECT_FALSE(resources->LoadCatalogAssetAsync<engine::TextAsset>("JsonFiles/Nothing").Result());
    // A key that does not start with the catalogue base gives an empty result, like a missing
    // asset.
    EXPECT_FALSE(resources->LoadSingleCatalogAssetAsync<engine::TextAsset>("elsewhere/Table.asset").Result());

    auto icons = resources->LoadAllCatalogAssetsAsync<Sprite>("Sprites/Currency");
    ASSERT_FALSE(icons.Result().empty());
    // Loading a folder also caches each picture under its own key, so a later single request can
    // find it.
    EXPECT_TRUE(
        resources->GetCachedResource<Sprite>("Assets/Resources_moved/Sprites/Currency/Gold_Icon.png"));
    // An unknown folder gives an empty list and no error.
    EXPECT_TRUE(resources->LoadAllCatalogAssetsAsync<Sprite>("Sprites/NoSuchFolder").Result().empty());
}

// Silver and gold are two-tone over white; the permanent membership takes the rainbow once it has
// loaded, and gold over white while it cannot; no membership clears the colouring.
TEST_F(TextFormatTest, NicknamesAreColouredByMembership) {
    auto* text = engine::Node::Create("Nickname")->AddComponent<engine::UiText>();
    text->SetText("Ivo");
    // Reads the label anew at every call, so each check sees the look left by the latest
    // colouring.
    auto gradientOf = [&] {
        return std::pair(text->Label()->Look().gradientTop, text->Label()->Look().gradientBottom);
    };

    TextUtility::ApplyNicknameColor(text, TextUtility::kPassVip);
    EXPECT_EQ(gradientOf(), std::pair(TextUtility::SilverTopColor, TextUtility::kWhite));
    TextUtility::ApplyNicknameColor(text, TextUtility::kPassPermanentVvip);  // no asset manager yet
    EXPECT_EQ(TextUtility::RainbowGradient(), nullptr);
    EXPECT_EQ(gradientOf(), std::pair(TextUtility::SilverTopColor, TextUtility::kWhite));
    TextUtility::ApplyNicknameColor(text, 0);
    EXPECT_FALSE(text->Label()->Look().gradient);
    TextUtility::ApplyNicknameColor(text, TextUtility::kPassPermanentVvip);
    EXPECT_EQ(gradientOf(), std::pair(TextUtility::kGold, TextUtility::kWhite));

    // Uses the game's own definition of the ResourceManager, so the root creates it the regular
    // way.
    std::vector<ManagerDefinition> rows{*FindManagerDefinition("ResourceManager")};
    Managers::UseDefinitionsForNextRoot(&rows);
    engine::Node::Create("Managers")->AddComponent<Managers>();
    int loaded = 0;
    // Connected before the colouring, because the load finishes inside that call and the signal
    // would otherwise be missed.
    TextUtility::OnRainbowGradientLoaded().Connect(text, [&loaded] { ++loaded; });
    TextUtility::ApplyNicknameColor(text, TextUtility::kPassPermanentVvip);
    const VertexGradient* rainbow = TextUtility::RainbowGradient();
    ASSERT_NE(rainbow, nullptr);
    EXPECT_EQ(loaded, 1);
    // All four corners of the rainbow reach the label.
    const engine::TextLook& look = text->Label()->Look();
    EXPECT_TRUE(look.cornerGradient);
    // The two plain gradient fields take the left corners of the rainbow; the right corners have
    // fields of their own.
    EXPECT_EQ(gradientOf(), std::pair(rainbow->topLeft, rainbow->bottomLeft));
    EXPECT_EQ(std::pair(look.gradientTopRight, look.gradientBottomRight),
              std::pair(rainbow->topRight, rainbow->bottomRight));
    // The gradient is already there, so asking again neither loads it nor raises the signal a
    // second time.
    TextUtility::LoadRainbowGradientAsync();
    EXPECT_EQ(loaded, 1);  // once
}

}  // namespace
}  // namespace cb
