// The tour shows the desktop store's sheet as a purchase brings it up: waiting for the answer to a
// product that the store sells, so that the sheet names it and its price, and answered on its way
// out, so that no purchase is left open behind the next screens.
#include <gtest/gtest.h>

#include "driver/tour_samples.h"
#include "engine/device/outside_world.h"
#include "engine/device/store_client.h"
#include "player/player_fixture.h"
#include "shop/membership/membership_manager.h"
#include "shop/membership/membership_rows.h"
#include "shop/purchase/iap_manager.h"
#include "support/desktop_store.h"
#include "ui/framework/ui_base.h"

namespace cb::testing {
namespace {

class TourStoreSheetTest : public PlayerTest {
protected:
    TourStoreSheetTest() {
        server->newAccount = true;
        store = UseDesktopStore();
        membership = engine::Ref<MembershipManager>(root->CreateManager<MembershipManager>(298, false));
        membership->SetTables(MembershipRows());
        store->AddPrices({{membership->Rows().front()->productId, {4.99, "USD", "VIP"}}});
        StartUp();
        RunUntilDone(membership->InitializeAsync());
        iap = engine::Ref<IAPManager>(root->CreateManager<IAPManager>(364, false));
        RunUntilDone(iap->InitializeAsync());
        Frames(3);
    }
    ~TourStoreSheetTest() override { engine::OutsideWorld::Reset(); }

    engine::DesktopStoreClient* store = nullptr;
    engine::Ref<MembershipManager> membership;
    engine::Ref<IAPManager> iap;
};

// Opened by name with nothing waiting, the sheet once stood with an empty name and price.
TEST_F(TourStoreSheetTest, TheSheetWaitsOnTheFirstMembershipAndIsAnsweredOnItsWayOut) {
    const driver::TourSample* sample = driver::FindTourSample("StorePurchaseSheetUI");
    ASSERT_TRUE(sample && sample->params && sample->close);
    ASSERT_TRUE(iap->IsStoreInitialized());
    ASSERT_TRUE(sample->params());
    EXPECT_EQ(store->AwaitingProduct(), membership->Rows().front()->productId);
    const engine::StoreProduct* shown = store->AwaitingProductInfo();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->localizedTitle, "VIP");

    UIBase sheet;
    sample->close(sheet);
    Frames(3);
    EXPECT_TRUE(store->AwaitingProduct().empty());
    EXPECT_EQ(store->PendingOrderCount(), 0u) << "the way out buys nothing";
    EXPECT_FALSE(iap->IsProcessing(membership->Rows().front()->productId));
}

// With no membership to buy, or one that the store does not sell, no sheet comes up and the tour
// leaves the sheet out.
TEST_F(TourStoreSheetTest, NoSheetComesUpWithoutAMembershipTheStoreSells) {
    const driver::TourSample* sample = driver::FindTourSample("StorePurchaseSheetUI");
    ASSERT_TRUE(sample && sample->params);
    std::vector<MembershipDataSO> unsold = MembershipRows();
    unsold.front().productId = "cb_never_sold";
    for (const std::vector<MembershipDataSO>& rows : {std::vector<MembershipDataSO>{}, unsold}) {
        membership->SetTables(rows);
        EXPECT_FALSE(sample->params()) << rows.size() << " rows";
        EXPECT_TRUE(store->AwaitingProduct().empty());
        Frames(3);
    }
}

}  // namespace
}  // namespace cb::testing
