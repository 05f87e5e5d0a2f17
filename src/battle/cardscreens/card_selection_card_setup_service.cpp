/*
 * Fills and places the card widgets for an offer. Each setup first resets and hides all widgets of
 * its list, then switches on those the offer needs and finally centres them. The constructor fills
 * either the normal or the lucky list, so the methods for the other list find nothing to do.
 * Positions and sizes are computed from the values remembered at a widget's first layout, not from
 * where the last offer left it, so repeated offers do not drift.
 */
#include "battle/cardscreens/card_selection_card_setup_service.h"

#include <algorithm>

#include "battle/cardscreens/card_choice_lucky_ui.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_selection_animation_service.h"
#include "engine/scene/node.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

void CardSelectionCardSetupService::SetupNormalCards(const std::vector<const CardDataSO*>& offer, int first,
                                                     int last) {
    // An empty offer changes nothing: the widgets of the previous one stay as they are, because
    // this comes before the reset.
    if (offer.empty()) return;
    for (const engine::Ref<CardChoiceUI>& card : _cards) {
        if (!card) continue;
        card->ResetToInitialState();
        card->GetNode()->SetActive(false);
    }
    if (last < first) return;
    // The shorter of offer and range decides. With first 0, last 2 and two cards, widgets 0 and 1
    // are shown and widget 2 stays hidden.
    for (int i = 0; i < static_cast<int>(offer.size()) && i <= last - first; ++i) {
        int index = first + i;
        if (index < 0 || index >= static_cast<int>(_cards.size())) continue;
        const engine::Ref<CardChoiceUI>& card = _cards[static_cast<size_t>(index)];
        // A null card leaves its own widget hidden; the later cards keep their widgets instead of
        // moving up.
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
        // Counted from the start of the range, not from widget 0. A cardCount of 0 leaves them all
        // hidden, unlike an empty normal offer.
        bool shown = i < cardCount;
        card->GetNode()->SetActive(shown);
        if (!shown) continue;
        card->SetBossSelectionMode(isBossKill);
        // No card is assigned yet, only the widget's index in the whole list.
        card->SetFlippedState(nullptr, index);
        card->UpdateOriginalPosition();
        UiTweens::GroupOf(card->GetNode());
    }
    CenterShownCards(first, last);
}

void CardSelectionCardSetupService::CenterShownCards(int first, int last) {
    std::vector<CardChoiceUI*> range;
    // Hidden widgets are passed along as well, because CenterShown needs the full row to find its
    // middle.
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(_cards.size()); ++i)
        if (CardChoiceUI* card = _cards[static_cast<size_t>(i)].Get()) range.push_back(card);
    CenterShown(range);
}

void CardSelectionCardSetupService::LayOutLuckyRange(int first, int last) {
    std::vector<CardChoiceUI*> range;
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(_cards.size()); ++i)
        if (CardChoiceUI* card = _cards[static_cast<size_t>(i)].Get()) range.push_back(card);
    LayOutLucky(range);
}

void CardSelectionCardSetupService::LayOutLucky(const std::vector<CardChoiceUI*>& range) {
    const auto shown =
        std::ranges::count_if(range, [](CardChoiceUI* card) { return card->GetNode()->ActiveSelf(); });
    const bool oneRow = shown <= kOneRowCards;
    for (CardChoiceUI* card : range) {
        // try_emplace stores only the first size seen for a widget. The later calls may read the
        // one-row size set below, but they do not replace the stored one, so an offer of four or
        // more gets the layout's size back.
        const engine::Vec2 own = _ownSize.try_emplace(card, card->CardSize()).first->second;
        card->SetCardSize(oneRow ? kOneRowSize : own);
    }
    CenterShown(range);
    // Runs after CenterShown because it replaces only the horizontal places and keeps the heights
    // set there.
    if (oneRow) SpreadOneRow(range);
}

void CardSelectionCardSetupService::CenterShown(const std::vector<CardChoiceUI*>& range) {
    std::map<float, std::vector<CardChoiceUI*>> rows;  // the layout's rows by height, in the range's order
    for (CardChoiceUI* card : range) {
        // Here too only the first place seen is stored, so the first call has to come while the
        // widgets still stand where the layout put them.
        const engine::Vec2 place = _layout.try_emplace(card, CardPlace::Get(card->GetNode())).first->second;
        // Rows are matched by exact height: a widget that differs by a fraction forms a row of its
        // own.
        rows[place.y].push_back(card);
    }
    auto shownOf = [](const std::vector<CardChoiceUI*>& row) {
        std::vector<CardChoiceUI*> shown;
        for (CardChoiceUI* card : row)
            if (card->GetNode()->ActiveSelf()) shown.push_back(card);
        return shown;
    };
    std::vector<float> usedRows;
    for (const auto& [height, row] : rows)
        if (!shownOf(row).empty()) usedRows.push_back(height);
    // With nothing shown there is no row to centre, and front and back below need at least one.
    if (usedRows.empty()) return;
    // The rows in use stand in the middle of the layout's rows.
    const float lift =
        (rows.begin()->first + rows.rbegin()->first) / 2 - (usedRows.front() + usedRows.back()) / 2;
    for (const auto& [height, row] : rows) {
        const std::vector<CardChoiceUI*> shown = shownOf(row);
        if (shown.empty()) continue;
        float rowMiddle = 0;
        for (CardChoiceUI* card : row) rowMiddle += _layout[card].x;
        rowMiddle /= static_cast<float>(row.size());
        // Front and back are the first and last shown in the range's order, so a row's widgets
        // must be listed from one side to the other. For places -480, 0 and 480 with the first two
        // shown, middle is -240 and rowMiddle 0, which puts them at -240 and 240.
        const float middle = (_layout[shown.front()].x + _layout[shown.back()].x) / 2;
        for (CardChoiceUI* card : shown) {
            CardPlace::Set(card->GetNode(), {_layout[card].x - middle + rowMiddle, height + lift});
            card->UpdateOriginalPosition();
        }
    }
}

void CardSelectionCardSetupService::SetupLuckyCards(int cardCount, bool) {
    for (const engine::Ref<CardChoiceLuckyUI>& card : _luckyCards) {
        if (!card) continue;
        card->ResetToInitialState();
        card->GetNode()->SetActive(false);
    }
    // Widgets past the fifth stay hidden, whatever cardCount says.
    for (int i = 0; i < kLuckyCardCount && i < static_cast<int>(_luckyCards.size()); ++i) {
        const engine::Ref<CardChoiceLuckyUI>& card = _luckyCards[static_cast<size_t>(i)];
        if (!card) continue;
        bool shown = i < cardCount;
        card->GetNode()->SetActive(shown);
        if (!shown) continue;
        card->SetFlippedState(nullptr, i);
        card->UpdateOriginalPosition();
        UiTweens::GroupOf(card->GetNode());
    }
    std::vector<CardChoiceUI*> range;
    for (int i = 0; i < kLuckyCardCount && i < static_cast<int>(_luckyCards.size()); ++i)
        if (CardChoiceLuckyUI* card = _luckyCards[static_cast<size_t>(i)].Get()) range.push_back(card);
    LayOutLucky(range);
}

void CardSelectionCardSetupService::SpreadOneRow(const std::vector<CardChoiceUI*>& range) {
    std::vector<CardChoiceUI*> shown;
    for (CardChoiceUI* card : range)
        if (card->GetNode()->ActiveSelf()) shown.push_back(card);
    const float middle = (static_cast<float>(shown.size()) - 1) / 2;
    for (size_t i = 0; i < shown.size(); ++i) {
        const engine::Vec2 place = CardPlace::Get(shown[i]->GetNode());
        // Centred on 0, not on the layout's row: three cards stand at -480, 0 and 480, two at -240
        // and 240. At a width of 420 this leaves 60 between neighbours.
        CardPlace::Set(shown[i]->GetNode(), {(static_cast<float>(i) - middle) * kOneRowSpacing, place.y});
        shown[i]->UpdateOriginalPosition();
    }
}

}  // namespace cb
