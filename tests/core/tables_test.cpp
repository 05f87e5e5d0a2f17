/*
 * Checks how raw JSON rows become typed rows, how the profile catalogues decide what is unlocked,
 * and how skins are filled from hero and weapon rows. The catalogues load through a
 * ResourceManager, so that test first builds a Managers root and adds one to it. The player's
 * progress comes from three small fakes with fixed answers, handed over by pointer with each
 * question.
 */
#include <gtest/gtest.h>

#include "core/assets/resource_manager.h"
#include "core/data/profile_catalogue.h"
#include "core/data/skin_rows.h"
#include "core/data/static_tables.h"
#include "core/data/table_converters.h"
#include "core/managers/managers.h"
#include "core_fixture.h"
#include "engine/scene/node.h"
#include "player/currency/currency_type.h"

namespace cb {
namespace {

using TablesTest = testing::CoreTest;

TEST(TableConvertersTest, AnUnknownCurrencyDropsItsAmountToo) {
    RevoruzeDazerTableDataJsonData raw;
    // The two lists are paired by position. Gold keeps 10, the unknown name takes 20 away with it,
    // and Gem has no amount left at position 2, so one pair remains.
    raw.currencyType = {"Gold", "NoSuchCurrency", "Gem"};
    raw.amount = {10, 20};
    RevoruzeDazerTableDataData row = RevoruzeDazerTableDataSOParser::FromJson(raw);
    EXPECT_EQ(row.currencyType, std::vector<ECurrencyType>{ECurrencyType::Gold});
    EXPECT_EQ(row.amount, std::vector<int32_t>{10});  // the amount stays with its currency
    EXPECT_EQ(RelicRotateTableDataParser::FromJson({.index = 4, .ECurrencyType = 2}).seasonNumber, 0);
    // No rows are loaded here, yet the object answers 55 for a count of 2 and 30 for a count of 9.
    LuckyCardChanceDataSO chances;
    EXPECT_EQ(chances.GetChanceByCount(2), 55);
    EXPECT_EQ(chances.GetChanceByCount(9), 30);
}

// A valid text with an empty list and a text that is not JSON give the same empty result, so a
// caller has one case to handle.
TEST(StaticTablesTest, EmptyRowsYieldNothing) {
    EXPECT_FALSE(StaticTables::ReadRows<JackpotPriceDataJsonData>(R"({"datas":[]})"));
    EXPECT_FALSE(StaticTables::ReadRows<JackpotPriceDataJsonData>("broken"));
    auto rows = StaticTables::ReadRows<JackpotPriceDataJsonData>(
        R"({"datas":[{"index":1,"productId":"p","target":3}]})");
    ASSERT_TRUE(rows);
    EXPECT_EQ(static_cast<int>(JackpotPriceDataSOParser::FromJson(rows->front()).target), 3);
}

// Has no base class, so the catalogues can take it only as a template argument. It grants one
// unit, one tier and all timed frames but no permanent frame, which gives every kind of condition
// a known answer.
struct FakeGate {
    bool IsUnitUnlocked(EUnitType unit) const { return unit == EUnitType::Thor; }
    bool IsHordeTierIconUnlocked(const std::string& tier) const { return tier == "Gold"; }
    bool IsTimedProfileFrameUnlocked(int32_t) const { return true; }
    bool IsPermanentProfileFrameUnlocked(int32_t) const { return false; }
};
struct FakeUnitSkins {
    bool IsSkinUnlocked(const std::string& id) const { return id == "thor_mythic_a"; }
};
// The list of unlocked skins stays empty in these tests; a hero skin counts as unlocked only by
// its row id, 1026.
struct FakeSkins {
    std::vector<std::shared_ptr<SkinDataSO>> unlocked;
    std::vector<std::shared_ptr<SkinDataSO>> GetUnlockedSkinsOnly(ESkinType) const { return unlocked; }
    bool IsSkinUnlocked(int32_t id) const { return id == 1026; }
};

TEST_F(TablesTest, ProfileCataloguesLoadInOrderAndAnswerUnlocks) {
    // Handed over by address, so static storage keeps the list alive past the test body. Being
    // empty, it leaves the test to create the one manager it needs.
    static const std::vector<ManagerDefinition> none;
    Managers::UseDefinitionsForNextRoot(&none);
    auto* root = engine::Node::Create("Managers")->AddComponent<Managers>();
    root->CreateManager<ResourceManager>(100, false);
    ProfileIconRuntimeDataSO icons;
    // The task is dropped and no frame runs before the rows are read, so loading has to finish
    // inside the call.
    icons.Initialize().Forget();
    ProfileFrameRuntimeDataSO frames;
    frames.Initialize().Forget();
    ASSERT_FALSE(icons.GetAllIcons().empty());
    ASSERT_FALSE(frames.GetAllFrames().empty());
    EXPECT_TRUE(icons.GetAllIcons().front().iconSprite.has_value());  // the pictures exist
    FakeGate gate;
    FakeUnitSkins unitSkins;
    FakeSkins skins;
    // A bare nullptr has no type from which the template could deduce the gate, hence the typed
    // null pointer.
    const FakeGate* noGate = nullptr;
    EXPECT_TRUE(icons.IsIconUnlocked(0, 1, noGate, &unitSkins, &skins));  // None
    // The level limit is inclusive: 9 is refused and 10 is enough.
    EXPECT_FALSE(icons.IsIconUnlocked(5, 9, &gate, &unitSkins, &skins));  // Level10
    EXPECT_TRUE(icons.IsIconUnlocked(5, 10, &gate, &unitSkins, &skins));
    EXPECT_TRUE(icons.IsIconUnlocked(7, 1, &gate, &unitSkins, &skins));  // Thor
    // Without a gate a condition that depends on it counts as locked, whereas the None condition
    // above needs no gate.
    EXPECT_FALSE(icons.IsIconUnlocked(7, 1, noGate, &unitSkins, &skins));
    EXPECT_TRUE(icons.IsIconUnlocked(8, 1, &gate, &unitSkins, &skins));
    EXPECT_TRUE(icons.IsIconUnlocked(10, 1, &gate, &unitSkins, &skins));
    // An index that is not in the catalogue is locked, whatever the level.
    EXPECT_FALSE(icons.IsIconUnlocked(99, 50, &gate, &unitSkins, &skins));
    EXPECT_TRUE(frames.IsFrameUnlocked(3, 1, &gate, &unitSkins, &skins));   // timed grant
    EXPECT_FALSE(frames.IsFrameUnlocked(4, 1, &gate, &unitSkins, &skins));  // permanent, not granted
    EXPECT_TRUE(frames.IsFrameUnlocked(5, 1, &gate, &unitSkins, &skins));   // hero skin row 1026

    // The timed icon stays locked even though the gate grants every timed frame, since that grant
    // is for frames only. The blank row has no picture path and is left out of the catalogue, so
    // looking it up gives null.
    ProfileIconDataSO timed{.iconIndex = 50,
                            .order = 0,
                            .iconPath = "x",
                            .unlockCondition = EProfileUnlockCondition::TimedReward};
    ProfileIconDataSO blank{.iconIndex = 51, .order = 1};
    icons.Build({timed, blank});
    EXPECT_FALSE(icons.IsIconUnlocked(50, 99, &gate, &unitSkins, &skins));
    EXPECT_EQ(icons.GetIconByIndex(51), nullptr);
}

TEST_F(TablesTest, SkinRowsFromTheirTables) {
    MarineSkinDataSO hero{.id = 7,
                          .heroSkinId = "marine_legendary_a",
                          .targetUnit = EUnitType::Marine,
                          .skinRank = 1,
                          .effectValue1 = 0.2f,
                          .skinSkillCategoryType = ESkinSkillCategoryType::Unknown};
    SkinDataSO heroSkin;
    heroSkin.InitializeByHeroSkin(hero);
    EXPECT_TRUE(heroSkin.IsHeroSkin());
    // An Unknown skill category makes no skill object, so users of the skin must expect null here.
    EXPECT_EQ(heroSkin.SkinSkill(), nullptr);
    EXPECT_EQ(heroSkin.GetRankUpCost(1), 0);
    // Reaching 2 costs 1, while 1 and 6 lie outside the priced steps and cost 0.
    EXPECT_EQ(heroSkin.GetRankUpCost(2), 1);
    EXPECT_EQ(heroSkin.GetRankUpCost(6), 0);
    EXPECT_FALSE(heroSkin.CanRankUp(5));
    EXPECT_EQ(heroSkin.DeferredSpriteLoadPath(), "Sprites/Skin/Hero/marine_legendary_a");
    // The icon is found by its file name, not by its place in the list or by the row's id: it
    // comes second, and neither path contains marine_legendary_a.
    heroSkin.AssignPictures({{"Sprites/Skin/Hero/x/other"}, {"Sprites/Skin/Hero/x/x_skin_frame"}}, {});
    EXPECT_EQ(heroSkin.SkinIcon()->path, "Sprites/Skin/Hero/x/x_skin_frame");

    hero.skinSkillCategoryType = ESkinSkillCategoryType::SpecialAttackOnHit;
    hero.skillValue = 12.5f;
    SkinDataSO withSkill;
    withSkill.InitializeByHeroSkin(hero);
    ASSERT_NE(withSkill.SkinSkill(), nullptr);
    EXPECT_TRUE(withSkill.SkinSkill()->GetEffectDescription(1).ends_with("+12.5%"));

    SkinDataSO weapon;
    weapon.InitializeByWeaponSkin(WeaponskinDataSO{.id = 3, .weaponSkinId = "weapon_legendary_a"});
    weapon.AssignPictures({{"a/w_anim"}, {"a/w_outGame"}}, {});
    EXPECT_FALSE(weapon.SkinIcon());  // two images: nothing assigned
    // With three pictures the part after the underscore decides the use: w_anim becomes the weapon
    // sprite and w_inGame the icon for play.
    weapon.AssignPictures({{"a/w_anim"}, {"a/w_outGame"}, {"a/w_inGame"}}, {});
    EXPECT_EQ(weapon.WeaponSprite()->path, "a/w_anim");
    EXPECT_EQ(weapon.SkinIconIngame()->path, "a/w_inGame");
    // A skin that was never filled from a row answers with an empty name.
    SkinDataSO unnamed;
    EXPECT_EQ(unnamed.SkinRawName(), "");
}

}  // namespace
}  // namespace cb
