// The bunker's levels, skills and skins over the packed tables and the real wallet and save
// service: sums, batches and their rollback, skill learning, skin unlock, rank-up, slots and presets.
#include <gtest/gtest.h>

#include "bunker_fixture.h"

namespace cb::testing {
namespace {

using Upgrade = EBunkerUpgradeType;

// The tests put the managers and the wallet into a known state with plain setters, then act
// through the awaited calls, which check their conditions and charge the wallet. Those calls
// report a refusal as false, so most tests pair a refused call with one that goes through and
// compare balances and levels around them. The managers lean on each other: reaching a bunker
// level can teach a skill, a skill raises the bunker's health total, and a skin's rank-up moves
// the slot and the body that show it. Costs and effects come from the packed tables, except where
// a test hands in its own upgrade rows.
class BunkerLevelsTest : public BunkerProgressTest {};

// Each row belongs to one level and feeds one kind of total, so a total at level n adds up the
// rows of its kind from level 1 to n.
TEST_F(BunkerLevelsTest, TotalsFoldTheLevelsAndTheSkillBonus) {
    upgrades->SetUpgradeData({{1, Upgrade::IncreaseHealth, 100},
                              {2, Upgrade::DecreaseDamage, 5},
                              {3, Upgrade::IncreaseHealth, 650},
                              {4, Upgrade::IncreaseBaseAttackPower, 7},
                              {5, Upgrade::IncreaseCriticalDamage, 3}});
    EXPECT_EQ(upgrades->TotalHealthIncrease(), 250);  // the constant bonus stands at level 0 too

    upgrades->SetCurrentLevel(2);
    auto record = upgrades->BuildSaveRecord();
    // The server has always received the health and reduction sums under these names.
    EXPECT_EQ(record->currentLevel, 2);
    // The 100 is the health of row 1 alone: the record carries the bare table sum, without the
    // constant 250 that TotalHealthIncrease adds. The 5 below is the reduction of row 2.
    EXPECT_EQ(record->totalBaseAttackIncrease, 100);
    EXPECT_EQ(record->totalCriticalDamageIncrease, 5);

    upgrades->SetCurrentLevel(5);
    skills->SetSkillLevel(EBunkerSkillType::BunkerTrap, 4);  // 1 + 2 + 3 + 4 percent
    EXPECT_FLOAT_EQ(skills->TotalHealthIncreaseBonus(), 10);
    // The 750 is 100 from level 1 plus 650 from level 3. The percentage applies after the constant
    // is added; taken on the table sum alone it would give 750 x 1.1 + 250 = 1075.
    EXPECT_EQ(upgrades->TotalHealthIncrease(), 1100);  // (750 + 250) x 1.1
    EXPECT_EQ(upgrades->TotalDamageReduction(), 5);
    EXPECT_EQ(upgrades->TotalBaseAttackIncrease(), 7);
    EXPECT_EQ(upgrades->TotalCriticalDamageIncrease(), 3);
}

// Level 3 has no row. The maximum reads 3, which matches the number of rows and not the highest
// level in them, so level 2 is still below the maximum and it is the failed lookup of the next row
// that has to stop the upgrade.
TEST_F(BunkerLevelsTest, AGapInTheTableStopsUpgradingThere) {
    upgrades->SetUpgradeData({{1, Upgrade::IncreaseHealth, 100},
                              {2, Upgrade::IncreaseHealth, 100},
                              {4, Upgrade::IncreaseHealth, 100}});
    upgrades->SetCurrentLevel(2);
    EXPECT_EQ(upgrades->MaxUpgradeLevel(), 3);
    EXPECT_EQ(upgrades->GetNextUpgradeData(), nullptr);
    EXPECT_FALSE(upgrades->CanUpgrade());
}

TEST_F(BunkerLevelsTest, AClosedFeatureOrAShortWalletBuysNothing) {
    // The wallet is filled first so that only the closed gate can refuse. After the gate opens the
    // wallet is emptied, which leaves the cost as the only reason for the second refusal.
    wallet->SetCurrency(ECurrencyType::BunkerUncommon, 1000);
    EXPECT_FALSE(Await(upgrades->TryUpgradeAsync(true)));  // no content gate, no upgrade
    OpenTheFeature();
    wallet->SetCurrency(ECurrencyType::BunkerUncommon, 0);
    EXPECT_FALSE(Await(upgrades->TryUpgradeAsync(true)));
    EXPECT_EQ(upgrades->CurrentLevel(), 0);
}

// A batch charges the wallet and teaches skills at once, while it is still open, so a rollback has
// three things to undo: the level, the currency and the skills.
TEST_F(BunkerLevelsTest, ARolledBackBatchReturnsItsLevelsCostsAndTheSkillsTheyTaught) {
    OpenTheFeature();
    wallet->SetCurrency(ECurrencyType::BunkerUncommon, 1000);
    upgrades->BeginBatchUpgrade();
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Await(upgrades->TryUpgradeAsync(true)));
    EXPECT_EQ(upgrades->CurrentLevel(), 2);
    // The first two levels cost 30 and 40, which leaves 930 until the rollback pays the 70 back.
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::BunkerUncommon), 1000 - 30 - 40);
    EXPECT_TRUE(skills->IsSkillUnlocked(EBunkerSkillType::BunkerTrap));  // taught at level 2
    EXPECT_TRUE(upgrades->IsBatchRunning());

    upgrades->RollbackBatchUpgrade();
    EXPECT_EQ(upgrades->CurrentLevel(), 0);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::BunkerUncommon), 1000);
    EXPECT_FALSE(skills->IsSkillUnlocked(EBunkerSkillType::BunkerTrap));
    // The skill must be gone from the save record as well, or a later load would bring it back
    // without the level that taught it.
    EXPECT_TRUE(skills->BuildSaveRecord()->skillLevels.empty());
    EXPECT_FALSE(upgrades->IsBatchRunning());

    // The same two purchases again, now committed: the rollback must leave the manager ready for a
    // new batch, and the skill must be teachable a second time.
    upgrades->BeginBatchUpgrade();
    EXPECT_TRUE(Await(upgrades->TryUpgradeAsync(true)));
    EXPECT_TRUE(Await(upgrades->TryUpgradeAsync(true)));
    upgrades->CommitBatchUpgrade();
    EXPECT_EQ(upgrades->CurrentLevel(), 2);
    EXPECT_TRUE(skills->IsSkillUnlocked(EBunkerSkillType::BunkerTrap));
}

TEST_F(BunkerLevelsTest, SkillsAreLearnedAtTheirLevelAndRaisedForCircuits) {
    upgrades->SetCurrentLevel(5);
    // SetCurrentLevel buys nothing, so the test asks for the skills of the levels passed itself.
    skills->CheckAndUnlockSkills();
    EXPECT_EQ(skills->GetSkillLevel(EBunkerSkillType::BunkerTrap), 1);
    EXPECT_EQ(skills->GetSkillLevel(EBunkerSkillType::TrapAreaDamage), 1);
    EXPECT_FALSE(skills->IsSkillUnlocked(EBunkerSkillType::BunkerDamageReduction));
    // For a skill not yet learned, the next effect is that of its first level.
    EXPECT_FLOAT_EQ(skills->GetNextSkillEffectValue(EBunkerSkillType::BunkerDamageReduction), 1);

    // 12 pays the 5 for level 2 and leaves 7, which is short of the 10 for level 3. The refused
    // call must take nothing, so the balance stays at 7.
    wallet->SetCurrency(ECurrencyType::BunkerRare, 12);
    EXPECT_TRUE(Await(skills->TryUpgradeSkillAsync(EBunkerSkillType::BunkerTrap)));   // level 2 costs 5
    EXPECT_FALSE(Await(skills->TryUpgradeSkillAsync(EBunkerSkillType::BunkerTrap)));  // level 3 costs 10
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::BunkerRare), 7);
    EXPECT_EQ(skills->GetSkillLevel(EBunkerSkillType::BunkerTrap), 2);
    EXPECT_FLOAT_EQ(skills->GetSkillEffectValue(EBunkerSkillType::BunkerTrap), 350);
    skills->CheckAndUnlockSkills();  // a learned skill keeps its level
    EXPECT_EQ(skills->GetSkillLevel(EBunkerSkillType::BunkerTrap), 2);
    EXPECT_FLOAT_EQ(skills->TotalHeroDamageBonus(), 3 + 1);
}

// ---- skins ----

class BunkerSkinsTest : public BunkerProgressTest {
protected:
    static constexpr const char* kCircle = "bunker_legendary_a";  // rows 101..105, magic circle
    static constexpr const char* kPush = "bunker_legendary_b";    // rows 201..205, knockback

    // Adds one token to whatever the wallet holds and spends it on the unlock. A failed ASSERT in
    // a helper returns from the helper only, so the calling test goes on after it.
    void Unlock(const char* skin, ECurrencyType token) {
        wallet->SetCurrency(token, wallet->GetCurrency(token) + 1);
        ASSERT_TRUE(Await(skins->UnlockSkinAsync(std::string(skin))));
    }
    // Adds the one material that a rank costs, so a run of calls leaves the balance where it
    // started.
    void RankUp(const char* skin) {
        wallet->SetCurrency(ECurrencyType::rankup_bunker_legendary,
                            wallet->GetCurrency(ECurrencyType::rankup_bunker_legendary) + 1);
        ASSERT_TRUE(Await(skins->RankUpSkinAsync(std::string(skin), ECurrencyType::rankup_bunker_legendary)));
    }
};

TEST_F(BunkerSkinsTest, TheFirstUnlockEquipsTheSkinAndChangesTheBunkersBody) {
    EXPECT_FALSE(Await(skins->UnlockSkinAsync(std::string(kCircle))));  // no token
    // A locked skin reports rank 1 here, the rank of the row it would show, while its unlocked
    // rank is 0. Code that needs to know about ownership has to ask for the unlocked rank.
    EXPECT_EQ(skins->GetSkinRank(kCircle), 1);
    EXPECT_EQ(skins->GetUnlockedSkinRank(kCircle), 0);
    ASSERT_NE(skins->GetNextSkinData(std::string(kCircle)), nullptr);
    EXPECT_EQ(skins->GetNextSkinData(std::string(kCircle))->id, 102);
    // Row 102 exists, yet a locked skin has no next rank to buy: the data lookup ignores ownership
    // and this check does not.
    EXPECT_FALSE(skins->HasNextRank(std::string(kCircle)));

    Unlock(kCircle, ECurrencyType::bunker_legendary_a);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::bunker_legendary_a), 0);
    EXPECT_EQ(skins->GetEquippedSkinId(), 101);
    EXPECT_EQ(skins->GetEquippedBunkerId(), 2);
    Unlock(kPush, ECurrencyType::bunker_legendary_b);
    EXPECT_EQ(skins->GetEquippedSkinId(), 101);  // a later unlock leaves the body
    EXPECT_FLOAT_EQ(skins->GetTotalMaxHpBonus(), 4);
    EXPECT_FLOAT_EQ(skins->TotalBunkerSkinAttackIncrease(), 4);

    EXPECT_TRUE(Await(skins->EquipSkinAsync(std::string(kCircle))));  // the equipped one: unequips
    // Bunker id 1 is the body with no skin equipped; the circle skin's was 2.
    EXPECT_EQ(skins->GetEquippedBunkerId(), 1);
    EXPECT_FALSE(Await(skins->UnequipSkinAsync()));
}

TEST_F(BunkerSkinsTest, ARankUpMovesTheSlotAndTheBodyAndOneSkinFillsOneSlot) {
    Unlock(kCircle, ECurrencyType::bunker_legendary_a);
    ASSERT_TRUE(Await(skins->EquipSkillAsync(101, 1)));
    std::vector<std::pair<int32_t, int32_t>> rankUps;
    // Connected after the unlock and the equip, so the list holds rank-ups alone. The refused Gold
    // attempt below must add nothing to it either.
    skins->OnSkinRankUp.Connect(skins.Get(),
                                [&](int32_t id, int32_t rank) { rankUps.emplace_back(id, rank); });

    EXPECT_FALSE(
        Await(skins->RankUpSkinAsync(std::string(kCircle), ECurrencyType::Gold)));  // not a cost type
    RankUp(kCircle);
    EXPECT_EQ(rankUps, (std::vector<std::pair<int32_t, int32_t>>{{102, 2}}));
    EXPECT_EQ(skins->GetEquippedSkinId(), 102);
    ASSERT_TRUE(skins->GetEquippedSkill(1).has_value());
    // Slots hold row ids, and each rank has a row of its own, so the rank-up has to rewrite slot 1
    // from 101 to 102.
    EXPECT_EQ(skins->GetEquippedSkill(1)->skinId, 102);
    // The old rank's row must not place the same skin a second time.
    EXPECT_FALSE(Await(skins->EquipSkillAsync(101, 0)));
    EXPECT_FALSE(Await(skins->EquipSkillAsync(102, 0)));
    EXPECT_FALSE(Await(skins->EquipSkillAsync(102, 3)));
    EXPECT_FLOAT_EQ(skins->GetSkillEffect(EBunkerSkinSkillType::MagicCircleSlow), 7);

    Unlock(kPush, ECurrencyType::bunker_legendary_b);
    // Slot 1 held row 102. Replacing it leaves one skill equipped, and the circle's slow falls
    // from 7 to 0 because an effect counts only while its skill is in a slot.
    ASSERT_TRUE(Await(skins->EquipSkillAsync(201, 1)));  // an occupied slot takes the new skill
    EXPECT_EQ(skins->GetEquippedSkills().size(), 1u);
    EXPECT_FLOAT_EQ(skins->GetSkillEffect(EBunkerSkinSkillType::MagicCircleSlow), 0);
    EXPECT_TRUE(Await(skins->UnequipSkillAsync(1)));
    EXPECT_FALSE(Await(skins->UnequipSkillAsync(1)));
}

TEST_F(BunkerSkinsTest, RankFiveTurnsTheSkinsTokensIntoTheRankUpMaterial) {
    Unlock(kCircle, ECurrencyType::bunker_legendary_a);
    for (int rank = 2; rank <= 4; ++rank) RankUp(kCircle);
    // Tokens arriving at rank 4 stay tokens. They are still there when the next rank-up reaches
    // rank 5 and must then be converted.
    wallet->SetCurrency(ECurrencyType::bunker_legendary_a, 3);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::bunker_legendary_a), 3);  // rank 4 converts nothing
    RankUp(kCircle);
    EXPECT_EQ(skins->GetUnlockedSkinRank(kCircle), 5);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::bunker_legendary_a), 0);
    // The rank-up spends the one material that RankUp added, then the three leftover tokens come
    // back as material one for one: 0 + 1 - 1 + 3 = 3.
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::rankup_bunker_legendary), 3);
    EXPECT_FALSE(skins->HasNextRank(std::string(kCircle)));
}

TEST_F(BunkerSkinsTest, TheSavedStateFollowsEachSkinToItsCurrentRank) {
    BunkerSkinSaveDataType saved;
    saved.unlockedSkins = {{"bunker_legendary_a", 102, 2, 0}, {"bunker_legendary_b", 204, 4, 0}};
    // Only the first entry survives loading: 101 becomes 102, the row of the rank saved for that
    // skin. The other two are dropped without failing the load.
    saved.equippedSkills = {{101, 0}, {301, 1}, {9999, 2}};  // an old rank, a locked skin, no such row
    saved.equippedSkinId = 9999;
    skins->ApplySaveRecord(saved);
    ASSERT_EQ(skins->GetEquippedSkills().size(), 1u);
    EXPECT_EQ(skins->GetEquippedSkills()[0].skinId, 102);
    // An equipped skin with no row in the table falls back to 0, meaning none.
    EXPECT_EQ(skins->GetEquippedSkinId(), 0);

    std::vector<int32_t> picked;
    for (const BunkerSkinDataSO* row : skins->GetPickedSkinsFromGroups()) picked.push_back(row->id);
    // One row stands for each skin: 204 at rank 4 comes before 102 at rank 2, then the locked
    // skins follow with their first rows, 301 and 401.
    EXPECT_EQ(picked, (std::vector<int32_t>{204, 102, 301, 401}));  // unlocked first, higher rank first

    const BunkerSkinDataSO* row = skins->GetSkinData(102);
    ASSERT_NE(row, nullptr);
    const std::string text = skins->GetEffectDescription(row);
    EXPECT_NE(text.find("7%"), std::string::npos) << text;
    // A brace left in the text would mean that a placeholder was not filled in.
    EXPECT_EQ(text.find('{'), std::string::npos) << text;
}

TEST_F(BunkerSkinsTest, APresetPlacesItsSkinsAtTheirCurrentRankAndRollsBack) {
    Unlock(kCircle, ECurrencyType::bunker_legendary_a);
    RankUp(kCircle);
    RankUp(kCircle);  // now row 103
    ASSERT_TRUE(Await(skins->EquipSkillAsync(103, 0)));
    std::vector<std::pair<int32_t, int32_t>> equipped;
    std::vector<int32_t> emptied;
    skins->OnSkillEquipped.Connect(skins.Get(),
                                   [&](int32_t id, int32_t slot) { equipped.emplace_back(id, slot); });
    skins->OnSkillUnequipped.Connect(skins.Get(), [&](int32_t slot) { emptied.push_back(slot); });

    auto part = std::make_shared<BunkerSkillPresetData>();
    // The first entry is applied as row 103, the skin's present rank. The second names a locked
    // skin and the third a slot that does not exist, so both are skipped, yet the preset still
    // counts as a success.
    part->equippedSkills = {{101, 2}, {201, 1}, {101, 5}};
    const auto result = Await(skins->ApplyPresetDataAsync(part));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.appliedCount, 1);
    EXPECT_EQ(result.skippedCount, 2);
    // A locked skin is reported by its row id with "not unlocked", a bad slot by the skin's name
    // with "wrong slot".
    EXPECT_EQ(result.skippedItemNames,
              (std::vector<std::string>{"벙커 스킨 ID 201 (미해금)", "bunker_legendary_a (잘못된 슬롯)"}));
    EXPECT_EQ(equipped, (std::vector<std::pair<int32_t, int32_t>>{{103, 2}}));
    // A preset replaces the whole arrangement, so slot 0, which it does not mention, ends up
    // empty.
    EXPECT_FALSE(skins->GetEquippedSkill(0).has_value());

    Await(skins->RollbackAsync(result.backupData));
    ASSERT_TRUE(skins->GetEquippedSkill(0).has_value());
    EXPECT_EQ(skins->GetEquippedSkill(0)->skinId, 103);

    // An empty preset is a valid one that clears every slot; a null preset, tried last, is a
    // failure.
    const auto cleared = Await(skins->ApplyPresetDataAsync(std::make_shared<BunkerSkillPresetData>()));
    EXPECT_TRUE(cleared.success);
    EXPECT_TRUE(skins->GetEquippedSkills().empty());
    // Across the preset, the rollback and the clearing there is just one unequip event, for slot
    // 0. The rollback empties slot 2 without announcing it.
    EXPECT_EQ(emptied, (std::vector<int32_t>{0}));
    EXPECT_TRUE(BunkerSkinManager::IsPresetDataEmpty(skins->CapturePresetData().get()));
    EXPECT_FALSE(Await(skins->ApplyPresetDataAsync(nullptr)).success);
}

}  // namespace
}  // namespace cb::testing
