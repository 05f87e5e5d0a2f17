// A popup's panel fitted to its list: a short list takes the empty part of the well off the panel,
// down to a least height; a list longer than the well leaves the panel whole, and scrolls.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/list_fitted_panel.h"

namespace cb::testing {
namespace {

constexpr float kFull = 2000, kLeast = 600, kRow = 200, kWellInset = 400;

// A panel of 2000 whose well is 400 shorter, holding rows of 200 with no gaps.
const std::string kPanel = R"(<Image name="Panel" anchors="center" size="1000 2000">
  <ScrollView name="Well" anchors="stretch" RectTransform.size="0 -400" horizontal="false">
    <Mask ref="viewport" anchors="stretch">
      <Column name="Rows" ref="content" anchors="top" pivot="0.5 1" fitHeight="true" controlWidth="true"
              controlHeight="true"/>
    </Mask>
  </ScrollView>
</Image>)";
const std::string kRowMarkup = R"(<Image component="LayoutElement" preferredHeight="200"/>)";

class ListFittedPanelTest : public UITest {
protected:
    ListFittedPanelTest() {
        AddScreen("FittedPanel", kPanel);
        AddScreen("FittedRow", kRowMarkup);
    }
    // The panel's height once fitted around `rows` rows.
    float FittedHeight(int rows) {
        engine::Node* panel = InstantiateOnUi("FittedPanel");
        auto* scroll = panel->GetComponentInChildren<engine::ScrollView>();
        for (int i = 0; i < rows; ++i)
            engine::TemplateLibrary::Main().Instantiate("FittedRow", scroll->content->GetNode());
        auto* rect = panel->GetComponent<engine::RectTransform>();
        list_fitted_panel::Fit(*rect, *scroll, kFull, kLeast);
        const float height = rect->LocalRect().h;
        panel->Destroy();
        return height;
    }
};

TEST_F(ListFittedPanelTest, APanelStandsAsTallAsItsListWithinItsLeastAndFullHeights) {
    EXPECT_FLOAT_EQ(FittedHeight(3), kWellInset + 3 * kRow) << "three rows in a well of eight";
    EXPECT_FLOAT_EQ(FittedHeight(1), kLeast) << "one row keeps the least height";
    EXPECT_FLOAT_EQ(FittedHeight(8), kFull) << "a full well";
    EXPECT_FLOAT_EQ(FittedHeight(12), kFull) << "a longer list scrolls in the whole panel";
}

}  // namespace
}  // namespace cb::testing
