// Lays an offer out on a screen's card widgets: normal cards face up under their backs, elite
// cards face down with no card yet, and the face-down cards of the lucky screen.
#pragma once
#include <vector>

#include "engine/object/object.h"
#include "engine/object/ref.h"

namespace cb {

struct CardDataSO;
class CardChoiceUI;
class CardChoiceLuckyUI;

class CardSelectionCardSetupService : public engine::Object {
public:
    static constexpr int kLuckyCardCount = 5;

    explicit CardSelectionCardSetupService(std::vector<engine::Ref<CardChoiceUI>> cards)
        : _cards(std::move(cards)) {}
    explicit CardSelectionCardSetupService(std::vector<engine::Ref<CardChoiceLuckyUI>> luckyCards)
        : _luckyCards(std::move(luckyCards)) {}

    void SetupNormalCards(const std::vector<const CardDataSO*>& offer, int first, int last);
    void SetupEliteCards(int cardCount, bool isBossKill, int first, int last);
    void SetupLuckyCards(int cardCount, bool isBossKill);

private:
    std::vector<engine::Ref<CardChoiceUI>> _cards;
    std::vector<engine::Ref<CardChoiceLuckyUI>> _luckyCards;
};

}  // namespace cb
