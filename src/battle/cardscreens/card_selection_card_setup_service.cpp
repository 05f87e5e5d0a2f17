#include "battle/cardscreens/card_selection_card_setup_service.h"

#include "battle/cardscreens/card_choice_lucky_ui.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_selection_animation_service.h"
#include "engine/scene/node.h"

#include <algorithm>

namespace cb {

void CardSelectionCardSetupService::SetupNormalCards(const std::vector<const CardDataSO*>& offer, int first,
                                                     int last) {
    if (offer.empty()) return;
    for (const engine::Ref<CardChoiceUI>& card : _cards) {
        if (!card) continue;
        card->ResetToInitialState();
        card->GetNode()->SetActive(false);
    }
    if (last < first) return;
    for (int i = 0; i < static_cast<int>(offer.size()) && i <= last - first; ++i) {
        int index = first + i;
        if (index < 0 || index >= static_cast<int>(_cards.size())) continue;
        const engine::Ref<CardChoiceUI>& card = _cards[static_cast<size_t>(index)];
        if (!card || !offer[static_cast<size_t>(i)]) continue;
        card->GetNode()->SetActive(true);
        card->SetBossSelectionMode(false);
        card->SetCardData(offer[static_cast<size_t>(i)]);
        card->UpdateOriginalPosition();
        card->SetupFlipAnimation(index);
    }
    CenterShownCards(first, last);
}

void CardSelectionCardSetupService::SetupEliteCards(int cardCount, bool isBossKill, int first, int last) {
    for (const engine::Ref<CardChoiceUI>& card : _cards) {
        if (!card) continue;
        card->ResetToInitialState();
        card->GetNode()->SetActive(false);
    }
    if (last < first) return;
    for (int i = 0; i <= last - first; ++i) {
        int index = first + i;
        if (index < 0 || index >= static_cast<int>(_cards.size())) continue;
        const engine::Ref<CardChoiceUI>& card = _cards[static_cast<size_t>(index)];
        if (!card) continue;
        bool shown = i < cardCount;
        card->GetNode()->SetActive(shown);
        if (!shown) continue;
        card->SetBossSelectionMode(isBossKill);
        card->SetFlippedState(nullptr, index);
        card->UpdateOriginalPosition();
        EnsureGroup(card->GetNode());
    }
    CenterShownCards(first, last);
}

void CardSelectionCardSetupService::CenterShownCards(int first, int last) {
    std::vector<CardChoiceUI*> shown;
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(_cards.size()); ++i) {
        CardChoiceUI* card = _cards[static_cast<size_t>(i)].Get();
        if (!card) continue;
        _layoutX.try_emplace(card, CardPlace::Get(card->GetNode()).x);
        if (card->GetNode()->ActiveSelf()) shown.push_back(card);
    }
    if (shown.empty()) return;
    float middle = (_layoutX[shown.front()] + _layoutX[shown.back()]) / 2;
    float rowMiddle = 0;
    int counted = 0;
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(_cards.size()); ++i)
        if (CardChoiceUI* card = _cards[static_cast<size_t>(i)].Get()) {
            rowMiddle += _layoutX[card];
            ++counted;
        }
    rowMiddle /= static_cast<float>(counted);
    for (CardChoiceUI* card : shown) {
        engine::Vec2 place = CardPlace::Get(card->GetNode());
        CardPlace::Set(card->GetNode(), {_layoutX[card] - middle + rowMiddle, place.y});
        card->UpdateOriginalPosition();
    }
}

void CardSelectionCardSetupService::SetupLuckyCards(int cardCount, bool) {
    for (const engine::Ref<CardChoiceLuckyUI>& card : _luckyCards) {
        if (!card) continue;
        card->ResetToInitialState();
        card->GetNode()->SetActive(false);
    }
    for (int i = 0; i < kLuckyCardCount && i < static_cast<int>(_luckyCards.size()); ++i) {
        const engine::Ref<CardChoiceLuckyUI>& card = _luckyCards[static_cast<size_t>(i)];
        if (!card) continue;
        bool shown = i < cardCount;
        card->GetNode()->SetActive(shown);
        if (!shown) continue;
        card->SetFlippedState(nullptr, i);
        card->UpdateOriginalPosition();
        EnsureGroup(card->GetNode());
    }
}

}  // namespace cb
