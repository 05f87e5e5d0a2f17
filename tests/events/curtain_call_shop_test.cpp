// The CurtainCall shop's tabs: which ticket offers share a row and what a row offers as its counts
// run out, how a limit and a price read, the pass tab's bar and the level it scrolls to.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/curtain_call/screens/curtain_call_package_panel.h"
#include "events/curtain_call/screens/curtain_call_pass_panel.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using P = EPurchaseType;
using Y = EShopCycleType;

// Builds one shop row. The cost type follows the amount, so an offer at cost 0 also has no
// currency. An advert offer may keep the type Free and be marked by isAd alone, as most of the
// advert rows here need.
CurtainCallPackageDataSO Offer(int32_t id, P type, int32_t cost = 0, Y cycle = Y::Daily, bool ad = false) {
    CurtainCallPackageDataSO row;
    row.id = id;
    row.purchaseType = type;
    row.rewardAmount = 3;
    row.isAd = ad;
    row.costType = cost > 0 ? C::Gem : C::None;
    row.costAmount = cost;
    row.purchaseLimit = 1;
    row.shopCycleType = cycle;
    return row;
}

// Puts the row into the one member of the group that fits its kind. The conditional yields the
// member itself, so the assignment writes into it. The order matters: Purchase is tested first,
// then the advert mark, and what remains goes to FreeData.
CurtainCallPackageGroup Group(const CurtainCallPackageDataSO& row) {
    CurtainCallPackageGroup group(row.id);
    (row.purchaseType == P::Purchase         ? group.PurchaseData
     : row.isAd || row.purchaseType == P::Ad ? group.AdData
                                             : group.FreeData) = row;
    return group;
}

// Offers at no cost that are free or behind an advert share a row by cycle; the row takes the id
// of the first, keeps the first of each kind, and everything else stands alone.
TEST(CurtainCallPackageTabTest, FreeAndAdvertOffersOfOneCycleShareARow) {
    // Offers 3, 4 and 5 fold into one row; 6 stays apart for its price, 7 for its cycle and 8 as a
    // purchase, which leaves four rows in the order of their first offers.
    const auto rows = CurtaincallPackagePanel::BuildDisplayGroups({
        Group(Offer(3, P::Free)),
        Group(Offer(4, P::Free, 0, Y::Daily, true)),
        Group(Offer(5, P::Free)),
        Group(Offer(6, P::Free, 10)),
        Group(Offer(7, P::Free, 0, Y::Seasonal)),
        Group(Offer(8, P::Purchase, 300, Y::Seasonal)),
    });
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].GroupId, 3);
    // Asserted before the ids are read, since reading an empty optional would be undefined.
    ASSERT_TRUE(rows[0].FreeData && rows[0].AdData);
    EXPECT_EQ(rows[0].FreeData->id, 3) << "a second free offer of the cycle is not offered";
    EXPECT_EQ(rows[0].AdData->id, 4);
    EXPECT_EQ(rows[1].GroupId, 6) << "a free offer with a price keeps its own row";
    EXPECT_EQ(rows[2].GroupId, 7) << "another cycle, another row";
    EXPECT_EQ(rows[3].GroupId, 8);
    std::string key;
    EXPECT_TRUE(CurtaincallPackagePanel::IsZeroCostFreeAdGroup(Group(Offer(3, P::Free)), key));
    EXPECT_EQ(key, "Daily_0");
}

TEST(CurtainCallPackageTabTest, LimitsAndPricesRead) {
    // The arguments are the limit and then the number bought. A limit of 0 means unlimited and
    // gives no text at all.
    EXPECT_EQ(CurtaincallPackageItemUI::LimitText(0, 4), "") << "no limit, no text";
    EXPECT_NE(CurtaincallPackageItemUI::LimitText(3, 5), "");
    // Five bought of three would leave -2, which is shown as 0. The count is searched for within
    // the text because the words around it are not the subject here.
    EXPECT_NE(CurtaincallPackageItemUI::LimitText(3, 5).find("0/3"), std::string::npos)
        << "none left, not fewer";
    EXPECT_EQ(CurtaincallPackageItemUI::PriceText(Offer(1, P::Purchase, 300)), "<sprite name=Gem> 300");
    CurtainCallPackageDataSO gold = Offer(1, P::Purchase, 8000);
    gold.costType = C::Gold;
    // Gold reads as the bare number, unlike gems, which carry their sprite.
    EXPECT_EQ(CurtaincallPackageItemUI::PriceText(gold), "8000");
    CurtainCallPackageDataSO store = Offer(1, P::IAP, 40);
    store.iapProductId = "cb_curtaincall_ticket_40";
    EXPECT_EQ(CurtaincallPackageItemUI::PriceText(store), "40") << "without the store, the bare cost";
}

// Switches the event on directly at the manager, without a calendar. The widgets live under ui,
// which the destructor destroys first, while event and the player fixture still exist for any
// panel that refers to them.
class CurtainCallShopTabsTest : public PlayerTest {
protected:
    CurtainCallShopTabsTest() {
        StartNewAccount();
        event = engine::Ref<CurtainCallManager>(root->CreateManager<CurtainCallManager>(363, false));
        RunUntilDone(event->InitializeAsync());
        event->SetEventActive(true);
        ui = engine::Node::Create("Tab");
    }
    ~CurtainCallShopTabsTest() override { ui->DestroyImmediate(); }

    template <class T>
    engine::Ref<T> Part(const char* name) {
        // Gives each widget a child node of its own, so that hiding one button does not hide the
        // others.
        return engine::Ref<T>(ui->AddChild(name)->AddComponent<T>());
    }
    // Reads the node's own switch, so a hidden parent would not make a button count as hidden.
    static bool Shown(const engine::Ref<engine::Button>& button) { return button->GetNode()->ActiveSelf(); }

    engine::Ref<CurtainCallManager> event;
    engine::Node* ui = nullptr;
};

// A row of a free and an advert offer of one id shares their count: free first, then the advert's
// until the limit, then sold out.
TEST_F(CurtainCallShopTabsTest, AMergedRowOffersFreeThenAdvertThenNothing) {
    CurtainCallShopService& shop = *event->ShopService();
    // The two offers share id 1 and so one count, but have different limits. At 0 bought the free
    // offer is open; at 1 its limit is reached while the advert's limit of 2 is not; at 2 both are
    // used up.
    CurtainCallPackageDataSO advert = Offer(1, P::Free, 0, Y::Daily, true);
    advert.purchaseLimit = 2;
    shop.UseRowsForTest({Offer(1, P::Free), advert});
    auto* row = ui->AddComponent<CurtaincallPackageItemUI>();
    row->_freeButton = Part<engine::Button>("Free");
    row->_adButton = Part<engine::Button>("Ad");
    row->_soldOutOverlay = engine::Ref<engine::Node>(ui->AddChild("SoldOut"));
    // The parts are assigned beforehand because Initialize already draws the row: the checks below
    // it pass without a call to UpdateUI.
    row->Initialize(shop.GetPackageGroups().front(), &shop, nullptr);
    EXPECT_TRUE(Shown(row->_freeButton));
    EXPECT_FALSE(Shown(row->_adButton));
    EXPECT_FALSE(row->GetActiveData()->isAd);

    // The purchase is booked in the service alone, so the row keeps its old buttons until UpdateUI
    // reads the count again.
    shop.IncrementPurchasedCount(&*shop.GetPackageGroups().front().FreeData, false);
    row->UpdateUI();
    EXPECT_FALSE(Shown(row->_freeButton));
    EXPECT_TRUE(Shown(row->_adButton));
    EXPECT_TRUE(row->GetActiveData()->isAd);

    shop.IncrementPurchasedCount(&*shop.GetPackageGroups().front().AdData, false);
    row->UpdateUI();
    EXPECT_FALSE(Shown(row->_adButton));
    EXPECT_TRUE(row->_soldOutOverlay->ActiveSelf());
}

// A rebuild leaves only the rows it made, whatever the list held before, strays included.
TEST_F(CurtainCallShopTabsTest, ARebuildOfThePackagesLeavesOnlyItsRows) {
    engine::TemplateErrors errors;
    auto& library = engine::TemplateLibrary::Main();
    // The library is shared by the whole process, so the template may already be there when the
    // test runs again in the same process.
    if (!library.Has("TestCurtainCallOffer"))
        library.AddMarkup(
            "TestCurtainCallOffer",
            "<Node component=\"CurtaincallPackageItemUI\" optional=\"_iconImage _amountText _nameText "
            "_freeButton _adButton _buyButton _priceText\"/>",
            "test", errors);
    ASSERT_TRUE(errors.empty());
    event->ShopService()->UseRowsForTest({Offer(1, P::Free), Offer(2, P::Purchase, 300, Y::Seasonal)});
    auto* tab = ui->AddComponent<CurtaincallPackagePanel>();
    tab->_slotRoot = engine::Ref<engine::Node>(ui->AddChild("Offers"));
    tab->_slotTemplate = {"TestCurtainCallOffer"};
    // Three strays against two offers, so a rebuild that merely reused or overwrote the first
    // children would leave one behind.
    for (const char* stray : {"Stray1", "Stray2", "Stray3"}) tab->_slotRoot->AddChild(stray);

    tab->RefreshUI();
    ASSERT_EQ(tab->Items().size(), 2u);
    ASSERT_EQ(tab->_slotRoot->Children().size(), 2u);
    for (engine::Node* child : tab->_slotRoot->Children())
        EXPECT_NE(child->GetComponent<CurtaincallPackageItemUI>(), nullptr) << child->Name();
}

// The text shows total XP against the next threshold, while the bar shows the part within the
// current level. The steps build on each other, since XP and claims stay in the pass service
// throughout.
TEST_F(CurtainCallShopTabsTest, ThePassBarRunsWithinTheLevelAndScrollsToTheFirstClaim) {
    CurtainCallPassService& pass = *event->PassService();
    auto* tab = ui->AddComponent<CurtaincallPassPanel>();
    tab->_progressText = Part<engine::UiText>("XP");
    tab->_currentLevelText = Part<engine::UiText>("Level");
    tab->_progressSlider = Part<engine::Slider>("Bar");

    pass.UseRowsForTest({});  // the default pass: a hundred XP a level
    tab->RefreshUI();
    EXPECT_EQ(tab->_progressText->text, "0/100") << "from level 0 the bar runs to the first level";
    EXPECT_EQ(tab->GetBestScrollTargetLevel(), 1) << "nothing to claim: the level, at least 1";

    pass.AddXP(750, false);
    CurtainCallPassService::Rewards rewards;
    // Claiming the free track of levels 1 and 2 is enough to move the scroll target on to 3,
    // although the player has already reached level 7.
    for (int32_t level = 1; level <= 2; ++level)
        ASSERT_TRUE(pass.TryClaimReward(level, ECurtainCallPassTrack::Free, rewards));
    tab->RefreshUI();
    EXPECT_EQ(tab->_currentLevelText->text, "7");
    EXPECT_EQ(tab->_progressText->text, "750/800");
    // Level 7 spans 700 to 800, so 750 fills (750 - 700) / 100 = 0.5 of the bar, and not 750 /
    // 800.
    EXPECT_FLOAT_EQ(tab->_progressSlider->value, 0.5f);
    EXPECT_EQ(tab->GetBestScrollTargetLevel(), 3) << "the first level with a reward left";

    // Brings the XP earned to 5750, far past the end. With no further level to run to, text and
    // bar stop at the last threshold, 20 levels of 100 XP, instead of overflowing.
    pass.AddXP(5000, false);
    tab->RefreshUI();
    EXPECT_EQ(tab->_progressText->text, "2000/2000") << "the last level shows its own threshold";
    EXPECT_FLOAT_EQ(tab->_progressSlider->value, 1);
}

}  // namespace
}  // namespace cb::testing
