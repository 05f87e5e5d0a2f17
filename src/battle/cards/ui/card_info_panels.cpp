/*
 * Runs two popups over the battle's card data and picks the detail panel for a card.
 * CombineInfoPanel takes a unit, lists its combo cards, builds a button for each condition unit
 * and redraws itself for the selected card. SelectedCardsInfoPanel stops the battle if it is
 * running, reads which slots hold units into _unitStates, and lists the applied cards of the slot
 * picked; closing sets the speed again if the panel had stopped it. The slot states must be drawn
 * before a slot can be picked. OpenCardDetail maps a card's type to its panel.
 */
#include "battle/cards/ui/card_info_panels.h"

#include "battle/cards/card_links.h"
#include "battle/cards/ui/card_detail_panels.h"
#include "battle/cards/ui/card_panel_animation.h"
#include "battle/cards/ui/chain_card_detail_panels.h"
#include "battle/cards/ui/condition_unit_button.h"
#include "battle/cards/ui/unit_card_item.h"
#include "battle/cards/ui/unit_slot_component.h"
#include "battle/flow/field/game_speed_constants.h"
#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/upgrades/card_visual_config.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(CombineInfoPanel, "_panelRoot", "_backgroundButton", "_panelCanvasGroup", "_contentTransform",
                "_panelTitleText", "_titleBackground", "_mainUnitContainer", "_mainUnitIcon",
                "_mainUnitCurrentRankIcon", "_mainUnitRequiredRankIcon", "_mainUnitBackground",
                "_conditionUnitsContainer", "_conditionUnitInfoContainer", "_conditionUnitIcon",
                "_conditionUnitCurrentRankIcon", "_conditionUnitRequiredRankIcon", "_conditionUnitBackground",
                "_combineCardContainer", "_combineCardIcon", "_combineCardName", "_combineCardDescription",
                "_combineCardRankIcon", "_combineCardAcquisitionStatus", "_combineCardBackground",
                "_levelLimitOverlay", "_levelLimitText");
REGISTER_SCREEN(SelectedCardsInfoPanel, "_panelRoot", "_closeButton", "_panelTitleText",
                "_nonSelectedUnitOverlay", "_cardContainer", "_scrollRect");

namespace {
void SetColor(engine::UiImage* image, ECardType type) {
    if (image) image->color = CardVisualConfig::GetCardColor(type, false);
}

// Null past the end of the list as well as for an empty reference, so the lists of slot images may
// be shorter than the number of slots.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, size_t index) {
    return index < list.size() ? list[index].Get() : nullptr;
}

// The battle speeds of the speed button's steps.
constexpr float kStepSpeeds[] = {1.0f, 1.5f, 2.0f};

// A chain card's detail: the panel for its pattern, with the cards the chain shows.
void ShowChainCardDetail(UIManager& ui, CardManager& cards, const CardDataSO* card) {
    // The pattern chooses both the cards shown and the panel. Parameter 0 is the card, parameter 1
    // the list; a pattern without its own case gets the single-card panel.
    const EChainCardPattern pattern = cards.DetectChainPattern(card);
    std::vector<const CardDataSO*> shown = cards.GetChainDisplayCards(card, pattern);
    UIParams params{card, shown};
    switch (pattern) {
        case EChainCardPattern::Double:
            ui.Show<DoubleChainCardDetailPanel>(params);
            break;
        case EChainCardPattern::LinearThree:
            ui.Show<LinearThreeChainCardDetailPanel>(params);
            break;
        case EChainCardPattern::BranchMerge:
            ui.Show<BranchMergeChainCardDetailPanel>(params);
            break;
        default:
            ui.Show<SingleChainCardDetailPanel>(params);
            break;
    }
}
}  // namespace

// ---- Combo cards of one unit ----

void CombineInfoPanel::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = true;
    if (_backgroundButton) _backgroundButton->OnClick(this, &CombineInfoPanel::OnBackgroundClicked);
    if (_panelRoot) _panelRoot->SetActive(true);
    if (!_contentTransform) _contentTransform = engine::Ref<engine::Node>(GetNode());
    card_panels::HideForShow(_panelCanvasGroup.Get(), _contentTransform.Get());
}

void CombineInfoPanel::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _cardManager = CardManager::Find();
    if (const EUnitType* unit = params.Get<EUnitType>(0)) {
        _mainUnitType = *unit;
        LoadContent();
    }
}

// Takes the parameters by value: the coroutine keeps its own copy while it is suspended, when a
// caller's object might be gone.
engine::Task<> CombineInfoPanel::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    co_await card_panels::PlayShow(_panelCanvasGroup, _contentTransform);
}

engine::Task<> CombineInfoPanel::ClosedAsync(UIParams params) {
    co_await UIBase::ClosedAsync(params);
    co_await card_panels::PlayHide(_panelCanvasGroup, _contentTransform);
}

void CombineInfoPanel::OnDestroy() {
    card_panels::KillTweens(_panelCanvasGroup.Get(), _contentTransform.Get());
    DestroyConditionButtons();
}

std::string CombineInfoPanel::UnitDisplayName(EUnitType unitType) const {
    std::optional<std::string> key = CardLinks::Current().UnitNameKey(unitType);
    return LocalizationManager::GetLocalizedText(key ? *key : "unknown_unit");
}

void CombineInfoPanel::LoadContent() {
    if (!_cardManager) return;
    _combineCards = _cardManager->GetCombineCardsForUnit(_mainUnitType);
    // Without combo cards the title, icons and buttons stay as they are, and calling front below
    // on an empty list would be invalid.
    if (_combineCards.empty()) return;
    if (_panelTitleText)
        _panelTitleText->SetText(LocalizationManager::GetLocalizedTextFormat("combine_info_title",
                                                                             UnitDisplayName(_mainUnitType)));
    SetColor(_titleBackground.Get(), ECardType::Combo);
    if (_mainUnitContainer) _mainUnitContainer->SetActive(true);
    ShowUnitIcon(_mainUnitIcon.Get(), _mainUnitType);
    SetColor(_mainUnitBackground.Get(), ECardType::Common);
    // The buttons come first, because SelectCombineCard marks the one that matches the card.
    BuildConditionButtons();
    SelectCombineCard(_combineCards.front());
}

void CombineInfoPanel::DestroyConditionButtons() { DestroyAll(_conditionUnitButtons); }

// Makes one button per distinct condition unit, in the order the cards first name them: cards
// asking for A, B, none, A give buttons A and B. Old buttons go first, so building again does not
// double them.
void CombineInfoPanel::BuildConditionButtons() {
    DestroyConditionButtons();
    if (!_conditionUnitsContainer || _conditionUnitButtonTemplate.empty()) return;
    std::vector<EUnitType> units;
    for (const CombineCardInfo& card : _combineCards)
        if (card.ConditionUnitType &&
            std::find(units.begin(), units.end(), *card.ConditionUnitType) == units.end())
            units.push_back(*card.ConditionUnitType);
    for (EUnitType unit : units) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_conditionUnitButtonTemplate,
                                                                         _conditionUnitsContainer.Get());
        auto* button = node ? node->GetComponent<ConditionUnitButton>() : nullptr;
        if (!button) continue;
        // The callback keeps this, so the buttons must not outlive the panel; OnDestroy removes
        // them.
        button->Initialize(unit, [this](EUnitType type) { OnConditionUnitSelected(type); });
        _conditionUnitButtons.emplace_back(button);
    }
}

// Picks the first card with that condition unit. When two cards share a unit, its button leads to
// the earlier one; a card without a condition unit does not match.
void CombineInfoPanel::OnConditionUnitSelected(EUnitType unitType) {
    for (const CombineCardInfo& card : _combineCards)
        if (card.ConditionUnitType == unitType) {
            SelectCombineCard(card);
            return;
        }
}

// Redraws the panel for one card. Current ranks are read again on each call and stand beside the
// ranks the card requires.
void CombineInfoPanel::SelectCombineCard(const CombineCardInfo& card) {
    _currentSelectedCard = card;
    // A card without a condition unit compares unequal to every button's unit, so all buttons lose
    // their mark.
    for (const auto& button : _conditionUnitButtons)
        if (button) button->SetSelected(card.ConditionUnitType == button->UnitType());
    const int32_t mainRank = _cardManager ? _cardManager->GetInGameUnitRank(_mainUnitType) : 0;
    CardVisualConfig::SetRankIcon(_mainUnitCurrentRankIcon.Get(), mainRank);
    CardVisualConfig::SetRankIcon(_mainUnitRequiredRankIcon.Get(), card.MainRequiredRank);

    if (_conditionUnitInfoContainer) _conditionUnitInfoContainer->SetActive(card.HasConditionUnit());
    if (card.ConditionUnitType) {
        const EUnitType other = *card.ConditionUnitType;
        ShowUnitIcon(_conditionUnitIcon.Get(), other);
        CardVisualConfig::SetRankIcon(_conditionUnitCurrentRankIcon.Get(),
                                      _cardManager ? _cardManager->GetInGameUnitRank(other) : 0);
        CardVisualConfig::SetRankIcon(_conditionUnitRequiredRankIcon.Get(), card.ConditionRequiredRank);
        SetColor(_conditionUnitBackground.Get(), ECardType::Common);
    }

    const CardDataSO* combo = card.CombineCard;
    if (_combineCardContainer) _combineCardContainer->SetActive(true);
    // Only the texts, rank and icon need the card data; without it they keep their earlier
    // content, while the status and lock below are still drawn.
    if (combo) {
        if (_combineCardName)
            _combineCardName->SetText(LocalizationManager::GetLocalizedText(combo->cardName));
        if (_combineCardDescription)
            _combineCardDescription->SetText(LocalizationManager::GetLocalizedText(combo->cardDescription));
        CardVisualConfig::SetRankIcon(_combineCardRankIcon.Get(), combo->cardRank);
        ShowUnitIcon(_combineCardIcon.Get(), combo->targetUnit);
    }
    if (_combineCardAcquisitionStatus) {
        _combineCardAcquisitionStatus->SetText(card.GetAcquisitionStatusText());
        _combineCardAcquisitionStatus->color = card.IsAcquired ? kAcquiredColor : kMissingColor;
    }
    SetColor(_combineCardBackground.Get(), ECardType::Combo);
    // The overlay is set for both outcomes, so picking an unlocked card after a locked one removes
    // it. The text needs setting only while the overlay shows.
    if (_levelLimitOverlay) _levelLimitOverlay->SetActive(!card.IsUnlocked);
    if (!card.IsUnlocked && _levelLimitText) _levelLimitText->SetText(card.GetUnlockStatusText());
}

void CombineInfoPanel::OnBackgroundClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<CombineInfoPanel>();
}

// ---- Every chosen card of the units on the field ----

void SelectedCardsInfoPanel::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = true;
    if (_closeButton) _closeButton->OnClick(this, &SelectedCardsInfoPanel::OnCloseButtonClicked);
    // Each handler copies its slot number, since the loop variable is gone by the time of a click.
    // Buttons beyond kSlotCount get no handler.
    for (size_t slot = 0; slot < _unitButtons.size() && slot < kSlotCount; ++slot)
        if (engine::Button* button = _unitButtons[slot].Get())
            button->onClick.Connect(this, [this, slot] { OnUnitButtonClicked(static_cast<int32_t>(slot)); });
    if (_panelRoot) _panelRoot->SetActive(true);
    if (_panelTitleText) _panelTitleText->SetText(LocalizationManager::GetLocalizedText(kTitleKey));
    _cardManager = CardManager::Find();
}

void SelectedCardsInfoPanel::Opened(const UIParams& params) {
    UIBase::Opened(params);
    Pause();
    // Must come before the choice below, which reads the _unitStates filled here.
    DrawSlots();
    // A requested slot counts only if it is in range and holds a unit; otherwise the first
    // occupied slot is taken. With units in slots 1 and 3, a request for 2 selects 1 and a request
    // for 3 selects 3. With no unit on the field nothing is selected.
    const int32_t* requested = params.Get<int32_t>(0);
    std::optional<int32_t> slot;
    if (requested && *requested >= 0 && *requested < static_cast<int32_t>(_unitStates.size()) &&
        _unitStates[static_cast<size_t>(*requested)].second)
        slot = *requested;
    for (size_t i = 0; !slot && i < _unitStates.size(); ++i)
        if (_unitStates[i].second) slot = static_cast<int32_t>(i);
    if (slot) OnUnitButtonClicked(*slot);
}

void SelectedCardsInfoPanel::Closed(const UIParams& params) {
    Resume();
    UIBase::Closed(params);
    DestroyCardItems();
}

void SelectedCardsInfoPanel::OnDestroy() {
    Resume();
    DestroyCardItems();
}

void SelectedCardsInfoPanel::Pause() {
    // The scale is saved before it is set to 0. A scale already at 0 leaves _pausedBattle false,
    // and then no pause event is sent either.
    _previousTimeScale = engine::Time::Scale();
    _pausedBattle = _previousTimeScale > 0;
    if (!_pausedBattle) return;
    engine::Time::SetScale(0);
    EventManager::Dispatch(GameEventType::GamePause, SimpleEventData("pause"));
}

void SelectedCardsInfoPanel::Resume() {
    // A panel opened over a stopped battle (a card offer) did not stop it and does not restart
    // it: whoever stopped it may have resumed it meanwhile.
    if (!_pausedBattle) return;
    // The saved speed step decides the scale, not the one found on opening: step 1 gives 1.5 even
    // if the battle ran at 1. Steps outside 0 to 2 fall back to the scale Pause stored.
    const int step = GameSpeedConstants::GetSavedSpeedIndex();
    engine::Time::SetScale(step >= 0 && step < static_cast<int>(std::size(kStepSpeeds)) ? kStepSpeeds[step]
                                                                                        : _previousTimeScale);
    EventManager::Dispatch(GameEventType::GameResume, SimpleEventData("resume"));
}

void SelectedCardsInfoPanel::DrawSlots() {
    // Cleared before the check, so without a card manager or spawn service the list is empty and
    // every slot click is turned away.
    _unitStates.clear();
    if (!_cardManager || !CardLinks::Current().HasSpawnService()) return;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        FieldUnit unit = CardLinks::Current().UnitInSlot(slot);
        // An entry is added for empty slots too, so that the index in _unitStates stays the slot
        // number. The Marine type there only fills the pair and supplies an icon; the flag tells
        // whether a unit exists.
        _unitStates.emplace_back(unit ? unit.type : EUnitType::Marine, static_cast<bool>(unit));
        const auto [type, spawned] = _unitStates.back();
        const size_t index = static_cast<size_t>(slot);
        ShowUnitIcon(At(_unitIcons, index), type);
        if (engine::Node* overlay = At(_spawnedOverlays, index)) overlay->SetActive(spawned);
        if (engine::Node* overlay = At(_unspawnedOverlays, index)) overlay->SetActive(!spawned);
        if (spawned) {
            CardVisualConfig::SetRankIcon(At(_unitRankIcons, index), _cardManager->GetInGameUnitRank(type));
            DrawSlotStatus(index, type);
        } else {
            if (engine::UiImage* rank = At(_unitRankIcons, index)) rank->GetNode()->SetActive(false);
            if (engine::UiImage* status = At(_selectionStatusImages, index))
                status->GetNode()->SetActive(false);
        }
        if (engine::Button* button = At(_unitButtons, index)) button->interactable = spawned;
    }
}

void SelectedCardsInfoPanel::DrawSlotStatus(size_t slot, EUnitType unitType) {
    engine::UiImage* image = At(_selectionStatusImages, slot);
    if (!image || _selectionStatusSprites.empty()) return;
    image->GetNode()->SetActive(true);
    const bool ark = _cardManager && _cardManager->IsArkMode();
    // The finished picture is the fifth entry: a list of four, or an empty fifth path, means there
    // is none.
    const bool finished = _selectionStatusSprites.size() > 4 && !_selectionStatusSprites[4].empty();
    const size_t index = UnitSlotComponent::StatusPictureIndex(_cardManager->GetUnitSelectionCount(unitType),
                                                               _selectionStatusSprites.size(), ark, finished);
    if (!_selectionStatusSprites[index].empty()) image->SetSprite(_selectionStatusSprites[index]);
}

void SelectedCardsInfoPanel::OnUnitButtonClicked(int32_t slotIndex) {
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(_unitStates.size())) return;
    const auto [type, spawned] = _unitStates[static_cast<size_t>(slotIndex)];
    if (!spawned) return;
    _selectedUnitType = type;
    ListSelectedUnitCards();
}

// Items that are already gone are skipped, and the cleared list makes a second call do nothing;
// Closed and OnDestroy both call this.
void SelectedCardsInfoPanel::DestroyCardItems() {
    for (const auto& item : _createdCardItems)
        if (item) item->DestroyImmediate();
    _createdCardItems.clear();
}

void SelectedCardsInfoPanel::ListSelectedUnitCards() {
    if (!_selectedUnitType || !_cardManager) return;
    // Old items go before new ones are added, otherwise the lists of two units would mix.
    DestroyCardItems();
    const std::vector<const CardDataSO*> cards = _cardManager->GetUnitAppliedCards(*_selectedUnitType);
    if (_nonSelectedUnitOverlay) _nonSelectedUnitOverlay->SetActive(cards.empty());
    if (_cardContainer && !_cardItemTemplate.empty()) {
        for (const CardDataSO* card : cards) {
            engine::Node* node =
                engine::TemplateLibrary::Main().Instantiate(_cardItemTemplate, _cardContainer.Get());
            if (!node) continue;
            if (auto* item = node->GetComponent<UnitCardItem>())
                item->Initialize(UnitCardDisplayData::CreateFromCardData(card, true, 0), this);
            // The node is recorded even without a UnitCardItem, so DestroyCardItems removes it
            // too.
            _createdCardItems.emplace_back(node);
        }
    }
    ScrollToTopAsync().Forget();
}

engine::Task<> SelectedCardsInfoPanel::ScrollToTopAsync() {
    // Waits one frame, giving the new items time to be laid out before the position is set; the
    // token ties the wait to this panel's life.
    co_await engine::NextFrame(DestroyToken());
    if (_scrollRect) _scrollRect->SetNormalizedPosition(1, 1);
}

void SelectedCardsInfoPanel::OnCloseButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Hide<SelectedCardsInfoPanel>();
}

// Counts direct children among the unit's cards from GetUnitCards, not among the applied cards
// listed on screen. A card naming the parent twice still counts once, and 0 is returned while no
// unit is selected.
int32_t SelectedCardsInfoPanel::GetChildCardCount(const CardDataSO* card) const {
    if (!card || !_cardManager || !_selectedUnitType) return 0;
    int32_t count = 0;
    for (const CardDataSO* other : _cardManager->GetUnitCards(*_selectedUnitType))
        if (std::find(other->parentCardIDs.begin(), other->parentCardIDs.end(), card->cardID) !=
            other->parentCardIDs.end())
            count += 1;
    return count;
}

void SelectedCardsInfoPanel::ShowCardDetail(const UnitCardDisplayData& card) { OpenCardDetail(card); }

// Finds the UI and card managers afresh and does not touch the panel's own state. A chain card
// opens nothing without a card manager.
void SelectedCardsInfoPanel::OpenCardDetail(const UnitCardDisplayData& display, bool promotionsInTheirChain) {
    const CardDataSO* card = display.CardData;
    auto ui = UIManager::Find();
    if (!card || !ui) return;
    auto cards = CardManager::Find();
    switch (display.CardType) {
        case ECardType::Common:
            ui->Show<NormalCardDetailPanel>({card, display.CardType});
            break;
        case ECardType::Chain:
            if (cards) ShowChainCardDetail(*ui, *cards, card);
            break;
        case ECardType::Promotion:
            // All three conditions are needed for the chain panel; otherwise a promotion opens the
            // normal panel, with its type passed along so that title, colour and frame say
            // promotion.
            if (promotionsInTheirChain && cards && cards->IsPromotionChainCard(card))
                ShowChainCardDetail(*ui, *cards, card);
            else
                ui->Show<NormalCardDetailPanel>({card, display.CardType});
            break;
        case ECardType::Combo:
            ui->Show<CombineCardDetailPanel>({card});
            break;
        // Spawn cards open no detail panel.
        default:
            break;
    }
}

}  // namespace cb
