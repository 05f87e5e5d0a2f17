// A screen's close button stands clear of the texts beside it: a title laid out under the cross
// runs behind it as soon as a language's words grow long.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "support/text_layout_of.h"
#include "ui/every_template_fixture.h"

namespace cb::testing {
namespace {

using CloseRoomTest = EveryTemplateTest;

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
