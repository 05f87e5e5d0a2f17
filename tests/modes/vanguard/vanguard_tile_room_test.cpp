// Where the duel screens' small widgets put their words: a unit tile's name stands inside the
// tile's outline (it ran over the bottom edge), and the chaos medals of the top tier stand centred
// where the stars stand, however wide a screen makes the medal row (the standing popup's pressed
// them against its left edge).
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// The tile sprite's outline, and the room a word keeps from it.
constexpr float kOutline = 8;

class VanguardTileRoomTest : public UITest {
protected:
    VanguardTileRoomTest() { LoadTemplateFoldersOnce({"chips", "cards", "vanguard"}); }

    engine::Node* Build(const char* name) {
        engine::Node* root =
            engine::TemplateLibrary::Main().Instantiate(name, ui_->LayerCanvas(eUIPosition::Popup));
        EXPECT_NE(root, nullptr) << name;
        if (root) engine::UiLayout::RebuildNow(root);
        return root;
    }
    static engine::Rect RectOf(const engine::Node* node) {
        return node ? node->GetComponent<engine::RectTransform>()->WorldRect() : engine::Rect{};
    }
};

TEST_F(VanguardTileRoomTest, AUnitTilesNameStandsInsideItsOutline) {
    engine::Node* tile = Build("VanguardUnitIconSlot");
    ASSERT_NE(tile, nullptr);
    const engine::Rect room = RectOf(tile);
    const engine::Rect name = RectOf(tile->Find("Name"));
    const engine::Rect icon = RectOf(tile->Find("Icon"));
    EXPECT_GE(name.Left(), room.Left() + kOutline);
    EXPECT_LE(name.Right(), room.Right() - kOutline);
    EXPECT_GE(name.Bottom(), room.Bottom() + kOutline);
    EXPECT_GE(icon.Bottom(), name.Top() - 1) << "the picture stands over the name, not behind it";
    tile->DestroyImmediate();
}

TEST_F(VanguardTileRoomTest, TheChaosMedalsStandCentredInAWideRow) {
    engine::Node* panel = Build("VanguardMedalPanel");
    ASSERT_NE(panel, nullptr);
    panel->GetComponent<engine::RectTransform>()->SetSizeDelta({1100, 80});
    engine::Node* chaos = panel->Find("Chaos");
    ASSERT_NE(chaos, nullptr);
    chaos->SetActive(true);
    panel->FindDescendant("Count")->GetComponent<engine::UiText>()->SetText("x100");
    engine::UiLayout::RebuildNow(panel);
    const engine::Rect row = RectOf(panel);
    const engine::Rect line = RectOf(chaos->Find("Line"));
    EXPECT_GT(line.w, 70.0f) << "the coin and its count";
    EXPECT_NEAR(line.x + line.w / 2, row.x + row.w / 2, 1.0f);
    const engine::Rect count = RectOf(panel->FindDescendant("Count"));
    EXPECT_LE(count.Right(), line.Right() + 0.5f);
    panel->DestroyImmediate();
}

}  // namespace
}  // namespace cb::testing
