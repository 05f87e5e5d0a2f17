/*
 * Builds a popup with one slot per ticket package and carries a tap on a slot through to the shop
 * as a currency purchase, a free claim, an advert or a store purchase. The slot hands its tap to
 * HandlePurchaseRequest; each path there begins with BeginPurchase, which turns away a sold-out
 * package or covers the slot, and a success ends in AfterPurchase, which redraws the slot from the
 * shop's counts. Some answers come later, when the popup may be closed or its slots rebuilt, so
 * those paths hold Refs and find slots again by package id. Opened builds the slots and subscribes
 * to events; Closed undoes both.
 */
#include "events/kit/ticket_package_popup.h"

#include <algorithm>
#include <memory>

#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "lobby/badges/red_dot_manager.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_COMPONENT(TicketPackageSlot, TICKET_PACKAGE_SLOT_OPTIONAL_PARTS);

namespace {

constexpr const char* kNotOnSaleLabel = "-";
// A store price with this text is treated like an empty one.
constexpr const char* kStoreHasNoPrice = "N/A";
constexpr const char* kFreeNodeName = "무료 패키지 {0}";

void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

// A lookup that returns the key itself counts as missing, just like an empty text.
bool TextMissing(const std::string& text, std::string_view key) { return text.empty() || text == key; }

}  // namespace

// ---------------------------------------------------------------- a slot

const TicketPackagePopupSettings& TicketPackageSlot::Settings() const { return _owner->Settings(); }

// The click handlers connected in Setup capture this slot, so they must not outlive it.
void TicketPackageSlot::OnDestroy() {
    for (auto& button : {_purchaseButton, _freeButton, _adButton, _iapButton})
        if (button) button->onClick.DisconnectOwner(this);
}

// The label's text, or its built-in text where the event keeps one.
std::string TicketPackageSlot::Label(const char* key, const char* fallback) const {
    std::string text = UIText::Get(key);
    // The owner is tested first because Settings() reads through it. Without koreanFallbacks the
    // looked-up text is returned even when it is empty or just the key.
    if (_owner && Settings().koreanFallbacks && TextMissing(text, key)) return fallback;
    return text;
}

void TicketPackageSlot::Setup(const TicketPackageRow& package, TicketPackagePopup* owner, bool isSoldOut,
                              int32_t remainingCount) {
    // The package and the owner are stored before anything else, because Settings(), the texts and
    // the red dots below all read them.
    _packageData = package;
    _owner = engine::Ref<TicketPackagePopup>(owner);
    _isSoldOut = isSoldOut;
    // A positive limit bounds the count: with a limit of 3, a count of 5 is kept as 3 and -1 as 0.
    // A negative limit means unlimited, kept as INT_MAX, and a limit of zero leaves nothing to
    // buy.
    if (package.purchaseLimit > 0)
        _lastKnownRemaining = std::clamp(remainingCount, 0, package.purchaseLimit);
    else
        _lastKnownRemaining = package.purchaseLimit < 0 ? INT_MAX : 0;
    if (_costIcon)
        if (const CurrencyDataSO* data = ItemDisplayComponent::LoadCurrencyData(package.costType))
            if (!data->iconPath.empty()) _costIcon->SetSprite(data->iconPath);
    const std::pair<engine::Ref<engine::Button>*, EPurchaseType> buttons[] = {
        {&_purchaseButton, EPurchaseType::Purchase},
        {&_freeButton, EPurchaseType::Free},
        {&_adButton, EPurchaseType::Ad},
        {&_iapButton, EPurchaseType::IAP},
    };
    // Clearing before connecting leaves one handler per button when Setup runs again, though it
    // also drops handlers connected by others. Each handler carries its own button's purchase
    // type, which OnClick compares with the package's.
    for (auto [button, type] : buttons) {
        if (!*button) continue;
        (*button)->onClick.Clear();
        (*button)->onClick.Connect(this, [this, type = type] { OnClick(type); });
    }
    // RefreshTexts comes first because it switches on the button that matches the package, and
    // SetProcessing sets the state of active buttons only.
    RefreshTexts();
    SetProcessing(false);
    SetupRedDots();
    const TicketPackagePopupSettings& settings = Settings();
    // A specialPackageId of 0 means that no package is special; other slots keep the colour of
    // their template.
    if (_bgImg && settings.specialPackageId != 0 && package.id == settings.specialPackageId)
        _bgImg->color = settings.specialColor;
}

void TicketPackageSlot::RefreshTexts() {
    if (!_packageData || !_owner) return;
    const TicketPackagePopupSettings& settings = Settings();
    if (_titleText) {
        std::string title = UIText::Get(settings.titleKey);
        if (!settings.slotTitleFallback.empty() && TextMissing(title, settings.titleKey))
            title = settings.slotTitleFallback;
        // With a base, the slot number is the distance from it; without one, it is the last digit
        // of the id. Package 1012 is number 12 with a base of 1000 and number 2 with no base.
        const int32_t number =
            settings.slotNumberBase > 0 ? _packageData->id - settings.slotNumberBase : _packageData->id % 10;
        _titleText->SetText(engine::Compose("{0} {1}", title, number));
    }
    if (_rewardDisplay) _rewardDisplay->SetupItem(settings.ticketCurrency, _packageData->rewardAmount);
    UpdateLimitText();
    UpdateButtons();
}

// The label is hidden unless the limit is positive. An unknown count, INT_MAX, is shown as the
// full limit, so a limit of 3 reads 3/3.
void TicketPackageSlot::UpdateLimitText() {
    if (!_limitText || !_packageData) return;
    const int32_t limit = _packageData->purchaseLimit;
    _limitText->GetNode()->SetActive(limit > 0);
    if (limit <= 0) return;
    const int32_t left = _lastKnownRemaining == INT_MAX ? limit : std::clamp(_lastKnownRemaining, 0, limit);
    _limitText->SetText(
        engine::Compose("{0}: {1}/{2}", Label("shop_limited_purchase", "한정 구매"), left, limit));
}

// Shows the one button that matches the purchase type and writes the button texts, with the
// sold-out label taking the place of a price. It reads _isSoldOut, so callers that change the flag
// must do so before calling.
void TicketPackageSlot::UpdateButtons() {
    if (!_packageData) return;
    const EPurchaseType type = _packageData->purchaseType;
    Show(_purchaseButton ? _purchaseButton->GetNode() : nullptr, type == EPurchaseType::Purchase);
    Show(_freeButton ? _freeButton->GetNode() : nullptr, type == EPurchaseType::Free);
    Show(_adButton ? _adButton->GetNode() : nullptr, type == EPurchaseType::Ad);
    Show(_iapButton ? _iapButton->GetNode() : nullptr, type == EPurchaseType::IAP);
    const std::string soldOut = Label("shop_limited", "구매 완료");
    if (_purchaseButtonText) {
        // A price needs both an amount of at least 1 and a currency; otherwise the button shows
        // the dash.
        const bool priced = _packageData->costAmount >= 1 && _packageData->costType != ECurrencyType::None;
        _purchaseButtonText->SetText(_isSoldOut ? soldOut
                                     : priced   ? engine::Compose("{0:N0}", _packageData->costAmount)
                                                : kNotOnSaleLabel);
    }
    if (_freeButtonText) _freeButtonText->SetText(_isSoldOut ? soldOut : Label("ui_free", "무료"));
    if (_iapButtonText) {
        std::string price;
        // The price is asked for on every call rather than kept, so a refresh after the store has
        // started picks up the real one. With no IAPManager the price stays empty and the
        // not-available label is used.
        if (auto iap = Managers::Find<IAPManager>()) price = iap->GetProductPrice(_packageData->iapProductId);
        if (price.empty() || price == kStoreHasNoPrice) price = Label("iap_not_available", "상품 정보 없음");
        _iapButtonText->SetText(_isSoldOut ? soldOut : price);
    }
    Show(_adOverlay.Get(), _isSoldOut);
    for (auto& button : {_purchaseButton, _freeButton, _adButton, _iapButton})
        if (button && button->GetNode()->ActiveSelf()) button->SetInteractable(!_isSoldOut);
    // A purchase that sold the package out is over, so its processing state ends here. This also
    // hides the cover, which SetSoldOut shows again afterwards.
    if (_isSoldOut) SetProcessing(false);
}

// Called for each slot when the store reports that it is initialized, as prices may not have been
// known when the slots were built.
void TicketPackageSlot::RefreshPriceLabel() {
    UpdateButtons();
    UpdateLimitText();
}

// Ending the processing state does not bring a sold-out button back to life: the button stays
// disabled while _isSoldOut holds. Every path that passes true must pass false later, or the slot
// stays covered.
void TicketPackageSlot::SetProcessing(bool isProcessing) {
    for (auto& button : {_purchaseButton, _freeButton, _adButton, _iapButton})
        if (button && button->GetNode()->ActiveSelf()) button->SetInteractable(!isProcessing && !_isSoldOut);
    Show(_processingOverlay.Get(), isProcessing);
}

// The cover doubles as the sold-out mark.
void TicketPackageSlot::SetSoldOut(bool isSoldOut, int32_t remainingCount) {
    _isSoldOut = isSoldOut;
    // INT_MAX means that no count is known, and the last one is kept. A negative count becomes 0.
    if (remainingCount != INT_MAX) _lastKnownRemaining = std::max(0, remainingCount);
    UpdateLimitText();
    UpdateButtons();
    UpdateRedDots();
    // This must come last: for a sold-out slot UpdateButtons calls SetProcessing(false), which
    // hides the same overlay.
    Show(_processingOverlay.Get(), _isSoldOut);
}

void TicketPackageSlot::OnClick(EPurchaseType type) {
    // A tap counts only if it comes from the button of the package's own type and the slot is not
    // marked sold out.
    if (!_packageData || !_owner || _isSoldOut || type != _packageData->purchaseType) return;
    _owner->HandlePurchaseRequest(*_packageData);
}

void TicketPackageSlot::SetupRedDots() {
    // Only free packages get a red dot, and an empty freeNodeFormat turns the dots off for the
    // whole popup.
    if (!_packageData || _packageData->purchaseType != EPurchaseType::Free || !_freeButton || !_owner) return;
    if (Settings().freeNodeFormat.empty()) return;
    if (!_freeButtonRedDot)
        _freeButtonRedDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_freeButton->GetNode()));
    const TicketPackagePopupSettings& settings = Settings();
    // The node name is the format filled with the id, so "Shop.Free_{0}" and package 7 give
    // "Shop.Free_7". UpdateRedDots builds the same name, and the two must stay alike. The node is
    // added under shopNode before the component and the manager refer to it by name.
    const std::string node = engine::Compose(settings.freeNodeFormat, _packageData->id);
    if (auto dots = Managers::Find<RedDotManager>())
        dots->AddNode(node, engine::Compose(kFreeNodeName, _packageData->id), settings.shopNode);
    if (_freeButtonRedDot) _freeButtonRedDot->SetNodeID(node);
    UpdateRedDots();
}

// The dot is lit for as long as the free package can still be claimed.
void TicketPackageSlot::UpdateRedDots() {
    if (!_packageData || _packageData->purchaseType != EPurchaseType::Free || !_owner) return;
    if (Settings().freeNodeFormat.empty()) return;
    if (auto dots = Managers::Find<RedDotManager>())
        dots->SetRedDotActive(engine::Compose(Settings().freeNodeFormat, _packageData->id), !_isSoldOut);
}

// ---------------------------------------------------------------- the popup

namespace {

// The currencies that packages bought in the game cost, in the packages' order.
std::vector<ECurrencyType> PriceCurrencies(const std::vector<TicketPackageRow>& packages) {
    // A currency shared by several packages appears once for each of them.
    std::vector<ECurrencyType> prices;
    for (const TicketPackageRow& package : packages)
        if (package.purchaseType == EPurchaseType::Purchase && package.costAmount >= 1)
            prices.push_back(package.costType);
    return prices;
}

}  // namespace

TicketPackagePopupSettings TicketPackagePopupSettings::WithFallbacks(std::string titleKey,
                                                                     ECurrencyType ticket,
                                                                     ECurrencyType reward,
                                                                     std::string adPlacementFormat,
                                                                     std::string shopNode) {
    TicketPackagePopupSettings s;
    s.titleKey = std::move(titleKey);
    s.titleFallback = "티켓 상점";
    s.slotTitleFallback = "티켓 패키지";
    s.koreanFallbacks = true;
    s.ticketCurrency = ticket;
    s.adPlacementFormat = std::move(adPlacementFormat);
    s.stripCurrencies = {ticket, reward, ECurrencyType::Gem};
    // The node format is built from shopNode before the next line moves that string away; swapping
    // the two would leave a format without its parent's name.
    s.freeNodeFormat = shopNode + ".Free_{0}";
    s.shopNode = std::move(shopNode);
    return s;
}

void TicketPackagePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &TicketPackagePopup::OnClickClose);
}

// The event subscriptions are dropped here as well as in Closed, for a popup that is destroyed
// while still open.
void TicketPackagePopup::OnDestroy() {
    if (_closeButton) _closeButton->onClick.DisconnectOwner(this);
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &TicketPackagePopup::RefreshSlotsPrice);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &TicketPackagePopup::OnCurrencyChanged);
}

void TicketPackagePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    RefreshTitle();
    BuildSlots();
    RefreshCurrencyStrip();
    // Unsubscribing first keeps one subscription per event when the popup is opened again without
    // a Closed in between; otherwise each event would be handled twice.
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &TicketPackagePopup::RefreshSlotsPrice);
    EventManager::Subscribe(GameEventType::IAPInitialized, this, &TicketPackagePopup::RefreshSlotsPrice);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &TicketPackagePopup::OnCurrencyChanged);
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &TicketPackagePopup::OnCurrencyChanged);
}

void TicketPackagePopup::Closed(const UIParams& params) {
    // From here on FindSlot returns null, so a purchase answered after closing changes no slot.
    ClearSlots();
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &TicketPackagePopup::RefreshSlotsPrice);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &TicketPackagePopup::OnCurrencyChanged);
    UIBase::Closed(params);
}

void TicketPackagePopup::OnClickClose() {
    AudioUtils::PlayButtonClick(1.0f);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void TicketPackagePopup::RefreshTitle() {
    if (!_titleText) return;
    const TicketPackagePopupSettings& settings = Settings();
    std::string title = UIText::Get(settings.titleKey);
    if (!settings.titleFallback.empty() && TextMissing(title, settings.titleKey))
        title = settings.titleFallback;
    _titleText->SetText(title);
}

void TicketPackagePopup::ClearSlots() {
    // Every child of the root is destroyed, not just the slots made by BuildSlots, so nothing
    // lasting can be placed under it. The children go at once, so that the new slots do not stand
    // beside the old ones.
    if (_slotRoot) {
        auto children = _slotRoot->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->DestroyImmediate();
    }
    _slotInstances.clear();
}

// Packages still on sale first, each group by id.
void TicketPackagePopup::BuildSlots() {
    ClearSlots();
    if (!_slotRoot || _slotTemplate.Empty() || !HasManager()) return;
    TicketPackageShop* shop = Shop();
    const bool empty = !shop || shop->GetPackages().empty();
    Show(_emptyStateObject.Get(), empty);
    if (empty) return;
    // The sort works on a copy and leaves the shop's own order alone.
    std::vector<TicketPackageRow> packages = shop->GetPackages();
    // Sold-out state decides first and the id second: if package 1 is sold out and 2 and 3 are
    // not, the order is 2, 3, 1.
    std::sort(packages.begin(), packages.end(), [this](const TicketPackageRow& a, const TicketPackageRow& b) {
        const bool soldA = IsPackageSoldOut(a), soldB = IsPackageSoldOut(b);
        return soldA != soldB ? !soldA : a.id < b.id;
    });
    for (const TicketPackageRow& package : packages) {
        const bool soldOut = IsPackageSoldOut(package);
        const int32_t remaining = GetRemainingCount(package);
        engine::Node* node = _slotTemplate.Instantiate(_slotRoot.Get());
        auto* slot = node ? node->GetComponent<TicketPackageSlot>() : nullptr;
        if (!slot) continue;
        node->SetName("Package" + std::to_string(package.id));
        // SetSoldOut has to follow Setup, because Setup ends the processing state and so hides the
        // overlay that marks a sold-out slot.
        slot->Setup(package, this, soldOut, remaining);
        slot->SetSoldOut(soldOut, remaining);
        _slotInstances.emplace_back(slot);
    }
    if (_topCurrencyBox) _topCurrencyBox->ShowWithPrices(PriceCurrencies(packages));
}

void TicketPackagePopup::RefreshCurrencyStrip() {
    if (_topCurrencyBox) _topCurrencyBox->Refresh();
}

void TicketPackagePopup::OnCurrencyChanged(const CurrencyChangedEventData& changed) {
    // Changes to currencies that the settings do not list for the strip are ignored.
    const auto& strip = Settings().stripCurrencies;
    if (std::find(strip.begin(), strip.end(), changed.CurrencyType) != strip.end()) RefreshCurrencyStrip();
}

void TicketPackagePopup::RefreshSlotsPrice() {
    for (auto& slot : _slotInstances)
        if (slot) slot->RefreshPriceLabel();
}

// Without a shop no package counts as sold out, and GetRemainingCount answers INT_MAX, which the
// slots take as an unknown count.
bool TicketPackagePopup::IsPackageSoldOut(const TicketPackageRow& package) const {
    TicketPackageShop* shop = HasManager() ? Shop() : nullptr;
    return shop && shop->IsSoldOut(package.id);
}

int32_t TicketPackagePopup::GetRemainingCount(const TicketPackageRow& package) const {
    TicketPackageShop* shop = HasManager() ? Shop() : nullptr;
    return shop ? shop->GetRemainingPurchaseCount(package.id) : INT_MAX;
}

TicketPackageSlot* TicketPackagePopup::FindSlot(int32_t id) const {
    for (const auto& slot : _slotInstances)
        if (slot && slot->PackageId() == id) return slot.Get();
    return nullptr;
}

void TicketPackagePopup::Toast(const std::string& text) {
    ToastManager::ShowToast(text, kToastSeconds, ToastType::Default);
}

void TicketPackagePopup::HandlePurchaseRequest(const TicketPackageRow& package) {
    if (!HasManager()) return;
    switch (package.purchaseType) {
        case EPurchaseType::Purchase:
            PurchaseWithCurrencyAsync(package).Forget();
            break;
        case EPurchaseType::Free:
            PurchaseFree(package);
            break;
        case EPurchaseType::Ad:
            PurchaseWithAd(package);
            break;
        case EPurchaseType::IAP:
            PurchaseWithIap(package);
            break;
        // A type without a path of its own is refused before any slot is covered.
        default:
            Toast(UIText::Get("purchase_failed"));
            break;
    }
}

// The shop is asked again here because the slot's own flag may be out of date. False means that
// the tap has been fully dealt with, the slot marked and a toast shown. True means that the slot
// is now covered and the caller must uncover it on every outcome. The slot can be null in both
// cases.
bool TicketPackagePopup::BeginPurchase(const TicketPackageRow& package, TicketPackageSlot*& slot) {
    slot = FindSlot(package.id);
    if (IsPackageSoldOut(package)) {
        if (slot) slot->SetSoldOut(true, 0);
        std::string text = UIText::Get(TicketPackageShop::kSoldOutKey);
        if (Settings().koreanFallbacks && TextMissing(text, TicketPackageShop::kSoldOutKey))
            text = TicketPackageShop::kSoldOutFallback;
        Toast(text);
        return false;
    }
    if (slot) slot->SetProcessing(true);
    return true;
}

// A package now sold out moves to the end of the list.
void TicketPackagePopup::AfterPurchase(const TicketPackageRow& package) {
    RefreshCurrencyStrip();
    TicketPackageSlot* slot = FindSlot(package.id);
    if (!slot) return;
    const bool soldOut = IsPackageSoldOut(package);
    slot->SetSoldOut(soldOut, GetRemainingCount(package));
    // This matches the sold-out-last order of BuildSlots without rebuilding the list; the order by
    // id among sold-out packages returns with the next build.
    if (soldOut) slot->GetNode()->SetAsLastSibling();
}

void TicketPackagePopup::MarkSoldOut(int32_t id) {
    if (TicketPackageSlot* slot = FindSlot(id)) slot->SetSoldOut(true, 0);
}

// The package is taken by value because the caller's row belongs to a slot, which may be gone
// before the shop answers.
engine::Task<> TicketPackagePopup::PurchaseWithCurrencyAsync(TicketPackageRow package) {
    TicketPackageSlot* slot = nullptr;
    if (!BeginPurchase(package, slot)) co_return;
    engine::Ref<TicketPackagePopup> self(this);
    TicketPackageShop* shop = Shop();
    const bool success = shop ? co_await shop->PurchasePackageWithCurrencyAsync(package.id) : false;
    // The popup may have been destroyed during the wait, so no member is touched before this test.
    // The slot is then looked up anew, as the list may have been rebuilt.
    if (!self) co_return;
    if (TicketPackageSlot* slot = FindSlot(package.id)) slot->SetProcessing(false);
    if (success)
        AfterPurchase(package);
    else if (IsPackageSoldOut(package))
        MarkSoldOut(package.id);
}

void TicketPackagePopup::FinishFreeLike(const TicketPackageRow& package, TicketPackageSlot* slot,
                                        bool success) {
    // The cover comes off first, since AfterPurchase and MarkSoldOut put it back when the package
    // has sold out. In the other order a sold-out slot would end up uncovered.
    if (slot) slot->SetProcessing(false);
    if (success) {
        AfterPurchase(package);
        return;
    }
    // A failed claim on a package that turns out to be sold out marks the slot instead of showing
    // the failure toast.
    if (IsPackageSoldOut(package))
        MarkSoldOut(package.id);
    else
        Toast(UIText::Get("purchase_failed"));
}

void TicketPackagePopup::PurchaseFree(const TicketPackageRow& package) {
    TicketPackageSlot* slot = nullptr;
    if (!BeginPurchase(package, slot)) return;
    TicketPackageShop* shop = Shop();
    // The claim is answered within the call, so the slot pointer can be used directly. A missing
    // shop counts as a failure.
    FinishFreeLike(package, slot, shop && shop->ClaimFreePackage(package.id));
}

void TicketPackagePopup::PurchaseWithAd(const TicketPackageRow& package) {
    TicketPackageSlot* slot = nullptr;
    if (!BeginPurchase(package, slot)) return;
    auto adverts = Managers::Find<RewardedAdManager>();
    // BeginPurchase has already covered the slot, so this early way out has to uncover it.
    if (!adverts) {
        if (slot) slot->SetProcessing(false);
        Toast(UIText::Get("ad_not_ready"));
        return;
    }
    // An advert can outlast the popup and its slots, so the callbacks hold Refs and a copy of the
    // package. If only the slot is gone, the purchase is still completed, and AfterPurchase looks
    // for the package's current slot by id.
    engine::Ref<TicketPackagePopup> self(this);
    engine::Ref<TicketPackageSlot> slotRef(slot);
    adverts->ShowRewardedAd(
        engine::Compose(Settings().adPlacementFormat, package.id),
        [self, slotRef, package] {
            if (!self) return;
            TicketPackageShop* shop = self->Shop();
            const bool success = shop && shop->CompleteAdPurchase(package.id);
            self->FinishFreeLike(package, slotRef.Get(), success);
        },
        [slotRef] {
            // Nothing is claimed on this path; the slot just becomes usable again.
            if (slotRef) slotRef->SetProcessing(false);
        });
}

// The store's answer may come long after: the slot is found again by its id.
void TicketPackagePopup::PurchaseWithIap(const TicketPackageRow& package) {
    TicketPackageSlot* slot = nullptr;
    if (!BeginPurchase(package, slot)) return;
    TicketPackageShop* shop = Shop();
    engine::Ref<TicketPackagePopup> self(this);
    const bool started =
        shop &&
        shop->TryStartIapPurchase(package.id, [self, package](bool success, const std::string& messageKey) {
            if (!self) return;
            if (TicketPackageSlot* found = self->FindSlot(package.id)) found->SetProcessing(false);
            if (success) {
                self->AfterPurchase(package);
                return;
            }
            // A failure on a package that is now sold out marks the slot; any other shows the text
            // for the store's message key.
            if (self->IsPackageSoldOut(package)) {
                self->MarkSoldOut(package.id);
                return;
            }
            Toast(IAPManager::FailureText(messageKey));
        });
    // If there is no shop or the purchase did not start, the cover is taken off here instead of in
    // the callback.
    if (!started && slot) slot->SetProcessing(false);
}

}  // namespace cb
