/*
 * Fills a popup for the unit passed as its first parameter and lets the player change that unit's
 * exclusive chip sockets. Opened finds the chip provider, connects to its change signal, then
 * draws the sockets and the card list and plays the scale-in. Unequipping and unlocking go through
 * VanguardSlotPurchase to the provider, and the change signal redraws the sockets. The card list
 * is built on opening and isn't touched by that signal. Closed undoes the connection and destroys
 * the cards.
 */
#include "modes/vanguard/screens/vanguard_unit_detail_popup.h"

#include <algorithm>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cards/ui/unit_card_item.h"
#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/upgrades/card_visual_config.h"
#include "modes/vanguard/screens/vanguard_chip_slot.h"
#include "modes/vanguard/screens/vanguard_slot_purchase.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(VanguardUnitDetailPopup, "_closeButton", "_closeHintText", "_topCurrencyBox", "_cardContent");

namespace {
// Stands in for the unit when the popup is opened without one.
constexpr int32_t kNoUnit = 9999;
}

void VanguardUnitDetailPopup::OnCreate() {
    VanguardPopupBase::OnCreate();
    // Starts at nothing, so the container isn't seen at full size before PlayShow grows it.
    if (_popupContainer) _popupContainer->SetLocalScale(0);
}

void VanguardUnitDetailPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    const auto* unit = params.Get<EUnitType>(0);
    _unitType = unit ? *unit : static_cast<EUnitType>(kNoUnit);
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    _provider = manager ? manager->ChipService() : nullptr;
    // The id is kept because Closed needs it to take off exactly this connection.
    if (_provider)
        _changedId = _provider->OnChanged().Connect(this, &VanguardUnitDetailPopup::RefreshChipLines);
    if (_closeHintText) _closeHintText->SetText(LocalizationManager::GetLocalizedText("vanguard_close_hint"));
    if (_topCurrencyBox) {
        _topCurrencyBox->Initialize({ECurrencyType::VanguardStandardDS, ECurrencyType::VanguardSpecialDS},
                                    Managers::Find<CurrencyManager>().Get());
        _topCurrencyBox->Refresh();
    }
    if (_unitNameText) _unitNameText->SetText(TextUtility::GetUnitName(_unitType));
    if (_unitImage)
        if (auto sprite = ResourceUtility::LoadSprite(CardVisualConfig::GetUnitIconPath(_unitType)))
            _unitImage->SetSprite(sprite->path);
    RefreshChipLines();
    BuildCardList();
    PlayShow();
}

void VanguardUnitDetailPopup::Closed(const UIParams& params) {
    if (_showSequence) _showSequence->Kill();
    // Has to come before the pointer is cleared, or the signal would go on calling a closed popup.
    // Clearing it also makes later socket requests return early.
    if (_provider) _provider->OnChanged().Disconnect(_changedId);
    _provider = nullptr;
    ClearCards();
    VanguardPopupBase::Closed(params);
}

void VanguardUnitDetailPopup::OnDestroy() {
    // Covers a popup destroyed while it is still growing.
    if (_showSequence) _showSequence->Kill();
}

void VanguardUnitDetailPopup::RefreshChipLines() {
    if (_chipSlots.empty() || !_provider) return;
    if (_unitType == EUnitType::Marine) {
        const std::string text = LocalizationManager::GetLocalizedText("vanguard_chip_unequippable");
        for (const auto& line : _chipSlots) {
            if (!line) continue;
            // Every click signal of the line is emptied, so handlers left from an earlier unit
            // can't act on the Marine.
            for (auto* signal : {&line->OnUnlockClicked, &line->OnUnequipClicked,
                                 &line->OnEquippedChipClicked, &line->OnEmptySlotClicked})
                signal->Clear();
            line->SetUnequippable(text);
        }
        return;
    }
    // The lambdas get only the socket number; the unit is read from the popup when the click
    // comes.
    VanguardChipSlotDisplay::DrawSockets(
        _chipSlots, *_provider, EVanguardChipKind::Exclusive, static_cast<int32_t>(_unitType), this,
        [this](int socket) { UnequipAsync(socket).Forget(); },
        [this](int socket) { RequestUnlockSlot(socket); });
}

void VanguardUnitDetailPopup::RequestUnlockSlot(int socket) {
    if (!_provider) return;
    const auto owner = static_cast<int32_t>(_unitType);
    engine::Ref<VanguardUnitDetailPopup> self(this);
    // The purchase may run the lambda later, after the popup has closed or gone. It therefore
    // holds a reference, reads the provider again at that moment and reports false if either is
    // missing. The owner is copied, so the socket bought belongs to the unit that was shown when
    // the request was made.
    VanguardSlotPurchase::Request(
        _provider->GetChipSlotUnlockCost(EVanguardChipKind::Exclusive, owner, socket),
        [self, owner, socket]() -> engine::Task<bool> {
            IVanguardChipProvider* chips = self ? self->_provider : nullptr;
            return chips ? chips->UnlockChipSlotAsync(EVanguardChipKind::Exclusive, owner, socket)
                         : engine::Task<bool>::FromResult(false);
        });
}

engine::Task<> VanguardUnitDetailPopup::UnequipAsync(int socket) {
    IVanguardChipProvider* chips = _provider;
    if (!chips) co_return;
    const auto owner = static_cast<int32_t>(_unitType);
    // The lambda takes the provider and not the popup, so closing the popup in the meantime
    // doesn't cancel the request.
    co_await VanguardSlotPurchase::RunAsync(
        [chips = engine::Ref<IVanguardChipProvider>(chips), owner, socket]() -> engine::Task<bool> {
            return chips ? chips->UnequipChipAsync(EVanguardChipKind::Exclusive, owner, socket)
                         : engine::Task<bool>::FromResult(false);
        });
}

void VanguardUnitDetailPopup::ClearCards() {
    for (auto& item : _cardItems)
        if (item) item->Destroy();
    _cardItems.clear();
}

// The unit's owned season cards by id.
void VanguardUnitDetailPopup::BuildCardList() {
    // Clearing comes before the checks below, so a build that can't go on leaves an empty list and
    // not the previous unit's cards.
    ClearCards();
    engine::Ref<CardManager> cards = Managers::Find<CardManager>();
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    const VanguardSaveData* save = manager ? manager->SaveData() : nullptr;
    if (_cardTemplate.Empty() || !_cardContent || !cards || !save) return;
    std::vector<const CardDataSO*> owned;
    // An entry stays in the save with a count of 0 or less without being owned, so it is passed
    // over, as are cards without data and cards made for another unit.
    for (const VanguardCardOwnedEntry& entry : save->ownedCards)
        if (const CardDataSO* card = entry.count > 0 ? cards->GetCardData(entry.cardId) : nullptr;
            card && card->targetUnit == _unitType)
            owned.push_back(card);
    std::sort(owned.begin(), owned.end(),
              [](const CardDataSO* a, const CardDataSO* b) { return a->cardID < b->cardID; });
    for (const CardDataSO* card : owned) {
        engine::Node* node = _cardTemplate.Instantiate(_cardContent.Get());
        if (!node) continue;
        if (auto* item = node->GetComponent<UnitCardItem>())
            item->Initialize(UnitCardDisplayData::CreateFromCardData(card, true, 0), this);
        // Kept even if the node has no UnitCardItem, because ClearCards destroys only what is
        // listed here.
        _cardItems.emplace_back(node);
    }
}

void VanguardUnitDetailPopup::PlayShow() {
    if (_showSequence) _showSequence->Kill();
    if (!_popupContainer) return;
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    // Unscaled, so the popup still opens while game time is slowed or stopped.
    sequence->SetUnscaled(true);
    // Set again here because a reopened popup still has the full scale of its last showing.
    // OutBack then carries it a little past 1 before it settles.
    _popupContainer->SetLocalScale(0);
    sequence->Join(engine::Tweens::ScaleTo(_popupContainer.Get(), {1, 1}, _animationDuration)
                       ->SetEase(engine::Ease::OutBack));
    _showSequence = engine::Ref<engine::Sequence>(sequence);
}

}  // namespace cb
