// The store purchase service over the desktop store, the real membership service, wallet and save
// service: every paid order is granted exactly once, whether the game dies before the grant or
// before the confirmation, and a cancelled, failed or refused order grants nothing.
#include <gtest/gtest.h>

#include "core/assets/resource_manager.h"
#include "core/data/balance_data_manager.h"
#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/device/outside_world.h"
#include "engine/records/record_json.h"
#include "engine/tasks/completion_source.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "modes/ark/ark_manager.h"
#include "player/player_fixture.h"
#include "shop/gem/gem_shop_manager.h"
#include "shop/membership/membership_manager.h"
#include "shop/membership/membership_rows.h"
#include "shop/membership/screens/membership_item_ui.h"
#include "shop/purchase/iap_manager.h"
#include "support/desktop_store.h"
#include "support/stored_balance_tables.h"

namespace cb::testing {
namespace {

using Decision = engine::DesktopStoreClient::Decision;
const std::string kVip = "cb_membership_1";

ServerReply<> Approved() { return ServerResponse<>{}; }

class IAPManagerTest : public PlayerTest {
protected:
    IAPManagerTest() {
        server->newAccount = true;
        store = UseDesktopStore();
        store->AddPrices({{kVip, {4.99, "USD", "VIP"}}});
        IAPManager::VerifyWithForTesting([this](const engine::StoreOrder& order) {
            ++verifications;
            if (heldVerification) return heldVerification->GetTask();
            return engine::Task<ServerReply<>>::FromResult(refuseVerification ? Refused() : Approved());
        });
        membership = engine::Ref<MembershipManager>(root->CreateManager<MembershipManager>(298, false));
        membership->SetTables(MembershipRows());
        StartUp();
        RunUntilDone(membership->InitializeAsync());
        StartStoreService();
    }
    ~IAPManagerTest() override {
        IAPManager::VerifyWithForTesting(nullptr);
        engine::OutsideWorld::Reset();
    }

    static ServerReply<> Refused() {
        ServerResponse<> reply;
        reply.hasError = true;
        reply.code = 4001;
        return reply;
    }
    // A new run of the game: a fresh service over the same store and saved state.
    void StartStoreService() {
        // The old run's service leaves the registry first, as a quitting game's would.
        if (iap) {
            root->RemoveManager(iap.Get());
            Frames(1);
        }
        iap = engine::Ref<IAPManager>(root->CreateManager<IAPManager>(364, false));
        RunUntilDone(iap->InitializeAsync());
        Frames(3);
    }
    void Buy(Decision decision) {
        answered = false;
        store->AnswerNextPurchase(decision);
        iap->PurchaseProduct(kVip, [this](bool ok, const std::string& message) {
            answered = true;
            success = ok;
            answer = message;
        });
        Frames(60);
    }
    int VipDaysLeft() {
        for (const auto& entry : membership->ActiveMemberships)
            if (entry.ProductId == kVip && entry.IsActive)
                return static_cast<int>((entry.ExpirationTime - clock->NowUnscaled()).TotalDays() + 0.5);
        return 0;
    }

    engine::DesktopStoreClient* store = nullptr;
    engine::Ref<MembershipManager> membership;
    engine::Ref<IAPManager> iap;
    bool refuseVerification = false;
    std::optional<engine::CompletionSource<ServerReply<>>> heldVerification;
    int verifications = 0;
    bool answered = false;
    bool success = false;
    std::string answer;
};

TEST_F(IAPManagerTest, APaidOrderIsGrantedRecordedAndThenConfirmed) {
    ASSERT_TRUE(iap->IsStoreInitialized());
    EXPECT_EQ(iap->GetProductPrice(kVip), "$4.99");
    EXPECT_EQ(iap->GetProductPrice("cb_unknown"), "N/A");
    Buy(Decision::Succeed);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(success);
    EXPECT_EQ(answer, "iap_purchase_success");
    EXPECT_EQ(VipDaysLeft(), 30);
    EXPECT_EQ(iap->GetTotalPurchaseCount(), 1);
    EXPECT_TRUE(iap->History().Records().purchaseRecords.front().isRewardClaimed);
    EXPECT_EQ(store->PendingOrderCount(), 0u);
    EXPECT_FALSE(iap->IsProcessing(kVip));
}

// The catalogue's fixed products each have the kind that sends their paid orders to the feature
// that sells them; an id it never listed is granted as gems.
TEST_F(IAPManagerTest, TheFixedProductsHaveTheKindsOfTheFeaturesThatSellThem) {
    using T = IAPProductType;
    const std::pair<const char*, IAPProductType> products[] = {
        {"cb_ark_vvip_package", T::ArkVvipPackage},
        {"cb_module_ark_1", T::ArkModulePackage},
        {"cb_membership_vvip_sale", T::Membership},
        {"cb_pass_wasteland_2", T::VuzivazizEdodadePass},
        {"cb_pass_curtaincall_2", T::CurtainCallPassGemTrack},
        {"cb_pass_curtaincall_3", T::CurtainCallPassIapTrack},
        {"cb_pass_luckyroll_2", T::LuckyRollPass},
        {"cb_pass_luckyroll2_2", T::LuckyRollPass},
        {"cb_pass_luckyminion_2", T::LuckyMinionPass},
        {"cb_pass_burgerpyramid_1", T::BurgerPyramidPass},
        {"cb_newbietraining", T::NewbieTrainingPremium},
        {"cb_never_listed", T::Gem},
    };
    for (const auto& [id, type] : products) EXPECT_EQ(iap->ProductTypeOf(id), type) << id;
}

// The live events' tables of store products, as the server sends them, list their ids: a row
// without one adds nothing, and an id that a later table lists too is of the later table's kind.
TEST_F(IAPManagerTest, TheEventsStoreTablesGiveTheirIdsTheirKinds) {
    StoredBalanceTables tables("iap-tables");
    ASSERT_TRUE(tables.IsOpen());
    tables.Store("JackpotPriceData", R"({"datas":[{"index":1,"productId":"cb_jackpot_1"},
        {"index":2,"productId":"cb_jackpot_1"},{"index":3,"productId":""},
        {"index":4,"productId":"cb_shared"}]})");
    tables.Store("HalfAnniversaryShopData",
                 R"({"datas":[{"iapProductId":"cb_half_1"},{"iapProductId":"cb_shared"}]})");
    root->CreateManager<BalanceDataManager>(171, false);
    StartStoreService();

    using T = IAPProductType;
    EXPECT_EQ(iap->ProductTypeOf("cb_jackpot_1"), T::ZozavuzuCurrency);
    EXPECT_EQ(iap->ProductTypeOf("cb_half_1"), T::HalfAnniversaryCurrency);
    EXPECT_EQ(iap->ProductTypeOf("cb_shared"), T::HalfAnniversaryCurrency);
    EXPECT_EQ(iap->ProductTypeOf(""), T::Gem) << "an empty id is no product";
}

// An event product's order left by an earlier run takes the one completion: recorded, and while
// its event is not there to grant it, neither marked nor confirmed but kept with the store.
TEST_F(IAPManagerTest, AnEventOrderLeftByAnEarlierRunWaitsForItsOwner) {
    StoredBalanceTables tables("iap-pending-tables");
    ASSERT_TRUE(tables.IsOpen());
    tables.Store("JackpotPriceData", R"({"datas":[{"index":1,"productId":"cb_jackpot_1"}]})");
    root->CreateManager<BalanceDataManager>(171, false);
    store->AddPrices({{"cb_jackpot_1", {1.99, "USD", "Jackpot"}}});
    StartStoreService();
    ASSERT_EQ(iap->ProductTypeOf("cb_jackpot_1"), IAPProductType::ZozavuzuCurrency);
    store->HoldDeliveries(true);
    store->AnswerNextPurchase(Decision::Succeed);
    iap->PurchaseProduct("cb_jackpot_1", [](bool, const std::string&) {});
    Frames(60);
    store->HoldDeliveries(false);
    StartStoreService();
    Frames(30);
    EXPECT_EQ(store->PendingOrderCount(), 1u) << "kept, not confirmed ungranted";
    ASSERT_EQ(iap->History().Records().purchaseRecords.size(), 1u) << "recorded";
    EXPECT_FALSE(iap->History().Records().purchaseRecords.front().isRewardClaimed);
}

// A ticket package bought before its event has built its shop is neither granted nor confirmed:
// it waits with the store until the event asks for it, then is granted once.
TEST_F(IAPManagerTest, AnOrderWhoseOwnerIsNotReadyWaitsForIt) {
    const std::string ticket = "cb_luckyroll_ticket_30";
    root->CreateManager<ResourceManager>(100, false)->InitializeAsync().Forget();
    store->AddPrices({{ticket, {2.99, "USD", "Tickets"}}});
    StartStoreService();
    ASSERT_EQ(iap->ProductTypeOf(ticket), IAPProductType::LuckyRollPackage);
    auto roll = engine::Ref<LuckyRollManager>(root->CreateManager<LuckyRollManager>(361, false));
    RunUntilDone(roll->InitializeAsync());
    store->AnswerNextPurchase(Decision::Succeed);
    iap->PurchaseProduct(ticket, nullptr);
    Frames(60);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::LuckyRollCurrency), 0);
    EXPECT_EQ(store->PendingOrderCount(), 1u) << "not confirmed while nothing granted it";

    RunUntilDone(roll->PrepareForSeasonAsync(1, EEventType::LuckyRoll));
    Frames(60);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::LuckyRollCurrency), 30);
    EXPECT_EQ(store->PendingOrderCount(), 0u);
    StartStoreService();
    Frames(30);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::LuckyRollCurrency), 30) << "once";
}

// An Ark module package whose grant gives nothing (no pick of three modules waits) is not
// confirmed: the store keeps the order for the next try instead of taking the money for nothing.
TEST_F(IAPManagerTest, AnArkOrderItsGrantRefusesStaysWithTheStore) {
    const std::string package = "cb_module_ark_1";
    store->AddPrices({{package, {9.99, "USD", "Modules"}}});
    auto ark = engine::Ref<ArkManager>(root->CreateManager<ArkManager>(323, false));
    RunUntilDone(ark->InitializeAsync());
    StartStoreService();
    ASSERT_EQ(iap->ProductTypeOf(package), IAPProductType::ArkModulePackage);
    store->AnswerNextPurchase(Decision::Succeed);
    iap->PurchaseProduct(package, nullptr);
    Frames(60);
    EXPECT_TRUE(ark->SaveData()->ownedModules.empty());
    EXPECT_EQ(store->PendingOrderCount(), 1u) << "a refused grant leaves the order unconfirmed";
}

// The store's reason comes as a finished text, which the membership screen and every buyer through
// the store's words show as it is; a refusal comes as a key.
TEST_F(IAPManagerTest, ACancelledFailedOrRefusedOrderGrantsNothing) {
    for (auto [decision, why] : {std::pair{Decision::Cancel, "iap_purchase_cancelled"},
                                 std::pair{Decision::Fail, "iap_purchase_declined"}}) {
        Buy(decision);
        ASSERT_TRUE(answered);
        EXPECT_FALSE(success);
        EXPECT_EQ(answer, LocalizationManager::GetLocalizedText(why));
        std::vector<std::string> missing;
        LocalizationManager::SetMissingTextListener([&](std::string_view key) { missing.emplace_back(key); });
        MembershipItemPresenter::ShowPurchaseFailureMessage(answer);
        EXPECT_EQ(IAPManager::FailureText(answer), answer) << "the store's words as they stand";
        LocalizationManager::SetMissingTextListener({});
        EXPECT_EQ(missing, std::vector<std::string>{}) << "the finished text was looked up as a key";
    }
    EXPECT_EQ(iap->GetTotalPurchaseCount(), 0);
    refuseVerification = true;
    Buy(Decision::Succeed);
    EXPECT_FALSE(success);
    EXPECT_EQ(answer, "iap_error_verification_failed");
    EXPECT_EQ(IAPManager::FailureText(answer), LocalizationManager::GetLocalizedText(answer));
    EXPECT_EQ(IAPManager::FailureText(""), LocalizationManager::GetLocalizedText("iap_purchase_failed"));
    EXPECT_EQ(VipDaysLeft(), 0);
    EXPECT_EQ(store->PendingOrderCount(), 1u) << "a refused order is left with the store";
}

TEST_F(IAPManagerTest, AGameKilledBetweenPaymentAndGrantIsGrantedOnceOnTheNextRun) {
    store->HoldDeliveries(true);
    Buy(Decision::Succeed);
    EXPECT_FALSE(answered);
    EXPECT_EQ(VipDaysLeft(), 0);
    store->HoldDeliveries(false);
    StartStoreService();  // the purchases fetch of the start-up finds the paid order
    Frames(30);
    EXPECT_EQ(VipDaysLeft(), 30);
    EXPECT_EQ(store->PendingOrderCount(), 0u);
    StartStoreService();
    Frames(30);
    EXPECT_EQ(VipDaysLeft(), 30);
    EXPECT_EQ(iap->GetTotalPurchaseCount(), 1);
}

TEST_F(IAPManagerTest, AGameKilledBetweenGrantAndConfirmationOnlyConfirmsOnTheNextRun) {
    store->HoldConfirmations(true);
    Buy(Decision::Succeed);
    EXPECT_EQ(VipDaysLeft(), 30);
    EXPECT_EQ(store->PendingOrderCount(), 1u);
    store->HoldConfirmations(false);
    StartStoreService();
    Frames(30);
    EXPECT_EQ(VipDaysLeft(), 30) << "granted once";
    EXPECT_EQ(store->PendingOrderCount(), 0u);
    EXPECT_EQ(verifications, 1);
}

// The next run's history does not load at start-up (the server failed to answer), while the store
// hands back an order that the stored history marks as granted: it is weighed against the history
// once the saved state loads, not against an empty one, and only confirmed.
TEST_F(IAPManagerTest, AnOrderWaitsForAHistoryThatFailedToLoadAndIsNotGrantedTwice) {
    store->HoldConfirmations(true);
    Buy(Decision::Succeed);
    ASSERT_EQ(VipDaysLeft(), 30);
    ASSERT_EQ(store->PendingOrderCount(), 1u);
    server->SetDocument("iaphistory", engine::WriteJsonText(iap->History().Records()));
    store->HoldConfirmations(false);
    saves->InvalidateLoadedDataForRetry();
    server->loadReply = FakeSaveServer::Reply::Error;
    StartStoreService();
    Frames(30);
    EXPECT_EQ(VipDaysLeft(), 30) << "weighed against the empty history of the failed load";
    EXPECT_EQ(store->PendingOrderCount(), 1u);
    server->loadReply = FakeSaveServer::Reply::Ok;
    RunUntilDone(saves->LoadAllDataAsync());
    Frames(30);
    EXPECT_EQ(VipDaysLeft(), 30) << "granted once";
    EXPECT_EQ(store->PendingOrderCount(), 0u);
    EXPECT_EQ(verifications, 1);
}

// The grant of a paid order does not reach the server (its upload fails, as it would for a game
// killed before the upload): the store keeps the order, and a later run only confirms it.
TEST_F(IAPManagerTest, AnOrderWhoseGrantIsNotStoredStaysWithTheStore) {
    server->saveReply = FakeSaveServer::Reply::Error;
    Buy(Decision::Succeed);
    EXPECT_EQ(VipDaysLeft(), 30);
    EXPECT_EQ(store->PendingOrderCount(), 1u) << "confirmed before the grant was stored";
    server->saveReply = FakeSaveServer::Reply::Ok;
    StartStoreService();
    Frames(30);
    EXPECT_EQ(VipDaysLeft(), 30) << "granted once";
    EXPECT_EQ(store->PendingOrderCount(), 0u);
}

// A gem pack's wallet uploads its change at once. Had it gone up before the history's mark, a game
// killed between the two uploads would come back to a stored wallet holding the pack and a stored
// history without the mark, and grant the pack again: no upload may carry the one without the other.
TEST_F(IAPManagerTest, NoUploadCarriesAGrantWithoutItsMark) {
    const std::string pack = "cb_gem_80";
    root->CreateManager<ResourceManager>(100, false)->InitializeAsync().Forget();
    auto gems = engine::Ref<GemShopManager>(root->CreateManager<GemShopManager>(324, false));
    RunUntilDone(gems->InitializeAsync());
    store->AddPrices({{pack, {0.99, "USD", "80 gems"}}});
    StartStoreService();
    const size_t before = server->batches.size();
    const int32_t gemsBefore = wallet->GetCurrency(ECurrencyType::Gem);
    store->AnswerNextPurchase(Decision::Succeed);
    iap->PurchaseProduct(pack, nullptr);
    Frames(90);
    const int32_t gemsAfter = wallet->GetCurrency(ECurrencyType::Gem);
    ASSERT_GT(gemsAfter, gemsBefore);
    int carried = 0;
    for (size_t i = before; i < server->batches.size(); ++i) {
        std::optional<int64_t> storedGems;
        bool marked = false;
        for (const auto& [key, text] : server->Batch(i)) {
            const engine::Json document = engine::Json::Parse(text);
            if (key == "currency") storedGems = document["gem"].AsInt();
            if (key == "iaphistory")
                for (const engine::Json& record : document["purchaseRecords"].AsArray())
                    marked = marked || record["isRewardClaimed"].AsBool();
        }
        if (storedGems != gemsAfter) continue;
        ++carried;
        EXPECT_TRUE(marked) << "upload " << i << " carries the pack's gems without the history's mark";
    }
    EXPECT_GE(carried, 1);
    EXPECT_EQ(store->PendingOrderCount(), 0u) << "confirmed once stored";
}

// The game quits while the server still weighs a receipt: the answer that comes after the clean-up
// must neither take the game down nor confirm the order, which the next run grants.
TEST_F(IAPManagerTest, AVerificationAnsweredAfterCleanUpLeavesTheOrderForTheNextRun) {
    heldVerification.emplace();
    Buy(Decision::Succeed);
    ASSERT_EQ(verifications, 1);
    iap->Cleanup();
    heldVerification->TrySetResult(Approved());
    heldVerification.reset();
    Frames(10);
    EXPECT_EQ(store->PendingOrderCount(), 1u);
    EXPECT_EQ(VipDaysLeft(), 0);
    EXPECT_EQ(iap->GetTotalPurchaseCount(), 1) << "recorded, not granted";
    StartStoreService();
    Frames(30);
    EXPECT_EQ(VipDaysLeft(), 30);
    EXPECT_EQ(store->PendingOrderCount(), 0u);
}

TEST_F(IAPManagerTest, ASecondPurchaseOfAProductInProgressIsRefused) {
    iap->PurchaseProduct(kVip, nullptr);  // waits on the sheet
    Frames(60);
    ASSERT_EQ(store->AwaitingProduct(), kVip);
    Buy(Decision::Succeed);
    EXPECT_FALSE(success);
    EXPECT_EQ(answer, "iap_error_already_processing");
    store->Decide(Decision::Succeed);
    Frames(30);
    EXPECT_EQ(VipDaysLeft(), 30);
}

}  // namespace
}  // namespace cb::testing
