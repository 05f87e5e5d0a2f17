#include "ui/popups/toast_place.h"

#include <algorithm>
#include <tuple>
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
// The shared ribbon that holds a popup's title, as the popups name it.
constexpr std::string_view kRibbonName = "TitleBar";
// A screen names the hero's power "Power" and its caption "PowerCaption"; the hero screen's box
// stands where a toast does, and the combat power toast that counts its change, fading in and out
// over the box's own count, showed two figures at once.
constexpr std::string_view kPowerNames[] = {"Power", "PowerCaption"};
// A skin tab names the skin it shows "SkinName", and its rank-up panel the head of its columns
// "RankHeading"; both stand where a toast does, and the toast of a rank-up or an equip hid the
// name of the skin, or the heads of the ranks that the panel compares.
constexpr std::string_view kSkinNames[] = {"SkinName", "RankHeading"};
// A mode's lobby names the boss it shows "BossName" and its figure "BossFigure": the punch king's
// stand where a toast does, and the day's tickets toasted at its opening hid the day's boss.
constexpr std::string_view kBossNames[] = {"BossName", "BossFigure"};
// The toast's pill keeps this far above the title it clears.
constexpr float kGapOverTitle = 24;
// The pill keeps clear of a power figure and its caption from the lowest point of its entrance,
// which slides up to its place.
constexpr float kGapOverPower = 36;
// A screen names its panel "Panel". The workshop's hides the hero screen's power box, and the
// combat power toast of every enhance, keeping clear of that box, stood over the workshop's name of
// the slot enhanced.
constexpr std::string_view kPanelName = "Panel";

// Screens are drawn by their layers' ranks, and within a layer in their order on its canvas.
bool DrawnOver(const UIBase& over, const UIBase& under) {
    auto order = [](const UIBase& screen) {
        return std::make_tuple(UIManager::GetUIRenderRank(screen.uiPosition),
                               screen.GetNode()->SiblingIndex());
    };
    return order(over) > order(under);
}

bool SameScreens(const std::vector<UIBase*>& open, const std::vector<engine::Ref<UIBase>>& known) {
    if (open.size() != known.size()) return false;
    for (size_t i = 0; i < open.size(); ++i)
        if (known[i].Get() != open[i]) return false;
    return true;
}

}  // namespace

void PlacesToClear::Follow(UIManager& screens) {
    const std::vector<UIBase*> open = screens.LiveOpenScreens();
    if (SameScreens(open, _screens)) return;
    _screens.assign(open.begin(), open.end());
    _places.clear();
    auto keepOne = [&](const UIBase& screen, engine::Node* node, float gap) {
        Place place{node, gap, {}};
        for (UIBase* other : open)
            if (other != &screen && DrawnOver(*other, screen))
                if (engine::Node* panel = other->GetNode()->FindDescendant(kPanelName))
                    place.coveredBy.emplace_back(panel);
        _places.push_back(std::move(place));
    };
    auto keep = [&](const UIBase& screen, std::string_view name, float gap) {
        if (engine::Node* node = screen.GetNode()->FindDescendant(name)) keepOne(screen, node, gap);
    };
    // A popup's own small panels (the punch king's and the horde's purchase) come up over it with a
    // ribbon and a title of their own, besides the popup's, which is found first.
    auto keepRibbonTitles = [&](const UIBase& screen) {
        engine::Node* first = screen.GetNode()->FindDescendant(kTitleName);
        std::vector<engine::Node*> pending{screen.GetNode()};
        while (!pending.empty()) {
            engine::Node* node = pending.back();
            pending.pop_back();
            for (engine::Node* child : node->Children()) {
                if (child != first && child->Name() == kTitleName && node->Name() == kRibbonName)
                    keepOne(screen, child, kGapOverTitle);
                pending.push_back(child);
            }
        }
    };
    // A popup opened over another dims it: the player reads the front one, and a toast kept clear of
    // every title behind it as well climbed to the screen's top edge.
    auto frontPopup = [&](const UIBase& screen) {
        return std::none_of(open.begin(), open.end(), [&](const UIBase* other) {
            return other != &screen && other->uiPosition == eUIPosition::Popup && DrawnOver(*other, screen);
        });
    };
    for (UIBase* screen : open) {
        if (screen->uiPosition == eUIPosition::Popup && frontPopup(*screen)) {
            keep(*screen, kTitleName, kGapOverTitle);
            keepRibbonTitles(*screen);
        }
        for (std::string_view name : kPowerNames) keep(*screen, name, kGapOverPower);
        for (std::string_view name : kSkinNames) keep(*screen, name, kGapOverPower);
        for (std::string_view name : kBossNames) keep(*screen, name, kGapOverTitle);
    }
}

// Read where the panels stand now: a popup that grows in hides what lies under it once grown.
bool PlacesToClear::Hidden(const Place& place) const {
    const engine::Rect area = place.node->GetComponent<engine::RectTransform>()->WorldRect();
    for (const engine::Ref<engine::Node>& panel : place.coveredBy) {
        if (!panel || !panel->ActiveInHierarchy()) continue;
        const auto* rect = panel->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::Rect over = rect->WorldRect();
        if (over.Contains({area.x, area.y}) && over.Contains({area.Right(), area.Top()})) return true;
    }
    return false;
}

float PlacesToClear::BottomClearOf(const engine::Rect& toast) const {
    // Rising over one may bring the pill onto another that lies higher.
    float bottom = toast.Bottom();
    for (bool rose = true; rose;) {
        rose = false;
        for (const Place& place : _places) {
            if (!place.node || !place.node->ActiveInHierarchy()) continue;
            const auto* rect = place.node->GetComponent<engine::RectTransform>();
            if (!rect || Hidden(place)) continue;
            const engine::Rect area = rect->WorldRect();
            const engine::Rect moved{toast.x, bottom, toast.w, toast.h};
            if (!moved.Overlaps(area)) continue;
            bottom = area.Top() + place.gap;
            rose = true;
        }
    }
    return bottom;
}

}  // namespace cb
