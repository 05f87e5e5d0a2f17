/*
 * Helpers shared by roulette wheel screens: they dim the spin buttons, attach the badge, check and
 * collect skin choices, add up spin results and show what was granted. They keep no state of their
 * own and work on what the caller passes in. The slot lists must hold no null pointers, since
 * slots are used untested.
 */
#include "events/kit/ticket_wheel_parts.h"

#include "engine/scene/node.h"
#include "engine/ui/ui_image.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb::TicketWheel {

void ShowSpinning(bool spinning, const engine::Ref<engine::Button>& single,
                  const engine::Ref<engine::Button>& multi, const engine::Ref<engine::UiImage>& singleImage,
                  const engine::Ref<engine::UiImage>& multiImage) {
    // Loops over pointers to the references, which avoids copying them; a button or image the
    // layout lacks is skipped.
    for (const auto* button : {&single, &multi})
        if (*button) (*button)->SetInteractable(!spinning);
    for (const auto* image : {&singleImage, &multiImage})
        if (*image) (*image)->color = spinning ? kDimColor : kNormalColor;
}

void AttachSpinBadge(engine::Ref<RedDotComponent>& badge, engine::Node* parent, const std::string& nodeId) {
    if (!parent) return;
    badge = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(parent));
    if (badge) badge->SetNodeID(nodeId);
}

TicketSlotItemUI* FirstSlotWithoutChoice(const std::vector<TicketSlotItemUI*>& slots) {
    // Goes by the list's order, so the caller's ordering decides which slot is asked for first.
    for (TicketSlotItemUI* slot : slots)
        if (slot->IsSkinBox() && !slot->HasSelection()) return slot;
    return nullptr;
}

void HighlightSlotsWithoutChoice(const std::vector<TicketSlotItemUI*>& slots) {
    // Adds highlights but removes none; a slot chosen since the last call stays lit until
    // HideHighlights.
    for (TicketSlotItemUI* slot : slots)
        if (slot->IsSkinBox() && !slot->HasSelection()) slot->ShowHighlight();
}

void HideHighlights(const std::vector<TicketSlotItemUI*>& slots) {
    for (TicketSlotItemUI* slot : slots) slot->HideHighlight();
}

RouletteSkinChoices SkinChoicesOf(const std::vector<TicketSlotItemUI*>& slots) {
    RouletteSkinChoices choices;
    for (const TicketSlotItemUI* slot : slots)
        if (slot->IsSkinBox() && slot->GetSelectedSkin() != ECurrencyType::None)
            choices[slot->SlotIndex()] = slot->GetSelectedSkin();
    return choices;
}

SpinHaul SumSpins(const std::vector<RouletteSpinResult>& results) {
    SpinHaul haul;
    for (const RouletteSpinResult& result : results) {
        // A failed result has no granted rewards, so adding it would put its default None currency
        // into the haul with amount 0. Spins of 100, a failure and 50 of one currency sum to 150.
        if (!result.Success) continue;
        AddSpinRewards(haul.rewards, result);
        haul.chips.insert(haul.chips.end(), result.GeneratedChips.begin(), result.GeneratedChips.end());
        haul.equipment.insert(haul.equipment.end(), result.GeneratedEquipments.begin(),
                              result.GeneratedEquipments.end());
    }
    return haul;
}

bool ShowGranted(const RouletteObtained& rewards, const RouletteChips& chips,
                 const RouletteEquipment& equipment, std::string title, std::string description,
                 UIAction onClose) {
    auto ui = UIManager::Find();
    auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    // On false the popup never took onClose, so it won't run and the caller has to carry on by
    // itself.
    if (!popup) return false;
    if (!chips.empty() || !equipment.empty())
        popup->ShowAlreadyClaimedRewards(rewards, chips, equipment, std::move(title), std::move(description),
                                         std::move(onClose));
    else
        popup->ShowAlreadyClaimedRewards(rewards, std::move(title), std::move(description),
                                         std::move(onClose));
    return true;
}

}  // namespace cb::TicketWheel
