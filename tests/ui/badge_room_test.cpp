// A badge that a skin panel lights on one of its buttons stands clear of the button's word: the
// dot, laid inside the button's corner, covered the last letter of a label that filled the button
// (the Japanese ランクアッ● and スキンスキ●, the English "Skin skill●").
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "support/text_layout_of.h"
#include "ui/badges/red_dot_component.h"
#include "ui/every_template_fixture.h"

namespace cb::testing {
namespace {

class BadgeRoomTest : public EveryTemplateTest {
protected:
    // The languages in which the button's word, laid out as drawn, reaches under its lit badge.
    std::vector<std::string> UnderTheBadge(engine::Node& button) {
        RedDotComponent* badge = RedDotComponent::GetOrAdd(&button);
        badge->SetRedDotActive(true);
        engine::UiLayout::RebuildNow(&button);
        engine::Node* dot = badge->RedDotInstance();
        if (!dot) return {"no dot"};
        // The dot pops in from nothing: it is judged at its full size, about its centre.
        const auto* dotRect = dot->GetComponent<engine::RectTransform>();
        const engine::Rect centre = dotRect->WorldRect();
        const engine::Vec2 size = dotRect->Size();
        const engine::Rect spot{centre.x + centre.w / 2 - size.x / 2, centre.y + centre.h / 2 - size.y / 2,
                                size.x, size.y};
        auto* label = button.GetComponentInChildren<engine::UiText>(true);
        if (!label) return {"no label"};
        EXPECT_NE(texts_.Find(label->text, "en"), nullptr) << button.Name() << " reads " << label->text;
        return TextsOver(*label, texts_, spot);
    }
};

// The skin panels stand in the screens that hold them: the bunker's skin tab, the hero's skin and
// weapon skin tabs and a unit's skin tab.
TEST_F(BadgeRoomTest, ASkinPanelsBadgeLeavesItsButtonsWordWhole) {
    const char* screens[] = {"BunkerUpgradeUI", "HeroUpgradeUI", "UnitUpgradeDetailPopupUI"};
    const std::set<std::string> badged = {"RankUp", "Unlock", "SkinSkills"};
    int looked = 0;
    for (const char* screen : screens) {
        engine::TemplateErrors errors;
        engine::Node* root =
            engine::TemplateLibrary::Main().Instantiate(screen, ui_->LayerCanvas(eUIPosition::Popup), errors);
        ASSERT_NE(root, nullptr) << screen << (errors.empty() ? "" : " " + errors.front().message);
        root->SetActive(true);
        std::vector<engine::Button*> buttons;
        root->GetComponentsInChildren<engine::Button>(buttons, true);
        for (engine::Button* button : buttons) {
            engine::Node* node = button->GetNode();
            if (!badged.contains(node->Name())) continue;
            for (engine::Node* up = node; up; up = up->Parent()) up->SetActive(true);
            engine::UiLayout::RebuildNow(root);
            ++looked;
            for (const std::string& under : UnderTheBadge(*node))
                ADD_FAILURE() << screen << "/" << node->Parent()->Name() << "/" << node->Name() << " "
                              << under;
        }
        root->DestroyImmediate();
    }
    EXPECT_GE(looked, 9);
}

}  // namespace
}  // namespace cb::testing
