// The unit detail popup opens over the unit setup, whose currency strip shows through the dim: the
// detail's own strip stands exactly over it, so that one strip shows, not two a little apart.
#include <gtest/gtest.h>

#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class VanguardUnitPopupsStripTest : public UITest {
protected:
    VanguardUnitPopupsStripTest() { LoadTemplateFoldersOnce({"chips", "cards", "vanguard"}); }

    engine::Rect StripOf(const char* popup) {
        engine::Node* root =
            engine::TemplateLibrary::Main().Instantiate(popup, ui_->LayerCanvas(eUIPosition::Popup));
        EXPECT_NE(root, nullptr) << popup;
        if (!root) return {};
        engine::UiLayout::RebuildNow(root);
        engine::Node* strip = root->FindDescendant("TopCurrencyBox");
        EXPECT_NE(strip, nullptr) << popup;
        const engine::Rect rect =
            strip ? strip->GetComponent<engine::RectTransform>()->WorldRect() : engine::Rect{};
        root->DestroyImmediate();
        return rect;
    }
};

TEST_F(VanguardUnitPopupsStripTest, TheDetailsStripCoversTheSetupsStrip) {
    const engine::Rect setup = StripOf("VanguardUnitSetupPopup");
    const engine::Rect detail = StripOf("VanguardUnitDetailPopup");
    EXPECT_NEAR(detail.x, setup.x, 0.5f);
    EXPECT_NEAR(detail.y, setup.y, 0.5f);
    EXPECT_NEAR(detail.w, setup.w, 0.5f);
    EXPECT_NEAR(detail.h, setup.h, 0.5f);
}

}  // namespace
}  // namespace cb::testing
