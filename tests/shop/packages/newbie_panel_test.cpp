// The newbie packs' panel, which the shop's general page embeds: built from its template, it shows the
// first of the three fixed packs that is not done, and hides itself once all three are.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "shop/packages/newbie_package_manager.h"
#include "shop/packages/screens/newbie_package_ui.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// Starts the package manager with three one-day packs and then builds the panel from its template
// under a canvas, so the panel finds its data ready. The test buys and claims through the manager
// and reads the result back from the panel, whose index moves on when a pack is completed, not
// when it is bought.
class NewbiePanelTest : public UITest {
protected:
    NewbiePanelTest() {
        LoadTemplateFoldersOnce({"ui", "chips", "packages"}, true);
        packages = engine::Ref<NewbiePackageManager>(
            Managers::Instance()->CreateManager<NewbiePackageManager>(325, false));
        std::vector<NewbiePackageRewardData> rows;
        for (const char* id : {"cb_package_new_1", "cb_package_new_2", "cb_package_new_3"}) {
            NewbiePackageRewardData row;
            row.productId = id;
            // With a single reward day, one claim on the day of purchase completes a pack and the
            // clock need not move.
            row.days = 1;
            row.currencyType = "Gold";
            row.amount = 100;
            rows.push_back(row);
        }
        packages->SetRows(rows);
        // The handle stays in scope while the frames run the asynchronous initialization.
        auto init = packages->InitializeAsync();
        Frames(2);
        AddScreen("PanelCanvas", R"(<Canvas sortOrder="5"/>)");
        engine::Node* canvas = engine::TemplateLibrary::Main().Instantiate("PanelCanvas", nullptr);
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate("NewbiePackagePanel", canvas);
        // A missing template or component leaves the panel null, which the test checks before
        // using it.
        panel = node ? node->GetComponent<NewbiePackagePanel>() : nullptr;
        Frames(1);
    }
    // The claim is asynchronous and must finish within the five frames. The assertion inside this
    // helper leaves the helper alone, not the calling test.
    void Complete(const char* id) {
        packages->PurchasePackage(id);
        auto claim = packages->ClaimAllAvailableRewards(id, false);
        Frames(5);
        ASSERT_TRUE(claim.IsDone());
    }

    engine::Ref<NewbiePackageManager> packages;
    NewbiePackagePanel* panel = nullptr;
};

TEST_F(NewbiePanelTest, ItShowsTheFirstPackNotDoneAndHidesOnceAllThreeAre) {
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CheckNewbiePackagePurchased(), 0);
    Complete("cb_package_new_1");
    EXPECT_EQ(panel->CheckNewbiePackagePurchased(), 1);
    packages->PurchasePackage("cb_package_new_2");
    EXPECT_EQ(panel->CheckNewbiePackagePurchased(), 1) << "bought with a day still to claim";
    // The pack is already bought, so the second purchase has no effect that matters here and the
    // claim is what moves the index.
    Complete("cb_package_new_2");
    Complete("cb_package_new_3");
    EXPECT_EQ(panel->CheckNewbiePackagePurchased(), NewbiePackagePanel::LAST_PACKAGEINDEX);
    EXPECT_FALSE(panel->_panel->ActiveSelf()) << "all done: the panel hides";
}

}  // namespace
}  // namespace cb::testing
