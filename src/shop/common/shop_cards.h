// The shop sections' lists: one card a row, made from the section's card template under its
// container, and destroyed with the list.
#pragma once
#include <string_view>
#include <vector>

#include "engine/object/ref.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"

namespace cb {

// A card made from the template, or null (nothing left behind) when it lacks the component.
template <class Card>
Card* MakeShopCard(std::string_view cardTemplate, engine::Node* container) {
    if (cardTemplate.empty() || !container) return nullptr;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(cardTemplate, container);
    if (!node) return nullptr;
    Card* card = node->GetComponent<Card>();
    if (!card) node->Destroy();
    return card;
}

template <class Card>
void DestroyShopCards(std::vector<engine::Ref<Card>>& cards) {
    for (engine::Ref<Card>& card : cards)
        if (card) card->GetNode()->Destroy();
    cards.clear();
}

}  // namespace cb
