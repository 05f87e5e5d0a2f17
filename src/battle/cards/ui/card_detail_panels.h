// One upgrade card in detail: the normal panel for common cards and promotions without parents,
// the combine panel for combo cards, and a plain component form of the panel with its own
// animations that screens may place.
#pragma once
#include "battle/cards/card_types.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct CardDataSO;

// Shows one card with a title, colours and one of four frames chosen by type. The element
// references may be empty: the code tests each one it uses, so a layout may leave parts out.
class NormalCardDetailPanel : public UIBase {
public:
    engine::Ref<engine::Node> _panelRoot;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiText> _panelTitleText;
    engine::Ref<engine::UiImage> _titleBackground;
    engine::Ref<engine::UiText> _cardNameText;
    engine::Ref<engine::UiText> _cardDescriptionText;
    engine::Ref<engine::UiText> _cardRankText;
    engine::Ref<engine::UiImage> _cardIcon;
    engine::Ref<engine::UiImage> _cardBackground;
    engine::Ref<engine::UiImage> _cardFrame;
    // At most one of these four frames is active at a time; ShowCard hides all of them before
    // showing one.
    engine::Ref<engine::Node> _normalSpawnFrame;
    engine::Ref<engine::Node> _chainFrame;
    engine::Ref<engine::Node> _promotionFrame;
    engine::Ref<engine::Node> _combineFrame;
    engine::Ref<engine::UiGroup> _panelCanvasGroup;
    // Filled with the panel's own node in OnCreate when left empty.
    engine::Ref<engine::Node> _contentTransform;
    FIELDS(_panelRoot, _backgroundButton, _panelTitleText, _titleBackground, _cardNameText,
           _cardDescriptionText, _cardRankText, _cardIcon, _cardBackground, _cardFrame, _normalSpawnFrame,
           _chainFrame, _promotionFrame, _combineFrame, _panelCanvasGroup, _contentTransform)

    static std::string TitleKey(ECardType cardType);
    // The frame of a card colour: 30 % toward opaque black.
    static engine::Color FrameColor(engine::Color cardColor);
    void OnBackgroundClicked();
    // Null until Opened has received a card; a later opening without a card keeps the previous
    // one.
    const CardDataSO* CurrentCard() const { return _currentCardData; }

private:
    void OnCreate() override;
    // Parameters: the card first, then optionally the type to show it as.
    void Opened(const UIParams& params) override;
    void ShowCard();

    // Not owned; the card data must outlive the panel's use of it.
    const CardDataSO* _currentCardData = nullptr;
    // May differ from the card's own type when the caller passes one to Opened.
    ECardType _currentCardType = ECardType::Common;
};

// Shows a combo card as a recipe: the unit itself, the unit its condition asks for, and the
// resulting card. Only the condition part can be hidden, when the card's condition names no unit.
class CombineCardDetailPanel : public UIBase {
public:
    engine::Ref<engine::Node> _panelRoot;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiText> _panelTitleText;
    engine::Ref<engine::UiImage> _titleBackground;
    engine::Ref<engine::UiGroup> _panelCanvasGroup;
    engine::Ref<engine::Node> _contentTransform;
    engine::Ref<engine::Node> _selfUnitContainer;
    engine::Ref<engine::UiImage> _selfUnitIcon;
    engine::Ref<engine::UiImage> _selfUnitRankIcon;
    engine::Ref<engine::UiImage> _selfUnitBackground;
    // Opened activates it only when the combine condition yields a unit.
    engine::Ref<engine::Node> _conditionUnitContainer;
    engine::Ref<engine::UiImage> _conditionUnitIcon;
    engine::Ref<engine::UiImage> _conditionUnitRankIcon;
    engine::Ref<engine::UiImage> _conditionUnitBackground;
    engine::Ref<engine::Node> _resultCardContainer;
    engine::Ref<engine::UiImage> _resultCardIcon;
    engine::Ref<engine::UiText> _resultCardName;
    engine::Ref<engine::UiText> _resultCardDescription;
    engine::Ref<engine::UiText> _resultCardRankText;
    engine::Ref<engine::UiImage> _resultCardBackground;
    FIELDS(_panelRoot, _backgroundButton, _panelTitleText, _titleBackground, _panelCanvasGroup,
           _contentTransform, _selfUnitContainer, _selfUnitIcon, _selfUnitRankIcon, _selfUnitBackground,
           _conditionUnitContainer, _conditionUnitIcon, _conditionUnitRankIcon, _conditionUnitBackground,
           _resultCardContainer, _resultCardIcon, _resultCardName, _resultCardDescription,
           _resultCardRankText, _resultCardBackground)

    static constexpr const char* kTitleKey = "label_combo";
    void OnBackgroundClicked();

private:
    void OnCreate() override;
    // Takes the card as first parameter; a missing or null one fills nothing.
    void Opened(const UIParams& params) override;

    const CardDataSO* _mainCardData = nullptr;
};

// The panel as a plain component; no screen derives from it.
class CardDetailPanelBase : public engine::Component {
public:
    // Hidden by Awake and after Hide has finished; active from the start of Show.
    engine::Ref<engine::Node> _panelRoot;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiText> _panelTitleText;
    engine::Ref<engine::UiImage> _titleBackground;
    engine::Ref<engine::UiGroup> _panelCanvasGroup;
    engine::Ref<engine::Node> _contentTransform;
    FIELDS(_panelRoot, _backgroundButton, _panelTitleText, _titleBackground, _panelCanvasGroup,
           _contentTransform)

    engine::Task<> Show();
    // Finishes when the closing animation has ended and the root is switched off, or at once if
    // the panel is not showing.
    engine::Task<> Hide();
    void SetPanelTitle(const std::string& title, ECardType cardType);
    // Turns false as soon as Hide begins, while the panel is still visible and shrinking.
    bool IsShowing() const { return _isShowing; }

private:
    void Awake() override;
    void OnDestroy() override;
    void HideFromButton();
    engine::Sequence* NewSequence();

    bool _isShowing = false;
    // The latest animation; NewSequence kills it before storing the next, and OnDestroy kills it
    // at the end.
    engine::Ref<engine::Sequence> _sequence;
};

// Shared by the detail panels: a unit's icon into an image, left as it is when there is none.
void ShowUnitIcon(engine::UiImage* image, EUnitType unitType);

}  // namespace cb
