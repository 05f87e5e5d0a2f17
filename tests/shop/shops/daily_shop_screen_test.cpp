// The daily shop's screen with a daily shop manager beside it (the running game makes none): the
// time to the next refresh, a free item taken to its limit, an advert that never plays, and the
// shop switched off by its settings.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "shop/daily/daily_shop_manager.h"
#include "shop/daily/screens/daily_shop_ui.h"
#include "support/game_templates.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// The cost is a text and not an enum value, so a test can hand over one that has no picture, such
// as "Pebbles". A limit of -1 stands for an item without a daily limit.
DailyShopDataSO Row(int32_t id, std::string cost, int32_t limit) {
    DailyShopDataSO row;
    row.itemID = id;
    row.itemName = "Gems " + std::to_string(id);
    row.rewardType = ECurrencyType::Gem;
    row.rewardAmount = 10;
    row.costType = std::move(cost);
    row.costAmount = 100;
    row.dailyLimit = limit;
    row.isActive = true;
    return row;
}

class DailyShopScreenTest : public UITest {
protected:
    // The base constructor is given the manager's entry, so the manager can already be looked up
    // in this body. The shop's templates are loaded here, before a test shows the screen.
    DailyShopScreenTest()
        : UITest({{"DailyShopManager", 328, "Lobby", true, true, BindManager<DailyShopManager>()}}) {
        LoadTemplateFoldersOnce({"shop"});
        shop_ = Managers::Find<DailyShopManager>();
    }
    // The tables go in before the screen is shown, so its first build already reads these four
    // rows and the given settings. Called without settings, it hands over an empty list.
    DailyShopUI* Open(std::vector<DailyShopSettingsDataSO> settings = {}) {
        shop_->SetTables({Row(1, "Free", 1), Row(2, "Ad", 2), Row(3, "Gem", -1), Row(4, "Pebbles", 1)},
                         std::move(settings));
        DailyShopUI* screen = ui_->Show<DailyShopUI>();
        Frames(2);
        return screen;
    }
    // Looks an item up by its row's id, so the tests don't depend on the order of the list. Empty
    // slots are skipped, and an id that isn't shown gives null. The pointer is borrowed from the
    // screen's own list.
    static DailyShopItemComponent* Item(DailyShopUI* screen, int32_t id) {
        for (const auto& item : screen->Items())
            if (item && item->ItemID() == id) return item.Get();
        return nullptr;
    }

    engine::Ref<DailyShopManager> shop_;
};

TEST_F(DailyShopScreenTest, TheClockCountsWholeHoursPastADay) {
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds, each padded to two digits.
    EXPECT_EQ(DailyShopUI::FormatRemaining(engine::TimeSpan::FromSeconds(3723)), "01:02:03");
    // 25 hours and 5 seconds stay "25" in the hours; wrapping at a day would give "01:00:05".
    EXPECT_EQ(DailyShopUI::FormatRemaining(engine::TimeSpan::FromSeconds(25 * 3600 + 5)), "25:00:05");
}

TEST_F(DailyShopScreenTest, AFreeItemTakenToItsLimitIsSoldWithoutABadgeAndAFailedAdvertCountsNothing) {
    DailyShopUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The row with the "Pebbles" cost gets its item too, so all four rows are listed.
    ASSERT_EQ(screen->Items().size(), 4u);
    DailyShopItemComponent* free = Item(screen, 1);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->_purchaseButtonText->text, "무료");
    // The count taken today stands before the row's limit, here 0 of 1. The expected labels are
    // Korean, so these checks rely on that being the shown language.
    EXPECT_EQ(free->_limitText->text, "매일 한정 구매: 0/1");
    ASSERT_TRUE(free->_redDot);
    EXPECT_TRUE(free->_redDot->IsActive());

    free->_purchaseButton->onClick.Emit();
    Frames(2);
    EXPECT_EQ(free->_purchaseButtonText->text, "처리중...") << "until the reward popup closes";
    RewardClaimPopupUI* rewards = ui_->IsOpened<RewardClaimPopupUI>();
    ASSERT_NE(rewards, nullptr);
    // The popup has to close before the sold state is checked, because the button stays in its
    // processing state until then.
    rewards->_backgroundButton->onClick.Emit();
    Frames(30);
    EXPECT_EQ(free->_soldOutText->text, "구매완료");
    EXPECT_EQ(free->_purchaseButtonText->text, "");
    EXPECT_FALSE(free->_purchaseButton->IsInteractable());
    EXPECT_EQ(free->_limitText->text, "매일 한정 구매: 1/1");
    EXPECT_FALSE(free->_redDot->IsActive());

    // No advert can play here: the item is pressable again and nothing was counted.
    DailyShopItemComponent* advert = Item(screen, 2);
    ASSERT_NE(advert, nullptr);
    advert->_purchaseButton->onClick.Emit();
    Frames(2);
    EXPECT_TRUE(advert->_purchaseButton->IsInteractable());
    EXPECT_EQ(shop_->GetItemPurchaseCount(2), 0);
    EXPECT_EQ(Item(screen, 3)->_limitText->text, "") << "an unlimited item has no limit text";

    // The cost's picture: none for a free item, the advert's, and none for a cost with no picture.
    EXPECT_FALSE(free->_costIcon->GetNode()->ActiveSelf());
    EXPECT_TRUE(advert->_costIcon->GetNode()->ActiveSelf());
    EXPECT_TRUE(Item(screen, 3)->_costIcon->GetNode()->ActiveSelf());
    EXPECT_FALSE(Item(screen, 4)->_costIcon->GetNode()->ActiveSelf());
}

// Open still hands over four active rows, so the empty list comes from the setting's 0 and not
// from a lack of items.
TEST_F(DailyShopScreenTest, ASwitchedOffShopShowsMaintenanceAndNoItems) {
    DailyShopUI* screen = Open({{"SHOP_ENABLED", "", 0}});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->OwningBottomTab(), EBottomTabType::Shop);
    EXPECT_TRUE(screen->Items().empty());
    // The wait gives the refresh clock time to run, as a tick could otherwise replace the
    // maintenance text unnoticed.
    Frames(90);
    EXPECT_EQ(screen->_refreshTimerText->text, UIText::Get("shop_maintenance")) << "the clock leaves it";
}

}  // namespace
}  // namespace cb::testing
