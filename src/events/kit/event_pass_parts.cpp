/*
 * Draws the shared parts of a pass screen from plain values, without reading the pass itself.
 * Gauge and picture helpers change the nodes they are given, tolerating absent ones. The popup
 * helpers go through the screen registry or the UI manager, and the scroll helper measures world
 * rectangles after a forced layout.
 */
#include "events/kit/event_pass_parts.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "player/currency/currency_families.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb::event_kit {

void ShowPart(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void ApplyPassGauge(const PassGaugeParts& parts, int32_t rowLevel, int32_t playerLevel, int32_t maxLevel) {
    // The top half fills on reaching the row's level, the bottom half only on passing it. At
    // player level 3, row 2 has both halves filled, row 3 only the top and row 4 neither.
    bool topShown = true, topFill = playerLevel >= rowLevel, bottomShown = true,
         bottomFill = playerLevel > rowLevel;
    // The first row is tested before the last, so in a pass of one level it keeps its bottom half.
    // A maximum of 0 means no last row is known.
    if (rowLevel == 1) {
        topShown = topFill = false;
        bottomFill = playerLevel > 1;
    } else if (maxLevel > 0 && rowLevel == maxLevel) {
        bottomShown = bottomFill = false;
    }
    ShowPart(parts.topBackground, topShown);
    ShowPart(parts.topFill, topFill);
    ShowPart(parts.bottomBackground, bottomShown);
    ShowPart(parts.bottomFill, bottomFill);
    if (!parts.levelBoxLock || !parts.levelBoxUnlock) return;
    ShowPart(parts.levelBoxLock, playerLevel < rowLevel);
    ShowPart(parts.levelBoxUnlock, playerLevel >= rowLevel);
}

bool GivesSomething(ECurrencyType type, int32_t amount) { return type != ECurrencyType::None && amount > 0; }

void SetCurrencyPictures(engine::UiImage* icon, engine::UiImage* frame, ECurrencyType type) {
    const CurrencyDataSO* data = ItemDisplayComponent::LoadCurrencyData(type);
    if (!data) return;
    if (icon && !data->iconPath.empty())
        if (auto sprite = ResourceUtility::LoadSprite(data->iconPath)) {
            icon->SetSprite(sprite->path);
            // White removes any tint left on the image. When the sprite fails to load, picture and
            // colour both stay as they were.
            icon->color = engine::Color::White();
        }
    if (frame)
        if (auto sprite =
                ResourceUtility::LoadSprite(ResourceUtility::GetChipRarityFramePath(data->rarity))) {
            frame->SetSprite(sprite->path);
            frame->color = engine::Color::White();
        }
}

void ShowRewardDetail(ECurrencyType type, int32_t amount) {
    ScreenRegistry::ShowByName(IsSkinBoxType(type) ? "SkinBoxDetailPopupUI" : "ItemDetailPopupUI",
                               UIParams{type, static_cast<int>(amount)});
}

void ShowPassRewardsObtained(const PassRewards& rewards) {
    if (rewards.empty()) return;
    auto ui = UIManager::Find();
    // No UI manager or no popup means no display; the rewards themselves are not touched here.
    if (auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr)
        popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("reward_obtained"),
                                         UIText::Get("reward_obtained_desc"), nullptr);
}

void ScrollRowToTop(engine::ScrollView& scroll, engine::Node& row) {
    if (!scroll.content) return;
    // Rows just added or resized have no final rectangles until the layout runs, and the
    // measurements below depend on them.
    engine::UiLayout::RebuildNow(scroll.content->GetNode());
    auto* viewport =
        scroll.viewport ? scroll.viewport.Get() : scroll.GetNode()->GetComponent<engine::RectTransform>();
    auto* rowRect = row.GetComponent<engine::RectTransform>();
    if (!viewport || !rowRect) return;
    const engine::Rect content = scroll.content->WorldRect();
    const float scrollable = content.h - viewport->WorldRect().h;
    // Returning here also keeps the clamp's range valid and the division below away from zero.
    if (scrollable <= 0) {
        scroll.SetNormalizedPosition(1, 1);
        return;
    }
    // The vertical position is 1 at the top and 0 at the bottom. With content 1000 high and a
    // viewport of 400, 600 can scroll: a row 150 below the top gives 0.75, and one 900 below is
    // clamped to 600 and gives 0.
    const float offset = std::clamp(content.Top() - rowRect->WorldRect().Top(), 0.0f, scrollable);
    scroll.SetNormalizedPosition(1, 1 - offset / scrollable);
}

}  // namespace cb::event_kit
