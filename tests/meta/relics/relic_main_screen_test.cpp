// The relic screen on its own templates, without a relic manager: what it holds as it is made.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/minions/minion_templates.h"
#include "meta/relics/ui/relic_main_ui.h"
#include "meta/relics/ui/relic_widgets.h"
#include "support/text_layout_of.h"
#include "ui/badges/red_dot_component.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/star_rating_component.h"

namespace cb::testing {
namespace {

class RelicMainScreenTest : public UITest {
protected:
    RelicMainScreenTest() { AddTemplateFolders({"relics"}); }
};

// The names of a tree's nodes, each with its children in brackets.
std::string Shape(const engine::Node& node) {
    std::string shape = node.Name();
    if (node.Children().empty()) return shape;
    shape += "[";
    for (const engine::Node* child : node.Children()) shape += Shape(*child) + " ";
    return shape + "]";
}

// Each grade's row holds its pool's icons, hidden, from the start: the first refresh only shows
// them, and makes more only for a grade with more relics than that. All but a row's first are
// copies of it; each, once shown, is the tree of an icon built and shown, with its parts its own.
TEST_F(RelicMainScreenTest, TheScreenIsMadeWithItsHiddenIconsInEachGradesRow) {
    auto* screen = ui_->Show<RelicMainUI>();
    ASSERT_NE(screen, nullptr);
    Frames(1);
    engine::Node* built =
        engine::TemplateLibrary::Main().Instantiate(screen->_displayPrefab, screen->GetNode());
    ASSERT_NE(built, nullptr);
    const std::string shown = Shape(*built);
    for (const engine::Ref<engine::Node>& row :
         {screen->_rareContent, screen->_epicContent, screen->_legendaryContent, screen->_mythicContent}) {
        ASSERT_TRUE(row);
        int icons = 0, active = 0;
        for (engine::Node* child : row->Children()) {
            const auto* icon = child->GetComponent<RelicDisplayComponent>();
            if (!icon) continue;
            ++icons;
            if (child->ActiveSelf()) ++active;
            child->SetActive(true);
            EXPECT_EQ(Shape(*child), shown) << row->Name() << " icon " << icons;
            const engine::Component* parts[] = {icon->_iconButton.Get(), icon->_relicNameText.Get(),
                                                icon->_relicFragmentSlider.Get(), icon->_unlockRedDot.Get()};
            for (const engine::Component* part : parts)
                EXPECT_TRUE(part && part->GetNode()->IsChildOf(child)) << row->Name() << " icon " << icons;
        }
        EXPECT_EQ(icons, RelicMainUI::POOL_PER_GRADE) << row->Name();
        EXPECT_EQ(active, 0) << row->Name();
    }
}

// Every relic's name, on one line or two in every language, stands clear of the grade's frame above
// it, the stars below and the cell's sides: two-line names filled their box, which reached from the
// frame to the stars, and set their lines against both.
TEST_F(RelicMainScreenTest, EveryRelicsNameStandsClearOfTheFrameTheStarsAndTheSides) {
    constexpr float kClear = 6;
    engine::Node* built =
        engine::TemplateLibrary::Main().Instantiate("RelicDisplay", ui_->LayerCanvas(eUIPosition::UI));
    ASSERT_NE(built, nullptr);
    engine::UiLayout::RebuildNow(built);
    auto* cell = built->GetComponent<RelicDisplayComponent>();
    ASSERT_TRUE(cell && cell->_relicNameText && cell->_gradeBackground && cell->_starOverlay &&
                cell->_iconButton);
    auto rectOf = [](const engine::Node& node) {
        return node.GetComponent<engine::RectTransform>()->WorldRect();
    };
    const engine::Rect frame = rectOf(*cell->_gradeBackground->GetNode());
    const engine::Rect stars = rectOf(*cell->_starOverlay->GetNode());
    const engine::Rect sides = rectOf(*cell->_iconButton->GetNode());
    engine::UiText& name = *cell->_relicNameText;
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string shownLanguage = fonts.Language();
    int names = 0;
    for (int id = 1001; id <= 9999; ++id) {
        const std::string key = "relic_name_" + std::to_string(id);
        for (std::string_view language : engine::kTextLanguages) {
            const std::string* text = texts.Find(key, language);
            if (!text) continue;
            ++names;
            fonts.SetLanguage(language);
            const engine::TextLayout layout = testing::LayoutIn(name, *text);
            const engine::Rect drawn = testing::DrawnRect(name, layout);
            const std::string where = std::string(language) + ": " + *text;
            EXPECT_TRUE(layout.fits && !layout.truncated) << where;
            EXPECT_FALSE(drawn.Expanded(kClear).Overlaps(frame)) << "against the frame, " << where;
            EXPECT_FALSE(drawn.Expanded(kClear).Overlaps(stars)) << "against the stars, " << where;
            EXPECT_TRUE(drawn.Left() >= sides.Left() + kClear && drawn.Right() <= sides.Right() - kClear)
                << "against the sides, " << where;
        }
    }
    fonts.SetLanguage(shownLanguage);
    EXPECT_GE(names, 200);
}

}  // namespace
}  // namespace cb::testing
