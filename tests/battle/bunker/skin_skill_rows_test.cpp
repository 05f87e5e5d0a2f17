// The bunker's skin skill list on its own template: every skill's effect, in every language, reads
// whole inside its row, clear of the row's lower edge.
#include <gtest/gtest.h>

#include <string>

#include "battle/bunker/screens/bunker_skin_skill_equip_panel_ui.h"
#include "bunker_fixture.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/text/font_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "support/game_templates.h"
#include "support/text_layout_of.h"

namespace cb::testing {
namespace {

// The test opens the real panel once, takes the effect text of its first row as the measuring box,
// and lays the description of every skin row into that box in each language. Each layout must fit,
// keep a readable type size and end well above the row's lower edge. Positions mix two spaces, the
// world rectangles of the nodes and the local space of the text box, and one scale factor converts
// between them.
class SkinSkillRowsTest : public BunkerProgressTest {
protected:
    SkinSkillRowsTest() { LoadGameTemplatesOnce(); }
};

// A skill of three lines ran under the row's lower edge, the rows being shorter than the unit and
// hero skin skill rows beside which they read.
TEST_F(SkinSkillRowsTest, EverySkillsEffectReadsWholeInsideItsRow) {
    // Both limits are in the text box's own units, which is why the world distance below is
    // divided by the scale before it is compared.
    constexpr float kLeastSize = 38, kLeastRoomBelow = 24;
    // One unlocked skin gives the list the row that is measured.
    wallet->SetCurrency(ECurrencyType::bunker_legendary_a, 1);
    ASSERT_TRUE(Await(skins->UnlockSkinAsync("bunker_legendary_a")));
    engine::Node* screen = engine::Node::Create("Canvas");
    screen->AddComponent<engine::Canvas>();
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate("BunkerSkinSkillEquipPanelUI", screen);
    auto* panel = node ? node->GetComponent<BunkerSkinSkillEquipPanelUI>() : nullptr;
    ASSERT_NE(panel, nullptr);
    Frames(1);
    panel->ShowPanel();
    ASSERT_FALSE(panel->Rows().empty());
    // The rectangles read below are valid only after the layout has placed the new rows.
    engine::UiLayout::RebuildNow(screen);
    Frames(1);
    BunkerSkinSkillItemUI& row = *panel->Rows()[0];
    ASSERT_TRUE(row._skillValueText);
    engine::UiText& effect = *row._skillValueText;
    const engine::Rect rowRect = row.GetNode()->GetComponent<engine::RectTransform>()->WorldRect();
    auto* box = effect.GetNode()->GetComponent<engine::RectTransform>();
    const float scale = box->WorldRect().w / box->LocalRect().w;

    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    // The font library is shared with the other tests, so the language is put back after the loop.
    const std::string shownLanguage = fonts.Language();
    int skills = 0;
    for (std::string_view language : engine::kTextLanguages) {
        fonts.SetLanguage(language);
        for (const BunkerSkinDataSO* skin : skins->GetAllSkinsData()) {
            const std::string* written = texts.Find(skin->desc, language);
            ASSERT_NE(written, nullptr) << skin->desc;
            std::string text = *written;
            const std::string value = engine::Compose("{0:0.##}", skin->skillValue);
            // The double-braced form has to go first: "{value}" also matches inside "{{value}}",
            // and replacing it first would leave "{7}" instead of "7".
            for (const std::string_view placeholder : {"{{value}}", "{value}"})
                for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder))
                    text.replace(at, placeholder.size(), value);
            const engine::TextLayout layout = testing::LayoutIn(effect, text);
            EXPECT_TRUE(layout.fits && layout.size >= kLeastSize)
                << skin->id << " in " << language << ": " << text << " at " << layout.size;
            // The text's end is measured from the box's bottom in local units, scaled, and added
            // to the box's world bottom. At a scale of 0.5, text ending 10 units above the box's
            // bottom lies 5 world units above it.
            const float bottom =
                box->WorldRect().Bottom() + (layout.bounds.Bottom() - box->LocalRect().Bottom()) * scale;
            EXPECT_GE((bottom - rowRect.Bottom()) / scale, kLeastRoomBelow)
                << skin->id << " in " << language << ": " << text << " meets the row's lower edge";
            ++skills;
        }
    }
    fonts.SetLanguage(shownLanguage);
    // Counts pairs of skin row and language, so the test cannot pass by looping over an empty
    // table.
    EXPECT_GT(skills, 20);
}

}  // namespace
}  // namespace cb::testing
