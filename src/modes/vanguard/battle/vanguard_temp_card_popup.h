// The round's bonus cards of both sides, the rival's first, opened from the duel HUD; the game
// stands still while it is open, and a card opens its detail.
#pragma once
#include <string>
#include <vector>

#include "battle/cards/ui/unit_card_display_data.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"

namespace engine {
class Node;
class UiText;
}  // namespace engine

namespace cb {

struct CardDataSO;

// Each card item is initialised with this popup as its detail display, which is how a card reaches
// ShowCardDetail.
class VanguardTempCardPopup : public VanguardPopupBase, public ICardDetailDisplay {
public:
    // The content grows from 96 to 100 percent of its size on opening.
    static constexpr float kStartScale = 0.96f;

    engine::Ref<engine::Node> _contentRoot;
    engine::Ref<engine::UiText> _opponentTitleText, _allyTitleText;
    engine::Ref<engine::Node> _opponentCardContent, _allyCardContent, _opponentEmptyState, _allyEmptyState;
    // The template each card item is made from; with an empty name no items are built.
    std::string _cardTemplate = "UnitCardItem";
    // Shared by the scaling and the fade, so both end together.
    float _animationDuration = 0.2f;
    FIELDS(_closeButton, _contentRoot, _opponentTitleText, _allyTitleText, _opponentCardContent,
           _allyCardContent, _opponentEmptyState, _allyEmptyState, _cardTemplate, _animationDuration)

    void ShowCardDetail(const UnitCardDisplayData& card) override;
    // Counts the items built, not the ids granted: three ids of which one has no card row give 2
    // at most.
    size_t OpponentCardCount() const { return _opponentItems.size(); }
    size_t AllyCardCount() const { return _allyItems.size(); }

private:
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    static std::vector<const CardDataSO*> SideCards(bool forOpponent);
    void BuildSection(engine::Node* content, engine::Node* empty, const std::vector<const CardDataSO*>& cards,
                      std::vector<engine::Ref<engine::Node>>& items);
    void PlayShowAnimation();
    static void DestroyAll(std::vector<engine::Ref<engine::Node>>& items);

    // Refilled by BuildSection and emptied by Closed, so both counts are 0 once the popup has
    // closed.
    std::vector<engine::Ref<engine::Node>> _opponentItems, _allyItems;
};

}  // namespace cb
