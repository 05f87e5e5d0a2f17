#include "ui/popups/toast_place.h"

#include <algorithm>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_manager.h"

namespace cb {
namespace {

// A popup names its heading "Title"; a small popup's stands where a toast does (the coupon's, the
// account deletion's, the guide quest's), and a reply toasted over it hid the popup's name.
constexpr std::string_view kTitleName = "Title";
// A screen names the hero's power "Power" and its caption "PowerCaption"; the hero screen's box
// stands where a toast does, and the combat power toast that counts its change, fading in and out
// over the box's own count, showed two figures at once.
constexpr std::string_view kPowerNames[] = {"Power", "PowerCaption"};
// The toast's pill keeps this far above the title it clears.
constexpr float kGapOverTitle = 24;
// The pill keeps clear of a power figure and its caption from the lowest point of its entrance,
// which slides up to its place.
constexpr float kGapOverPower = 36;

struct Covered {
    engine::Rect area;
    float gap;
};

void NoteShown(const UIBase& screen, std::string_view name, float gap, std::vector<Covered>& covered) {
    const engine::Node* node = screen.GetNode()->FindDescendant(name);
    if (!node || !node->ActiveInHierarchy()) return;
    if (const auto* rect = node->GetComponent<engine::RectTransform>())
        covered.push_back({rect->WorldRect(), gap});
}

}  // namespace

float ToastBottomClearOfTitlesAndPower(UIManager& screens, const engine::Rect& toast) {
    std::vector<Covered> covered;
    for (UIBase* screen : screens.LiveOpenScreens()) {
        if (screen->uiPosition == eUIPosition::Popup) NoteShown(*screen, kTitleName, kGapOverTitle, covered);
        for (std::string_view name : kPowerNames) NoteShown(*screen, name, kGapOverPower, covered);
    }
    // Rising over one may bring the pill onto another that lies higher.
    float bottom = toast.Bottom();
    for (bool rose = true; rose;) {
        rose = false;
        for (const Covered& each : covered) {
            const engine::Rect moved{toast.x, bottom, toast.w, toast.h};
            if (!moved.Overlaps(each.area)) continue;
            bottom = each.area.Top() + each.gap;
            rose = true;
        }
    }
    return bottom;
}

}  // namespace cb
