// The widget tags of the markup. Each names the components a fresh node of that tag gets; the
// attributes of the element then set their fields.
#include "engine/scene/node.h"
#include "engine/templates/tag_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_mask.h"
#include "engine/ui/ui_raw_image.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

RectTransform* Rect(Node& n) { return n.AddComponent<RectTransform>(); }

// A node in the world (enemies, shots, effects): no rectangle.
REGISTER_TEMPLATE_TAG("Object", [](Node&) {});
// A widget container: a rectangle, stretched over its parent unless told otherwise.
REGISTER_TEMPLATE_TAG("Node", [](Node& n) { Rect(n); });
REGISTER_TEMPLATE_TAG("Canvas", [](Node& n) {
    Rect(n);
    n.AddComponent<Canvas>();
});
REGISTER_TEMPLATE_TAG("Image", [](Node& n) {
    Rect(n);
    n.AddComponent<UiImage>();
});
// Shows a texture made at run time (a preview camera's).
REGISTER_TEMPLATE_TAG("RawImage", [](Node& n) {
    Rect(n);
    n.AddComponent<UiRawImage>();
});
REGISTER_TEMPLATE_TAG("Text", [](Node& n) {
    Rect(n);
    n.AddComponent<UiText>();
});
REGISTER_TEMPLATE_TAG("Group", [](Node& n) {
    Rect(n);
    n.AddComponent<UiGroup>();
});
REGISTER_TEMPLATE_TAG("Mask", [](Node& n) {
    Rect(n);
    n.AddComponent<UiMask>();
});
REGISTER_TEMPLATE_TAG("Spacer", [](Node& n) {
    Rect(n);
    auto* grow = n.AddComponent<LayoutElement>();
    grow->flexibleWidth = grow->flexibleHeight = 1;
});
// Rows and columns pack their children along themselves and stretch them across.
REGISTER_TEMPLATE_TAG("Row", [](Node& n) {
    Rect(n);
    auto* row = n.AddComponent<LinearLayout>();
    row->vertical = false;
    row->expandHeight = true;
});
REGISTER_TEMPLATE_TAG("Column", [](Node& n) {
    Rect(n);
    auto* column = n.AddComponent<LinearLayout>();
    column->vertical = true;
    column->expandWidth = true;
});
REGISTER_TEMPLATE_TAG("Grid", [](Node& n) {
    Rect(n);
    n.AddComponent<GridLayout>();
});
REGISTER_TEMPLATE_TAG("Button", [](Node& n) {
    Rect(n);
    n.AddComponent<UiImage>();
    n.AddComponent<Button>();
});
REGISTER_TEMPLATE_TAG("Toggle", [](Node& n) {
    Rect(n);
    n.AddComponent<UiImage>();
    n.AddComponent<Toggle>();
});
REGISTER_TEMPLATE_TAG("ToggleGroup", [](Node& n) {
    Rect(n);
    n.AddComponent<ToggleGroup>();
});
REGISTER_TEMPLATE_TAG("Slider", [](Node& n) {
    Rect(n);
    n.AddComponent<UiImage>();
    n.AddComponent<Slider>();
});
// The scroll view's own image takes the drags that miss every row; it is clear unless styled.
REGISTER_TEMPLATE_TAG("ScrollView", [](Node& n) {
    Rect(n);
    n.AddComponent<UiImage>()->color = Color::Clear();
    n.AddComponent<ScrollView>();
});
REGISTER_TEMPLATE_TAG("Input", [](Node& n) {
    Rect(n);
    n.AddComponent<UiImage>();
    n.AddComponent<TextInput>();
});

}  // namespace
}  // namespace engine
