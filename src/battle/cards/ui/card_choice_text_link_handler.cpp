/*
 * Splits a tap on a card's description in two. OnPointerClick asks the label for a link under the
 * pointer: with none it emits the card button's click, otherwise it looks the keyword up and shows
 * the tooltip at the tapped point. Without a text component a click is ignored.
 */
#include "battle/cards/ui/card_choice_text_link_handler.h"

#include "battle/cards/card_links.h"
#include "battle/cards/ui/keyword_tooltip_ui.h"
#include "core/managers/managers.h"
#include "core/text/keyword_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/text/text_label.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(CardChoiceTextLinkHandler, "_text", "_targetButton");

void CardChoiceTextLinkHandler::Awake() {
    if (!_text) _text = engine::Ref<engine::UiText>(GetNode()->GetComponent<engine::UiText>());
    if (_text) _text->raycastTarget = true;
    // A button set beforehand wins; only an empty reference is filled by asking CardLinks.
    if (!_targetButton)
        if (engine::Button* button = CardLinks::Current().CardChoiceButtonAbove(GetNode()))
            _targetButton = engine::Ref<engine::Button>(button);
}

void CardChoiceTextLinkHandler::OnPointerClick(engine::PointerEvent& e) {
    if (!_text) return;
    // Canvases draw in canvas units, so the pointer's point is the text's world point.
    const std::string* link = _text->Label()->LinkAt(e.position);
    if (!link) {
        HandleTextClick();
        return;
    }
    // A keyword tap must not also count as a click on the card.
    e.eligibleForClick = false;
    HandleLinkClick(*link, e.position);
}

void CardChoiceTextLinkHandler::HandleTextClick() {
    if (_targetButton && _targetButton->IsInteractable()) _targetButton->onClick.Emit();
}

void CardChoiceTextLinkHandler::HandleLinkClick(const std::string& keyword, engine::Vec2 position) {
    if (!Managers::Instance()) return;
    auto keywords = Managers::Find<KeywordManager>();
    auto ui = UIManager::Find();
    if (!keywords || !ui) return;
    const KeywordDataSO* entry = keywords->TryGetKeyword(keyword);
    // An unknown keyword opens nothing, and the tap has been used up all the same.
    if (!entry) return;
    if (auto* tooltip = ui->Show<KeywordTooltipUI>({entry, position}))
        tooltip->SetContentAndScreenPosition(entry, position);
}

}  // namespace cb
