// The hero's rig is drawn at one design size; the display scales it to whatever box it is given,
// whole, centred, its aspect kept and the feet where the full-size hero has them. In a 190 box the
// BurgerPyramid's top prize once drew the hero at full size over the page's buttons and the floor
// below, and the golden Dozedove's preview out of its panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class PrizeHeroFitTest : public UITest {
protected:
    PrizeHeroFitTest() { LoadTemplateFoldersOnce({"events"}); }
};

constexpr float kSlack = 1.0f;

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

engine::Rect WorldRectOf(engine::Node* node) {
    return node->GetComponent<engine::RectTransform>()->WorldRect();
}

// What the display drew in a box of the given size: the box, the rig, and where the hero's feet
// (the body's pivot) stand in the rig, as fractions of its width and height.
struct Drawn {
    engine::Rect box, rig;
    engine::Vec2 feet;
};

class HeroDisplayFitTest : public UITest {
protected:
    Drawn DrawIn(engine::Vec2 size) {
        engine::Node* root =
            engine::TemplateLibrary::Main().Instantiate("HeroSkinDisplay", ui_->LayerCanvas(eUIPosition::UI));
        EXPECT_NE(root, nullptr);
        if (!root) return {};
        root->GetComponent<engine::RectTransform>()->SetSizeDelta(size);
        engine::UiLayout::RebuildNow(root);
        Drawn drawn{WorldRectOf(root), WorldRectOf(root->Find("Rig")), {}};
        const engine::Vec2 feet = root->Find("Rig/Body")->Position();
        drawn.feet = {(feet.x - drawn.rig.x) / drawn.rig.w, (feet.y - drawn.rig.y) / drawn.rig.h};
        root->DestroyImmediate();
        return drawn;
    }
};

TEST_F(HeroDisplayFitTest, TheRigFillsAnyBoxWholeCentredWithItsAspectAndFeetKept) {
    const Drawn full = DrawIn({520, 520});
    EXPECT_NEAR(full.rig.w, full.box.w, kSlack) << "at its own size the rig is drawn as it was made";
    EXPECT_NEAR(full.rig.h, full.box.h, kSlack);
    for (engine::Vec2 size : {engine::Vec2{187, 187}, {90, 90}, {800, 800}, {600, 300}, {240, 480}}) {
        const Drawn drawn = DrawIn(size);
        const std::string box = std::to_string(int(size.x)) + " x " + std::to_string(int(size.y));
        EXPECT_TRUE(Inside(drawn.rig, drawn.box))
            << box << ": the hero spans " << drawn.rig.w << " x " << drawn.rig.h;
        EXPECT_NEAR(std::max(drawn.rig.w / drawn.box.w, drawn.rig.h / drawn.box.h), 1, 0.01) << box;
        EXPECT_NEAR(drawn.rig.w / drawn.rig.h, full.rig.w / full.rig.h, 0.01) << box;
        EXPECT_NEAR(drawn.rig.Center().x, drawn.box.Center().x, kSlack) << box;
        EXPECT_NEAR(drawn.rig.Center().y, drawn.box.Center().y, kSlack) << box;
        EXPECT_NEAR(drawn.feet.x, full.feet.x, 0.01) << box;
        EXPECT_NEAR(drawn.feet.y, full.feet.y, 0.01) << box;
    }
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
        const engine::Rect drawn = WorldRectOf(rig);
        const engine::Rect room = WorldRectOf(box);
        EXPECT_TRUE(Inside(drawn, room)) << host.templateName << ": the hero spans " << drawn.w << " x "
                                         << drawn.h << " in a box of " << room.w << " x " << room.h;
        root->DestroyImmediate();
    }
}

}  // namespace
}  // namespace cb::testing
