// The Ark exchange tab on its own template over the real exchange shop and advert service: a row
// bought by advert while the tab is destroyed completes without touching the tab.
#include <gtest/gtest.h>

#include <map>

#include "engine/device/outside_world.h"
#include "engine/device/rewarded_ads.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "events/event_shop/event_shop_item_ui.h"
#include "events/event_shop/event_shop_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "modes/ark/ark_fixture.h"
#include "modes/ark/ui/shop/ark_exchange_shop_panel.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "support/game_templates.h"

namespace cb::testing {
namespace {

// The Ark's tab, always open, counting its purchases itself.
struct CountingContext : IEventShopContext {
    std::map<int32_t, int32_t> counts;
    bool IsAvailable() override { return true; }
    EventShopTabPresentation GetPresentation() override {
        return {"Ark", "", ECurrencyType::ArkCurrency, "", {}};
    }
    int32_t GetPurchasedCount(const EventShopDataSO& item) override { return counts[item.itemID]; }
    void IncrementPurchasedCount(const EventShopDataSO& item) override { ++counts[item.itemID]; }
    void OnDailyReset() override {}
    void OnSeasonChanged(int32_t) override {}
    bool IsTabNew() override { return false; }
    void MarkTabSeen() override {}
};

class ArkExchangePanelTest : public ArkFixture {
protected:
    ArkExchangePanelTest() : ArkFixture("ark-exchange") {
        LoadGameTemplatesOnce();
        auto* adverts = root->CreateManager<RewardedAdManager>(365, false);
        adverts->InitializeAsync().Forget();
        Frames(static_cast<int>(engine::DesktopRewardedAds::kLoadSeconds * 60) + 6);
        auto* calendar = root->CreateManager<EventScheduleManager>(356, false);
        RunUntilDone(calendar->InitializeAsync());
        shop = engine::Ref<EventShopManager>(root->CreateManager<EventShopManager>(360, false));
        RunUntilDone(shop->InitializeAsync());
        StartArk();
        shop->UseContextForTest(EEventType::Ark, ark_);
        auto row = std::make_shared<EventShopDataSO>();
        row->itemID = 1;
        row->eventType = EEventType::Ark;
        row->rewardCurrencyType = ECurrencyType::Gold;
        row->rewardAmount = 100;
        row->costType = ECurrencyType::ArkCurrency;
        row->purchaseLimit = 1;
        row->shopCycleType = EShopCycleType::Seasonal;
        row->isActive = true;
        row->isAd = true;
        shop->UseRowsForTest({row});
    }

    engine::Ref<EventShopManager> shop;
    std::shared_ptr<CountingContext> ark_ = std::make_shared<CountingContext>();
};

// The shop closed while the advert plays destroys the tab; the purchase still counts once and the
// tab's rebuild after it is skipped (the sanitized build sees a destroyed tab touched).
TEST_F(ArkExchangePanelTest, APurchaseEndingAfterTheTabIsDestroyedLeavesTheTabAlone) {
    engine::Node* screen = engine::Node::Create("Canvas");
    screen->AddComponent<engine::Canvas>();
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate("ArkExchangeShopPanel", screen);
    auto* panel = node ? node->GetComponent<ArkExchangeShopPanel>() : nullptr;
    ASSERT_NE(panel, nullptr);
    Frames(1);
    ASSERT_EQ(panel->ItemCount(), 1u);
    auto* cell = node->GetComponentInChildren<EventShopItemUI>();
    ASSERT_TRUE(cell && cell->_adButton);
    cell->_adButton->onClick.Emit();
    auto& ads = dynamic_cast<engine::DesktopRewardedAds&>(engine::OutsideWorld::Ads());
    ASSERT_TRUE(ads.IsShowing());
    engine::Ref<ArkExchangeShopPanel> held(panel);
    node->Destroy();
    Frames(1);
    ASSERT_FALSE(held);
    ads.WatchToEnd();
    Frames(30);
    EXPECT_EQ(ark_->counts[1], 1);
}

}  // namespace
}  // namespace cb::testing
