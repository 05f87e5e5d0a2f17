/*
 * Draws one unit's deck from its record in the Ark save data and writes the player's taps back to
 * that record. Opened chooses the unit, then RefreshData fetches the record and rank that the
 * drawing steps share. A tap on a card that changes the deck ends in AfterDeckChange, which saves,
 * redraws everything and tells the opener. Placed slots and owned cards are built anew at each
 * redraw, so the raw slot and group pointers are good only until the next one.
 */
#include "modes/ark/ui/lobby/ark_unit_edit_popup.h"

#include <algorithm>

#include "battle/cards/card_manager.h"
#include "battle/cards/ui/card_info_panels.h"
#include "battle/cards/ui/unit_card_display_data.h"
#include "battle/damage/damage_calculation_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "lobby/badges/red_dot_manager.h"
#include "modes/ark/ark_deck_rules.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_card_slot_ui.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "modes/ark/ui/lobby/ark_unit_rank_slot_group_ui.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(ArkUnitEditPopup);

namespace {

// The card no Ark screen ever offers.
constexpr int32_t kNeverListedCardId = 201114;
// An index, not a count: three rank icons stand at 0, 1 and 2.
constexpr size_t kMaxRankIcon = 2;
// Index of the fifth star image, used only for a deck with all twelve cards.
constexpr size_t kFullDeckStar = 4;
// Three ranks of four slots each, the same sum GetMaxSlotCount gives at MAX_RANK_LEVEL.
constexpr int32_t kFullDeckCards = 12;

using ArkUi::ToastKey;

}  // namespace

void ArkUnitEditPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

// Both inventory lists pass their cards through this one filter, so a card it refuses appears in
// neither. It does not touch cards already placed in the deck.
bool ArkUnitEditPopup::IsListable(const CardDataSO& card) {
    return card.cardType != ECardType::Spawn && card.cardID != kNeverListedCardId &&
           !ArkDeck::IsCardEffectZero(card);
}

// Parameter 0 is the unit, as an EUnitType or as a plain int, and parameter 1 is an optional
// callback run after each deck change.
void ArkUnitEditPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (!_arkManager) _arkManager = Managers::Find<ArkManager>();
    ArkUi::Bind(_closeButton, this, [this] { Close(); });
    ArkUi::Bind(_scrollButton, this, [this] { OnClickScrollButton(); });
    // Starts with the inventory up and without a tween, whatever position an earlier opening left
    // it in.
    OpenScroll(true, true);
    // Emptied first, so a popup that is opened again without a callback does not call the one from
    // the time before.
    _onCardChanged = nullptr;
    if (const auto* callback = params.Get<std::function<void()>>(1)) _onCardChanged = *callback;
    if (const auto* unit = params.Get<EUnitType>(0))
        _currentUnitType = *unit;
    else if (const auto* number = params.Get<int>(0))
        _currentUnitType = static_cast<EUnitType>(*number);
    else {
        // Nothing to edit: no deck can hold the popup open.
        if (auto ui = UIManager::Find()) ui->Hide(this);
        // Leaves before any drawing, since _currentUnitType still holds its default or the unit of
        // an earlier opening.
        return;
    }
    if (_unitIconImage)
        if (std::optional<Sprite> sprite = ResourceUtility::GetUnitImage(_currentUnitType))
            _unitIconImage->sprite = sprite->path;
    ClearNewCardRedDot();
    RefreshData();
}

void ArkUnitEditPopup::Closed(const UIParams& params) {
    // A tween still running would go on moving the box after the popup has closed.
    if (_inventoryBox) engine::Tweens::Kill(_inventoryBox.Get());
    ClearHighlight();
    UIBase::Closed(params);
}

void ArkUnitEditPopup::RefreshForDeckUpdate() { RefreshData(); }

// The order matters. The record and rank come first because every later step reads them; readiness
// comes before the placed slots, which show a tier for each ready rank; the highlight comes last
// because it searches the groups just created. Without save data nothing is redrawn.
void ArkUnitEditPopup::RefreshData() {
    ArkSaveDataType* save = _arkManager ? _arkManager->MutableSaveData() : nullptr;
    if (!save) return;
    BuildNotOwnedInventoryOnce();
    _unitConfig = &save->GetUnitConfiguration(_currentUnitType);
    // A rank below 1 in the save counts as 1, so at least the four slots of the first tier exist.
    _currentRank = std::max(1, save->GetUnitRank(_currentUnitType));
    // Has to follow the rank, from which GetMaxSlotCount is computed: rank 2 asks for 8 slots.
    EnsureSlotCapacity(GetMaxSlotCount());
    if (_unitNameText) {
        auto damage = Managers::Find<DamageCalculationManager>();
        const EUnitRaceType race = damage ? damage->GetUnitRaceType(_currentUnitType) : EUnitRaceType::None;
        _unitNameText->SetText(TextUtility::GetUnitName(_currentUnitType) + " - " +
                               TextUtility::GetRaceTypeName(race));
    }
    UpdateRankAndStarProgress();
    UpdateUnlockReadyStates();
    UpdateEquippedSlots();
    UpdateInventory();
    RebuildLayout();
    UpdateNextEquipHighlight();
}

// Runs after both lists are filled. The containers go before the box, so whatever the box takes
// from their size is already up to date.
void ArkUnitEditPopup::RebuildLayout() {
    for (const engine::Ref<engine::Node>& node :
         {_ownedInventorySlotContainer, _notOwnedInventorySlotContainer})
        if (node) engine::UiLayout::RebuildNow(node.Get());
    if (_inventoryBox) engine::UiLayout::RebuildNow(_inventoryBox->GetNode());
}

// The icon and star count the cards placed, not the saved rank.
void ArkUnitEditPopup::UpdateRankAndStarProgress() {
    auto cards = CardManager::Find();
    int32_t placed = 0;
    // An id below 1 marks an empty slot, and an id CardManager does not know is not counted
    // either.
    if (_unitConfig && cards)
        for (int32_t id : _unitConfig->equippedCardIds)
            if (id >= 1 && cards->GetCardData(id)) ++placed;
    if (_unitRankIcon && !rankImageList.empty()) {
        // With four slots a tier, 5 cards give 5 / 4 = 1, the second icon, and 12 give 3, clamped
        // to 2. The inner min keeps the index inside a shorter list: with two icons it stops at 1.
        const size_t index = std::min(static_cast<size_t>(std::clamp(placed / ArkDeck::kSlotsPerTier, 0, 2)),
                                      std::min(kMaxRankIcon, rankImageList.size() - 1));
        if (!rankImageList[index].empty()) _unitRankIcon->sprite = rankImageList[index];
    }
    if (_unitStarProgress && !starProgressImageList.empty()) {
        const int32_t last = std::min(static_cast<int32_t>(starProgressImageList.size()) - 1, 4);
        // The remainder is the progress inside the current tier: 7 cards give 3, while 4 or 8 give
        // 0 and start the next tier's count.
        size_t index = static_cast<size_t>(std::clamp(placed % ArkDeck::kSlotsPerTier, 0, last));
        // Twelve cards also leave a remainder of 0, which would look like an empty tier, so a full
        // deck takes image 4 if the list has one.
        if (placed > kFullDeckCards - 1 && placed % ArkDeck::kSlotsPerTier == 0 &&
            starProgressImageList.size() > kFullDeckStar)
            index = kFullDeckStar;
        if (index < starProgressImageList.size() && !starProgressImageList[index].empty())
            _unitStarProgress->sprite = starProgressImageList[index];
    }
}

// Readiness is granted once and kept when cards are later taken off.
void ArkUnitEditPopup::UpdateUnlockReadyStates() {
    auto cards = CardManager::Find();
    if (!_unitConfig || !cards) return;
    bool added = false;
    // Stops at 2 because a full rank makes the next one ready and rank 3 is the highest: a full
    // rank 1 adds 2 to the list, a full rank 2 adds 3.
    for (int32_t rank = 1; rank <= 2; ++rank) {
        std::vector<int32_t>& ready = _unitConfig->unlockReadyRanks;
        // Keeps each rank in the list once, though this runs at every refresh.
        if (std::find(ready.begin(), ready.end(), rank + 1) != ready.end()) continue;
        if (!IsRankFullyEquipped(rank, cards.Get())) continue;
        ready.push_back(rank + 1);
        added = true;
    }
    // Saves only when a rank was added, so a plain redraw does not write the save.
    if (added && _arkManager) _arkManager->Save();
}

void ArkUnitEditPopup::UpdateEquippedSlots() {
    ArkUi::ClearChildren(_equippedSlotContainer.Get());
    // The old groups and slots have just been marked for destruction. Their pointers are dropped
    // before the early return below, so none survives even when nothing is rebuilt.
    _rankGroups.clear();
    _currentHighlightedSlot = nullptr;
    auto cards = CardManager::Find();
    if (!_arkManager || !cards || !_unitConfig) return;
    EnsureSlotCapacity(GetMaxSlotCount());
    // Shows the highest of the current rank, the ready ranks and, if HasPromotionCardForRank
    // agrees, the rank after the current one. At rank 1 with rank 2 ready, tiers 1 and 2 appear,
    // the second so that it can be unlocked.
    int32_t shown = _currentRank;
    for (int32_t ready : _unitConfig->unlockReadyRanks) shown = std::max(shown, ready);
    if (_currentRank <= 2 && HasPromotionCardForRank(_currentRank, cards.Get()))
        shown = std::max(shown, _currentRank + 1);
    for (int32_t level = 1; level <= std::min(shown, MAX_RANK_LEVEL); ++level) CreateRankGroup(level);
    for (ArkUnitRankSlotGroupUI* group : _rankGroups)
        for (int32_t position = 0; position < ArkDeck::kSlotsPerTier; ++position) {
            ArkCardSlotUI* slot = group->GetSlotUI(position);
            if (!slot || !slot->CardData) continue;
            std::string reason;
            // Only Chain and Combo cards depend on other conditions. They are tested again at each
            // redraw, so a placed card whose condition no longer holds is shown as unavailable
            // with the reason, but stays in the deck.
            const bool backed = (slot->CardData->cardType != ECardType::Chain &&
                                 slot->CardData->cardType != ECardType::Combo) ||
                                IsChainOrComboSatisfied(slot->CardData, reason);
            slot->SetForceUnavailable(!backed, backed ? std::string() : reason);
        }
}

// Uses the record and the manager without testing them; UpdateEquippedSlots has done that before
// calling. A template that cannot be made or lacks the group component leaves the tier out.
void ArkUnitEditPopup::CreateRankGroup(int32_t rankLevel) {
    if (!_equippedSlotContainer) return;
    engine::Node* node =
        engine::TemplateLibrary::Main().Instantiate(_rankGroupTemplate, _equippedSlotContainer.Get());
    auto* group = node ? node->GetComponent<ArkUnitRankSlotGroupUI>() : nullptr;
    if (!group) return;
    node->SetName("Tier" + std::to_string(rankLevel));
    group->Init(rankLevel, [this](int32_t target) { OnRankUnlockClicked(target); });
    group->BindSlotEvents([this](ArkCardSlotUI* slot) { OnEquippedSlotClicked(slot); });
    const std::vector<int32_t>& ready = _unitConfig->unlockReadyRanks;
    // The cost is looked up by the rank below: tier 2 asks with 1. OnRankUnlockClicked does the
    // same, so the price shown and the price asked agree.
    group->Refresh(_currentUnitType, _unitConfig, _currentRank, CardManager::Find().Get(),
                   _arkManager->GetUnitRankUpCost(rankLevel - 1),
                   std::find(ready.begin(), ready.end(), rankLevel) != ready.end());
    _rankGroups.push_back(group);
}

// Named after its card, so that a script finds the card it means.
ArkCardSlotUI* ArkUnitEditPopup::MakeCardSlot(engine::Node* parent, int32_t cardId) {
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_cardSlotTemplate, parent);
    if (!node) return nullptr;
    node->SetName("Card" + std::to_string(cardId));
    return node->GetComponent<ArkCardSlotUI>();
}

// Makes one slot for each copy that is owned but not placed. A card whose copies are all in the
// deck is in neither inventory list.
void ArkUnitEditPopup::UpdateInventory() {
    ArkUi::ClearChildren(_ownedInventorySlotContainer.Get());
    _inventorySlots.clear();
    auto cards = CardManager::Find();
    if (!cards || !_arkManager || !_ownedInventorySlotContainer || !_unitConfig) return;
    std::vector<const CardDataSO*> unitCards = cards->GetArkUnitCards(_currentUnitType);
    // Most copies first, then the lower id. The tie-break is needed because std::sort may reorder
    // equal elements: ids 12 and 11 owned once and id 20 owned three times give 20, 11, 12.
    std::sort(unitCards.begin(), unitCards.end(), [&](const CardDataSO* a, const CardDataSO* b) {
        const int32_t ownedA = _arkManager->GetCardOwnedCount(a->cardID);
        const int32_t ownedB = _arkManager->GetCardOwnedCount(b->cardID);
        return ownedA != ownedB ? ownedA > ownedB : a->cardID < b->cardID;
    });
    for (const CardDataSO* card : unitCards) {
        if (!IsListable(*card)) continue;
        // Owning 3 with 1 in the deck leaves 2 slots; zero or a negative result makes none.
        const int32_t free =
            _arkManager->GetCardOwnedCount(card->cardID) - ArkDeck::CountInDeck(*_unitConfig, card->cardID);
        for (int32_t copy = 0; copy < free; ++copy) {
            ArkCardSlotUI* slot = MakeCardSlot(_ownedInventorySlotContainer.Get(), card->cardID);
            if (!slot) return;
            std::string reason;
            // A card that cannot be placed now is still listed, with its reason; a tap on it opens
            // the card's details instead.
            const bool equippable = IsEquippable(card, reason);
            slot->Init(
                card, false, false, true, [this](ArkCardSlotUI* tapped) { OnInventorySlotClicked(tapped); },
                -1, equippable, equippable ? std::string() : reason);
            _inventorySlots.push_back(slot);
        }
    }
}

void ArkUnitEditPopup::BuildNotOwnedInventoryOnce() {
    if (!_notOwnedInventorySlotContainer) return;
    // Placing cards does not change which ones are owned, so the list is kept while the unit stays
    // the same. A list with no children is gone through again at each refresh.
    if (_notOwnedListUnit == _currentUnitType && !_notOwnedInventorySlotContainer->Children().empty()) return;
    ArkUi::ClearChildren(_notOwnedInventorySlotContainer.Get());
    _notOwnedListUnit = _currentUnitType;
    auto cards = CardManager::Find();
    if (!cards || !_arkManager) return;
    for (const CardDataSO* card : cards->GetArkUnitCards(_currentUnitType)) {
        // A single owned copy is enough to keep the card off this list.
        if (!IsListable(*card) || _arkManager->GetCardOwnedCount(card->cardID) > 0) continue;
        if (ArkCardSlotUI* slot = MakeCardSlot(_notOwnedInventorySlotContainer.Get(), card->cardID))
            slot->Init(
                card, true, false, false, [this](ArkCardSlotUI* tapped) { OnInventorySlotClicked(tapped); },
                -1, false, UIText::Get("ark_card_list_not_owned"));
    }
}

// Turns the mark off while the slot still exists, then forgets the pointer. UpdateEquippedSlots
// only forgets it, as that slot is going away.
void ArkUnitEditPopup::ClearHighlight() {
    if (_currentHighlightedSlot) _currentHighlightedSlot->SetNextEquipHighlight(false);
    _currentHighlightedSlot = nullptr;
}

void ArkUnitEditPopup::UpdateNextEquipHighlight() {
    ClearHighlight();
    if (!_unitConfig || _rankGroups.empty() || !CardManager::Find()) return;
    const int32_t next = SuggestedNextSlot();
    if (next < 0) return;
    for (ArkUnitRankSlotGroupUI* group : _rankGroups) {
        // The suggested index counts across the whole deck. With four slots a tier, index 6 is
        // position 2 in its group, and the SlotIndex test below picks the right tier. If that tier
        // is not shown, nothing is highlighted.
        ArkCardSlotUI* slot = group->GetSlotUI(next % ArkDeck::kSlotsPerTier);
        if (!slot || slot->SlotIndex != next) continue;
        slot->SetNextEquipHighlight(true);
        _currentHighlightedSlot = slot;
        return;
    }
}

// Callers have already checked the manager. The redraw replaces the slots, including the one just
// tapped, so a handler must not use its slot after this call.
void ArkUnitEditPopup::AfterDeckChange() {
    _arkManager->Save();
    _arkManager->RefreshDeckCompletionForUnit(_currentUnitType);
    RefreshData();
    // Calls a copy, so the function stays alive even if the callback opens this popup again and
    // _onCardChanged is replaced meanwhile.
    if (auto changed = _onCardChanged) changed();
}

// Tests run from the card's state to the deck's: a card not available or not equippable shows its
// details, a placed one is taken off, and only then are a free slot and a spare copy looked for.
void ArkUnitEditPopup::OnInventorySlotClicked(ArkCardSlotUI* slot) {
    if (!slot || !slot->CardData) return;
    const CardDataSO* card = slot->CardData;
    if (slot->IsLocked || !slot->IsOwned) {
        ShowCardDetail(card);
        return;
    }
    if (slot->IsEquipped) {
        OnEquippedSlotClicked(slot);
        return;
    }
    std::string reason;
    // Asked again at the tap instead of relying on how the slot was drawn.
    if (!IsEquippable(card, reason)) {
        ShowCardDetail(card);
        return;
    }
    if (!_arkManager || !_unitConfig) return;
    int32_t target = -1;
    if (!TryFindEmptySlotIndex(card, target)) {
        ToastKey("ARK_CARD_DESC_3");
        return;
    }
    // The copies in the deck may never exceed those owned: with 2 owned and 2 placed, a third is
    // refused even if a slot is free.
    if (ArkDeck::CountInDeck(*_unitConfig, card->cardID) >= _arkManager->GetCardOwnedCount(card->cardID)) {
        ToastKey("ark_card_list_not_owned");
        return;
    }
    _unitConfig->equippedCardIds[static_cast<size_t>(target)] = card->cardID;
    AfterDeckChange();
}

void ArkUnitEditPopup::OnEquippedSlotClicked(ArkCardSlotUI* slot) {
    if (!slot || !slot->CardData || !_arkManager || !_unitConfig) return;
    EnsureSlotCapacity(GetMaxSlotCount());
    std::vector<int32_t>& ids = _unitConfig->equippedCardIds;
    if (slot->SlotIndex >= 0 && slot->SlotIndex < static_cast<int32_t>(ids.size())) {
        // Writes 0 instead of erasing, so the other cards keep their slots and tiers: emptying
        // slot 5 leaves the cards in 6 and 7 where they are.
        ids[static_cast<size_t>(slot->SlotIndex)] = 0;
    } else if (auto found = std::find(ids.begin(), ids.end(), slot->CardData->cardID); found != ids.end()) {
        ids.erase(found);
    }
    AfterDeckChange();
}

void ArkUnitEditPopup::OnRankUnlockClicked(int32_t targetRank) {
    if (!_arkManager || !_arkManager->SaveData()) return;
    const int32_t cost = _arkManager->GetUnitRankUpCost(targetRank - 1);
    // Only spares the player a question that cannot succeed. Nothing is spent here;
    // UpgradeUnitRank decides again after the confirmation.
    if (_arkManager->SaveData()->arkGold < cost) {
        ToastKey("insufficient_currency");
        return;
    }
    // The answer comes later, when the popup may be gone, so the handler holds a Ref and tests it
    // instead of using a bare this.
    ConfirmPopupUI::ShowConfirmPopup(
        UIText::Format("ARK_UNIT_RANKUP_CONFIRM", {std::to_string(cost)}), UIText::Get("unlock_prefix"),
        UIText::Get("cancel"),
        [self = engine::Ref<ArkUnitEditPopup>(this)] {
            if (!self || !self->_arkManager) return;
            // The toast says a rank rose: a refused spend shows nothing.
            if (self->_arkManager->UpgradeUnitRank(self->_currentUnitType)) ToastKey("toast_unlock");
            // Redraws after a refusal as well, so the tiers match the save in either case.
            self->RefreshData();
        },
        nullptr);
}

void ArkUnitEditPopup::ShowCardDetail(const CardDataSO* card) {
    // Spawn cards open no details, whichever list or slot the tap came from.
    if (!card || card->cardType == ECardType::Spawn) return;
    UnitCardDisplayData display;
    display.CardData = card;
    display.CardType = card->cardType;
    SelectedCardsInfoPanel::OpenCardDetail(display);
}

void ArkUnitEditPopup::OnClickScrollButton() { OpenScroll(!isScrollUp, false); }

// The flag and the arrow change even when there is no inventory box to move.
void ArkUnitEditPopup::OpenScroll(bool up, bool instant) {
    isScrollUp = up;
    if (_scrollArrow) {
        engine::Node* arrow = _scrollArrow->GetNode();
        // Flips the arrow by the sign of its vertical scale and keeps the horizontal one.
        arrow->SetLocalScale({arrow->LocalScale().x, up ? 1.0f : -1.0f});
    }
    if (!_inventoryBox) return;
    // Stops a move still under way, which would otherwise pull against the new one or overwrite an
    // instant placement.
    engine::Tweens::Kill(_inventoryBox.Get());
    // Up is y = 0 and down is -910 with the default distance; x stays as it is.
    const engine::Vec2 target{_inventoryBox->AnchoredPosition().x, up ? 0 : -_scrollMovePositionY};
    if (instant)
        _inventoryBox->SetAnchoredPosition(target);
    else
        UiTweens::AnchoredPosition(_inventoryBox.Get(), target, _scrollMoveTime)
            ->SetEase(engine::Ease::OutCubic);
}

void ArkUnitEditPopup::ClearNewCardRedDot() {
    ArkSaveDataType* save = _arkManager ? _arkManager->MutableSaveData() : nullptr;
    if (!save) return;
    auto found = std::find(save->newCardUnits.begin(), save->newCardUnits.end(),
                           static_cast<int32_t>(_currentUnitType));
    // A unit not on the list has no badge to clear, so neither the save nor the badge is touched.
    if (found == save->newCardUnits.end()) return;
    save->newCardUnits.erase(found);
    _arkManager->Save();
    if (auto badges = Managers::Find<RedDotManager>())
        badges->SetRedDotActive(engine::Compose("Lobby.Ark.UnitEdit.{0}", engine::EnumName(_currentUnitType)),
                                false);
}

// A refused close undoes nothing, since AfterDeckChange has already saved every edit. Without a
// record there is no deck to judge, and the popup may close.
void ArkUnitEditPopup::Close() {
    if (_unitConfig && !IsDeckComplete()) {
        ToastKey("ARK_DECK_IMPERFECTION");
        return;
    }
    if (_arkManager) _arkManager->Save();
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
