/*
 * Offers the primary enchant product in a popup with a single cell and a running countdown. Opened
 * finds the manager, binds the close button, builds the cell and writes the first time; Update
 * then rewrites it on each beat. The cell fills itself from the product and sends the purchase to
 * the store. It keeps a plain pointer to the product, so that record must outlive the cell.
 */
#include "shop/packages/screens/enchant_package_popup.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "shop/packages/enchant_package_manager.h"
#include "shop/packages/package_clock.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(EnchantPackageItem, "_labelText");
REGISTER_SCREEN(EnchantPackagePopup, "_emptyRoot");

namespace {

using C = ECurrencyType;

// MarineKit is absent because GetGroupContainer asks this first: listed here, marine kits would
// leave the group they share with gold and stamina.
bool IsUnitKit(C type) {
    switch (type) {
        case C::ArchonKit:
        case C::CarrierKit:
        case C::DragoonKit:
        case C::DrFrostKit:
        case C::MarauderKit:
        case C::TemplerKit:
        case C::TurretKit:
        case C::VesselKit:
        case C::NinjaKit:
        case C::ThorKit:
        case C::AirManKit:
            return true;
        default:
            return false;
    }
}

bool IsEquipmentKit(C type) {
    switch (type) {
        case C::ArmorKit:
        case C::CoreKit:
        case C::HelmetKit:
        case C::ShieldKit:
        case C::ShoesKit:
        case C::WeaponKit:
            return true;
        // A new kit type has to be added to one of these lists or to the third group's test, or
        // its reward gets no cell.
        default:
            return false;
    }
}

}  // namespace

// ---------------------------------------------------------------- the cell

void EnchantPackageItem::Initialize(const EnchantPackageProduct* product, EnchantPackageManager* manager) {
    _product = product;
    _packageManager = engine::Ref<EnchantPackageManager>(manager);
    // Unsubscribing first keeps a repeated Initialize from leaving two subscriptions, each running
    // Refresh.
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &EnchantPackageItem::OnIapInitialized);
    EventManager::Subscribe(GameEventType::IAPInitialized, this, &EnchantPackageItem::OnIapInitialized);
    if (_purchaseButton) {
        _purchaseButton->onClick.Clear();
        _purchaseButton->OnClick(this, &EnchantPackageItem::OnPurchaseClicked);
    }
    Refresh();
}

// Gold, stamina and marine kits have the third group of their own.
engine::Node* EnchantPackageItem::GetGroupContainer(ECurrencyType type) const {
    if (IsUnitKit(type)) return _unitKitContent.Get();
    if (IsEquipmentKit(type)) return _equipContent.Get();
    if (type == C::Gold || type == C::Stamina || type == C::MarineKit) return _marineGoldStaminaContent.Get();
    return nullptr;
}

// Runs at Initialize and again when the store reports itself ready, so each step must bear
// repeating.
void EnchantPackageItem::Refresh() {
    if (!_product) return;
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText(_product->productName));
    if (_descriptionText)
        _descriptionText->SetText(LocalizationManager::GetLocalizedText(_product->productDesc));
    if (_labelText) _labelText->SetText(_product->label);
    if (_priceText) {
        // The price stays blank until the store is initialized; the IAPInitialized handler then
        // comes back here to fill it in.
        auto store = Managers::Find<IAPManager>();
        _priceText->SetText(store && store->IsStoreInitialized() ? store->GetProductPrice(_product->productId)
                                                                 : std::string());
    }
    if (!_rewardSlotTemplate.empty()) {
        // All three groups are emptied before filling, or a second Refresh would show each reward
        // twice. Rewards of Gold, ThorKit and CoreKit then put one cell in each group.
        PackageCells::DestroyChildren(_marineGoldStaminaContent.Get());
        PackageCells::DestroyChildren(_unitKitContent.Get());
        PackageCells::DestroyChildren(_equipContent.Get());
        for (const EnchantPackageReward& reward : _product->rewards)
            if (engine::Node* group = GetGroupContainer(reward.currencyType))
                PackageCells::AddCurrency(_rewardSlotTemplate, group, reward.currencyType, reward.amount);
    }
    // Buying needs a manager, an active offer and no earlier purchase; if one of these fails, the
    // button stays visible but cannot be pressed.
    if (_purchaseButton)
        _purchaseButton->SetInteractable(_packageManager && _packageManager->IsActive() &&
                                         !_packageManager->IsPurchased());
}

void EnchantPackageItem::OnPurchaseClicked() {
    auto store = Managers::Find<IAPManager>();
    if (!store || !_product) return;
    // The callback captures nothing, so it can run after this cell is gone; it finds the popup by
    // type. A failure with an empty message is passed over silently.
    store->PurchaseProduct(_product->productId, [](bool success, const std::string& message) {
        if (success) {
            if (auto ui = UIManager::Find()) ui->Hide<EnchantPackagePopup>();
        } else if (!message.empty()) {
            PackageCells::ShowStoreFailure(message);
        }
    });
    AudioUtils::PlayButtonClick(1);
}

void EnchantPackageItem::OnDestroy() {
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &EnchantPackageItem::OnIapInitialized);
}

// ---------------------------------------------------------------- the popup

void EnchantPackagePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

// The popup can open repeatedly, so the manager is looked up, the handler bound and the cell built
// anew each time.
void EnchantPackagePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _packageManager = Managers::Find<EnchantPackageManager>();
    if (!_packageManager) return ClosePopup();
    if (_closeButton) {
        _closeButton->onClick.Clear();
        _closeButton->OnClick(this, &EnchantPackagePopup::OnCloseClicked);
    }
    BuildItem();
    _counting = true;
    // The beat restarts and the time is written at once, so the text is not blank or stale until
    // the first tick.
    _beat.Reset();
    WriteTimer();
}

// Only the primary product is ever offered.
void EnchantPackagePopup::BuildItem() {
    const EnchantPackageProduct* product = _packageManager->GetPrimaryProduct();
    // A missing product and an inactive offer are treated alike: the empty view is switched on and
    // the popup closes.
    const bool shown = product && _packageManager->IsActive();
    if (_emptyRoot) _emptyRoot->SetActive(!shown);
    if (!shown || !_itemContainer || _itemTemplate.empty()) return ClosePopup();
    // Removes the cell left from an earlier opening, so that there is one at most.
    PackageCells::DestroyChildren(_itemContainer.Get());
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_itemTemplate, _itemContainer.Get());
    if (auto* item = node ? node->GetComponent<EnchantPackageItem>() : nullptr)
        item->Initialize(product, _packageManager.Get());
}

void EnchantPackagePopup::Update() {
    // The beat is ticked only while counting, so a closed popup does not use up its beats.
    if (_counting && _beat.Tick()) WriteTimer();
}

// At the end it reads 00:00:00 and stays open.
void EnchantPackagePopup::WriteTimer() {
    if (_timerText && _packageManager)
        _timerText->SetText(PackageClock::FormatHours(_packageManager->GetRemainingTime()));
}

void EnchantPackagePopup::OnCloseClicked() {
    // Marking belongs to the close button alone: ClosePopup itself does not mark, so a popup that
    // closes for want of an offer is not recorded as dismissed by the player.
    if (_packageManager) _packageManager->MarkPopupClosed();
    ClosePopup();
    PackageCells::PlayClick();
}

void EnchantPackagePopup::ClosePopup() {
    _counting = false;
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void EnchantPackagePopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    // Stops the countdown also when the popup is hidden without ClosePopup, as after a successful
    // purchase.
    _counting = false;
}

}  // namespace cb
