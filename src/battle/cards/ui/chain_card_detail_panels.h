// A chain of upgrade cards as a small diagram, one popup per chain shape: the pressed card among
// its chain, highlighted. The opener hands [card row, display list]; the popups only draw.
#pragma once
#include <vector>

#include "battle/cards/card_types.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// A declaration is enough here because the header handles card rows by pointer alone; reading
// their fields needs the full type.
struct CardDataSO;

// The common part: the frame, the title, filling a card slot and the two animated popups' steps.
class ChainCardDetailPanelBase : public UIBase {
public:
    engine::Ref<engine::Node> _panelRoot;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiText> _panelTitleText;
    engine::Ref<engine::UiImage> _titleBackground;
    // Read by the two animated popups for the fade; the others leave it alone.
    engine::Ref<engine::UiGroup> _panelCanvasGroup;
    // What the animation scales. OnCreate points it at the panel's own node when the layout names
    // none.
    engine::Ref<engine::Node> _contentTransform;

    // The six elements of one card slot.
    struct Slot {
        // Pointers to the panel's Ref members, not copies of them. A Slot is a short-lived view
        // made for one SetupCardDisplay call and must not outlive the panel.
        engine::Ref<engine::Node>* container;
        engine::Ref<engine::UiImage>* icon;
        engine::Ref<engine::UiText>* name;
        engine::Ref<engine::UiText>* description;
        engine::Ref<engine::UiText>* rank;
        engine::Ref<engine::Node>* background;
    };

    void OnBackgroundClicked();

protected:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    engine::Task<> OpenedAsync(UIParams params) override;
    engine::Task<> ClosedAsync(UIParams params) override;
    void OnDestroy() override;

    // Whether the popup fades and scales in and out.
    virtual bool Animated() const { return false; }
    // Called from Opened once _mainCardData is set and before DisplayChainCards. An override has
    // to copy what it wants to keep, as the parameters belong to the caller.
    virtual void TakeChainList(const UIParams& params) = 0;
    // Assigns cards to slots from the stored state. It is not reached without a main card, so
    // overrides may use _mainCardData unchecked.
    virtual void DisplayChainCards() = 0;
    // The text key of the title for a main card that is not a promotion; none leaves the layout's.
    virtual const char* ChainTitleKey() const { return nullptr; }
    // Takes effect just when ChainTitleKey gives a key and HasTitleBackground is true; a promotion
    // uses its own colour instead.
    virtual ECardType ChainTitleColor() const { return ECardType::Chain; }
    virtual bool HasTitleBackground() const { return true; }

    void UpdateChainDisplay();
    void SetupCardDisplay(const Slot& slot, const CardDataSO* card, bool isMain);
    // Compares addresses, not IDs, so the highlight needs the list to hold the very row that was
    // passed as the pressed card. A null card is never the main one.
    bool IsMain(const CardDataSO* card) const { return card && card == _mainCardData; }
    static bool HasParents(const CardDataSO* card);

    // Not owned; the row has to outlive the popup. It stays null until Opened receives a card, and
    // UpdateChainDisplay returns early on null.
    const CardDataSO* _mainCardData = nullptr;
};

// Two slots, parent then child. It has no title key, so the layout's title stays unless the
// pressed card is a promotion, and it opens without animation.
class SingleChainCardDetailPanel : public ChainCardDetailPanelBase {
public:
    // The names follow the pattern underscore, slot word, Card, element, from which the macros in
    // the source file build them.
    engine::Ref<engine::Node> _firstCardContainer, _secondCardContainer;
    engine::Ref<engine::UiImage> _firstCardIcon, _secondCardIcon;
    engine::Ref<engine::UiText> _firstCardName, _secondCardName;
    engine::Ref<engine::UiText> _firstCardDescription, _secondCardDescription;
    engine::Ref<engine::UiText> _firstCardRankText, _secondCardRankText;
    engine::Ref<engine::Node> _firstCardBackground, _secondCardBackground;
    // Repeats the six frame members of the base class, which has no field list of its own.
    FIELDS(_panelRoot, _backgroundButton, _panelTitleText, _titleBackground, _panelCanvasGroup,
           _contentTransform, _firstCardContainer, _secondCardContainer, _firstCardIcon, _secondCardIcon,
           _firstCardName, _secondCardName, _firstCardDescription, _secondCardDescription, _firstCardRankText,
           _secondCardRankText, _firstCardBackground, _secondCardBackground)

private:
    void TakeChainList(const UIParams& params) override;
    void DisplayChainCards() override;
    // The other card of the pair; while it is null its slot is hidden.
    const CardDataSO* _relatedCard = nullptr;
};

// Three slots for a root and its two branches. Which branch stands left depends on the pressed
// card, so the diagram need not follow the order of the list.
class DoubleChainCardDetailPanel : public ChainCardDetailPanelBase {
public:
    engine::Ref<engine::Node> _firstCardContainer, _leftCardContainer, _rightCardContainer;
    engine::Ref<engine::UiImage> _firstCardIcon, _leftCardIcon, _rightCardIcon;
    engine::Ref<engine::UiText> _firstCardName, _leftCardName, _rightCardName;
    engine::Ref<engine::UiText> _firstCardDescription, _leftCardDescription, _rightCardDescription;
    engine::Ref<engine::UiText> _firstCardRankText, _leftCardRankText, _rightCardRankText;
    engine::Ref<engine::Node> _firstCardBackground, _leftCardBackground, _rightCardBackground;
    FIELDS(_panelRoot, _backgroundButton, _panelTitleText, _titleBackground, _panelCanvasGroup,
           _contentTransform, _firstCardContainer, _leftCardContainer, _rightCardContainer, _firstCardIcon,
           _leftCardIcon, _rightCardIcon, _firstCardName, _leftCardName, _rightCardName,
           _firstCardDescription, _leftCardDescription, _rightCardDescription, _firstCardRankText,
           _leftCardRankText, _rightCardRankText, _firstCardBackground, _leftCardBackground,
           _rightCardBackground)

private:
    void TakeChainList(const UIParams& params) override;
    void DisplayChainCards() override;
    const char* ChainTitleKey() const override { return "chain_title_branch"; }
    // A copy, since the parameters may be gone later. Absent and empty lists are treated alike
    // when drawing.
    std::optional<std::vector<const CardDataSO*>> _relatedCards;
};

// Three slots filled strictly by list position; which card was pressed affects the highlight and
// the title, not the placement.
class LinearThreeChainCardDetailPanel : public ChainCardDetailPanelBase {
public:
    engine::Ref<engine::Node> _firstCardContainer, _secondCardContainer, _thirdCardContainer;
    engine::Ref<engine::UiImage> _firstCardIcon, _secondCardIcon, _thirdCardIcon;
    engine::Ref<engine::UiText> _firstCardName, _secondCardName, _thirdCardName;
    engine::Ref<engine::UiText> _firstCardDescription, _secondCardDescription, _thirdCardDescription;
    engine::Ref<engine::UiText> _firstCardRankText, _secondCardRankText, _thirdCardRankText;
    engine::Ref<engine::Node> _firstCardBackground, _secondCardBackground, _thirdCardBackground;
    FIELDS(_panelRoot, _backgroundButton, _panelTitleText, _titleBackground, _panelCanvasGroup,
           _contentTransform, _firstCardContainer, _secondCardContainer, _thirdCardContainer, _firstCardIcon,
           _secondCardIcon, _thirdCardIcon, _firstCardName, _secondCardName, _thirdCardName,
           _firstCardDescription, _secondCardDescription, _thirdCardDescription, _firstCardRankText,
           _secondCardRankText, _thirdCardRankText, _firstCardBackground, _secondCardBackground,
           _thirdCardBackground)

private:
    // Switches on four steps of the base class together: hiding at creation, the opening and
    // closing tweens, and killing them on destruction.
    bool Animated() const override { return true; }
    void TakeChainList(const UIParams& params) override;
    void DisplayChainCards() override;
    const char* ChainTitleKey() const override { return "chain_title_three_step"; }
    // Keeps the title's background colour untouched, even for a promotion.
    bool HasTitleBackground() const override { return false; }
    // Set just from a list of at least three cards, which is what makes the unchecked indexes 0 to
    // 2 valid.
    std::optional<std::vector<const CardDataSO*>> _allChainCards;
};

// Four slots by list position: root, left, right and the card where the branches meet. The last
// may be absent, the first three positions may not.
class BranchMergeChainCardDetailPanel : public ChainCardDetailPanelBase {
public:
    engine::Ref<engine::Node> _firstCardContainer, _leftCardContainer, _rightCardContainer,
        _finalCardContainer;
    engine::Ref<engine::UiImage> _firstCardIcon, _leftCardIcon, _rightCardIcon, _finalCardIcon;
    engine::Ref<engine::UiText> _firstCardName, _leftCardName, _rightCardName, _finalCardName;
    engine::Ref<engine::UiText> _firstCardDescription, _leftCardDescription, _rightCardDescription,
        _finalCardDescription;
    engine::Ref<engine::UiText> _firstCardRankText, _leftCardRankText, _rightCardRankText, _finalCardRankText;
    engine::Ref<engine::Node> _firstCardBackground, _leftCardBackground, _rightCardBackground,
        _finalCardBackground;
    FIELDS(_panelRoot, _backgroundButton, _panelTitleText, _titleBackground, _panelCanvasGroup,
           _contentTransform, _firstCardContainer, _leftCardContainer, _rightCardContainer,
           _finalCardContainer, _firstCardIcon, _leftCardIcon, _rightCardIcon, _finalCardIcon, _firstCardName,
           _leftCardName, _rightCardName, _finalCardName, _firstCardDescription, _leftCardDescription,
           _rightCardDescription, _finalCardDescription, _firstCardRankText, _leftCardRankText,
           _rightCardRankText, _finalCardRankText, _firstCardBackground, _leftCardBackground,
           _rightCardBackground, _finalCardBackground)

private:
    bool Animated() const override { return true; }
    void TakeChainList(const UIParams& params) override;
    void DisplayChainCards() override;
    // Used with the base class's Chain colour, as this popup overrides neither the colour nor the
    // title background.
    const char* ChainTitleKey() const override { return "chain_title_merge"; }
    // Holds three or more entries whenever it is set. An entry can still be null, which hides that
    // slot.
    std::optional<std::vector<const CardDataSO*>> _allChainCards;
};

}  // namespace cb
