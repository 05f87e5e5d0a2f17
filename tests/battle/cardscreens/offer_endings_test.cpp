// How offers end when something else gets in their way: a face-down pick that finds nothing left to
// draw, an advert that comes back after its offer closed, a lucky dungeon pick opened outside a
// running stage, and refusals under the screens that hold the battle.
#include "battle/cardscreens/card_screens_fixture.h"
#include "engine/app/time.h"
#include "engine/device/outside_world.h"
#include "engine/device/rewarded_ads.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "ui/framework/screen_registry.h"

namespace cb::testing {
namespace {

// The bonus pick of a first try finds the field emptied: the card already taken still flies home
// and the offer ends, instead of leaving the battle stopped with no claim button.
TEST_F(CardScreensTest, AFaceDownPickWithNothingLeftToDrawFliesWhatWasTakenAndCloses) {
    Battle(2003, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
    Cards().IsCardSelectionActive = true;
    UIManager::Find()->Show<CardSelectionUI>({EliteOffer(Cards().GetEliteRewardSettings(1), 3)});
    ASSERT_TRUE(WaitForPick());
    int before = Cards().AcquiredCardCount();
    Tap(4);
    ASSERT_GE(FramesUntil([this] { return Widget(4).IsRevealed() && !Screen()->IsTouchBlocked(); }), 0);
    Frames(5);
    ASSERT_NE(Screen(), nullptr) << "the first try's bonus pick waits";

    screens_.slots.clear();  // no unit left, so no card can be drawn for the second pick
    Tap(3);
    ASSERT_TRUE(WaitForClose());
    EXPECT_EQ(Cards().AcquiredCardCount(), before + 1);
    EXPECT_GT(engine::Time::Scale(), 0);
}

// A refresh advert still playing when its offer ends (the Ark countdown picks, the card logic hides
// the screen for the next offer) spends no refresh and starts no selection on the closed screen.
TEST_F(CardScreensTest, AnAdvertThatOutlivesItsOfferSpendsNoRefresh) {
    auto* adverts = Managers::Instance()->CreateManager<RewardedAdManager>(360, false);
    adverts->InitializeAsync().Forget();
    Frames(static_cast<int>(engine::DesktopRewardedAds::kLoadSeconds * 60) + 6);
    auto& ads = dynamic_cast<engine::DesktopRewardedAds&>(engine::OutsideWorld::Ads());
    ASSERT_TRUE(ads.IsReady(adverts->adUnitId));

    Battle(2010, {{2, EUnitType::Marine}});
    Cards().EnqueueCardSelectionRequest(2, false);
    ASSERT_TRUE(WaitForPick());
    Screen()->_refreshButton->onClick.Emit();
    ASSERT_TRUE(ads.IsShowing());
    Screen()->ForceHide();
    ASSERT_TRUE(WaitForClose());
    std::vector<int32_t> offered = Ids(Cards().CurrentChoices);

    ads.WatchToEnd();
    Frames(2);
    EXPECT_EQ(Cards().GetRemainingRefreshCount(), 1);
    EXPECT_FALSE(Cards().IsCardSelectionActive);
    EXPECT_EQ(Ids(Cards().CurrentChoices), offered) << "no new offer was drawn";
    EXPECT_EQ(Screen(), nullptr);
}

// Opened outside a running stage the lucky dungeon pick shows nothing, closes and still reports,
// so the card logic's selection does not stay set for ever.
TEST_F(CardScreensTest, ALuckyDungeonPickOpenedOutsideARunningStageStillReports) {
    Battle(5001, {{2, EUnitType::Marine}});
    Stages().IsStageActive = false;
    CardChoicesEventData offer = EliteOffer(Cards().GetEliteRewardSettings(1), 3);
    offer.ForceCardCount = 2;
    Cards().IsCardSelectionActive = true;
    auto ui = UIManager::Find();
    ui->Show<CardSelectionLuckyDungeonUI>({offer});
    ASSERT_GE(FramesUntil([&] { return !ui->IsOpened<CardSelectionLuckyDungeonUI>(); }, 30), 0);
    EXPECT_FALSE(Cards().IsCardSelectionActive);
}

// A level-up refused because a screen holds the battle closes a frame later, reports, and leaves
// the time where that screen put it.
TEST_F(CardScreensTest, ARefusedOfferLeavesTheBattleStoppedUnderTheScreenThatHoldsIt) {
    Battle(2010, {{2, EUnitType::Turret}});
    auto ui = UIManager::Find();
    for (const char* holder : {"GameResultUI"}) {
        SCOPED_TRACE(holder);
        ASSERT_TRUE(ScreenRegistry::ShowByName(holder));
        engine::Time::SetScale(0);
        Cards().IsCardSelectionActive = true;
        ui->Show<CardSelectionUI>({std::vector<const CardDataSO*>{Card(202001)}});
        ASSERT_TRUE(WaitForClose(5));
        EXPECT_EQ(engine::Time::Scale(), 0);
        EXPECT_FALSE(Cards().IsCardSelectionActive);
        if (const ScreenRegistry::Entry* entry = ScreenRegistry::FindByName(holder))
            ui->HideScreenAsync(entry->type, {}).Forget();
        Frames(30);
    }
}

}  // namespace
}  // namespace cb::testing
