/*
 * Checks the game's real texts: that the "text" folder loads without a fault, that a fixed list of
 * keys is present, and that one warning holds a particular word in each text language. The fixture
 * loads the folder before each test and keeps both the resulting table and the faults of that
 * load, and the tests only read them. No screen is built, so a failure here points to the text
 * assets or their loading and not to screen code.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"

namespace cb {
namespace {

// googletest builds a new fixture object for each test, so the table and the fault list start
// empty every time and neither test depends on the other having run.
class BootTexts : public ::testing::Test {
protected:
    void SetUp() override {
        auto root = engine::Assets::FindRoot();
        // The root is empty when the assets cannot be found. A fatal failure in SetUp leaves SetUp
        // at once and makes googletest skip the test body, so the dereference below never meets an
        // empty root.
        ASSERT_TRUE(root);
        // This object ends with SetUp while table_ lives on, so the table has to answer lookups
        // without the Assets it was loaded from.
        engine::Assets assets(*root);
        // Faults come back as a list instead of stopping the load. Keeping them lets the first
        // test judge them, while the second can still check its own text when an unrelated entry
        // is faulty.
        faults_ = table_.LoadFolder(assets, "text");
    }
    engine::StringTable table_;
    std::vector<engine::ContentFault> faults_;
};

TEST_F(BootTexts, ReadWithoutFaultsAndHoldEveryKeyTheScreensAskFor) {
    // An EXPECT, so that the key check below still runs and lists what is missing even when the
    // load had faults. The message gives only the number of faults, not their content.
    EXPECT_TRUE(faults_.empty()) << faults_.size() << " faults";
    // Each key is looked up exactly as spelled here, so renaming one in the text files also means
    // changing this list. The lookup passes no language: it asks whether the key exists at all,
    // while the test below asks for one key language by language. The key is printed on failure
    // because the loop would otherwise not show which one was missing.
    for (const char* key : {"loading_scene_start",
                            "loading_complete",
                            "settings",
                            "settings_tab",
                            "mail_tab",
                            "notice_tab",
                            "language",
                            "coupon",
                            "purchase_restore",
                            "terms_of_service",
                            "privacy_policy",
                            "account_link",
                            "mail_expired",
                            "receive_all_mail",
                            "vibration_setting_on",
                            "vibration_setting_off",
                            "notification_setting_on",
                            "notification_setting_off",
                            "mail_empty",
                            "notice_empty",
                            "inquiry_mail_failed",
                            "iap_error_not_initialized",
                            "iap_restore_loading",
                            "url_open_failed",
                            "notice_loading",
                            "notice_today",
                            "notice_yesterday",
                            "notice_dayago",
                            "title_missing",
                            "content_missing",
                            "date_format",
                            "date_missing",
                            "mail_list_loading",
                            "expires_in_days",
                            "ui_expired",
                            "mail_noexpiry",
                            "mail_expire_days",
                            "mail_btn_receive",
                            "mail_btn_received",
                            "mail_received",
                            "mail_received_title",
                            "reward_obtained_desc",
                            "mail_received_count",
                            "no_mail_to_receive",
                            "mail_receive_failed",
                            "mail_receive_error",
                            "coupon_enter_number",
                            "coupon_use_failed",
                            "coupon_invalid",
                            "coupon_use_error",
                            "code_use",
                            "coupon_use_title",
                            "apple_account_switch",
                            "google_account_switch",
                            "apple_account_link",
                            "google_account_link",
                            "not_linked",
                            "loading",
                            "apple_login_failed",
                            "google_login_failed",
                            "apple_login_failed_text",
                            "google_login_failed_text",
                            "apple_link_failed",
                            "google_link_failed",
                            "apple_link_success",
                            "google_link_success",
                            "apple_link_error",
                            "google_link_error",
                            "account_link_reward_title",
                            "account_link_reward_desc",
                            "account_switch_confirm_message",
                            "account_switching",
                            "account_switch_failed",
                            "account_switch_error",
                            "account_switch_restart_message",
                            "account_data_comparison_title",
                            "account_data_comparision_info",
                            "account_data_comparision_info_add",
                            "link_and_overwrite",
                            "link_cancel",
                            "account_delete",
                            "account_delete_warning_long",
                            "delete_input_exact",
                            "account_deleting",
                            "account_delete_server_error",
                            "account_deleted_restart",
                            "final_account_delete_confirm",
                            "delete_action",
                            "select_language"})
        EXPECT_TRUE(table_.Contains(key)) << key;
}

TEST_F(BootTexts, DeletionWarningNamesTheWordToTypeInEveryLanguage) {
    for (std::string_view language : engine::kTextLanguages) {
        // Find gives a pointer that is null when there is no text for that key and language, so it
        // must be checked before use. The ASSERT leaves the whole test, which means that languages
        // after the first one without the text are not examined.
        const std::string* text = table_.Find("account_delete_warning_long", language);
        ASSERT_TRUE(text) << language;
        // The search is for these exact capital letters, so a translation has to carry the word
        // over unchanged and may not translate it or write it in lower case.
        EXPECT_NE(text->find("FSMRKA"), std::string::npos) << language;
    }
}

}  // namespace
}  // namespace cb
