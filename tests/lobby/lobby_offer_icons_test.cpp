// The lobby's offer column and its beginner offers on the real main screen. Every package manager is
// a later feature that answers as if nothing were on offer, so the column shows what it shows to a
// player today; where an icon is shown by hand, the column's slide follows it.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen_fixture.h"
#include "player/profile/player_data_manager.h"
#include "shop/free_reward/free_reward_manager.h"
#include "shop/packages/equipment_package_manager.h"
#include "shop/packages/newbie_package_manager.h"
#include "shop/special_price/special_price_shop_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_ui.h"

namespace cb {

namespace {

class LobbyOfferIconsTest : public LobbyScreenTest {
protected:
    static float ColumnX(const LobbyMainUI& screen) {
        return screen._packageButtonLayoutRect->AnchoredPosition().x;
    }
    static bool Shown(const engine::Ref<engine::Button>& button) { return button->GetNode()->ActiveSelf(); }
};

TEST_F(LobbyOfferIconsTest, WithNothingOnOfferTheColumnStaysOutOfViewAndTheBeginnerOffersShow) {
    Managers::Instance()->CreateManager<EquipmentPackageManager>(300, false);
    Managers::Instance()->CreateManager<SpecialPriceShopManager>(300, false);
    LobbyMainUI* screen = OpenLobby();
    ASSERT_NE(screen, nullptr);
    Seconds(1.5);  // every loop has asked its manager again
    for (engine::Node* root :
         {screen->_equipmentPackageIconRoot.Get(), screen->_revivalPackageIconRoot.Get(),
          screen->_limitedPackageIconRoot.Get(), screen->_GemPackageIconRoot.Get(),
          screen->_enchantPackageButton->GetNode(), screen->_specialPriceShopButton->GetNode()})
        EXPECT_FALSE(root->ActiveSelf()) << root->Name();
    EXPECT_FLOAT_EQ(ColumnX(*screen), LobbyMainUI::kOfferColumnHiddenX);
    // Without their managers the beginner offers show.
    EXPECT_TRUE(Shown(screen->_firstPurchaseButton));
    EXPECT_TRUE(Shown(screen->_newbieButton));
}

TEST_F(LobbyOfferIconsTest, TheColumnSlidesInWhileAnIconShowsAndNotForAButtonInAHiddenRoot) {
    LobbyMainUI* screen = OpenLobby();
    ASSERT_NE(screen, nullptr);
    ASSERT_FLOAT_EQ(ColumnX(*screen), LobbyMainUI::kOfferColumnHiddenX);
    screen->_equipmentPackageButton->GetNode()->SetActive(true);  // its root stays hidden
    LobbyMainUITestAccess::UpdatePackageLayoutPosition(*screen);
    EXPECT_FLOAT_EQ(ColumnX(*screen), LobbyMainUI::kOfferColumnHiddenX);
    screen->_equipmentPackageIconRoot->SetActive(true);
    LobbyMainUITestAccess::UpdatePackageLayoutPosition(*screen);
    EXPECT_FLOAT_EQ(ColumnX(*screen), LobbyMainUI::kOfferColumnShownX);
    // Within a tenth of the target the column is left where it stands.
    const float nearby = LobbyMainUI::kOfferColumnShownX + 0.05f;
    screen->_packageButtonLayoutRect->SetAnchoredPosition({nearby, 0});
    LobbyMainUITestAccess::UpdatePackageLayoutPosition(*screen);
    EXPECT_FLOAT_EQ(ColumnX(*screen), nearby);
    screen->_equipmentPackageIconRoot->SetActive(false);
    LobbyMainUITestAccess::UpdatePackageLayoutPosition(*screen);
    EXPECT_FLOAT_EQ(ColumnX(*screen), LobbyMainUI::kOfferColumnHiddenX);
}

TEST_F(LobbyOfferIconsTest, TheBeginnerOffersWaitForTheThirdGame) {
    auto* player = Managers::Instance()->CreateManager<PlayerDataManager>(302, false);
    Managers::Instance()->CreateManager<FreeRewardManager>(299, false);
    player->TotalGamePlayCount = 2;
    LobbyMainUI* screen = OpenLobby();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Shown(screen->_firstPurchaseButton));
    EXPECT_TRUE(Shown(screen->_newbieButton)) << "its manager is missing";
    player->TotalGamePlayCount = 3;
    EventManager::Dispatch(GameEventType::FreeRewardAvailable, FreeRewardEventData(EFreeRewardId::None));
    EXPECT_TRUE(Shown(screen->_firstPurchaseButton)) << "the benefit is not claimed";
    // With every newbie package done the newbie offer goes, whatever the count.
    Managers::Instance()->CreateManager<NewbiePackageManager>(299, false);
    EventManager::Dispatch(GameEventType::FreeRewardAvailable, FreeRewardEventData(EFreeRewardId::None));
    EXPECT_FALSE(Shown(screen->_newbieButton));
}

// An offer that ended since the last refresh explains itself rather than opening its popup.
TEST_F(LobbyOfferIconsTest, APressOnAnOfferThatEndedShowsWhy) {
    Managers::Instance()->CreateManager<EquipmentPackageManager>(300, false);
    LobbyMainUI* screen = OpenLobby();
    ASSERT_NE(screen, nullptr);
    struct Case {
        void (*press)(LobbyMainUI&);
        const char* text;
    };
    for (const Case& c : {Case{&LobbyMainUITestAccess::PressEquipmentPackage, "iap_error_product_not_found"},
                          Case{&LobbyMainUITestAccess::PressSpecialPriceShop, "special_shop_expired"}}) {
        c.press(*screen);
        Frames(2);
        EXPECT_EQ(ToastText(), UIText::Get(c.text));
        ToastManager::ClearAllToasts();
        Frames(2);
    }
}

TEST_F(LobbyOfferIconsTest, TheScreenLetsGoOfItsOffersWhenItCloses) {
    auto* equipment = Managers::Instance()->CreateManager<EquipmentPackageManager>(300, false);
    OpenLobby();
    EXPECT_EQ(equipment->OnPackageChanged.ListenerCount(), 1u);
    ui_->Hide<LobbyMainUI>();
    Frames(2);
    EXPECT_EQ(equipment->OnPackageChanged.ListenerCount(), 0u);
    Seconds(1.5);
    EXPECT_TRUE(TakeErrors().empty()) << "no loop outlives the screen";
}

TEST(LobbyOfferTimeTest, AnOfferCountsDownInWholeHours) {
    struct Case {
        engine::TimeSpan left;
        const char* text;
    };
    for (const Case& c : {Case{engine::TimeSpan::FromParts(1, 2, 3, 4, 0), "26:03:04"},
                          Case{engine::TimeSpan::FromSeconds(59.9), "00:00:59"},
                          Case{engine::TimeSpan::FromSeconds(-5), "00:00:00"}})
        EXPECT_EQ(LobbyMainUI::FormatTime(c.left), c.text);
}

}  // namespace
}  // namespace cb
