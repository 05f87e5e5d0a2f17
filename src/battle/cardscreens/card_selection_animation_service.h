// The entrance of a card selection screen: every animated part is put into its hidden starting
// state, then the screen fades in, the title pops, the cards come in one after another and turn,
// the slot row fades in and the refresh button enters. The screens choose which steps run
// together. Everything runs on real time, so it plays while the battle stands still.
#pragma once
#include <vector>

#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace engine {
class Node;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class CardChoiceUI;
class CardSelectionRefreshService;

class CardSelectionAnimationService : public engine::Object {
public:
    static constexpr int kStaggerPerDelayUnitMs = 700;
    static constexpr int kCardEntranceTailMs = 200;
    static constexpr int kTitleDelayMs = 100;
    static constexpr int kRefreshDelayMs = 300;
    static constexpr int kEliteSlotRowDelayMs = 300;

    struct Parts {
        engine::Ref<engine::UiGroup> mainCanvasGroup;
        engine::Ref<engine::UiText> titleText;
        engine::Ref<engine::Node> titleContainer;
        engine::Ref<engine::Node> unitSlotsContainer;
        float cardAnimationDelay = 0.1f;
        engine::Ref<CardSelectionRefreshService> refreshService;
    };

    // Over the card widgets of the normal and lucky dungeon screens.
    CardSelectionAnimationService(Parts parts, std::vector<engine::Ref<CardChoiceUI>> cards)
        : _parts(std::move(parts)), _cards(std::move(cards)) {}
    // Over the face-down widgets of the lucky screen: only the lucky and card-free steps apply.
    static CardSelectionAnimationService* ForLuckyCards(Parts parts,
                                                        std::vector<engine::Ref<CardChoiceUI>> luckyCards) {
        auto* service = new CardSelectionAnimationService(std::move(parts), {});
        service->_luckyCards = std::move(luckyCards);
        return service;
    }

    void SetupInitialAnimationState(bool isEliteSelection, int normalStart, int normalEnd, int eliteStart,
                                    int eliteEnd);
    void SetupInitialAnimationStateForLuckyMode();

    engine::Task<> PlayMainCanvasGroupFadeIn();
    engine::Task<> PlayTitleEntranceAnimation();
    engine::Task<> PlayCardBacksideEntranceAnimation(int normalStart, int normalEnd);
    engine::Task<> PlayCardFlipAndUnitSlotAnimation(int normalStart, int normalEnd);
    engine::Task<> PlayRefreshButtonWithDelay(bool isEliteSelection);
    engine::Task<> PlayEliteCardEntranceAnimation(int eliteStart, int eliteEnd);
    engine::Task<> PlayEliteCardEntranceAnimationForLucky();
    engine::Task<> PlayEliteUnitSlotWithDelay();

    // The stagger between cards, cut to whole milliseconds.
    int StaggerMs() const;

private:
    void HideTitle();
    engine::Task<> FadeCardsIn(std::vector<engine::Ref<CardChoiceUI>> cards);

    Parts _parts;
    std::vector<engine::Ref<CardChoiceUI>> _cards;
    std::vector<engine::Ref<CardChoiceUI>> _luckyCards;
};

}  // namespace cb
