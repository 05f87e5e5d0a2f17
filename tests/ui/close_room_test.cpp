// A screen's close button stands clear of the texts beside it: a title laid out under the cross
// runs behind it as soon as a language's words grow long.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/templates/template_library.h"
#include "engine/text/font_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "support/game_templates.h"
#include "support/text_layout_of.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class CloseRoomTest : public UITest {
protected:
    CloseRoomTest() {
        // Every folder of templates beside the shared one that the fixture loads.
        for (const auto& folder :
             std::filesystem::directory_iterator(*engine::Assets::FindRoot() / "templates"))
            if (folder.is_directory()) LoadTemplateFoldersOnce({folder.path().filename().string()});
        EXPECT_TRUE(texts_.LoadFolder(*engine::Assets::Current(), "text").empty());
    }
    ~CloseRoomTest() override { engine::FontLibrary::Shared().SetLanguage("en"); }

    engine::StringTable texts_;
};

// The review invitation's title ran under the cross in Japanese and Korean, and the chip synthesis
// popup's description in English, Japanese and Chinese.
TEST_F(CloseRoomTest, NoTextBesideACloseButtonReachesUnderIt) {
    int looked = 0;
    for (const std::string& name : engine::TemplateLibrary::Main().Names()) {
        engine::TemplateErrors errors;
        engine::Node* root =
            engine::TemplateLibrary::Main().Instantiate(name, ui_->LayerCanvas(eUIPosition::Popup), errors);
        if (!root) continue;
        std::vector<engine::Button*> buttons;
        root->GetComponentsInChildren<engine::Button>(buttons, true);
        bool laidOut = false;
        for (engine::Button* button : buttons) {
            engine::Node* close = button->GetNode();
            if (close->Name() != "Close" || !close->Parent()) continue;
            if (!laidOut) {
                root->SetActive(true);
                engine::UiLayout::RebuildNow(root);
                laidOut = true;
                ++looked;
            }
            const engine::Rect cross = close->GetComponent<engine::RectTransform>()->WorldRect();
            engine::Node* parent = close->Parent();
            for (size_t i = 0; engine::Node* sibling = parent->Child(i); ++i) {
                auto* text = sibling->GetComponent<engine::UiText>();
                auto* rect = sibling->GetComponent<engine::RectTransform>();
                if (!text || !rect || !rect->WorldRect().Overlaps(cross)) continue;
                // Only a text that the template takes from the tables can be read in every
                // language; a screen fills the others itself.
                for (const std::string& under : TextsOver(*text, texts_, cross))
                    ADD_FAILURE() << name << "/" << sibling->Name() << " " << under;
            }
        }
        root->DestroyImmediate();
    }
    EXPECT_GT(looked, 20);
}

}  // namespace
}  // namespace cb::testing
