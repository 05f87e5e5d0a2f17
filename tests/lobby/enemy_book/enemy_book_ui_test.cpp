/*
 * Drives the enemy book screen against a real manager fed with small tables built in the test, and
 * reads the widgets to see what the player would. Each test loads its rows first, then records
 * spawns and kills, and only then opens the screen, so the first fill already shows that state.
 * The manager is shared through the registry: the tests change it directly, and the screen's
 * cells, badges and detail panel are expected to agree with it.
 */
#include <gtest/gtest.h>

#include "core/data/static_tables.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "lobby/badges/red_dot_manager.h"
#include "lobby/enemy_book/book_templates.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "lobby/enemy_book/screens/enemy_book_item_ui.h"
#include "lobby/enemy_book/screens/enemy_book_ui.h"
#include "lobby/enemy_book/screens/enemy_label_component.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class EnemyBookScreenTest : public UITest {
protected:
    EnemyBookScreenTest() {
        LoadEnemyTemplatesOnce();
        book_ = engine::Node::Create("EnemyBookManager")->AddComponent<EnemyBookManager>();
        Managers::Instance()->RegisterManager(book_, "EnemyBookManager");
    }
    // Twenty normal rows, one elite: three pages of nine, nine and two.
    void UseRows(int normals) {
        // Each normal row ends in a comma and the elite row closes the array, so the JSON stays
        // valid for any count, zero included. Normal ids run up from 2000, clear of the elite's
        // 1101.
        std::string json = R"({"datas":[)";
        for (int i = 0; i < normals; ++i)
            json += R"({"enemyID":)" + std::to_string(2000 + i) +
                    R"(,"enemyName":"enemy_name_1001","enemyType":1,"typeName":6,"killsPerLevel":0},)";
        json +=
            R"({"enemyID":1101,"enemyName":"enemy_name_1101","enemyType":2,"typeName":5,"killsPerLevel":10,)"
            R"("damageBoostLevel1":5,"currencyType":2,"amount":40}]})";
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(book_->LoadRows(json));
    }
    // May return null, so callers assert on the result before using it.
    EnemyBookUI* Open() {
        EnemyBookUI* screen = ui_->Show<EnemyBookUI>();
        Frames(2);
        return screen;
    }
    EnemyBookManager* book_ = nullptr;
};

TEST_F(EnemyBookScreenTest, PagesOfNineAndLockedCellsShowNoName) {
    UseRows(20);
    EnemyBookUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The opening filter shows normal enemies only: 20 rows make pages of 9, 9 and 2. With the
    // elite counted, the last page would hold 3.
    EXPECT_EQ(screen->PageCount(), 3);
    EXPECT_EQ(screen->Items().size(), 9u);
    // The button array counts from 0 while SelectPage counts from 1, so index 3 is the fourth
    // button, hidden because there are three pages.
    EXPECT_FALSE(screen->_pageButtons[3]->GetNode()->ActiveSelf());
    EXPECT_EQ(screen->Items()[0]->_nameText->text, EnemyBookItemUI::kLockedName);
    screen->SelectPage(3);
    EXPECT_EQ(screen->Items().size(), 2u);
    screen->SelectFilter(EEnemyType::Boss);
    // A filter that matches no row still reports one page, an empty one.
    EXPECT_EQ(screen->PageCount(), 1);
    EXPECT_TRUE(screen->Items().empty());
}

TEST_F(EnemyBookScreenTest, AnUnlockedPageShowsItsLevelBonusAndAClaimThatWorksOnce) {
    UseRows(1);
    // The badges checked below need this manager, which the fixture does not create.
    auto* dots = engine::Node::Create("RedDotManager")->AddComponent<RedDotManager>();
    Managers::Instance()->RegisterManager(dots, "RedDotManager");
    book_->RegisterEnemyOnSpawn(1101, 2);
    // With a step of 10, twelve kills reach level 1 and no further, which gives the +5.0% of
    // damageBoostLevel1.
    for (int i = 0; i < 12; ++i) book_->RecordEnemyKill(1101);
    EnemyBookUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SelectFilter(EEnemyType::Elite);
    ASSERT_EQ(screen->Items().size(), 1u);
    // The newly met enemy's reward waits: its cell, its page and its filter wear a badge.
    EXPECT_TRUE(screen->Items()[0]->_badge->ActiveSelf());
    EXPECT_TRUE(screen->_pageBadges[0]->ActiveSelf());
    EXPECT_TRUE(screen->_filterBadges[1]->ActiveSelf());
    EXPECT_FALSE(screen->_filterBadges[0]->ActiveSelf());
    screen->ShowDetailPanel(*book_->GetEnemyBookData(1101));
    EXPECT_TRUE(screen->_unlockedGroup->ActiveSelf());
    EXPECT_EQ(screen->_totalKillText->text, "12 / 10");
    EXPECT_NE(screen->_damageBonusText->text.find("+5.0%"), std::string::npos);
    EXPECT_EQ(screen->_raceLabel->Mode(), LabelMode::Race);
    EXPECT_TRUE(screen->_claimButton->GetNode()->ActiveSelf());
    EXPECT_TRUE(screen->_claimBadge->ActiveSelf());
    // The claim is a task nobody awaits, so the frames after it let it finish before the widgets
    // are read. Its effect must reach the manager's entry as well as every badge that was lit.
    screen->ClaimRewardAsync(1101).Forget();
    Frames(3);
    EXPECT_FALSE(screen->_claimButton->GetNode()->ActiveSelf());
    EXPECT_TRUE(screen->_claimedMarker->ActiveSelf());
    EXPECT_TRUE(book_->GetEnemyBookEntry(1101)->HasClaimedReward);
    EXPECT_FALSE(screen->Items()[0]->_badge->ActiveSelf());
    EXPECT_FALSE(screen->_filterBadges[1]->ActiveSelf());
    EXPECT_FALSE(screen->_claimBadge->ActiveSelf());
}

TEST_F(EnemyBookScreenTest, ARowWithoutAKillStepShowsAnEmptyBarAndAFireRaceHidesItsLabel) {
    UseRows(1);
    book_->RegisterEnemyOnSpawn(2000, 1);
    book_->RecordEnemyKill(2000);
    EnemyBookUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The normal rows carry typeName 6, whose race label is hidden, unlike the elite's 5 above.
    screen->ShowDetailPanel(*book_->GetEnemyBookData(2000));
    EXPECT_FALSE(screen->_raceLabel->GetNode()->ActiveSelf());
    EXPECT_EQ(screen->_totalKillText->text, "1 / 0");
    // The kill step is 0, so one kill has no fraction of a level to show: the bar must read
    // exactly 0, not the result of dividing by zero.
    EXPECT_FLOAT_EQ(screen->Items()[0]->_expBar->fillAmount, 0);
}

}  // namespace
}  // namespace cb::testing
