// Lays an offer out on a screen's card widgets: normal cards face up under their backs, elite
// cards face down with no card yet, and the face-down cards of the lucky screen.
#pragma once
#include <map>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"

namespace cb {

struct CardDataSO;
class CardChoiceUI;
class CardChoiceLuckyUI;

class CardSelectionCardSetupService : public engine::Object {
public:
    static constexpr int kLuckyCardCount = 5;
    // Up to three lucky cards stand in one row with the room of the level-up offer: as wide as its
    // cards, so that a name takes two lines on them only where it does on the level-up's, and a
    // little further apart, so that the selection borders of cards marked side by side keep a gap.
    static constexpr int kOneRowCards = 3;
    static constexpr engine::Vec2 kOneRowSize{420, 666};
    static constexpr float kOneRowSpacing = 480;

    explicit CardSelectionCardSetupService(std::vector<engine::Ref<CardChoiceUI>> cards)
        : _cards(std::move(cards)) {}
    explicit CardSelectionCardSetupService(std::vector<engine::Ref<CardChoiceLuckyUI>> luckyCards)
        : _luckyCards(std::move(luckyCards)) {}

    void SetupNormalCards(const std::vector<const CardDataSO*>& offer, int first, int last);
    void SetupEliteCards(int cardCount, bool isBossKill, int first, int last);
    void SetupLuckyCards(int cardCount, bool isBossKill);
    // Centres the shown widgets of a range on the rows the layout gives them, keeping their spacing,
    // so that an offer of fewer cards than widgets stands in the middle.
    void CenterShownCards(int first, int last);
    // The lucky screens' face-down cards of a range: centred as above, and up to a row of them at the
    // one-row size and spacing.
    void LayOutLuckyRange(int first, int last);

private:
    // Each row of the layout (its widgets at one height) centres its shown widgets on its middle,
    // and the rows in use stand in the middle of the layout's rows.
    void CenterShown(const std::vector<CardChoiceUI*>& range);
    // The cards of a lucky offer at the one-row size for a row of them, at their own for more, and
    // centred.
    void LayOutLucky(const std::vector<CardChoiceUI*>& range);
    // The shown cards of one row set apart at the one-row spacing around the middle.
    void SpreadOneRow(const std::vector<CardChoiceUI*>& range);

    std::vector<engine::Ref<CardChoiceUI>> _cards;
    std::vector<engine::Ref<CardChoiceLuckyUI>> _luckyCards;
    std::map<const CardChoiceUI*, engine::Vec2> _layout;   // each widget's place in the layout
    std::map<const CardChoiceUI*, engine::Vec2> _ownSize;  // and its size there
};

}  // namespace cb
