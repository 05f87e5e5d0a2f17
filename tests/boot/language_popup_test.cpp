// The language popups on the real screen manager.
#include <gtest/gtest.h>

#include "boot/screens/language_selection_popup_ui.h"
#include "core/text/localization_library.h"
#include "engine/assets/assets.h"
#include "engine/device/device.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "ui/ui_fixture.h"

namespace cb {
namespace {

class LanguagePopupTest : public testing::UITest {
protected:
    void SetUp() override {
        static bool added = false;
        if (!added) {
            added = true;
            engine::TemplateErrors errors;
            engine::TemplateLibrary::Main().AddFolder(*engine::Assets::FindRoot() / "templates" / "boot",
                                                      errors);
            for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        }
        folder_ = std::filesystem::temp_directory_path() / ("cb_boot_lang_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::string error;
        device_ = engine::Device::Open(folder_.string(), &error);
        ASSERT_TRUE(device_) << error;
        LocalizationLibrary::Instance().SelectLocale("ja");
    }
    void TearDown() override {
        LocalizationLibrary::Instance().SelectLocale("en");
        app_.reset();
        device_.reset();
        std::filesystem::remove_all(folder_);
    }
    LanguageSelectionPopupUI* Open() {
        auto* popup = ui_->Show<LanguageSelectionPopupUI>();
        Seconds(0.5);
        return popup;
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Device> device_;
};

TEST_F(LanguagePopupTest, TheLanguageInUseCannotBeChosen) {
    auto* popup = Open();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->_japaneseButton->interactable);
    EXPECT_FALSE(popup->_unSelectedJapaneseButton->ActiveSelf());
    for (auto* button : {&popup->_koreanButton, &popup->_englishButton, &popup->_chineseButton})
        EXPECT_TRUE((*button)->interactable);
    EXPECT_TRUE(popup->_unSelectedEnglishButton->ActiveSelf());
    EXPECT_EQ(popup->_chineseText->text, "繁體中文");
}

TEST_F(LanguagePopupTest, ClosingTheQuestionChangesNothingAndConfirmingStoresTheLanguage) {
    auto* popup = Open();
    popup->_englishButton->onClick.Emit();
    Seconds(0.5);
    auto* question = ui_->IsOpened<LanguageChangeConfirmPopupUI>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->_languageText->text, "English");
    question->_closeButton->onClick.Emit();
    Seconds(0.5);
    EXPECT_FALSE(ui_->IsOpened<LanguageChangeConfirmPopupUI>());
    EXPECT_TRUE(ui_->IsOpened<LanguageSelectionPopupUI>());
    EXPECT_EQ(LocalizationLibrary::Instance().SelectedLocale(), "ja");

    popup->_englishButton->onClick.Emit();
    Seconds(0.5);
    ui_->IsOpened<LanguageChangeConfirmPopupUI>()->_confirmButton->onClick.Emit();
    Seconds(1);
    EXPECT_EQ(LocalizationLibrary::Instance().SelectedLocale(), "en");
    EXPECT_EQ(device_->Settings().GetString("SelectedLocale"), "en");
    EXPECT_FALSE(ui_->IsOpened<LanguageSelectionPopupUI>());
}

}  // namespace
}  // namespace cb
