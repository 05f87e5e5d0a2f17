// The account screen and the account comparison popup on the real screen manager.
#include <gtest/gtest.h>

#include "boot/account/account_switch.h"
#include "boot/screens/account_data_comparison_popup_ui.h"
#include "boot/screens/account_management_popup_ui.h"
#include "boot_ui_fixture.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "server/auth_token_helper.h"
#include "server/server_manager.h"
#include "ui/popups/confirm_popup_ui.h"

namespace cb {
namespace {

using AccountScreensTest = testing::BootUITest;

LinkAccountData Login(std::string type, std::string id, std::string email, bool active) {
    LinkAccountData link;
    link.platform_type = std::move(type);
    link.platform_user_id = std::move(id);
    link.platform_user_email = std::move(email);
    link.active = active;
    return link;
}

PlatformAccountData Summary(bool hasData) {
    PlatformAccountData side;
    side.hasData = hasData;
    side.userLevel = 14;
    side.gold = 999999;
    side.gem = 1000;
    side.lastStage = 11;
    side.lastSavedTime = "2026-12-20T09:30:00";
    return side;
}

// A login of the right type that is not active is not linked: its button links rather than
// switches. A linked login without an address shows its user id.
TEST_F(AccountScreensTest, OnlyActiveLoginsCountAsLinked) {
    auto* screen = ui_->Show<AccountManagementPopupUI>();
    Seconds(0.5);
    ASSERT_TRUE(screen);
    screen->ShowLinkedLogins(std::vector{Login("IOS", "apple.7", "", false), Login("AOS", "g.42", "", true),
                                         Login("ios", "apple.8", "", true)});
    EXPECT_FALSE(screen->GetLinkedAccount("IOS"));
    ASSERT_TRUE(screen->GetLinkedAccount("AOS"));
    EXPECT_EQ(screen->_appleAccountTitleText->text, "Link Apple account");
    EXPECT_TRUE(screen->_appleNotLinkedText->GetNode()->ActiveSelf());
    EXPECT_FALSE(screen->_appleCheckMark->ActiveSelf());
    EXPECT_EQ(screen->_googleAccountTitleText->text, "Switch to Google account");
    EXPECT_EQ(screen->_googleAccountEmailText->text, "g.42");
    EXPECT_TRUE(screen->_googleCheckMark->ActiveSelf());
    EXPECT_FALSE(screen->_googleNotLinkedText->GetNode()->ActiveSelf());

    screen->ShowLinkedLogins(std::vector{Login("AOS", "g.42", "pilot@example.org", true)});
    EXPECT_EQ(screen->_googleAccountEmailText->text, "pilot@example.org");
}

// Fewer than five parameters close the popup at once and give no answer.
TEST_F(AccountScreensTest, TheComparisonNeedsItsFiveParameters) {
    EAccountDataChoice choice = EAccountDataChoice::Cancel;
    AccountDataComparisonPopupUI::DecisionCallback decide = [&](EAccountDataChoice c) { choice = c; };
    ui_->Show<AccountDataComparisonPopupUI>({std::string("AOS"), std::string("g"), Summary(true), decide});
    Seconds(0.3);
    EXPECT_FALSE(ui_->IsOpened<AccountDataComparisonPopupUI>());
    EXPECT_EQ(choice, EAccountDataChoice::Cancel);
}

// The button labelled "link and overwrite" keeps this device's account; the other one moves to
// the login's. A side without progress keeps what the layout shows.
TEST_F(AccountScreensTest, TheComparisonDrawsBothSidesAndReportsTheAnswerOnce) {
    std::vector<EAccountDataChoice> answers;
    AccountDataComparisonPopupUI::DecisionCallback decide = [&](EAccountDataChoice c) {
        answers.push_back(c);
    };
    auto open = [&] {
        auto* popup = ui_->Show<AccountDataComparisonPopupUI>(
            {std::string("AOS"), std::string("g"), Summary(false), Summary(true), decide});
        Seconds(0.5);
        return popup;
    };
    auto* popup = open();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->_guestLevelText->text, "Lv.14");
    EXPECT_EQ(popup->_guestGoldText->text, "1000.0K");
    EXPECT_EQ(popup->_guestGemText->text, "1.0K");
    EXPECT_EQ(popup->_guestStageText->text, "11");
    EXPECT_EQ(popup->_guestLastSaveTimeText->text, "26.12.20");
    EXPECT_EQ(popup->_platformLevelText->text, "-");
    EXPECT_EQ(popup->_linkAndOverwriteButtonText->text, "Keep this device");

    popup->_linkAndOverwriteButton->onClick.Emit();
    Seconds(0.3);
    EXPECT_FALSE(ui_->IsOpened<AccountDataComparisonPopupUI>());
    popup = open();
    popup->_cancelButton->onClick.Emit();
    EXPECT_EQ(answers, (std::vector{EAccountDataChoice::UseGuest, EAccountDataChoice::UsePlatform}));
    // Closed: a late press reports nothing.
    popup->OnLinkAndOverwriteClicked();
    EXPECT_EQ(answers.size(), 2u);
}

// Without the player's profile and wallet the current account has nothing to show.
TEST_F(AccountScreensTest, TheGuestSummaryNeedsTheProfileAndTheWallet) {
    PlatformAccountData guest = AccountDataComparisonPopupUI::CreateCurrentGuestAccountData();
    EXPECT_FALSE(guest.hasData);
    EXPECT_EQ(guest.userLevel, 0);
    EXPECT_TRUE(guest.lastSavedTime.empty());
}

// A switch that the server does not carry out leaves this device on its own login: the stored
// login is replaced only by one that worked.
TEST_F(AccountScreensTest, ASwitchThatFailsKeepsTheStoredLogin) {
    AuthTokenHelper::SaveAccessToken("token-of-this-device");
    AuthTokenHelper::SaveGamerID("gamer-of-this-device");
    // A server client that never started answers every request with an error.
    Managers::Instance()->CreateManager<ServerManager>(178, false);
    engine::Task<> switching = AccountSwitch::SwitchAccountAsync("AOS", "g.42");
    Seconds(0.5);
    ConfirmPopupUI* question = ui_->IsOpened<ConfirmPopupUI>();
    ASSERT_TRUE(question);
    question->_confirmButton->onClick.Emit();
    EXPECT_GE(FramesUntil([&] { return switching.IsDone(); }), 0);
    EXPECT_EQ(AuthTokenHelper::GetAccessToken(), "token-of-this-device");
    EXPECT_EQ(AuthTokenHelper::GetGamerID(), "gamer-of-this-device");
}

}  // namespace
}  // namespace cb
