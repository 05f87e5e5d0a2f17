// The hero and weapon skin service on the packed skin tables: unlock, rank-up and wearing, the
// skill slots and their repair on reading, presets and bonuses.
#include <gtest/gtest.h>

#include "core/assets/resource_manager.h"
#include "engine/animation/animation_clip.h"
#include "engine/records/record_json.h"
#include "meta/chips/chip_save_data.h"
#include "skins_fixture.h"

namespace cb::testing {
namespace {

// Hero skin "marine_legendary_a": rows 1001..1005, a Turret skill; "marine_legendary_b": 1006..1010,
// an Archon skill; "marine_transcend_b": 1061.., the Archon's other; "marine_mythic_event_a": 1116..1120,
// every unit's bonus and no skill.
constexpr int32_t kTurretSkin = 1001, kArchonSkin = 1006, kArchonSpecialSkin = 1061, kAllUnitsSkin = 1116;

class SkinManagerTest : public SkinsTest {
protected:
    void Unlock(int32_t id, ECurrencyType token) {
        Give(token);
        ASSERT_TRUE(Await(skins->UnlockSkinAsync(id)));
    }
    void RankUp(int32_t id) {
        Give(ECurrencyType::rankup_marine_legendary);
        ASSERT_TRUE(Await(skins->RankUpSkinAsync(id, ECurrencyType::rankup_marine_legendary)));
    }
};

TEST_F(SkinManagerTest, AWornSkinRankedToFiveStaysWornAndItsSkillFollows) {
    EXPECT_FALSE(Await(skins->UnlockSkinAsync(kTurretSkin)));  // no token
    Unlock(kTurretSkin, ECurrencyType::marine_legendary_a);
    ASSERT_TRUE(Await(skins->EquipSkinAsync(kTurretSkin)));
    ASSERT_EQ(skins->GetEquippedSkillsInSlot(0).size(), 1u);
    EXPECT_EQ(skins->GetEquippedSkillsInSlot(0)[0].skillID, kTurretSkin);

    for (int32_t id = kTurretSkin; id < kTurretSkin + 4; ++id) RankUp(id);
    const int32_t top = kTurretSkin + 4;
    EXPECT_EQ(skins->GetSkinRank(top), 5);
    EXPECT_FALSE(skins->IsSkinUnlocked(kTurretSkin));
    EXPECT_EQ(skins->EquippedHeroSkinID(), top);
    EXPECT_TRUE(skins->IsEquipped(top, ESkinType::Hero));
    ASSERT_EQ(skins->EquippedSkills().size(), 1u);
    EXPECT_EQ(skins->EquippedSkills()[0].skillID, top);
    EXPECT_EQ(skins->EquippedSkills()[0].skillLevel, 5);
    EXPECT_EQ(skins->GetNextSkinData(top, ESkinType::Hero), nullptr);

    // The rank-1 row is not for sale again, and later tokens arrive as material.
    wallet->ModifyCurrency(ECurrencyType::marine_legendary_a, 1);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::marine_legendary_a), 0);
    EXPECT_FALSE(skins->CanUnlockSkin(kTurretSkin));
    EXPECT_FALSE(Await(skins->UnlockSkinAsync(kTurretSkin)));
    EXPECT_EQ(skins->GetUnlockedSkinsOnly(ESkinType::Hero).size(), 1u);

    // Equipping the worn skin takes it off.
    EXPECT_TRUE(Await(skins->EquipSkinAsync(top)));
    EXPECT_EQ(skins->EquippedHeroSkinID(), 0);
    EXPECT_FALSE(Await(skins->UnequipSkinAsync(ESkinType::Hero)));
}

TEST_F(SkinManagerTest, ARankUpPaysInEitherCurrencyAndNeverInAThird) {
    Unlock(kTurretSkin, ECurrencyType::marine_legendary_a);
    EXPECT_FALSE(skins->CanRankUpSkin(kTurretSkin));
    Give(ECurrencyType::rankup_marine_legendary);
    EXPECT_TRUE(skins->CanRankUpSkin(kTurretSkin));  // the material alone is enough
    EXPECT_FALSE(Await(skins->RankUpSkinAsync(kTurretSkin, ECurrencyType::Gold)));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::rankup_marine_legendary), 1);
    EXPECT_TRUE(Await(skins->RankUpSkinAsync(kTurretSkin, ECurrencyType::rankup_marine_legendary)));
}

TEST_F(SkinManagerTest, SlotsHoldThreeSkillsOfOneUnit) {
    Unlock(kTurretSkin, ECurrencyType::marine_legendary_a);
    Unlock(kArchonSkin, ECurrencyType::marine_legendary_b);
    // The unlock placed each skill: the Archon's into the next empty slot.
    EXPECT_EQ(skins->GetSlotTargetUnit(0), EUnitType::Turret);
    EXPECT_EQ(skins->GetSlotTargetUnit(1), EUnitType::Archon);
    ASSERT_TRUE(Await(skins->UnequipSkillAsync(1)));
    EXPECT_FALSE(Await(skins->EquipSkillAsync(kArchonSkin, 0)));      // a Turret slot
    EXPECT_FALSE(Await(skins->EquipSkillAsync(kArchonSkin, 3)));      // no such slot
    EXPECT_FALSE(Await(skins->EquipSkillAsync(kTurretSkin, 2)));      // placed already
    EXPECT_FALSE(Await(skins->EquipSkillAsync(kArchonSkin + 1, 2)));  // a row not owned
    EXPECT_TRUE(Await(skins->EquipSkillAsync(kArchonSkin, 2)));
    EXPECT_EQ(skins
                  ->GetEquippedSkillsByCategoryForUnit(EUnitType::Archon,
                                                       ESkinSkillCategoryType::MultiAttackEveryFourth)
                  .size(),
              1u);
    EXPECT_TRUE(skins
                    ->GetEquippedSkillsByCategoryForUnit(EUnitType::Archon,
                                                         ESkinSkillCategoryType::SpecialAttackOnHit)
                    .empty());
    EXPECT_FALSE(Await(skins->UnequipSkillAsync(2, 1)));
}

TEST_F(SkinManagerTest, ReadingKeepsOneSkillPerSkinAtItsOwnedRankAndPacksTheSlots) {
    SkinsSaveDataType saved;
    saved.unlockedSkins = {{kTurretSkin + 2, 3, 0}, {kArchonSkin, 1, 0}};
    // Two ranks of the Turret skin, and the Archon's two skins split over slots 2 and 1.
    saved.equippedSkills = {{kTurretSkin, 1, 0, 0},
                            {kTurretSkin + 1, 2, 0, 1},
                            {kArchonSkin, 1, 2, 0},
                            {kArchonSpecialSkin, 1, 1, 2}};
    skins->ApplySaveRecord(saved);
    RunUntilDone(skins->MigrateEquippedSkillsToHighestRankAsync());
    const auto placed = skins->EquippedSkills();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].skillID, kTurretSkin + 2);
    EXPECT_EQ(placed[0].skillLevel, 3);
    EXPECT_EQ(placed[0].slotIndex, 0);
    // Packed into the lower of their two slots, in slot order.
    EXPECT_EQ(skins->GetEquippedCountInSlot(2), 0);
    const auto archon = skins->GetEquippedSkillsInSlot(1);
    ASSERT_EQ(archon.size(), 2u);
    EXPECT_EQ(archon[0].skillID, kArchonSpecialSkin);
    EXPECT_EQ(archon[1].skillID, kArchonSkin);
}

TEST_F(SkinManagerTest, APresetFollowsItsSkinsToTheirOwnedRank) {
    Unlock(kTurretSkin, ECurrencyType::marine_legendary_a);
    auto preset = skins->CapturePresetData();
    preset->equippedSkills.push_back({kArchonSkin, 1, 5, 0});  // not owned
    RankUp(kTurretSkin);
    RankUp(kTurretSkin + 1);
    auto result = Await(skins->ApplyPresetDataAsync(preset));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.appliedCount, 1);
    ASSERT_EQ(result.skippedItemNames.size(), 1u);
    EXPECT_EQ(result.skippedItemNames[0], "스킬 ID 1006 (미해금)");
    ASSERT_EQ(skins->EquippedSkills().size(), 1u);
    EXPECT_EQ(skins->EquippedSkills()[0].skillID, kTurretSkin + 2);
    EXPECT_EQ(skins->EquippedSkills()[0].skillLevel, 3);
}

TEST_F(SkinManagerTest, OwnedRowsGiveTheirBonusesWornOrNot) {
    EXPECT_FLOAT_EQ(skins->GetHeroSkinCriticalDamageBonus(), 0);
    EXPECT_TRUE(skins->GetHeroSkinBonusSumsFromTopUnlockedGroups(ESkinGroupKey::RawName).size() == 0);
    Unlock(kTurretSkin, ECurrencyType::marine_legendary_a);
    Unlock(kAllUnitsSkin, ECurrencyType::marine_mythic_event_a);
    Unlock(2001, ECurrencyType::weapon_legendary_a);
    const SkinDataSO* turret = skins->GetSkinData(kTurretSkin);
    const SkinDataSO* all = skins->GetSkinData(kAllUnitsSkin);
    EXPECT_FLOAT_EQ(skins->GetHeroSkinCriticalDamageBonus(),
                    turret->GetCriticalDamageBonus(1) + all->GetCriticalDamageBonus(1));
    EXPECT_FLOAT_EQ(skins->GetHeroSkinUnitFinalDamageBonus(EUnitType::Turret),
                    turret->GetUnitFinalDamageBonus(1));
    EXPECT_FLOAT_EQ(skins->GetHeroSkinAllUnitFinalDamageBonus(), all->GetUnitFinalDamageBonus(1));
    EXPECT_FLOAT_EQ(skins->GetHeroSkinUnitFinalDamageBonus(EUnitType::Archon), 0);
    EXPECT_GT(skins->GetWeaponSkinHeroFinalDamageBonus(), 0);
    EXPECT_FLOAT_EQ(skins->GetTotalWeaponFinalDamageBonusFromTopUnlockedGroups(ESkinGroupKey::RawName),
                    skins->GetWeaponSkinHeroFinalDamageBonus());
    const auto sums = skins->GetHeroSkinBonusSumsFromTopUnlockedGroups(ESkinGroupKey::RawName);
    ASSERT_NE(sums.Find(kAllUnits), nullptr);
    EXPECT_FLOAT_EQ(sums.Find(kAllUnits)->unitFinalDamageBonusSum, all->GetUnitFinalDamageBonus(1));
}

TEST_F(SkinManagerTest, TheDocumentRoundTripsAndATokenNamesItsSkin) {
    Unlock(kTurretSkin, ECurrencyType::marine_legendary_a);
    ASSERT_TRUE(Await(skins->EquipSkinAsync(kTurretSkin)));
    const auto record = skins->BuildSaveRecord();
    ASSERT_EQ(record->unlockedSkins.size(), 1u);
    EXPECT_EQ(record->equippedHeroSkinID, kTurretSkin);
    EXPECT_EQ(record->equippedSkills.size(), 1u);
    const auto group = skins->GetSkinGroupByCurrencyType(ECurrencyType::weapon_legendary_a);
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(group->front()->SkinID(), 2001);
    EXPECT_EQ(group->size(), 5u);
    EXPECT_FALSE(skins->GetSkinGroupByCurrencyType(ECurrencyType::rankup_marine_legendary).has_value());
}

TEST_F(SkinManagerTest, EverySkinFolderGivesItsPicturesAndItsPreviewClip) {
    const SkinDataSO* hero = skins->GetSkinData(kTurretSkin);
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->SkinIcon().has_value());
    ASSERT_NE(hero->SkinAnimationClip(), nullptr);
    EXPECT_EQ(hero->SkinAnimationClip()->Name(), "UI_Marine_legendary_a");
    EXPECT_NE(hero->HeroAnimatorController(), nullptr);
    const SkinDataSO* weapon = skins->GetSkinData(kTurretSkin + 1000);
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(weapon->WeaponSprite().has_value());
    EXPECT_TRUE(weapon->SkinIcon().has_value());
    EXPECT_TRUE(weapon->SkinIconIngame().has_value());
}

// The save service holds a skin document that did not read as one (a record of another kind
// stands for it): the skin service refuses to start empty over it and leaves it as stored; once the
// document reads, the start-up tried again goes through.
class UnreadSkinDocumentTest : public SkinsTest {
protected:
    template <class Document>
    void Check(IBaseManager* manager, ESaveDataType kind) {
        SCOPED_TRACE(engine::EnumName(kind));
        auto standIn = std::make_shared<ChipSaveDataType>();
        RunUntilDone(saves->SaveDataAsync(kind, engine::ShareRecord(standIn)));
        manager->Cleanup();
        auto init = manager->InitializeAsync();
        RunUntilDone(init);
        EXPECT_FALSE(init.Succeeded());
        EXPECT_EQ(saves->CachedRecord(kind).As<ChipSaveDataType>(), standIn);
        init = {};
        TakeErrors();

        RunUntilDone(saves->SaveDataAsync(kind, engine::ShareRecord(std::make_shared<Document>())));
        manager->Cleanup();
        init = manager->InitializeAsync();
        RunUntilDone(init);
        EXPECT_TRUE(init.Succeeded());
    }
};

TEST_F(UnreadSkinDocumentTest, FailsTheStartUpAndIsKept) {
    Check<SkinsSaveDataType>(skins.Get(), ESaveDataType::Skins);
    Check<UnitSkinSaveDataType>(unitSkins.Get(), ESaveDataType::UnitSkin);
}

// A stored skin document that cannot be read must not start the skins afresh, or the next save would
// write the empty state over them: the start-up fails instead (and the boot offers to try again).
class StoredSkinsTest : public PlayerTest {
protected:
    StoredSkinsTest() { root->CreateManager<ResourceManager>(100, false)->InitializeAsync().Forget(); }
    ~StoredSkinsTest() override { engine::ResetRegistry::ResetAll(); }

    // Starts an existing account with the skins document given; whether the save service started.
    bool StartWith(const char* skinsDocument) {
        server->SetDocument("currency", R"({"gold":10})");
        server->SetDocument("player", R"({"level":3})");
        server->SetDocument("progress", "{}");
        server->SetDocument("skins", skinsDocument);
        auto walletInit = wallet->InitializeAsync();
        RunUntilDone(walletInit);
        saveInit = saves->InitializeAsync();
        RunUntilDone(saveInit);
        return saveInit.Succeeded();
    }
    SkinManager* StartSkins() {
        auto* skins = root->CreateManager<SkinManager>(333, false);
        auto init = skins->InitializeAsync();
        RunUntilDone(init);
        return skins;
    }

    engine::Task<> saveInit;
};

TEST_F(StoredSkinsTest, AReadableSkinDocumentComesBack) {
    ASSERT_TRUE(StartWith(R"({"unlockedSkins":[{"skinID":1001,"rank":1,"unlockTime":0}]})"));
    EXPECT_TRUE(StartSkins()->IsSkinUnlocked(1001));
}

TEST_F(StoredSkinsTest, AnUnreadableSkinDocumentFailsTheStartUpAndIsNeverWrittenOver) {
    EXPECT_FALSE(StartWith(R"({"unlockedSkins":[{"skinID":"the first"}]})"));
    EXPECT_THROW(saveInit.Result(), std::exception);
    StartSkins();
    Frames(10);
    EXPECT_TRUE(server->batches.empty());
    TakeErrors();  // the failed start-up is reported
}

}  // namespace
}  // namespace cb::testing
