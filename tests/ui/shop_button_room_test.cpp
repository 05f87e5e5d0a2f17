// A shop button's price stands clear of its currency's icon beside it: the hatch buttons' digits
// began under the capsule ("10" read as a capsule and a 0).
#include <gtest/gtest.h>

#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "support/game_templates.h"
#include "support/text_layout_of.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/shop_button_component.h"

namespace cb::testing {
namespace {

class ShopButtonRoomTest : public UITest {
protected:
    ShopButtonRoomTest() { LoadTemplateFoldersOnce({"ui"}); }
};

TEST_F(ShopButtonRoomTest, ThePriceBeginsClearOfItsCurrencysIcon) {
    engine::Node* root =
        engine::TemplateLibrary::Main().Instantiate("ShopButton", ui_->LayerCanvas(eUIPosition::Popup));
    ASSERT_NE(root, nullptr);
    root->SetActive(true);
    engine::UiLayout::RebuildNow(root);
    auto* button = root->GetComponent<ShopButtonComponent>();
    ASSERT_TRUE(button && button->_costText && button->_currencyIconButton);
    const engine::Rect icon =
        button->_currencyIconButton->GetNode()->GetComponent<engine::RectTransform>()->WorldRect();
    for (const char* price : {"1", "10", "1000"}) {
        const engine::Rect drawn = DrawnRect(*button->_costText, LayoutIn(*button->_costText, price));
        EXPECT_GE(drawn.x, icon.x + icon.w) << price;
    }
    root->DestroyImmediate();
}

}  // namespace
}  // namespace cb::testing
