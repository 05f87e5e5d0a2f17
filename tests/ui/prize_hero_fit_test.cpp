// A prize box's hero stands inside the box: the hero's rig is drawn at its own full size whatever
// box it is placed in, so a small box scales the rig down around it. In a 190 box the BurgerPyramid's
// top prize drew the hero at full size over the page's buttons and the floor below, and the golden
// Dozedove's preview out of its panel.
#include <gtest/gtest.h>

#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/ui_hero_skin_display.h"

namespace cb::testing {
namespace {

class PrizeHeroFitTest : public UITest {
protected:
    PrizeHeroFitTest() { LoadTemplateFoldersOnce({"events"}); }
};

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 1.0f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

TEST_F(PrizeHeroFitTest, TheHeroOfEachPrizeBoxStandsInsideTheBox) {
    struct Host {
        const char* templateName;
        const char* box;  // the prize box's path in the template
    };
    for (const Host& host :
         {Host{"BurgerPyramidEventPanel", "Pyramid/Top"}, Host{"ZozavuzuEventPanel", "Board/Content/Jackpot"},
          Host{"DozedoveEventPanel", "Screen/Hero"}}) {
        engine::Node* root = engine::TemplateLibrary::Main().Instantiate(
            host.templateName, ui_->LayerCanvas(eUIPosition::Popup));
        ASSERT_NE(root, nullptr) << host.templateName;
        engine::Node* box = root->Find(host.box);
        ASSERT_NE(box, nullptr) << host.templateName;
        auto* hero = box->GetComponentInChildren<UIHeroSkinDisplay>(true);
        ASSERT_NE(hero, nullptr) << host.templateName;
        // shown as a hero prize shows it
        for (engine::Node* node = hero->GetNode(); node != box; node = node->Parent()) node->SetActive(true);
        engine::UiLayout::RebuildNow(root);
        engine::Node* rig = hero->GetNode()->Find("Rig");
        ASSERT_NE(rig, nullptr) << host.templateName;
        const engine::Rect drawn = rig->GetComponent<engine::RectTransform>()->WorldRect();
        const engine::Rect room = box->GetComponent<engine::RectTransform>()->WorldRect();
        EXPECT_TRUE(Inside(drawn, room)) << host.templateName << ": the hero spans " << drawn.w << " x "
                                         << drawn.h << " in a box of " << room.w << " x " << room.h;
        root->DestroyImmediate();
    }
}

}  // namespace
}  // namespace cb::testing
