/*
 * Fills a row of currency slots with balances and keeps them current. Initialize picks the source,
 * ArkMode or the wallet, and assigns types to slots; _activeTypes remembers which type each slot
 * shows. From then on a CurrencyChanged event updates the matching slot, and Refresh rereads them
 * all. The subscription is dropped on disable and taken up again on enable.
 */
#include "ui/widgets/top_currency_box_component.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/features/ark_mode.h"
#include "core/features/feature_ref.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "player/currency/currency_manager.h"

namespace cb {

REGISTER_COMPONENT(TopCurrencyBoxComponent);

void TopCurrencyBoxComponent::Awake() {
    if (_initializeOnAwake) AutoInitializeFromInspector();
}

void TopCurrencyBoxComponent::OnEnable() {
    // Before Initialize has chosen any types there is nothing to listen for; Initialize subscribes
    // by itself.
    if (_activeTypes.empty()) return;
    Subscribe();
    // Changes made while the box was disabled raised no update here, so the balances are read
    // again.
    Refresh();
}

void TopCurrencyBoxComponent::OnDisable() { Unsubscribe(); }

void TopCurrencyBoxComponent::Initialize(const std::vector<ECurrencyType>& types,
                                         CurrencyManager* currencyManager, bool useArkCurrency) {
    _useArkCurrency = useArkCurrency;
    if (_useArkCurrency) {
        _arkManager = FeatureRef<ArkMode>::Find();
        // Without its source the method returns before touching the slots, so they keep what they
        // showed.
        if (!_arkManager) return;
    }
    _currencyManager =
        currencyManager ? engine::Ref<CurrencyManager>(currencyManager) : Managers::Find<CurrencyManager>();
    // Ark mode goes on without a wallet, since its balances come from ArkMode.
    if (!_useArkCurrency && !_currencyManager) return;

    // The first four distinct types, in their order.
    std::vector<ECurrencyType> chosen;
    for (ECurrencyType type : types) {
        if (chosen.size() == kSlotCount) break;
        // Repeats are dropped because OnCurrencyChanged updates only the first slot holding a
        // type. A list of A, B, A fills two slots.
        if (std::find(chosen.begin(), chosen.end(), type) == chosen.end()) chosen.push_back(type);
    }
    _activeTypes.clear();
    for (size_t i = 0; i < _slots.size(); ++i) {
        CostUIComponent* slot = _slots[i].Get();
        if (!slot) continue;
        if (i >= chosen.size()) {
            // Slots beyond the chosen types are hidden, so a shorter list leaves no old currency
            // on show.
            slot->Hide();
            continue;
        }
        _activeTypes.push_back(chosen[i]);
        slot->SetCurrencyType(Row(chosen[i]));
        slot->SetAmount(Balance(chosen[i]));
        slot->Show();
    }
    Unsubscribe();
    Subscribe();
}

void TopCurrencyBoxComponent::ShowWalletCurrencies(const std::vector<ECurrencyType>& types,
                                                   CurrencyManager* currencyManager) {
    Initialize(types, currencyManager, false);
    Refresh();
}

void TopCurrencyBoxComponent::ShowWithPrices(const std::vector<ECurrencyType>& priceCurrencies) {
    // The defaults come first and so win the slots when there are too many types: with four slots,
    // two defaults and three new prices, the last price is left out. A price that is already a
    // default takes no second slot.
    std::vector<ECurrencyType> types = _defaultCurrencyTypes;
    for (ECurrencyType price : priceCurrencies)
        if (price != ECurrencyType::None) types.push_back(price);
    ShowWalletCurrencies(types);
}

void TopCurrencyBoxComponent::InitializeFromInspector(CurrencyManager* currencyManager) {
    Initialize(_defaultCurrencyTypes, currencyManager, _defaultUseArkCurrency);
}

void TopCurrencyBoxComponent::Refresh() {
    if (!HasSource()) return;
    // The two lists can differ in length, as fewer types than slots may be in use.
    const size_t count = std::min(_slots.size(), _activeTypes.size());
    for (size_t i = 0; i < count; ++i) {
        CostUIComponent* slot = _slots[i].Get();
        // Slots hidden in the hierarchy are skipped; OnEnable refreshes again when the box
        // returns.
        if (slot && slot->GetNode()->ActiveInHierarchy()) slot->SetAmount(Balance(_activeTypes[i]));
    }
}

void TopCurrencyBoxComponent::OnCurrencyChanged(ECurrencyType type) {
    if (!HasSource()) return;
    auto at = std::find(_activeTypes.begin(), _activeTypes.end(), type);
    if (at == _activeTypes.end()) return;
    const size_t index = static_cast<size_t>(at - _activeTypes.begin());
    if (index >= _slots.size()) return;
    CostUIComponent* slot = _slots[index].Get();
    // The event only says which currency changed; the amount is read from the current source, so
    // in ark mode it is the ArkMode balance.
    if (slot && slot->GetNode()->ActiveInHierarchy()) slot->SetAmount(Balance(type));
}

// Puts a type in one slot without rebuilding the others. The click callback is moved into the
// slot's setup, and the slot is shown even if it was hidden before.
void TopCurrencyBoxComponent::SetSlotCurrencyType(int slotIndex, ECurrencyType type, bool refreshAmount,
                                                  CostUIComponent::ClickCallback onClickCallback) {
    if (!HasSource() || slotIndex < 0 || static_cast<size_t>(slotIndex) >= _slots.size()) return;
    CostUIComponent* slot = _slots[static_cast<size_t>(slotIndex)].Get();
    if (!slot) return;
    // Pads with None so that the index exists: slot 3 with one active type grows the list to four,
    // with None at 1 and 2.
    if (_activeTypes.size() <= static_cast<size_t>(slotIndex))
        _activeTypes.resize(static_cast<size_t>(slotIndex) + 1, ECurrencyType::None);
    _activeTypes[static_cast<size_t>(slotIndex)] = type;
    const int32_t balance = Balance(type);
    slot->InitializeCurrency(Row(type), balance, false, std::move(onClickCallback));
    if (refreshAmount) slot->SetAmount(balance);
    slot->Show();
}

void TopCurrencyBoxComponent::Subscribe() {
    // The flag keeps repeated calls from registering the handler twice, which Initialize and
    // OnEnable could otherwise do.
    if (_isSubscribed) return;
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &TopCurrencyBoxComponent::HandleCurrencyChanged);
    _isSubscribed = true;
}

void TopCurrencyBoxComponent::Unsubscribe() {
    if (!_isSubscribed) return;
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &TopCurrencyBoxComponent::HandleCurrencyChanged);
    _isSubscribed = false;
}

void TopCurrencyBoxComponent::HandleCurrencyChanged(const CurrencyChangedEventData& data) {
    OnCurrencyChanged(data.CurrencyType);
}

bool TopCurrencyBoxComponent::HasSource() const {
    // Only the manager of the chosen mode counts: a wallet alone is no source in ark mode.
    return _useArkCurrency ? static_cast<bool>(_arkManager) : static_cast<bool>(_currencyManager);
}

int32_t TopCurrencyBoxComponent::Balance(ECurrencyType type) const {
    if (_useArkCurrency && _arkManager) return _arkManager->GetCurrency(type);
    if (_currencyManager) return _currencyManager->GetCurrency(type);
    // With no manager to ask, the balance reads as zero.
    return 0;
}

// The rows come from the wallet's table in both modes.
const CurrencyDataSO* TopCurrencyBoxComponent::Row(ECurrencyType type) const {
    // Ark mode may have stored no wallet, so it is looked up again here; without one the row is
    // null.
    if (auto wallet = _currencyManager ? _currencyManager : Managers::Find<CurrencyManager>())
        return wallet->GetCurrencyData(type);
    return nullptr;
}

}  // namespace cb
