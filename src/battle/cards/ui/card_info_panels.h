// The two in-battle popups that explain the cards of the units on the field: the combo cards of
// one unit and what they need, and every card chosen for each unit, from which a card's detail or
// chain diagram opens.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/cards/card_manager.h"
#include "battle/cards/ui/unit_card_display_data.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ConditionUnitButton;

// Keeps one main unit, its combo cards and the card on show beside the references to the layout's
// elements. The handlers that change the selection are public; the open, close and content steps
// are private, so the framework reaches the overridden ones through UIBase.
class CombineInfoPanel : public UIBase {
public:
    engine::Ref<engine::Node> _panelRoot;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiGroup> _panelCanvasGroup;
    engine::Ref<engine::Node> _contentTransform;
    engine::Ref<engine::UiText> _panelTitleText;
    engine::Ref<engine::UiImage> _titleBackground;
    engine::Ref<engine::Node> _mainUnitContainer;
    engine::Ref<engine::UiImage> _mainUnitIcon;
    engine::Ref<engine::UiImage> _mainUnitCurrentRankIcon;
    engine::Ref<engine::UiImage> _mainUnitRequiredRankIcon;
    engine::Ref<engine::UiImage> _mainUnitBackground;
    engine::Ref<engine::Node> _conditionUnitsContainer;
    // The name of a template, not an element of this layout; the buttons themselves are held in
    // _conditionUnitButtons.
    std::string _conditionUnitButtonTemplate = "ConditionUnitButton";
    engine::Ref<engine::Node> _conditionUnitInfoContainer;
    engine::Ref<engine::UiImage> _conditionUnitIcon;
    engine::Ref<engine::UiImage> _conditionUnitCurrentRankIcon;
    engine::Ref<engine::UiImage> _conditionUnitRequiredRankIcon;
    engine::Ref<engine::UiImage> _conditionUnitBackground;
    engine::Ref<engine::Node> _combineCardContainer;
    engine::Ref<engine::UiImage> _combineCardIcon;
    engine::Ref<engine::UiText> _combineCardName;
    engine::Ref<engine::UiText> _combineCardDescription;
    engine::Ref<engine::UiImage> _combineCardRankIcon;
    engine::Ref<engine::UiText> _combineCardAcquisitionStatus;
    engine::Ref<engine::UiImage> _combineCardBackground;
    engine::Ref<engine::Node> _levelLimitOverlay;
    engine::Ref<engine::UiText> _levelLimitText;
    // Lists the layout's elements and the template name, while the running state at the end of the
    // class stays out of it. A new element has to be added here as well as among the members.
    FIELDS(_panelRoot, _backgroundButton, _panelCanvasGroup, _contentTransform, _panelTitleText,
           _titleBackground, _mainUnitContainer, _mainUnitIcon, _mainUnitCurrentRankIcon,
           _mainUnitRequiredRankIcon, _mainUnitBackground, _conditionUnitsContainer,
           _conditionUnitButtonTemplate, _conditionUnitInfoContainer, _conditionUnitIcon,
           _conditionUnitCurrentRankIcon, _conditionUnitRequiredRankIcon, _conditionUnitBackground,
           _combineCardContainer, _combineCardIcon, _combineCardName, _combineCardDescription,
           _combineCardRankIcon, _combineCardAcquisitionStatus, _combineCardBackground, _levelLimitOverlay,
           _levelLimitText)

    static inline const engine::Color kAcquiredColor{0, 1, 0, 1};
    // Mid grey at full opacity. kAcquiredColor is opaque green, so the two states differ in colour
    // and not in alpha.
    static inline const engine::Color kMissingColor{0.5f, 0.5f, 0.5f, 1};

    void OnConditionUnitSelected(EUnitType unitType);
    void SelectCombineCard(const CombineCardInfo& card);
    void OnBackgroundClicked();
    // Hands out the member itself: it is empty while no card is stored, and a caller that keeps
    // the reference sees later changes of the selection.
    const std::optional<CombineCardInfo>& CurrentCard() const { return _currentSelectedCard; }
    // A reference to the live list, so an iterator into it must not be held while buttons are
    // built or destroyed.
    const std::vector<engine::Ref<ConditionUnitButton>>& ConditionButtons() const {
        return _conditionUnitButtons;
    }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    // The parameters come by value because a coroutine may still run after the caller's object is
    // gone; a reference could dangle after the first suspension.
    engine::Task<> OpenedAsync(UIParams params) override;
    engine::Task<> ClosedAsync(UIParams params) override;
    void OnDestroy() override;
    void LoadContent();
    void BuildConditionButtons();
    void DestroyConditionButtons();
    std::string UnitDisplayName(EUnitType unitType) const;

    // Has no unset state: the initial Marine can't be told from a Marine that was really chosen,
    // so it means nothing before the panel opens.
    EUnitType _mainUnitType = EUnitType::Marine;
    std::vector<CombineCardInfo> _combineCards;
    // A copy rather than a pointer into _combineCards, so refilling that list can't leave it
    // dangling.
    std::optional<CombineCardInfo> _currentSelectedCard;
    std::vector<engine::Ref<ConditionUnitButton>> _conditionUnitButtons;
    engine::Ref<CardManager> _cardManager;
};

// Holds the row of unit slots, the card items of the selected unit and the time scale kept for a
// pause. Because it is also an ICardDetailDisplay, code that knows just that interface can pass it
// a card to show in detail.
class SelectedCardsInfoPanel : public UIBase, public ICardDetailDisplay {
public:
    engine::Ref<engine::Node> _panelRoot;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::UiText> _panelTitleText;
    std::vector<engine::Ref<engine::Button>> _unitButtons;
    std::vector<engine::Ref<engine::UiImage>> _unitIcons;
    std::vector<engine::Ref<engine::Node>> _spawnedOverlays;
    std::vector<engine::Ref<engine::Node>> _unspawnedOverlays;
    std::vector<engine::Ref<engine::UiImage>> _unitRankIcons;
    std::vector<engine::Ref<engine::UiImage>> _selectionStatusImages;
    // Sized at construction, so indexes 0 to 4 exist even before the names are filled in.
    std::vector<std::string> _selectionStatusSprites = std::vector<std::string>(5);
    engine::Ref<engine::Node> _nonSelectedUnitOverlay;
    engine::Ref<engine::Node> _cardContainer;
    std::string _cardItemTemplate = "UnitCardItem";
    engine::Ref<engine::ScrollView> _scrollRect;
    FIELDS(_panelRoot, _closeButton, _panelTitleText, _unitButtons, _unitIcons, _spawnedOverlays,
           _unspawnedOverlays, _unitRankIcons, _selectionStatusImages, _selectionStatusSprites,
           _nonSelectedUnitOverlay, _cardContainer, _cardItemTemplate, _scrollRect)

    static constexpr const char* kTitleKey = "selected_cards_title";
    static constexpr int32_t kSlotCount = 5;

    void OnUnitButtonClicked(int32_t slotIndex);
    void ShowCardDetail(const UnitCardDisplayData& card) override;
    void OnCloseButtonClicked();
    int32_t GetChildCardCount(const CardDataSO* card) const;
    // Empty means that no unit is selected, which a bare EUnitType could not express.
    std::optional<EUnitType> SelectedUnitType() const { return _selectedUnitType; }
    // Counts the item nodes held right now, which is not a count of the cards chosen in the
    // battle.
    size_t CardItemCount() const { return _createdCardItems.size(); }
    float PreviousTimeScale() const { return _previousTimeScale; }

    // Opens the panel that fits a pressed card; shared by every card list. The duel's lists show
    // every promotion as a card of its own, where the battle's shows one that follows another in
    // its chain's diagram.
    static void OpenCardDetail(const UnitCardDisplayData& card, bool promotionsInTheirChain = true);

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    // Closing is a plain synchronous step here, where CombineInfoPanel overrides the awaited ones.
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void Pause();
    void Resume();
    void DrawSlots();
    void DrawSlotStatus(size_t slot, EUnitType unitType);
    void ListSelectedUnitCards();
    void DestroyCardItems();
    engine::Task<> ScrollToTopAsync();

    engine::Ref<CardManager> _cardManager;
    std::optional<EUnitType> _selectedUnitType;
    // An ordered list of pairs, not a map, so a position can lead to the unit type and its flag
    // together.
    std::vector<std::pair<EUnitType, bool>> _unitStates;
    std::vector<engine::Ref<engine::Node>> _createdCardItems;
    float _previousTimeScale = 1;
    // Kept apart from the saved scale, because a saved 1 equals the initial value and could not
    // tell whether a pause is in force.
    bool _pausedBattle = false;
};

}  // namespace cb
