/*
 * Fills the slots of four chain popups from a pressed card and the list of its chain. Opened
 * stores the card, lets the subclass take the list from the parameters and then draws, in that
 * order, since the choice of slots depends on both. The subclasses decide which card goes where,
 * and SetupCardDisplay fills or hides a single slot. Macros build the registered field names and
 * the slot pointers from a word such as left, so the member names in the header must keep to that
 * pattern. The animated popups play their tweens after the base class's own open and close steps.
 */
#include "battle/cards/ui/chain_card_detail_panels.h"

#include "battle/cards/card_data_so.h"
#include "battle/cards/ui/card_detail_panels.h"
#include "battle/cards/ui/card_frame_view.h"
#include "battle/cards/ui/card_panel_animation.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/upgrades/card_visual_config.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

// These are strings, so the compiler does not check them against the members: a renamed member has
// to be renamed here too.
#define CHAIN_FRAME_FIELDS                                                                         \
    "_panelRoot", "_backgroundButton", "_panelTitleText", "_titleBackground", "_panelCanvasGroup", \
        "_contentTransform"
// Builds the names from the slot word by stringizing: for left, "_" "left" "CardIcon" joins into
// "_leftCardIcon".
#define CHAIN_SLOT_FIELDS(s)                                                                \
    "_" #s "CardContainer", "_" #s "CardIcon", "_" #s "CardName", "_" #s "CardDescription", \
        "_" #s "CardRankText", "_" #s "CardBackground"
// Pastes the slot word into member names, so it works just inside a class that declares all six
// members for that word. The order must follow the fields of Slot: name, description and rank
// share one type, as do container and background, so a swap among them would still compile.
#define CHAIN_SLOT(s)                                                                                        \
    Slot {                                                                                                   \
        &_##s##CardContainer, &_##s##CardIcon, &_##s##CardName, &_##s##CardDescription, &_##s##CardRankText, \
            &_##s##CardBackground                                                                            \
    }

REGISTER_SCREEN(SingleChainCardDetailPanel, CHAIN_FRAME_FIELDS, CHAIN_SLOT_FIELDS(first),
                CHAIN_SLOT_FIELDS(second));
REGISTER_SCREEN(DoubleChainCardDetailPanel, CHAIN_FRAME_FIELDS, CHAIN_SLOT_FIELDS(first),
                CHAIN_SLOT_FIELDS(left), CHAIN_SLOT_FIELDS(right));
REGISTER_SCREEN(LinearThreeChainCardDetailPanel, CHAIN_FRAME_FIELDS, CHAIN_SLOT_FIELDS(first),
                CHAIN_SLOT_FIELDS(second), CHAIN_SLOT_FIELDS(third));
REGISTER_SCREEN(BranchMergeChainCardDetailPanel, CHAIN_FRAME_FIELDS, CHAIN_SLOT_FIELDS(first),
                CHAIN_SLOT_FIELDS(left), CHAIN_SLOT_FIELDS(right), CHAIN_SLOT_FIELDS(final));

namespace {
// The long chains read cards[0] to cards[2] without a check, so a shorter list must be turned away
// before it is stored.
constexpr size_t kMinimumLongChain = 3;

// Gives null when there is no second parameter. The pointer leads into the parameters and is not
// to be kept after the call; the subclasses copy what they need.
const std::vector<const CardDataSO*>* CardList(const UIParams& params) {
    return params.Count() >= 2 ? params.Get<std::vector<const CardDataSO*>>(1) : nullptr;
}
// Turns a position past the end into null, which SetupCardDisplay shows as a hidden slot.
const CardDataSO* At(const std::vector<const CardDataSO*>& list, size_t index) {
    return index < list.size() ? list[index] : nullptr;
}
}  // namespace

// ---- The common part ----

bool ChainCardDetailPanelBase::HasParents(const CardDataSO* card) {
    // A null card counts as having no parents, so callers that look for a root must test for null
    // themselves.
    return card && !card->parentCardIDs.empty();
}

void ChainCardDetailPanelBase::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = true;
    if (_backgroundButton) {
        // Cleared first so that a press runs this handler alone and hides the popup once.
        _backgroundButton->onClick.Clear();
        _backgroundButton->OnClick(this, &ChainCardDetailPanelBase::OnBackgroundClicked);
    }
    if (_panelRoot) _panelRoot->SetActive(true);
    // Must come before HideForShow, which skips a null content: without the fallback to the
    // panel's own node there would be nothing to scale.
    if (!_contentTransform) _contentTransform = engine::Ref<engine::Node>(GetNode());
    if (Animated()) card_panels::HideForShow(_panelCanvasGroup.Get(), _contentTransform.Get());
}

void ChainCardDetailPanelBase::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Get returns a pointer to the stored pointer, so two tests are needed: the outer one for a
    // missing parameter, the inner one for a null card. In both cases the slots stay as the layout
    // has them.
    const CardDataSO* const* card = params.Get<const CardDataSO*>(0);
    if (!card || !*card) return;
    // Set before TakeChainList, because the single chain compares the list with this card's ID and
    // would dereference null otherwise.
    _mainCardData = *card;
    TakeChainList(params);
    UpdateChainDisplay();
}

engine::Task<> ChainCardDetailPanelBase::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    if (Animated()) co_await card_panels::PlayShow(_panelCanvasGroup, _contentTransform);
}

engine::Task<> ChainCardDetailPanelBase::ClosedAsync(UIParams params) {
    co_await UIBase::ClosedAsync(params);
    // Awaited as part of closing, so the close step does not finish before the popup has shrunk
    // and faded.
    if (Animated()) co_await card_panels::PlayHide(_panelCanvasGroup, _contentTransform);
}

void ChainCardDetailPanelBase::OnDestroy() {
    // Ends a tween that is still running when the popup goes, for example when it is destroyed
    // halfway through opening.
    if (Animated()) card_panels::KillTweens(_panelCanvasGroup.Get(), _contentTransform.Get());
}

void ChainCardDetailPanelBase::OnBackgroundClicked() {
    AudioUtils::PlayButtonClick(1);
    // Hiding also disposes of the popup, since OnCreate sets isDestroyOnHide; the next press needs
    // a new one.
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void ChainCardDetailPanelBase::UpdateChainDisplay() {
    if (!_mainCardData) return;
    // A promotion takes precedence over the subclass's title. For another card type the subclass's
    // key decides, and with a null key, as in the single chain, both text and colour stay as laid
    // out.
    if (_mainCardData->cardType == ECardType::Promotion) {
        if (_panelTitleText)
            _panelTitleText->SetText(LocalizationManager::GetLocalizedText("label_promotion"));
        if (HasTitleBackground() && _titleBackground)
            _titleBackground->color = CardVisualConfig::GetCardColor(ECardType::Promotion, false);
    } else if (const char* titleKey = ChainTitleKey()) {
        if (_panelTitleText) _panelTitleText->SetText(LocalizationManager::GetLocalizedText(titleKey));
        if (HasTitleBackground() && _titleBackground)
            _titleBackground->color = CardVisualConfig::GetCardColor(ChainTitleColor(), false);
    }
    DisplayChainCards();
}

// Fills one slot, or hides its container when the card is null, which is how a chain shorter than
// the diagram leaves slots out. Elements missing from the layout are skipped one by one.
void ChainCardDetailPanelBase::SetupCardDisplay(const Slot& slot, const CardDataSO* card, bool isMain) {
    engine::Node* container = slot.container->Get();
    if (!card) {
        if (container) container->SetActive(false);
        return;
    }
    if (container) container->SetActive(true);
    // The slot's background is the highlight itself, switched off for the cards that were not
    // pressed.
    if (engine::Node* highlight = slot.background->Get()) highlight->SetActive(isMain);
    if (engine::UiText* name = slot.name->Get())
        name->SetText(LocalizationManager::GetLocalizedText(card->cardName));
    if (engine::UiText* description = slot.description->Get())
        description->SetText(LocalizationManager::GetLocalizedText(card->cardDescription));
    if (engine::UiText* rank = slot.rank->Get()) {
        // A rank below 1 hides the label rather than showing a number: rank 0 shows nothing, rank
        // 2 shows "2".
        rank->GetNode()->SetActive(card->cardRank >= 1);
        if (card->cardRank >= 1) rank->SetText(std::to_string(card->cardRank));
    }
    ShowUnitIcon(slot.icon->Get(), card->targetUnit);
    CardFrameView::ApplyTo(slot.icon->Get(), card->cardType);
}

// ---- Single: a root and one child ----

void SingleChainCardDetailPanel::TakeChainList(const UIParams& params) {
    const std::vector<const CardDataSO*>* list = CardList(params);
    if (!list || list->empty()) return;
    // Takes the first card whose ID differs from the pressed one, so the list may contain the
    // pressed card in either position. If there is no such card, the front entry is used.
    for (const CardDataSO* card : *list)
        if (card && card->cardID != _mainCardData->cardID) {
            _relatedCard = card;
            return;
        }
    _relatedCard = list->front();
}

void SingleChainCardDetailPanel::DisplayChainCards() {
    // A card with parents is the child and goes second. With the list [A, B], where B follows A,
    // pressing B makes A the related card; pressing A makes it B. Both presses draw A then B, and
    // just the highlight moves.
    const CardDataSO* first = HasParents(_mainCardData) ? _relatedCard : _mainCardData;
    const CardDataSO* second = HasParents(_mainCardData) ? _mainCardData : _relatedCard;
    SetupCardDisplay(CHAIN_SLOT(first), first, IsMain(first));
    SetupCardDisplay(CHAIN_SLOT(second), second, IsMain(second));
}

// ---- Double: a root with two branches ----

void DoubleChainCardDetailPanel::TakeChainList(const UIParams& params) {
    if (const std::vector<const CardDataSO*>* list = CardList(params)) _relatedCards = *list;
}

void DoubleChainCardDetailPanel::DisplayChainCards() {
    const CardDataSO *first = nullptr, *left = nullptr, *right = nullptr;
    const bool hasList = _relatedCards && !_relatedCards->empty();
    if (HasParents(_mainCardData)) {
        if (hasList) {
            // The root is the first card without parents; if all have some, the front of the list
            // stands in for it.
            for (const CardDataSO* card : *_relatedCards)
                if (card && !HasParents(card)) {
                    first = card;
                    break;
                }
            if (!first) first = _relatedCards->front();
            // The pressed branch is placed left whatever its position in the list. With [R, X, Y],
            // pressing Y gives left Y and right X, while pressing X gives left X and right Y.
            left = _mainCardData;
            for (const CardDataSO* card : *_relatedCards)
                if (card && card->cardID != _mainCardData->cardID &&
                    (!first || card->cardID != first->cardID)) {
                    right = card;
                    break;
                }
        }
    } else {
        first = _mainCardData;
        if (hasList) {
            // The pressed card is the root here, so it is taken out before the branches are
            // placed: [R, X, Y] gives left X and right Y. With a single branch, At returns null
            // for the right slot and it is hidden.
            std::vector<const CardDataSO*> others;
            for (const CardDataSO* card : *_relatedCards)
                if (card && card->cardID != _mainCardData->cardID) others.push_back(card);
            const std::vector<const CardDataSO*>& source = others.empty() ? *_relatedCards : others;
            left = At(source, 0);
            right = At(source, 1);
        }
    }
    SetupCardDisplay(CHAIN_SLOT(first), first, IsMain(first));
    SetupCardDisplay(CHAIN_SLOT(left), left, IsMain(left));
    SetupCardDisplay(CHAIN_SLOT(right), right, IsMain(right));
}

// ---- Linear three: root, middle, leaf ----

void LinearThreeChainCardDetailPanel::TakeChainList(const UIParams& params) {
    const std::vector<const CardDataSO*>* list = CardList(params);
    // A shorter list leaves _allChainCards empty, which DisplayChainCards takes as a sign to draw
    // nothing.
    if (list && list->size() >= kMinimumLongChain) _allChainCards = *list;
}

void LinearThreeChainCardDetailPanel::DisplayChainCards() {
    if (!_allChainCards) return;  // fewer than three cards: the slots keep their layout
    const std::vector<const CardDataSO*>& cards = *_allChainCards;
    // Slots go by position alone, so the list must arrive in root, middle, leaf order; entries
    // after the third are ignored.
    SetupCardDisplay(CHAIN_SLOT(first), cards[0], IsMain(cards[0]));
    SetupCardDisplay(CHAIN_SLOT(second), cards[1], IsMain(cards[1]));
    SetupCardDisplay(CHAIN_SLOT(third), cards[2], IsMain(cards[2]));
}

// ---- Branch merge: a root, two branches and the card they join in ----

void BranchMergeChainCardDetailPanel::TakeChainList(const UIParams& params) {
    const std::vector<const CardDataSO*>* list = CardList(params);
    if (list && list->size() >= kMinimumLongChain) _allChainCards = *list;
}

void BranchMergeChainCardDetailPanel::DisplayChainCards() {
    if (!_allChainCards) return;
    const std::vector<const CardDataSO*>& cards = *_allChainCards;
    // The guard covers three cards, so the fourth is read through At: a list of three draws the
    // root and branches and hides the final slot. As a variable name, final is legal, since C++
    // reserves it just in certain positions.
    const CardDataSO* final = At(cards, 3);
    SetupCardDisplay(CHAIN_SLOT(first), cards[0], IsMain(cards[0]));
    SetupCardDisplay(CHAIN_SLOT(left), cards[1], IsMain(cards[1]));
    SetupCardDisplay(CHAIN_SLOT(right), cards[2], IsMain(cards[2]));
    SetupCardDisplay(CHAIN_SLOT(final), final, IsMain(final));
}

}  // namespace cb
