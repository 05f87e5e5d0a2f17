// The settings screen and the account deletion popup on the real screen manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "boot/screens/account_delete_input_popup_ui.h"
#include "boot/screens/coupon_input_popup_ui.h"
#include "boot/screens/mail_detail_popup_ui.h"
#include "boot/screens/settings_ui.h"
#include "boot_ui_fixture.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_text.h"
#include "server/services/mail_records.h"
#include "support/game_texts.h"
#include "support/text_layout_of.h"
#include "ui/popups/confirm_popup_ui.h"

namespace cb {
namespace {

class SettingsScreensTest : public testing::BootUITest {
protected:
    SettingsUI* OpenSettings() {
        auto* settings = ui_->Show<SettingsUI>();
        Seconds(0.3);
        return settings;
    }
    void CloseSettings() {
        ui_->Hide<SettingsUI>();
        Seconds(0.5);
    }
    // A mail of `rewards` rewards, gold and gems in turn, opened and grown in.
    MailDetailPopupUI* OpenMail(const std::string& uuid, const std::string& title, int rewards = 0) {
        auto mail = std::make_shared<MailData>();
        mail->mail_uuid = uuid;
        mail->post_title = title;
        for (int i = 0; i < rewards; ++i) mail->reward_items.push_back({i % 2 ? "Gem" : "Gold", i + 1});
        auto* detail = ui_->Show<MailDetailPopupUI>({mail});
        Seconds(0.5);
        return detail;
    }
};

TEST_F(SettingsScreensTest, ANewDeviceShowsTheDefaultsAndClosingStoresAllFour) {
    SettingsUI* settings = OpenSettings();
    ASSERT_TRUE(settings);
    EXPECT_FLOAT_EQ(settings->_bgmSlider->value, 0.8f);
    EXPECT_FLOAT_EQ(settings->_sfxSlider->value, 0.8f);
    EXPECT_EQ(settings->_vibrationText->text, "Vibration on");
    EXPECT_TRUE(settings->_vibrationOnIcon->ActiveSelf());
    EXPECT_FALSE(settings->_vibrationOffIcon->ActiveSelf());
    // Nobody has a level yet: no coupons.
    EXPECT_FALSE(settings->_couponButton->GetNode()->ActiveSelf());

    settings->_vibrationButton->onClick.Emit();
    settings->_vibrationButton->onClick.Emit();
    settings->_notificationButton->onClick.Emit();
    settings->_sfxSlider->SetValue(0.25f);
    CloseSettings();

    engine::KeyValueStore& store = device_->Settings();
    EXPECT_FLOAT_EQ(store.GetFloat("BGMVolume", 0), 0.8f);
    EXPECT_FLOAT_EQ(store.GetFloat("SFXVolume", 0), 0.25f);
    EXPECT_EQ(store.GetInt("VibrationEnabled", -1), 1);
    EXPECT_EQ(store.GetInt("NotificationEnabled", -1), 0);
}

TEST_F(SettingsScreensTest, ReopeningShowsTheSettingsTabAndTheStoredValues) {
    SettingsUI* settings = OpenSettings();
    settings->_mailTabButton->onClick.Emit();
    EXPECT_EQ(settings->CurrentTab(), ESettingsTab::Mail);
    EXPECT_TRUE(settings->_mailContent->ActiveSelf());
    EXPECT_FALSE(settings->_settingsContent->ActiveSelf());
    CloseSettings();

    device_->Settings().SetInt("NotificationEnabled", 0);
    settings = OpenSettings();
    EXPECT_EQ(settings->CurrentTab(), ESettingsTab::Settings);
    EXPECT_TRUE(settings->_settingsContent->ActiveSelf());
    EXPECT_EQ(settings->_notificationText->text, "Notifications off");
    EXPECT_TRUE(settings->_notificationOffIcon->ActiveSelf());
}

TEST_F(SettingsScreensTest, OnlyTheExactWordEnablesTheDeletion) {
    auto* popup = ui_->Show<AccountDeleteInputPopupUI>();
    Seconds(0.5);
    ASSERT_TRUE(popup);
    struct Case {
        const char* typed;
        bool enabled;
    };
    for (Case c : {Case{"fsmrka", false}, Case{"Fsmrka", false}, Case{"FSMRKA ", false},
                   Case{" FSMRKA", false}, Case{"FSMRKA", true}}) {
        popup->_deleteInputField->SetText(c.typed);
        EXPECT_EQ(popup->_confirmButton->interactable, c.enabled) << c.typed;
    }
    EXPECT_EQ(popup->_warningMessageText->text.find("FSMRKA") != std::string::npos, true);

    // The final question closes the word popup; its cancel leaves everything as it was.
    popup->_confirmButton->onClick.Emit();
    Seconds(0.5);
    EXPECT_FALSE(ui_->IsOpened<AccountDeleteInputPopupUI>());
    EXPECT_TRUE(ui_->IsOpened<ConfirmPopupUI>());
}

// The settings page's switches and links read as one set: every label at one size, in every
// language, a long one on two lines rather than shrunk beside its neighbours, and broken between
// its words.
TEST_F(SettingsScreensTest, TheButtonsLabelsShareOneSizeInEveryLanguage) {
    SettingsUI* settings = OpenSettings();
    ASSERT_TRUE(settings);
    const std::pair<engine::UiText*, std::vector<std::string_view>> labels[] = {
        {settings->_vibrationText.Get(), {"vibration_setting_on", "vibration_setting_off"}},
        {settings->_notificationText.Get(), {"notification_setting_on", "notification_setting_off"}},
        {settings->_accountLinkText.Get(), {"account_link"}},
        {settings->_couponText.Get(), {"coupon"}},
        {settings->_inquiryText.Get(), {"inquiry"}},
        {settings->_purchaseRestoreText.Get(), {"purchase_restore"}},
        {settings->_termsOfServiceText.Get(), {"terms_of_service"}},
        {settings->_privacyPolicyText.Get(), {"privacy_policy"}},
    };
    const engine::StringTable texts = testing::GameTexts();
    const float shared = labels[0].first->size;
    for (const auto& [label, keys] : labels) {
        ASSERT_TRUE(label);
        EXPECT_EQ(label->size, shared) << label->GetNode()->Name();
        for (std::string_view key : keys)
            for (std::string_view language : engine::kTextLanguages) {
                const std::string* text = texts.Find(key, language);
                ASSERT_TRUE(text) << key << " " << language;
                const engine::TextLayout layout = testing::LayoutIn(*label, *text);
                EXPECT_TRUE(layout.fits) << key << " " << language << ": " << *text;
                EXPECT_EQ(layout.size, shared) << key << " " << language << ": " << *text << " was shrunk";
                EXPECT_FALSE(testing::BreaksInsideAWord(layout)) << key << " " << language << ": " << *text;
            }
    }
}

// A switch's or link's label stands well clear of its button's right edge and of its icon in every
// language: "Notifications on" nearly touched the button's edge, and "Terms of service" its icon.
TEST_F(SettingsScreensTest, AButtonsLabelStandsClearOfItsButtonsEdgeAndItsIcon) {
    constexpr float kClearance = 32;  // canvas units: the button's border and a letter's width
    SettingsUI* settings = OpenSettings();
    ASSERT_TRUE(settings);
    struct Switch {
        engine::UiText* label;
        engine::Node* icon;
        std::vector<std::string_view> keys;
    };
    const Switch switches[] = {
        {settings->_vibrationText.Get(),
         settings->_vibrationOnIcon.Get(),
         {"vibration_setting_on", "vibration_setting_off"}},
        {settings->_notificationText.Get(),
         settings->_notificationOnIcon.Get(),
         {"notification_setting_on", "notification_setting_off"}},
    };
    std::vector<Switch> buttons(std::begin(switches), std::end(switches));
    // A link's icon is its button's first child.
    const std::pair<engine::UiText*, std::string_view> links[] = {
        {settings->_accountLinkText.Get(), "account_link"},
        {settings->_couponText.Get(), "coupon"},
        {settings->_inquiryText.Get(), "inquiry"},
        {settings->_purchaseRestoreText.Get(), "purchase_restore"},
        {settings->_termsOfServiceText.Get(), "terms_of_service"},
        {settings->_privacyPolicyText.Get(), "privacy_policy"},
    };
    for (const auto& [label, key] : links) {
        ASSERT_TRUE(label);
        buttons.push_back({label, label->GetNode()->Parent()->Child(0), {key}});
    }
    const engine::StringTable texts = testing::GameTexts();
    for (const Switch& s : buttons) {
        ASSERT_TRUE(s.icon) << s.keys.front();
        if (!s.label->GetNode()->ActiveInHierarchy()) continue;  // a link that the platform leaves out
        const auto* rect = s.label->GetNode()->GetComponent<engine::RectTransform>();
        const engine::Rect area = rect->LocalRect(), world = rect->WorldRect();
        const float scale = world.w / area.w;
        const float buttonRight =
            s.label->GetNode()->Parent()->GetComponent<engine::RectTransform>()->WorldRect().Right();
        const float iconRight = s.icon->GetComponent<engine::RectTransform>()->WorldRect().Right();
        for (std::string_view key : s.keys)
            for (std::string_view language : engine::kTextLanguages) {
                const std::string* text = texts.Find(key, language);
                ASSERT_TRUE(text) << key << " " << language;
                const engine::TextLayout layout = testing::LayoutIn(*s.label, *text);
                const float left = world.x + (layout.bounds.x - area.x) * scale;
                const float right = world.x + (layout.bounds.Right() - area.x) * scale;
                EXPECT_GE((buttonRight - right) / scale, kClearance)
                    << key << " " << language << ": " << *text;
                EXPECT_GE((left - iconRight) / scale, kClearance) << key << " " << language << ": " << *text;
            }
    }
}

// The settings page's rows end at one right edge: the sliders and the language button stopped 54
// units short of the switches, and the links' right column 24 short, a ragged edge down the page.
TEST_F(SettingsScreensTest, TheSettingsRowsEndAtOneRightEdge) {
    SettingsUI* settings = OpenSettings();
    ASSERT_TRUE(settings);
    auto right = [](engine::Node* node) {
        return node->GetComponent<engine::RectTransform>()->WorldRect().Right();
    };
    engine::Node* edgeNode = settings->_notificationButton->GetNode();
    const float edge = right(edgeNode);
    const std::pair<std::string_view, engine::Node*> rows[] = {
        {"music", settings->_bgmSlider->GetNode()},
        {"effects", settings->_sfxSlider->GetNode()},
        {"language", settings->_languageButton->GetNode()},
    };
    for (const auto& [name, node] : rows) EXPECT_NEAR(right(node), edge, 1) << name;
    // Each shown link stands under one of the switches, its edges on the switch's: the links that a
    // platform leaves out close up the grid.
    auto rect = [](engine::Node* node) { return node->GetComponent<engine::RectTransform>()->WorldRect(); };
    const engine::Rect columns[] = {rect(settings->_vibrationButton->GetNode()), rect(edgeNode)};
    for (auto* link : {&settings->_accountLinkButton, &settings->_couponButton, &settings->_inquiryButton,
                       &settings->_purchaseRestoreButton, &settings->_termsOfServiceButton,
                       &settings->_privacyPolicyButton}) {
        engine::Node* node = (*link)->GetNode();
        if (!node->ActiveInHierarchy()) continue;
        const engine::Rect area = rect(node);
        const bool underASwitch =
            std::any_of(std::begin(columns), std::end(columns), [&](const engine::Rect& column) {
                return std::abs(area.x - column.x) <= 1 && std::abs(area.Right() - column.Right()) <= 1;
            });
        EXPECT_TRUE(underASwitch) << node->Name() << " spans " << area.x << " to " << area.Right();
    }
}

// The fallbacks that reach the screen come in the player's language, not as fixed Korean.
TEST_F(SettingsScreensTest, FallbackTextsFollowTheLanguage) {
    auto* coupon = ui_->Show<CouponInputPopupUI>();
    Seconds(0.5);
    ASSERT_TRUE(coupon);
    EXPECT_EQ(coupon->_couponInputField->hint, "Coupon code");
    ui_->Hide<CouponInputPopupUI>();
    Seconds(0.5);

    auto* detail = OpenMail("m-1", "Supplies");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->_contentText->text, "No message");
}

// A mail of many rewards shows each at its full size, on rows that stay inside the panel and above
// the claim button: twelve were squeezed into one row, each cell a narrow sliver under its icon.
// Twelve rewards fill the two rows over the claim button; past twelve the rows scroll in their view, so
// every cell stays whole, none runs over the button, and the last one is reached by scrolling. A mail
// of fewer rows stands them as near the button as a mail of many: the panel is shorter instead.
TEST_F(SettingsScreensTest, AMailsManyRewardsKeepTheirCellsWholeAboveTheClaimButton) {
    float bandOfMany = -1;
    for (int rewards : {18, 12, 9, 6, 1}) {
        SCOPED_TRACE(rewards);
        auto* detail = OpenMail("m-" + std::to_string(rewards), "A gift", rewards);
        ASSERT_TRUE(detail);
        auto rect = [](engine::Node* node) {
            return node->GetComponent<engine::RectTransform>()->WorldRect();
        };
        const engine::Rect panel = rect(detail->_popupContainer.Get());
        const engine::Rect button = rect(detail->_receiveButton->GetNode());
        engine::Node* grid = detail->_rewardItemsContent.Get();
        const engine::Rect view = rect(grid->Parent()->Parent());
        EXPECT_GE(view.y, button.Top());
        const std::vector<engine::Node*>& cells = grid->Children();
        ASSERT_EQ(cells.size(), size_t(rewards));
        for (size_t i = 0; i < cells.size(); ++i) {
            const engine::Rect area = rect(cells[i]);
            EXPECT_NEAR(area.w, area.h, 1) << area.w << " x " << area.h;
            EXPECT_GE(area.w, 150);
            EXPECT_GE(area.x, panel.x);
            EXPECT_LE(area.Right(), panel.Right());
            if (i < 12) EXPECT_GE(area.y, button.Top()) << "cell " << i;
        }
        // The lowest row shown ends where the view does, as far above the button whatever the count.
        const float lowest = rect(cells[std::min<size_t>(cells.size(), 12) - 1]).y;
        if (cells.size() <= 12) EXPECT_NEAR(lowest, view.y, 1) << "an empty band under the rows";
        const float band = view.y - button.Top();
        if (bandOfMany < 0) bandOfMany = band;
        EXPECT_NEAR(band, bandOfMany, 1);
        // Unscrolled, a third row shows its top half at most, the hint that the view drags.
        if (cells.size() > 12) {
            const engine::Rect third = rect(cells[12]);
            const float shown = third.Top() - view.y;
            EXPECT_GE(shown, 0.25f * third.h) << shown;
            EXPECT_LE(shown, 0.6f * third.h) << shown;
        }
        auto* scroll = grid->Parent()->Parent()->Parent()->GetComponent<engine::ScrollView>();
        ASSERT_TRUE(scroll);
        scroll->SetNormalizedPosition(1, 0);
        Seconds(0.1);
        const engine::Rect last = rect(cells.back());
        EXPECT_GE(last.y, view.y - 1);
        EXPECT_LE(last.Top(), view.Top() + 1);
        ui_->Hide<MailDetailPopupUI>();
        Seconds(0.5);
    }
}

// A mail without rewards gives up the whole rewards section: its panel ends under the body's well
// with the button between them, as the rewards' rows stand between the well and the button.
TEST_F(SettingsScreensTest, AMailWithoutRewardsStandsItsButtonUnderTheBody) {
    auto* detail = OpenMail("m-none", "A note");
    ASSERT_TRUE(detail);
    auto rect = [](engine::Node* node) { return node->GetComponent<engine::RectTransform>()->WorldRect(); };
    const engine::Rect panel = rect(detail->_popupContainer.Get());
    const engine::Rect well = rect(detail->_contentText->GetNode()->Parent());
    const engine::Rect button = rect(detail->_receiveButton->GetNode());
    EXPECT_FALSE(detail->_rewardSection->ActiveSelf());
    EXPECT_GE(well.y - button.Top(), 24) << "the button against the body";
    EXPECT_LE(well.y - button.Top(), 200) << "an empty band where the rewards stood";
    EXPECT_GE(button.y, panel.y);
    EXPECT_LE(well.Top(), panel.Top());
}

}  // namespace
}  // namespace cb
