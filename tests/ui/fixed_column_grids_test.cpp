// Grids of a fixed number of columns hold their columns whole in the width their list gives them:
// the icon and frame change popup's fifth column of icons ran 50 past its list and showed cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_base.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// Opens each profile popup for real, lays it out and compares the width its fixed-column grids
// need with the width of the scroll view around them. Both widths are taken in the grid's own
// units, so a scaled popup measures the same.
class FixedColumnGridsTest : public UITest {
protected:
    FixedColumnGridsTest() { LoadTemplateFoldersOnce({"profile"}); }
};

TEST_F(FixedColumnGridsTest, EveryColumnFitsTheWidthOfItsList) {
    for (const std::string screen : {"ProfilePopupUI", "IconFrameChangePopupUI"}) {
        UIBase* opened = ScreenRegistry::ShowByName(screen, {});
        ASSERT_NE(opened, nullptr) << screen;
        Frames(2);
        engine::UiLayout::RebuildNow(opened->GetNode());
        std::vector<engine::GridLayout*> grids;
        opened->GetNode()->GetComponentsInChildren<engine::GridLayout>(grids);
        int checked = 0;
        for (engine::GridLayout* grid : grids) {
            if (grid->constraint != engine::GridConstraint::FixedColumns) continue;
            // Gaps lie only between columns, one fewer than the columns: five of 200 with gaps of
            // 20 and no padding need 5 * 200 + 4 * 20 = 1080.
            const float needed =
                grid->padding.Along(0) + grid->count * grid->cellSize.x + (grid->count - 1) * grid->gap.x;
            auto* rect = grid->GetNode()->GetComponent<engine::RectTransform>();
            auto* list = grid->GetNode()->GetComponentInParent<engine::ScrollView>();
            ASSERT_TRUE(rect && list && list->viewport) << screen << "/" << grid->GetNode()->Name();
            // World size per local unit: a grid 1000 wide drawn 500 wide gives 0.5, so a viewport
            // 540 wide in the world offers 1080.
            const float scale = rect->WorldRect().w / rect->LocalRect().w;
            const float given = list->viewport->WorldRect().w / scale;
            EXPECT_LE(needed, given) << screen << "/" << grid->GetNode()->Name() << ": " << grid->count
                                     << " columns need " << needed << " across";
            ++checked;
        }
        // Without this a screen with no fixed-column grid would pass unchecked.
        EXPECT_GT(checked, 0) << screen;
        ui_->Hide(opened);
        Frames(2);
    }
}

}  // namespace
}  // namespace cb::testing
