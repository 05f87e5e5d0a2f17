// The unit skin service on the packed unit skin table: unlock, rank-up and wearing, the skill slots
// and their repair on reading, presets, texts and bonuses.
#include <gtest/gtest.h>

#include "core/text/localization_library.h"
#include "core/text/text_utility.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "engine/values/utf8.h"
#include "skins_fixture.h"
#include "support/missing_table.h"
#include "support/text_layout_of.h"

namespace cb::testing {
namespace {

// "turret_legendary_a": rows 3001..3005 (a spawn skill); "turret_transcend_a": 3056..3060;
// "archon_legendary_a": 3006..3010 (a card skill).
constexpr const char* kTurret = "turret_legendary_a";
constexpr const char* kTurret2 = "turret_transcend_a";
constexpr const char* kArchon = "archon_legendary_a";

class UnitSkinManagerTest : public SkinsTest {
protected:
    void RankUp(const char* skin) {
        const ECurrencyType material = unitSkins->GetNextSkinData(std::string(skin))->costType2;
        Give(material);
        ASSERT_TRUE(Await(unitSkins->RankUpSkinAsync(std::string(skin), material)));
    }
};

TEST_F(UnitSkinManagerTest, TheFirstSkinIsWornAndStaysWornThroughItsRankUps) {
    EXPECT_EQ(unitSkins->GetSkinRank(std::string(kTurret)), 1);
    EXPECT_EQ(unitSkins->GetUnlockedSkinRank(std::string(kTurret)), 0);
    EXPECT_EQ(unitSkins->GetNextSkinData(std::string(kTurret))->id, 3002);
    UnlockUnit(kTurret);
    EXPECT_EQ(unitSkins->GetEquippedSkinNumericId(EUnitType::Turret), 3001);
    EXPECT_EQ(unitSkins->GetEquippedSkinId(EUnitType::Turret), std::string(kTurret));
    ASSERT_EQ(unitSkins->GetEquippedSkills().size(), 1u);
    if (engine::Device* device = engine::Device::Current())
        EXPECT_EQ(device->Settings().GetInt("RedDot.FirstUnlock.UnitSkin.Turret", 0), 1);
    UnlockUnit(kTurret2);
    EXPECT_EQ(unitSkins->GetEquippedSkinNumericId(EUnitType::Turret), 3001);  // the worn one stays

    for (int i = 0; i < 4; ++i) RankUp(kTurret);
    EXPECT_EQ(unitSkins->GetUnlockedSkinRank(std::string(kTurret)), 5);
    EXPECT_EQ(unitSkins->GetEquippedSkinNumericId(EUnitType::Turret), 3005);
    EXPECT_TRUE(unitSkins->IsEquipped(std::string(kTurret)));
    EXPECT_TRUE(unitSkins->IsEquipped(3001));  // asked with the rank-1 id
    EXPECT_EQ(unitSkins->GetEquippedSkills()[0].skinId, 3005);
    EXPECT_FALSE(unitSkins->HasNextRank(std::string(kTurret)));
    const ECurrencyType token = unitSkins->GetSkinData(std::string(kTurret))->costType1;
    wallet->ModifyCurrency(token, 1);
    EXPECT_EQ(wallet->GetCurrency(token), 0);  // arrives as material now

    EXPECT_TRUE(Await(unitSkins->EquipSkinAsync(std::string(kTurret))));  // worn: takes it off
    EXPECT_FALSE(unitSkins->GetEquippedSkinId(EUnitType::Turret).has_value());
    EXPECT_FALSE(Await(unitSkins->UnequipSkinAsync(EUnitType::Turret)));
}

TEST_F(UnitSkinManagerTest, ARankUpIsPaidInOneOfItsTwoCurrencies) {
    UnlockUnit(kTurret);
    EXPECT_FALSE(unitSkins->CanRankUpSkin(std::string(kTurret)));
    EXPECT_FALSE(Await(unitSkins->RankUpSkinAsync(std::string(kTurret), ECurrencyType::Gold)));
    Give(ECurrencyType::turret_legendary_a);
    EXPECT_TRUE(Await(unitSkins->RankUpSkinAsync(std::string(kTurret), ECurrencyType::turret_legendary_a)));
    EXPECT_FALSE(Await(unitSkins->UnlockSkinAsync(std::string(kTurret))));  // owned
}

TEST_F(UnitSkinManagerTest, AUnitHoldsThreeSkillsAtMostAndSlotsHoldOneUnit) {
    UnlockUnit(kTurret);
    UnlockUnit(kTurret2);
    UnlockUnit(kArchon);
    EXPECT_EQ(unitSkins->GetEquippedCountInSlot(0), 2);  // both Turret skills share slot 0
    EXPECT_EQ(unitSkins->GetSlotTargetUnit(1), EUnitType::Archon);
    EXPECT_FALSE(Await(unitSkins->EquipSkillAsync(3006, 0)));  // placed already
    EXPECT_FALSE(Await(unitSkins->EquipSkillAsync(3001, -1)));
    ASSERT_TRUE(Await(unitSkins->UnequipSkillAsync(0, 0)));
    EXPECT_EQ(unitSkins->GetNextAvailableSubIndex(0), 0);
    EXPECT_FALSE(Await(unitSkins->EquipSkillAsync(3001, 1)));  // an Archon slot
    EXPECT_TRUE(Await(unitSkins->EquipSkillAsync(3001, 2)));
    EXPECT_FALSE(Await(unitSkins->UnequipSkillAsync(2, 2)));
}

// A table that gives no row fails the start-up: read against it, the document would lose every
// owned skin, and the next save (a loadout preset applied, say) would store that loss. Once the
// table reads, the start-up tried again takes the stored skins back.
TEST_F(UnitSkinManagerTest, AnUnreadTableFailsTheStartUpAndKeepsTheOwnedSkins) {
    UnlockUnit(kTurret);
    MissingTable missing(std::string(UnitSkinManager::kTablePath), "tables/skins/NoSuchTable");
    unitSkins->Cleanup();
    auto init = unitSkins->InitializeAsync();
    RunUntilDone(init);
    EXPECT_FALSE(init.Succeeded());
    EXPECT_FALSE(unitSkins->IsInitialized());
    init = {};
    TakeErrors();

    missing.Restore();
    unitSkins->Cleanup();
    init = unitSkins->InitializeAsync();
    RunUntilDone(init);
    EXPECT_TRUE(init.Succeeded());
    EXPECT_TRUE(unitSkins->IsSkinUnlocked(std::string(kTurret)));
}

TEST_F(UnitSkinManagerTest, ReadingDropsUnknownSkinsRepointsStaleSkillsAndDropsTheSurplus) {
    UnitSkinSaveDataType saved;
    saved.unlockedSkins = {{kTurret, 3003, 3, 0}, {"gone", 99999, 1, 0}, {kArchon, 3006, 1, 0}};
    saved.equippedSkills = {{3001, 0, 1}, {99999, 1, 0}, {3011, 1, 1}, {3006, 2, 0}};
    // Four more Archon entries in slot 2 than a slot holds.
    for (int i = 1; i < 6; ++i) saved.equippedSkills.push_back({3006, 2, i});
    saved.equippedSkins = {{EUnitType::Turret, 3001}, {EUnitType::Turret, 3003}};
    unitSkins->ApplySaveRecord(saved);
    EXPECT_FALSE(unitSkins->IsSkinUnlocked(std::string("gone")));
    const auto placed = unitSkins->GetEquippedSkills();
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0].skinId, 3003);  // the owned rank
    EXPECT_EQ(unitSkins->GetEquippedCountInSlot(2), 3);
    EXPECT_EQ(unitSkins->GetEquippedSkinNumericId(EUnitType::Turret), 3003);  // the later one
}

TEST_F(UnitSkinManagerTest, APresetSavedAtRankOneIsPlacedAtTheOwnedRank) {
    UnlockUnit(kTurret);
    auto preset = unitSkins->CapturePresetData();
    preset->equippedSkills.push_back({3006, 0, 1});  // not owned
    preset->equippedSkills.push_back({3001, 4, 0});
    RankUp(kTurret);
    RankUp(kTurret);
    const auto result = Await(unitSkins->ApplyPresetDataAsync(preset));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.appliedCount, 1);
    EXPECT_EQ(result.skippedItemNames,
              (std::vector<std::string>{"유닛 스킨 ID 3006 (미해금)", "turret_legendary_a (잘못된 슬롯)"}));
    ASSERT_EQ(unitSkins->GetEquippedSkills().size(), 1u);
    EXPECT_EQ(unitSkins->GetEquippedSkills()[0].skinId, 3003);
}

TEST_F(UnitSkinManagerTest, OwnedSkinsAndPlacedSkillsGiveTheirRanksBonuses) {
    EXPECT_FLOAT_EQ(unitSkins->GetGlobalCriticalDamageBonus(), 0);
    UnlockUnit(kTurret);
    UnlockUnit(kArchon);
    RankUp(kTurret);
    const UnitSkinDataSO* turret = unitSkins->GetSkinData(std::string(kTurret));
    const UnitSkinDataSO* archon = unitSkins->GetSkinData(std::string(kArchon));
    EXPECT_EQ(turret->skinRank, 2);
    EXPECT_FLOAT_EQ(unitSkins->GetGlobalCriticalDamageBonus(), turret->effectValue1 + archon->effectValue1);
    EXPECT_FLOAT_EQ(unitSkins->GetRaceDamageBonus(turret->effectType2), turret->effectValue2);
    EXPECT_FLOAT_EQ(unitSkins->GetSkillUnitDamageBonus(EUnitType::Turret), turret->skillValue);
    EXPECT_FLOAT_EQ(unitSkins->GetSkillUnitDamageBonus(EUnitType::Ninja), 0);
    const auto sums = unitSkins->GetUnitSkinBonusSumsFromTopUnlockedGroups();
    EXPECT_FLOAT_EQ(sums.first, unitSkins->GetGlobalCriticalDamageBonus());
}

TEST_F(UnitSkinManagerTest, TheSkillTextWritesItsValueWithAtMostTwoDecimals) {
    for (const auto& [value, shown] :
         std::vector<std::pair<float, std::string>>{{12.5f, "12.5"}, {10, "10"}, {3.333f, "3.33"}}) {
        UnitSkinDataSO row = *unitSkins->GetSkinData(std::string(kTurret));
        row.skillValue = value;
        const std::string text = unitSkins->GetEffectDescription(&row);
        EXPECT_NE(text.find("+" + shown + "%"), std::string::npos) << text;
        EXPECT_EQ(text.find("{"), std::string::npos) << text;
    }
}

// The Korean texts leave both particle forms after the unit's name; the filled text keeps the one
// the name takes.
TEST_F(UnitSkinManagerTest, TheKoreanSkillTextGivesTheUnitsNameItsOwnParticle) {
    LocalizationLibrary::Instance().SelectLocale("ko");
    const std::string spawn = unitSkins->GetEffectDescription(unitSkins->GetSkinData(std::string(kTurret)));
    const std::string card = unitSkins->GetEffectDescription(unitSkins->GetSkinData(std::string(kArchon)));
    LocalizationLibrary::Instance().SelectLocale("en");
    EXPECT_TRUE(spawn.starts_with("로켓 타워가 ")) << spawn;
    EXPECT_TRUE(card.starts_with("프리즘이 ")) << card;
    for (const std::string& text : {spawn, card}) EXPECT_EQ(text.find("(가)"), std::string::npos) << text;
}

// Chinese and Japanese part a sentence between any two characters: the unit's name that fills a
// skill's text stays on one line at every width the text may wrap to.
TEST_F(UnitSkinManagerTest, TheSkillTextKeepsTheUnitsNameOnOneLine) {
    for (std::string_view language : {"ja", "zh-TW"}) {
        LocalizationLibrary::Instance().SelectLocale(std::string(language));
        engine::FontLibrary::Shared().SetLanguage(std::string(language));
        const std::u32string name = engine::DecodeUtf8(TextUtility::GetUnitName(EUnitType::Turret));
        for (const char* skin : {kTurret, kTurret2}) {
            const std::string text =
                unitSkins->GetEffectDescription(unitSkins->GetSkinData(std::string(skin)));
            for (float width = 320; width < 1200; width += 10) {  // past the name itself
                const engine::TextLayout layout = engine::TextLayout::Build(engine::FontLibrary::Shared(),
                                                                            text, {.area = {0, 0, width, 0}});
                EXPECT_EQ(NameParted(layout, {name}), "") << language << " at " << width << ": " << text;
            }
        }
    }
    LocalizationLibrary::Instance().SelectLocale("en");
    engine::FontLibrary::Shared().SetLanguage("en");
}

}  // namespace
}  // namespace cb::testing
