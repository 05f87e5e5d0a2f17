// The language popups on the real screen manager.
#include <gtest/gtest.h>

#include "boot/screens/language_selection_popup_ui.h"
#include "boot_ui_fixture.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"

namespace cb {
namespace {

class LanguagePopupTest : public testing::BootUITest {
protected:
    void SetUp() override {
        BootUITest::SetUp();
        // Runs after the base SetUp and before any popup opens, so the popup is built with
        // Japanese as the language in use. The library is one shared instance, and the base
        // TearDown selects "en" again so that later tests do not inherit "ja".
        LocalizationLibrary::Instance().SelectLocale("ja");
    }
    LanguageSelectionPopupUI* Open() {
        auto* popup = ui_->Show<LanguageSelectionPopupUI>();
        // Lets half a second of game time pass so that the popup is settled before a test reads or
        // presses it.
        Seconds(0.5);
        return popup;
    }
};

TEST_F(LanguagePopupTest, TheLanguageInUseCannotBeChosen) {
    auto* popup = Open();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->_japaneseButton->interactable);
    EXPECT_FALSE(popup->_unSelectedJapaneseButton->ActiveSelf());
    // The loop holds the addresses of the popup's own members, hence the extra dereference before
    // the arrow.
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
    // Closing the question must leave the selection popup open beneath it and the locale at "ja",
    // so the player can choose again.
    question->_closeButton->onClick.Emit();
    Seconds(0.5);
    EXPECT_FALSE(ui_->IsOpened<LanguageChangeConfirmPopupUI>());
    EXPECT_TRUE(ui_->IsOpened<LanguageSelectionPopupUI>());
    EXPECT_EQ(LocalizationLibrary::Instance().SelectedLocale(), "ja");

    popup->_englishButton->onClick.Emit();
    Seconds(0.5);
    // The question is looked up anew because the pointer from the first round belongs to a popup
    // that has been closed.
    ui_->IsOpened<LanguageChangeConfirmPopupUI>()->_confirmButton->onClick.Emit();
    Seconds(1);
    EXPECT_EQ(LocalizationLibrary::Instance().SelectedLocale(), "en");
    // Confirming has two effects, and both are checked: the running locale changes, and the choice
    // is written to the device settings under "SelectedLocale".
    EXPECT_EQ(device_->Settings().GetString("SelectedLocale"), "en");
    EXPECT_FALSE(ui_->IsOpened<LanguageSelectionPopupUI>());
}

}  // namespace
}  // namespace cb
