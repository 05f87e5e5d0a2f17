// The shop's Event tab while no live event keeps an exchange shop: it says so and the shop stays on
// its general page. The running game has an exchange in nearly every week, so a script rarely meets
// this answer.
#include <gtest/gtest.h>

#include "engine/ui/ui_text.h"
#include "shop/screens/shop_main_ui.h"
#include "shop/shop_manager.h"
#include "support/game_templates.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_ui.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class ShopEventTabTest : public UITest {
protected:
    ShopEventTabTest() : UITest({{"ShopManager", 329, "Lobby", true, true, BindManager<ShopManager>()}}) {
        LoadTemplateFoldersOnce({"shop", "packages", "events"});
    }
};

TEST_F(ShopEventTabTest, WithoutAnExchangeTheEventTabToastsAndTheGeneralPageStays) {
    ShopMainUI* shop = ui_->Show<ShopMainUI>();
    ASSERT_NE(shop, nullptr);
    Frames(3);
    shop->OnTabButtonClicked(EShopTabType::Event);
    Frames(3);
    ToastUI* toast = ui_->IsOpened<ToastUI>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->_messageText->text, UIText::Get("shop_exchage_unlock"));
    EXPECT_EQ(shop->CurrentActiveTab(), EShopTabType::General);
    EXPECT_EQ(Managers::Find<ShopManager>()->CurrentTab(), EShopTabType::General);

    shop->OnTabButtonClicked(EShopTabType::TimeLimited);
    EXPECT_EQ(shop->CurrentActiveTab(), EShopTabType::TimeLimited) << "the other tabs still open";
}

}  // namespace
}  // namespace cb::testing
