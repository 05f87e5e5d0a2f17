#include "ui/popups/toast_place.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_manager.h"

namespace cb {
namespace {

// A popup names its heading "Title"; a small popup's stands where a toast does (the coupon's, the
// account deletion's, the guide quest's), and a reply toasted over it hid the popup's name.
constexpr std::string_view kTitleName = "Title";
// The toast's pill keeps this far above the title it clears.
constexpr float kGapOverTitle = 24;

}  // namespace

float ToastBottomClearOfPopupTitles(UIManager& screens, const engine::Rect& toast) {
    float bottom = toast.Bottom();
    for (UIBase* screen : screens.LiveOpenScreens()) {
        if (screen->uiPosition != eUIPosition::Popup) continue;
        const engine::Node* title = screen->GetNode()->FindDescendant(kTitleName);
        if (!title || !title->ActiveInHierarchy()) continue;
        const auto* rect = title->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::Rect heading = rect->WorldRect();
        const engine::Rect moved{toast.x, bottom, toast.w, toast.h};
        if (moved.Overlaps(heading)) bottom = std::max(bottom, heading.Top() + kGapOverTitle);
    }
    return bottom;
}

}  // namespace cb
