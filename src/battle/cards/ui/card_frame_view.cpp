/*
 * Shows the frame that fits a card's type and hides the other three. ApplyTo lets a component
 * inside a slot reach the slot's view by walking up its parents, then SetFrame does the switching.
 */
#include "battle/cards/ui/card_frame_view.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(CardFrameView, "_normalFrame", "_chainFrame", "_comboFrame", "_promotionFrame");

void CardFrameView::SetActiveSafe(engine::Node* node, bool active) {
    if (node && node->ActiveSelf() != active) node->SetActive(active);
}

void CardFrameView::SetFrame(ECardType cardType) {
    // Hiding all first means an empty reference for the chosen type leaves the slot with no frame.
    for (engine::Node* frame :
         {_normalFrame.Get(), _chainFrame.Get(), _comboFrame.Get(), _promotionFrame.Get()})
        SetActiveSafe(frame, false);
    switch (cardType) {
        case ECardType::Chain:
            SetActiveSafe(_chainFrame.Get(), true);
            break;
        case ECardType::Promotion:
            SetActiveSafe(_promotionFrame.Get(), true);
            break;
        case ECardType::Combo:
            SetActiveSafe(_comboFrame.Get(), true);
            break;
        // Common and spawn cards use the normal frame.
        default:
            SetActiveSafe(_normalFrame.Get(), true);
            break;
    }
}

void CardFrameView::ApplyTo(const engine::Component* slotChild, ECardType cardType) {
    if (!slotChild) return;
    // With no view up to the root, nothing changes.
    for (engine::Node* node = slotChild->GetNode(); node; node = node->Parent())
        if (auto* view = node->GetComponent<CardFrameView>()) {
            view->SetFrame(cardType);
            return;
        }
}

}  // namespace cb
