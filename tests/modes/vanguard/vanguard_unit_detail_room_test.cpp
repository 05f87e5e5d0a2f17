// The unit detail popup's room, as its layout places it. It opens over the unit setup, whose
// currency strip shows through the dim: its own strip stands exactly over that one, so that one
// strip shows, not two a little apart. A socket's label keeps clear of its socket's outline: wider,
// the hero's four "Can't be equipped here" ran into one another, then up to their edges.
#include <gtest/gtest.h>

#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// The socket sprite's outline and the room a word keeps from it.
constexpr float kSocketMargin = 24;

class VanguardUnitDetailRoomTest : public UITest {
protected:
    VanguardUnitDetailRoomTest() { LoadTemplateFoldersOnce({"chips", "cards", "vanguard"}); }

    engine::Node* Build(const char* popup) {
        engine::Node* root =
            engine::TemplateLibrary::Main().Instantiate(popup, ui_->LayerCanvas(eUIPosition::Popup));
        EXPECT_NE(root, nullptr) << popup;
        if (root) engine::UiLayout::RebuildNow(root);
        return root;
    }
    static engine::Rect RectOf(const engine::Node* node) {
        return node ? node->GetComponent<engine::RectTransform>()->WorldRect() : engine::Rect{};
    }
    engine::Rect StripOf(const char* popup) {
        engine::Node* root = Build(popup);
        if (!root) return {};
        const engine::Rect rect = RectOf(root->FindDescendant("TopCurrencyBox"));
        root->DestroyImmediate();
        return rect;
    }
};

TEST_F(VanguardUnitDetailRoomTest, TheStripCoversTheSetupsStrip) {
    const engine::Rect setup = StripOf("VanguardUnitSetupPopup");
    const engine::Rect detail = StripOf("VanguardUnitDetailPopup");
    EXPECT_GT(setup.w, 0.0f);
    EXPECT_NEAR(detail.x, setup.x, 0.5f);
    EXPECT_NEAR(detail.y, setup.y, 0.5f);
    EXPECT_NEAR(detail.w, setup.w, 0.5f);
    EXPECT_NEAR(detail.h, setup.h, 0.5f);
}

TEST_F(VanguardUnitDetailRoomTest, ASocketsLabelStaysInsideTheSocket) {
    engine::Node* root = Build("VanguardUnitDetailPopup");
    ASSERT_NE(root, nullptr);
    // at rest: the popup pops in from nothing
    root->Find("Container")->SetLocalScale({1, 1});
    engine::UiLayout::RebuildNow(root);
    for (const char* name : {"Socket1", "Socket4"}) {
        const engine::Node* socket = root->FindDescendant(name);
        ASSERT_NE(socket, nullptr) << name;
        const engine::Rect room = RectOf(socket);
        const engine::Rect label = RectOf(socket->Find("Empty/Label"));
        EXPECT_GT(label.w, 0.0f) << name;
        EXPECT_GE(label.x, room.x + kSocketMargin) << name;
        EXPECT_LE(label.x + label.w, room.x + room.w - kSocketMargin) << name;
        EXPECT_GE(label.y, room.y + kSocketMargin / 2) << name;
    }
    root->DestroyImmediate();
}

}  // namespace
}  // namespace cb::testing
