/*
 * Fills one drop-rate entry. The two UseSlot overloads differ only in whether the tier box is
 * shown, and both pass through Fill, which sets the pictures and the share and then turns the node
 * on.
 */
#include "ui/popups/detail/item_drop_rate_slot.h"

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(ItemDropRateSlot, "_tierBox", "_tierText");

void ItemDropRateSlot::UseSlot(const std::string& iconPath, float dropRate, EChipRarityType rarity) {
    // A slot last used for equipment may still show its tier, so the box is hidden here rather
    // than assumed to be off.
    if (_tierBox) _tierBox->SetActive(false);
    Fill(iconPath, dropRate, rarity);
}

void ItemDropRateSlot::UseSlot(int tier, const std::string& iconPath, float dropRate,
                               EChipRarityType rarity) {
    if (_tierText) _tierText->SetText(UIText::Format("equipment_tier", {std::to_string(tier)}));
    if (_tierBox) _tierBox->SetActive(true);
    Fill(iconPath, dropRate, rarity);
}

void ItemDropRateSlot::Fill(const std::string& iconPath, float dropRate, EChipRarityType rarity) {
    if (_icon)
        if (auto sprite = ResourceUtility::LoadSprite(iconPath)) _icon->SetSprite(sprite->path);
    // The rate comes in as a fraction of one: 0.125 is shown as 12.50%.
    if (_dropRateText) _dropRateText->SetText(engine::Compose("{0:F2}%", dropRate * 100.0f));
    if (_rarityBackground)
        if (auto frame = ResourceUtility::LoadSprite(ResourceUtility::GetChipRarityFramePath(rarity)))
            _rarityBackground->SetSprite(frame->path);
    GetNode()->SetActive(true);
}

}  // namespace cb
