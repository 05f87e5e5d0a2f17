// The module package over the packed module table, with a season that the test holds (Friday to
// Monday 00:00Z) and a server clock it moves: the day after the pass unlock, the picks it accepts,
// and a grant that is given once a season.
#include <gtest/gtest.h>

#include "core/assets/resource_manager.h"
#include "modes/ark/ark_data_service.h"
#include "modes/ark/ark_fixture.h"
#include "modes/ark/ark_module_package_service.h"
#include "server/services/ark_season_records.h"

namespace cb::testing {
namespace {

using engine::DateTime;
using engine::TimeSpan;

// Drives the package service through links that lead back into the fixture: the save record and
// owned modules come from the Ark data, while the season and the clock are changed in place by the
// tests. An unlock time has to be recorded before the offer shows. From there a pick is checked,
// stored and granted, and the grant takes no pick of its own but works from the stored one. Utc
// gives an hour of January 2025, so Utc(3, 12) is Friday noon.
DateTime Utc(int d, int h) { return DateTime::Make(2025, 1, d, h, 0, 0, engine::DateTimeKind::Utc); }

class ArkModulePackageTest : public ArkFixture {
protected:
    ArkModulePackageTest() : ArkFixture("ark-package") {
        clock->ApplyServerTime(Utc(3, 12));
        StartArk();
        season._id = "ark-20250103";
        season.rankingEndDate = "2025-01-06T00:00:00Z";
        ArkModulePackageService::Links links;
        links.getSaveData = [this] { return ark->MutableSaveData(); };
        // Saving does nothing here, so the tests read results back from the live save data.
        links.save = [] {};
        links.getCurrentSeasonData = [this] { return &season; };
        links.getServerTimeManager = [this] { return clock; };
        links.getIsArkScheduleActive = [] { return true; };
        links.dataService = &data;
        links.isModuleBanned = [](int32_t id) { return id == 104; };
        links.isModuleOwned = [this](int32_t id) { return ark->IsModuleOwned(id); };
        links.addModule = [this](int32_t id) { ark->AddModule(id); };
        links.getArkPassPaidModuleIds = [] { return std::set<int32_t>{105}; };
        service = std::make_unique<ArkModulePackageService>(std::move(links));
    }

    ArkSeasonData season;
    ArkDataService data{[] { return Managers::Find<ResourceManager>(); }};
    // Declared last so that it is destroyed first: its links hold a pointer to data and reach
    // season through the fixture.
    std::unique_ptr<ArkModulePackageService> service;
};

TEST_F(ArkModulePackageTest, TheOfferLastsADayAfterTheUnlockOrToTheSeasonsEnd) {
    EXPECT_FALSE(service->IsVisible()) << "the pass is not unlocked";
    clock->ApplyServerTime(Utc(4, 10));  // Saturday, the second-to-last day
    service->TryRecordPaidArkPassUnlockTime();
    EXPECT_EQ(Record().paidArkPassUnlockUnixTime, Utc(4, 10).Ticks() + (int64_t{1} << 62))
        << "UTC ticks + 2^62";
    // Saturday 10:00 plus 24 hours is Sunday 10:00, still before the season's end on Monday 00:00.
    EXPECT_EQ(*service->GetPackageEndUtc(), Utc(5, 10));
    EXPECT_TRUE(service->IsVisible());
    clock->ApplyServerTime(Utc(4, 20));
    service->TryRecordPaidArkPassUnlockTime();
    EXPECT_EQ(*service->GetPackageEndUtc(), Utc(5, 10)) << "a second unlock moves nothing";
    EXPECT_EQ(service->GetRemainingVisibleTime(), TimeSpan::FromHours(14));
    // The end is exclusive: at exactly Sunday 10:00 the offer is already gone.
    clock->ApplyServerTime(Utc(5, 10));
    EXPECT_FALSE(service->IsVisible());

    // Zero means no unlock is recorded. Without this reset the next call would keep Saturday's
    // time.
    Record().paidArkPassUnlockUnixTime = 0;
    clock->ApplyServerTime(Utc(5, 1));  // Sunday, the last day
    service->TryRecordPaidArkPassUnlockTime();
    // A full day from Sunday 01:00 would reach Monday 01:00, so the season's end cuts it an hour
    // short.
    EXPECT_EQ(*service->GetPackageEndUtc(), Utc(6, 0)) << "to the season's end";
}

TEST_F(ArkModulePackageTest, APickOfThreeFreeModulesIsBoughtAndGrantedOnce) {
    service->TryRecordPaidArkPassUnlockTime();
    ark->AddModule(101);
    // Each refused pick breaks one rule. The duplicate case has three entries so that its length
    // is right, and an empty reason means the pick is accepted.
    const std::pair<std::vector<int32_t>, std::string> cases[] = {
        {{102, 103}, "module_package_invalid_selection"},
        {{102, 102, 103}, "module_package_duplicate_selection"},
        {{102, 103, 104}, "module_package_banned_module"},
        {{101, 102, 103}, "module_package_already_owned"},
        {{102, 103, 105}, "module_package_pass_reward_module"},
        {{102, 103, 106}, ""},
    };
    for (const auto& [pick, reason] : cases) EXPECT_EQ(service->ValidatePurchaseRequest(pick), reason);

    std::string answer;
    // The callback writes to a local that is read on the next line, so the failure has to be
    // reported before RequestPurchase returns.
    service->RequestPurchase({102, 103, 106}, [&](bool, const std::string& message) { answer = message; });
    EXPECT_EQ(answer, "iap_error_not_initialized") << "no store here";
    EXPECT_EQ(service->GetPendingSelection(), (std::vector<int32_t>{102, 103, 106}))
        << "saved before the store";
    ark->AddModule(103);  // drawn meanwhile
    EXPECT_TRUE(service->GrantPurchase()) << "an owned pick counts as given";
    EXPECT_TRUE(ark->IsModuleOwned(102) && ark->IsModuleOwned(106));
    EXPECT_EQ(service->GetPurchasedModuleIds(), (std::vector<int32_t>{102, 103, 106}));
    EXPECT_TRUE(service->IsPurchasedThisSeason());
    EXPECT_FALSE(service->IsVisible());
    EXPECT_TRUE(service->GrantPurchase()) << "a second delivery grants nothing twice";

    // The link hands out the address of season, so the service sees the new id at once. Last
    // season's purchase no longer answers for this order.
    season._id = "ark-20250110";
    EXPECT_FALSE(service->GrantPurchase()) << "a new season's order without a pick waits";
}

}  // namespace
}  // namespace cb::testing
