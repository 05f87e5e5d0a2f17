/*
 * Opens the review prompt on the UI fixture and checks the rules that surround it: which action
 * goes with which star count, what a tap stores in the device settings, how long ago the prompt
 * was last shown, when it may open at all and how the inquiry mail begins. The manager and the
 * tests meet in the settings of a device opened in a scratch folder, so a test can plant a stored
 * value and then ask the manager about it.
 */
#include <gtest/gtest.h>

#include "engine/device/device.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "services/review/induce_review_popup.h"
#include "services/review/review_star.h"
#include "services/review/store_review_manager.h"
#include "services_templates.h"
#include "support/scratch_folder.h"
#include "ui/ui_fixture.h"

namespace cb {
namespace {

class ReviewTest : public testing::UITest {
protected:
    ReviewTest() {
        testing::LoadServicesTemplatesOnce();
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        review = Managers::Instance()->CreateManager<StoreReviewManager>(357, false);
    }
    // The app is torn down while the device is still open. Left to the language, device_ would be
    // destroyed first, since a derived class's members go before those of its base.
    ~ReviewTest() override {
        app_.reset();
        device_.reset();
    }
    // Stores the moment as the decimal text of its binary form, the shape the manager reads back.
    // Fractions of a day are allowed, which lets a test stand just either side of the limit.
    void StampShown(double daysAgo) {
        engine::DateTime shown = engine::DateTime::SystemUtcNow().AddDays(-daysAgo);
        device_->Settings().SetString(StoreReviewManager::LAST_REVIEW_POPUP_DATE_KEY,
                                      std::to_string(shown.ToBinary()));
    }

    // Declared before device_, so the folder object outlives the device opened in it.
    cb::testing::ScratchFolder folder_{"review", cb::testing::ScratchFolder::Made::Later};
    std::unique_ptr<engine::Device> device_;
    StoreReviewManager* review = nullptr;
};

TEST_F(ReviewTest, ThePromptOpensWithFiveStarsAndATapAnswersIt) {
    InduceReviewPopup* popup = ui_->Show<InduceReviewPopup>();
    ASSERT_TRUE(popup);
    Frames(2);
    ASSERT_EQ(popup->_starButtons.size(), 5u);
    for (auto& star : popup->_starButtons) EXPECT_TRUE(star->IsFilled());
    EXPECT_TRUE(popup->_goToReviewButton->GetNode()->ActiveSelf());
    EXPECT_FALSE(popup->_inquiryButton->GetNode()->ActiveSelf());
    // The shown action sits inside the panel at its own width (the panel may still be growing in).
    auto fitsThePanel = [&](engine::Button& action) {
        engine::Rect panel =
            popup->_closeButton->GetNode()->Parent()->GetComponent<engine::RectTransform>()->WorldRect();
        engine::Rect rect = action.GetNode()->GetComponent<engine::RectTransform>()->WorldRect();
        // Comparing the ratio of the widths, about 0.613, gives the same answer at any scale as
        // long as the button and panel grow together.
        EXPECT_NEAR(rect.w / panel.w, 760.0f / 1240.0f, 0.01f);
        EXPECT_GT(rect.Left(), panel.Left());
        EXPECT_LT(rect.Right(), panel.Right());
    };
    fitsThePanel(*popup->_goToReviewButton);

    // The index counts from zero, so this taps the fourth star: stars 0 to 3 stay filled and star
    // 4 empties. Four stars already swap the review button for the inquiry button, and the tap
    // alone, without pressing either, counts as having reviewed.
    popup->_starButtons[3]->GetNode()->GetComponent<engine::Button>()->onClick.Emit();
    EXPECT_EQ(popup->CurrentStarIndex(), 3);
    EXPECT_FALSE(popup->_starButtons[4]->IsFilled());
    EXPECT_TRUE(popup->_starButtons[3]->IsFilled());
    EXPECT_TRUE(popup->_inquiryButton->GetNode()->ActiveSelf());
    EXPECT_FALSE(popup->_goToReviewButton->GetNode()->ActiveSelf());
    Frames(1);
    fitsThePanel(*popup->_inquiryButton);
    EXPECT_TRUE(review->IsAlreadyReview());
    EXPECT_EQ(device_->Settings().GetInt(StoreReviewManager::STORE_REVIEW_KEY, 0), 1);
}

TEST_F(ReviewTest, TheSevenDayRuleComparesTicksOnly) {
    struct Case {
        double daysAgo;
        bool within;
    };
    for (Case c : {Case{6.9, true}, Case{7.1, false}}) {
        StoreReviewManager fresh;  // the rule is computed once per run
        // Written after the manager was constructed and still taken into account, so the setting
        // is read by the first question and not by the constructor.
        StampShown(c.daysAgo);
        EXPECT_EQ(fresh.IsPopupOpenWithInSevenDays(), c.within) << c.daysAgo;
    }
    // A stored text that cannot be read as a date counts as not shown recently.
    device_->Settings().SetString(StoreReviewManager::LAST_REVIEW_POPUP_DATE_KEY, "not a date");
    StoreReviewManager unreadable;
    EXPECT_FALSE(unreadable.IsPopupOpenWithInSevenDays());
}

TEST_F(ReviewTest, NothingArmsBeforeStage2005) {
    // No stage progress is set up, so the call leaves the flag down. Opening is then tried anyway,
    // with two frames in which a popup would have time to appear.
    review->ReadyToOpenPopup();
    EXPECT_FALSE(review->ReadyToOpen());
    review->OpenReviewPopup().Forget();
    Frames(2);
    EXPECT_FALSE(ui_->IsOpened<InduceReviewPopup>());
}

TEST_F(ReviewTest, TheInquiryMailCarriesTheDeviceAndThePlaceholder) {
    std::string body = StoreReviewManager::InquiryBody("");
    // With position 0, rfind can match only at the very start, which makes this a prefix check. An
    // empty id is written as "Unknown".
    EXPECT_EQ(body.rfind("gamerId : Unknown\nVersion : ", 0), 0u);
    EXPECT_NE(body.find("\n\n________________________________________\n\n"), std::string::npos);
}

}  // namespace
}  // namespace cb
