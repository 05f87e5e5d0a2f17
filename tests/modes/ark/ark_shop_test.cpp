// The Ark shop's rules with rows the test holds (an advert item of 3 that regains one every 4
// hours, a paid bundle counted by the season), the server clock the tests move, and the stage skip
// package over the packed stage table.
#include <gtest/gtest.h>

#include "modes/ark/ark_fixture.h"
#include "modes/ark/ark_shop_service.h"

namespace cb::testing {
namespace {

using engine::DateTime;
using engine::TimeSpan;

// At measures test times from here, and the record's lastSeasonStartDate below names the same
// instant, so an offset of 10 hours is 10 hours into the season.
const DateTime kSeasonStart = DateTime::Make(2025, 1, 3, 0, 0, 0, engine::DateTimeKind::Utc);
constexpr int32_t kAdvert = 1, kBundle = 2;

class ArkShopTest : public ArkFixture {
protected:
    ArkShopTest() : ArkFixture("ark-shop") {
        // The clock stands at the season's start before the Ark starts, and the record gets its
        // season date before the shop is built over it.
        At(TimeSpan());
        StartArk();
        Record().lastSeasonStartDate = "2025-01-03T00:00:00Z";
        ArkShopService::Links links;
        // These links capture this and are called later. The shop is a member of the derived
        // fixture, so it is destroyed before the inherited clock, wallet and ark that the links
        // read.
        links.getSaveData = [this] { return ark->MutableSaveData(); };
        links.save = [] {};
        links.getServerTimeManager = [this] { return clock; };
        links.getCurrencyManager = [this] { return wallet; };
        links.getArkManager = [this] { return ark.Get(); };
        // The bundle, index 2, comes before the advert, index 1, so that a shop which kept the
        // order of the rows would fail the check on the front row.
        links.loadRows = [] {
            return std::vector<ArkShopDataSO>{
                {kBundle, "cb_ark_test_bundle", ECurrencyType::ArkGem, EShopCycleType::Seasonal, 500, 5,
                 false, 0},
                {kAdvert, "", ECurrencyType::ArkGold, EShopCycleType::Daily, 300, 3, true, 4}};
        };
        shop = std::make_unique<ArkShopService>(std::move(links));
    }
    void At(TimeSpan since) { clock->ApplyServerTime(kSeasonStart + since); }
    const ArkShopDataSO& Row(int32_t index) {
        for (const ArkShopDataSO& row : shop->GetArkShopDataList())
            if (row.index == index) return row;
        // Row returns a reference, so a missing index has to leave by an exception; there is no
        // row to refer to.
        throw std::runtime_error("no row");
    }

    std::unique_ptr<ArkShopService> shop;
};

TEST_F(ArkShopTest, AnAdvertItemsStockComesBackAUnitAnIntervalFromTheSeasonStart) {
    EXPECT_EQ(shop->GetArkShopDataList().front().index, kAdvert) << "sorted by index";
    EXPECT_EQ(shop->GetArkShopStock(kAdvert), 3) << "never touched counts as full";
    At(TimeSpan::FromHours(10));
    // The boundaries at 4 and 8 hours have passed, which gives two units, and the next one at 12
    // hours is 2 hours away.
    shop->CheckAdCharge();
    EXPECT_EQ(shop->GetArkShopStock(kAdvert), 2);
    EXPECT_EQ(shop->GetArkShopAdRemainingTicks(kAdvert), TimeSpan::FromHours(2).Ticks());
    At(TimeSpan::FromHours(13));
    // The boundary at 12 hours brings the third unit and fills the stock; the next is at 16 hours,
    // 3 hours from now.
    shop->CheckAdCharge();
    EXPECT_EQ(shop->GetArkShopStock(kAdvert), 3) << "capped";
    EXPECT_EQ(shop->GetArkShopAdRemainingTicks(kAdvert), TimeSpan::FromHours(3).Ticks())
        << "at the 12-hour boundary";

    // Taking from a full stock starts a whole interval; taking again keeps the boundary.
    shop->OnPurchaseSuccess(Row(kAdvert));
    EXPECT_EQ(shop->GetArkShopStock(kAdvert), 2);
    EXPECT_EQ(shop->GetArkShopAdRemainingTicks(kAdvert), TimeSpan::FromHours(4).Ticks());
    At(TimeSpan::FromHours(14));
    shop->OnPurchaseSuccess(Row(kAdvert));
    EXPECT_EQ(shop->GetArkShopStock(kAdvert), 1);
    EXPECT_EQ(shop->GetArkShopAdRemainingTicks(kAdvert), TimeSpan::FromHours(2).Ticks());
    // Two purchases of 300 each.
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGold), 600);
    EXPECT_EQ(shop->GetArkShopPurchaseCount(kAdvert), 2);
}

TEST_F(ArkShopTest, APaidGrantCountsOnceAnOrderAndSeasonalCountsReset) {
    EXPECT_FALSE(shop->GrantPurchaseByProductId("cb_not_ours")) << "an unknown product stays with the store";
    // The row is found by its product id and pays its 500 gems; only the purchase count moves,
    // from 0 to 1.
    EXPECT_TRUE(shop->GrantPurchaseByProductId("cb_ark_test_bundle"));
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGem), 500);
    EXPECT_EQ(shop->GetArkShopPurchaseCount(kBundle), 1);
    EXPECT_EQ(shop->GetArkShopStock(kBundle), 5) << "a paid item's stock is not touched";
    shop->ResetArkShopSeasonal();
    EXPECT_EQ(shop->GetArkShopPurchaseCount(kBundle), 0);
}

TEST_F(ArkShopTest, TheSkipPackageLiftsTheLadderToHalfTheLastSeasonsBestOnce) {
    ArkSkipPackageDataSO package;
    package.rewardArkGem = 1000;
    // Half of 41 rounds down to 20, and the ladder stands at 3, so the package clears stages 4 to
    // 20, which are 17 stages.
    Record().prevSeasonHighestClearedStage = 41;
    Record().maxClearedStage = 3;
    ASSERT_TRUE(shop->ApplySkipPackage(package, *ark));
    EXPECT_EQ(Record().maxClearedStage, 20);
    // A key for each skipped stage of 4 to 20, besides what the stages pay.
    EXPECT_GE(ark->GetCurrency(ECurrencyType::ArkRareGachaKey), 17);
    // A lower bound, since the skipped stages may pay gems on top of the package's 1000.
    EXPECT_GE(ark->GetCurrency(ECurrencyType::ArkGem), 1000);
    EXPECT_FALSE(shop->ApplySkipPackage(package, *ark)) << "once a season";
}

}  // namespace
}  // namespace cb::testing
