/*
 * Runs the time-limited shop panel with its daily, weekly and monthly tabs, and the item cards
 * inside it. The panel asks the shop manager for the active rows of the open tab, builds one card
 * per row and hands it two callbacks. A card paints itself, settles which goods a selection box is
 * to give, and then reports its item ID; the purchase or the advert is carried out by the panel,
 * which repaints the cards afterwards. Box picks live in the device's key-value store, so they
 * outlast the cards, which are rebuilt on a tab change or a cycle rollover. Awake has to run
 * before Initialize, which does nothing until the tab maps exist.
 */
#include "shop/time_limited/screens/time_limited_shop_ui.h"

#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "core/time/time_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "meta/skins/ui/skin_box_detail_popup.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/common/currency_icons.h"
#include "shop/common/shop_cards.h"
#include "shop/gem/screens/gem_shop_popup.h"
#include "shop/selection/screens/skin_selection_popup.h"
#include "shop/shop_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(TimeLimitedShopUI);
REGISTER_COMPONENT(TimeLimitedShopItemUI, "_rewardIconButton", "_rewardBG", "_originalCostText",
                   "_discountOverlay", "_discountText", "_disableOverlayImage", "_selectionBoxTypeIcon",
                   "_freeButtonText", "_adButtonText", "_purchaseButtonText");

namespace {

constexpr int kLimitReachedToast = 11;
// The tabs that get a click handler and a highlight; a cycle missing from this list would have
// neither.
constexpr EShopCycleType kCycles[] = {EShopCycleType::Daily, EShopCycleType::Weekly, EShopCycleType::Monthly};

// May be null: reading then finds no saved pick, and writing is skipped.
engine::KeyValueStore* Store() { return engine::Device::CurrentSettings(); }

// Empty when there is no wallet or no row for the currency; callers then leave the frame sprite as
// it is.
std::string RarityFrameOf(ECurrencyType type) {
    auto wallet = Managers::Find<CurrencyManager>();
    const CurrencyDataSO* row = wallet ? wallet->GetCurrencyData(type) : nullptr;
    return row ? ResourceUtility::GetChipRarityFramePath(static_cast<EChipRarityType>(row->rarity))
               : std::string();
}

}  // namespace

// ---------------------------------------------------------------- one card

void TimeLimitedShopItemUI::Initialize(const TimeLimitedShopDataSO& itemData,
                                       std::shared_ptr<const CurrencyIconMap> currencyIcons,
                                       std::function<void(int32_t)> onPurchaseCallback,
                                       std::function<void(int32_t)> onAdCallback) {
    _itemData = itemData;
    _hasItem = true;
    _currencyIcons = std::move(currencyIcons);
    _onPurchaseCallback = std::move(onPurchaseCallback);
    _onAdCallback = std::move(onAdCallback);
    _timeLimitedShopManager = Managers::Find<TimeLimitedShopManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _shopManager = Managers::Find<ShopManager>();
    // Ties a button to one of the card's coroutines. The click handler cannot wait, so the task is
    // started and left to finish on its own.
    auto bind = [this](engine::Ref<engine::Button>& button,
                       engine::Task<> (TimeLimitedShopItemUI::*action)()) {
        if (!button) return;
        // Dropping this card's earlier handler first keeps a repeated Initialize from running the
        // action twice per click.
        button->onClick.DisconnectOwner(this);
        button->OnClick(this, [this, action] { (this->*action)().Forget(); });
    };
    bind(_freeButton, &TimeLimitedShopItemUI::OnFreeClicked);
    bind(_adButton, &TimeLimitedShopItemUI::OnAdClicked);
    bind(_purchaseButton, &TimeLimitedShopItemUI::OnPurchaseClicked);
    bind(_rewardIconButton, &TimeLimitedShopItemUI::OnRewardIconClicked);
    SetupBaseUI();
    UpdateUI();
}

// Null when there is no map or no entry for the type. The pointer leads into the map shared with
// the panel, whose contents LoadCurrencyIcons replaces, so use it at once and do not keep it.
const std::string* TimeLimitedShopItemUI::IconOf(ECurrencyType type) const {
    if (!_currencyIcons) return nullptr;
    auto found = _currencyIcons->find(type);
    return found == _currencyIcons->end() ? nullptr : &found->second;
}

// Sets what follows from the row alone, such as name, reward and button labels. Whatever changes
// with purchases is left to UpdateUI, which Initialize calls straight after.
void TimeLimitedShopItemUI::SetupBaseUI() {
    if (!_hasItem) return;
    if (_itemNameText) _itemNameText->SetText(UIText::Get(_itemData.itemName));
    if (IsSelectionBox())
        SetupSelectionBoxDisplay();
    else
        SetupCurrencyRewardDisplay();
    if (_costIcon)
        if (const std::string* path = IconOf(_itemData.costType)) _costIcon->SetSprite(*path);
    UpdateDiscountDisplay();
    if (_freeButtonText) _freeButtonText->SetText(UIText::Get("ui_free"));
    if (_adButtonText) _adButtonText->SetText(UIText::Get("ui_free"));
    if (_purchaseButtonText) _purchaseButtonText->SetText(UIText::Get("ui_purchase"));
}

// A currency without a known icon or frame keeps the sprite already on the card. The box type icon
// is hidden because it belongs to selection boxes.
void TimeLimitedShopItemUI::SetupCurrencyRewardDisplay() {
    if (_rewardIcon)
        if (const std::string* path = IconOf(_itemData.rewardType)) {
            _rewardIcon->SetSprite(*path);
            _rewardIcon->GetNode()->SetActive(true);
        }
    if (_rewardBG) {
        const std::string frame = RarityFrameOf(_itemData.rewardType);
        if (!frame.empty()) _rewardBG->SetSprite(frame);
    }
    if (_rewardAmountText) {
        _rewardAmountText->SetText(engine::Compose("{0:N0}", _itemData.rewardAmount));
        _rewardAmountText->GetNode()->SetActive(true);
    }
    if (_selectionBoxTypeIcon) _selectionBoxTypeIcon->GetNode()->SetActive(false);
}

// Gathers the sprites that ApplySelectionVisuals chooses from, so it has to do so before calling
// it. If the box is not found, the frame stays as it is and the type icon can fall back to the
// default sprite.
void TimeLimitedShopItemUI::SetupSelectionBoxDisplay() {
    if (_rewardAmountText) _rewardAmountText->GetNode()->SetActive(false);
    SelectionBoxDataSO box;
    if (_shopManager && _shopManager->TryGetSkinSelectionBox(_itemData.rewardBoxId, box)) {
        if (_rewardBG) _rewardBG->SetSprite(ResourceUtility::GetChipRarityFramePath(box.boxRarity));
        _selectionBoxTypeSprite = ResourceUtility::GetSelectionBoxIconPath(box.boxType);
    }
    // The default is taken once, while it is still empty: the plus sprite if there is one,
    // otherwise whatever the reward icon shows now. It must be read before a pick is painted over
    // that icon, or the picked goods would become the picture for "nothing picked".
    if (_selectionBoxDefaultSprite.empty())
        _selectionBoxDefaultSprite =
            !_selectionBoxPlusSprite.empty()
                ? _selectionBoxPlusSprite
                : (_rewardIcon ? std::string(_rewardIcon->sprite.str()) : std::string());
    ApplySelectionVisuals();
}

// Reads the pick stored under this card's key as an enum name. On false, the out parameter is left
// untouched.
bool TimeLimitedShopItemUI::TryGetSavedSelection(ECurrencyType& pick) const {
    engine::KeyValueStore* store = Store();
    if (!store || !store->HasKey(PickKey())) return false;
    const std::string value = store->GetString(PickKey());
    if (value.empty()) return false;
    std::optional<ECurrencyType> parsed;
    // Names start with a letter, so text such as "12" is never given to the parser and counts as
    // unreadable. The cast is needed because isalpha is undefined for negative char values.
    if (std::isalpha(static_cast<unsigned char>(value[0]))) parsed = engine::ParseEnum<ECurrencyType>(value);
    if (!parsed) {
        // A value that names no currency is removed, so that later refreshes find no key instead
        // of failing on it again.
        store->DeleteKey(PickKey());
        store->Flush();
        return false;
    }
    pick = *parsed;
    return true;
}

// Clears the card's idea of the pick and reads it afresh from the store, which has the last word.
// A pick saved or deleted elsewhere therefore shows at the next UpdateUI.
void TimeLimitedShopItemUI::ApplySelectionVisuals() {
    _selectedCurrency = ECurrencyType::None;
    _hasSelection = false;
    ECurrencyType pick{};
    if (TryGetSavedSelection(pick)) {
        _hasSelection = true;
        _selectedCurrency = pick;
        if (_rewardIcon) {
            // The shared map is asked first and the resource lookup second; if neither knows the
            // currency, the icon keeps its sprite.
            if (const std::string* path = IconOf(pick))
                _rewardIcon->SetSprite(*path);
            else if (auto icon = ResourceUtility::GetCurrencyIcon(pick))
                _rewardIcon->SetSprite(icon->path);
            _rewardIcon->GetNode()->SetActive(true);
        }
        if (_selectionBoxTypeIcon) _selectionBoxTypeIcon->GetNode()->SetActive(false);
        if (_rewardBG) {
            const std::string frame = RarityFrameOf(pick);
            if (!frame.empty()) _rewardBG->SetSprite(frame);
        }
        if (_rewardAmountText) {
            // A box row may carry an amount of 0, which is shown as 1; an amount of 5 stays 5.
            _rewardAmountText->SetText(std::to_string(std::max(_itemData.rewardAmount, 1)));
            _rewardAmountText->GetNode()->SetActive(true);
        }
        return;
    }
    // With nothing picked, the icon invites a choice with the plus sprite, the type icon tells
    // what kind of box it is, and the amount is hidden.
    if (_rewardIcon) {
        const std::string& sprite =
            !_selectionBoxPlusSprite.empty() ? _selectionBoxPlusSprite : _selectionBoxDefaultSprite;
        if (!sprite.empty()) _rewardIcon->SetSprite(sprite);
        _rewardIcon->GetNode()->SetActive(true);
    }
    if (_selectionBoxTypeIcon) {
        const std::string& sprite =
            !_selectionBoxTypeSprite.empty() ? _selectionBoxTypeSprite : _selectionBoxDefaultSprite;
        if (!sprite.empty()) _selectionBoxTypeIcon->SetSprite(sprite);
        _selectionBoxTypeIcon->GetNode()->SetActive(true);
    }
    if (_rewardAmountText) _rewardAmountText->GetNode()->SetActive(false);
}

// An unlimited item shows no count: "-2/0" would mean nothing to the player.
void TimeLimitedShopItemUI::UpdateUI() {
    // UpdateButtonStates uses the shop manager without a check of its own and relies on this
    // guard.
    if (!_hasItem || !_timeLimitedShopManager || !_currencyManager) return;
    if (IsSelectionBox()) ApplySelectionVisuals();
    if (_limitText) {
        const bool limited = _itemData.dailyLimit > 0;
        _limitText->GetNode()->SetActive(limited);
        if (limited) {
            // Despite its name, dailyLimit is set against the count for the item's own cycle, so a
            // weekly row compares it with weekly purchases. With a limit of 5 and 2 bought, the
            // text ends in 3/5.
            const int32_t bought =
                _timeLimitedShopManager->GetItemPurchaseCount(_itemData.itemID, _itemData.shopCycleType);
            _limitText->SetText(engine::Compose("{0}: {1}/{2}", UIText::Get("shop_limited_purchase"),
                                                _itemData.dailyLimit - bought, _itemData.dailyLimit));
        }
    }
    UpdateButtonStates();
    UpdateCostDisplay();
    UpdateDiscountDisplay();
}

void TimeLimitedShopItemUI::UpdateButtonStates() {
    const bool soldOut = _timeLimitedShopManager->IsItemSoldOut(_itemData.itemID, _itemData.shopCycleType);
    if (_disabledOverlay) _disabledOverlay->SetActive(soldOut);
    // An item can be unavailable without being sold out: its label is then dimmed, but the
    // sold-out overlay stays hidden.
    const bool available = !soldOut && _timeLimitedShopManager->CanPurchaseItem(_itemData.itemID);
    // Exactly one of the three is true. Free wins over advert, so a row with both flags set shows
    // the free button, and a row with neither is priced.
    const bool free = _itemData.isFree, advert = !free && _itemData.isAd, priced = !free && !advert;
    if (_freeButton) {
        _freeButton->GetNode()->SetActive(free);
        _freeButton->SetInteractable(available);
    }
    if (_adButton) {
        _adButton->GetNode()->SetActive(advert);
        _adButton->SetInteractable(available);
    }
    if (_purchaseButton) _purchaseButton->GetNode()->SetActive(priced);
    engine::UiText* label = free     ? _freeButtonText.Get()
                            : advert ? _adButtonText.Get()
                                     : _purchaseButtonText.Get();
    if (label) label->color = available ? engine::Color::White() : kUnavailableLabel;
    engine::Button* shown = free ? _freeButton.Get() : advert ? _adButton.Get() : _purchaseButton.Get();
    // The overlay borrows the sprite of the button on show, so it matches that button's shape
    // whichever of the three it is.
    if (_disableOverlayImage && shown)
        if (auto* image = shown->GetNode()->GetComponent<engine::UiImage>())
            _disableOverlayImage->SetSprite(image->sprite.str());
}

void TimeLimitedShopItemUI::UpdateCostDisplay() {
    const bool priced = !_itemData.isFree && !_itemData.isAd;
    if (_costIcon) _costIcon->GetNode()->SetActive(priced);
    if (_costAmountText) _costAmountText->GetNode()->SetActive(priced);
    if (_originalCostText) _originalCostText->GetNode()->SetActive(priced && _itemData.discountRate > 0);
    if (!priced) return;
    // The amount comes from the same calculation OnPurchaseClicked checks the balance against, so
    // the price shown and the price tested agree. Without a manager the undiscounted cost is
    // shown.
    if (_costAmountText)
        _costAmountText->SetText(std::to_string(
            _timeLimitedShopManager ? TimeLimitedShopManager::CalculateDiscountedCost(_itemData)
                                    : _itemData.costAmount));
    if (_originalCostText && _itemData.discountRate > 0)
        _originalCostText->SetText(std::to_string(_itemData.costAmount));
}

// The rate is printed as a percentage as it stands: 30 reads "-30%", while 0 hides both the text
// and its overlay.
void TimeLimitedShopItemUI::UpdateDiscountDisplay() {
    if (!_discountText || !_hasItem) return;
    const bool shown = _itemData.discountRate >= 1;
    if (_discountOverlay) _discountOverlay->SetActive(shown);
    _discountText->GetNode()->SetActive(shown);
    if (shown) _discountText->SetText(engine::Compose("-{0}%", _itemData.discountRate));
}

// A box item needs its pick before it is claimed or bought.
engine::Task<bool> TimeLimitedShopItemUI::EnsureSelectionAsync() {
    // True means the caller may go on. Plain currency items pass at once, and a box passes if the
    // card or the store already holds a pick; otherwise the popup opens, and leaving it without a
    // choice stops the claim.
    if (!_hasItem) co_return false;
    if (!IsSelectionBox() || _hasSelection) co_return true;
    ECurrencyType pick{};
    if (TryGetSavedSelection(pick)) {
        ApplySelectionVisuals();
        co_return true;
    }
    co_return co_await HandleSelectionBoxIconClickAsync();
}

// Opens the picker and waits for its answer. The result is true if something was picked, and false
// for an item that is no box or when the popup cannot be shown.
engine::Task<bool> TimeLimitedShopItemUI::HandleSelectionBoxIconClickAsync() {
    if (!IsSelectionBox()) co_return false;
    auto ui = UIManager::Find();
    engine::Ref<SkinSelectionPopup> popup(ui ? ui->Show<SkinSelectionPopup>() : nullptr);
    if (!popup) co_return false;
    const std::optional<ECurrencyType> token =
        co_await popup->ShowAndGetSelectionAsync(_itemData.rewardBoxId, _itemData.itemID);
    engine::KeyValueStore* store = Store();
    if (token) {
        if (store) {
            // Stored as the enum name because TryGetSavedSelection parses names. It must be
            // written before ApplySelectionVisuals, which reads the pick back from the store
            // rather than taking it from here.
            store->SetString(PickKey(), engine::EnumName(*token));
            store->Flush();
        }
        ApplySelectionVisuals();
        co_return true;
    }
    // An answer without a pick also forgets an earlier one, so the card returns to its "nothing
    // picked" look.
    if (store) {
        store->DeleteKey(PickKey());
        store->Flush();
    }
    ApplySelectionVisuals();
    co_return false;
}

engine::Task<> TimeLimitedShopItemUI::OnFreeClicked() {
    if (!_hasItem || !_itemData.isFree) co_return;
    // The card buys nothing itself: it passes the item ID to the panel, and only once any needed
    // pick is settled.
    if (co_await EnsureSelectionAsync() && _onPurchaseCallback) _onPurchaseCallback(_itemData.itemID);
}

engine::Task<> TimeLimitedShopItemUI::OnAdClicked() {
    if (!_hasItem || !_itemData.isAd) co_return;
    if (co_await EnsureSelectionAsync() && _onAdCallback) _onAdCallback(_itemData.itemID);
}

// The price is asked before the pick: a player who cannot pay is sent to the gem shop first.
engine::Task<> TimeLimitedShopItemUI::OnPurchaseClicked() {
    if (!_hasItem || _itemData.isFree || _itemData.isAd) co_return;
    const int32_t price = TimeLimitedShopManager::CalculateDiscountedCost(_itemData);
    // A missing currency manager is treated like an empty purse, and the gem shop opens.
    if (!_currencyManager || !_currencyManager->CanAfford(_itemData.costType, price, false)) {
        if (auto ui = UIManager::Find()) ui->Show<GemShopPopup>();
        co_return;
    }
    if (co_await EnsureSelectionAsync() && _onPurchaseCallback) _onPurchaseCallback(_itemData.itemID);
}

engine::Task<> TimeLimitedShopItemUI::OnRewardIconClicked() {
    if (!_hasItem) co_return;
    // For a box, the icon is the way to change a pick already made, since the buttons ask for one
    // only when none is saved. Other rewards open a detail popup instead.
    if (IsSelectionBox()) {
        co_await HandleSelectionBoxIconClickAsync();
        co_return;
    }
    auto ui = UIManager::Find();
    if (!ui) co_return;
    const UIParams params{_itemData.rewardType, _itemData.rewardAmount};
    if (IsSkinBoxType(_itemData.rewardType))
        ui->Show<SkinBoxDetailPopupUI>(params);
    else
        ui->Show<ItemDetailPopupUI>(params);
}

// ---------------------------------------------------------------- the panel

void TimeLimitedShopUI::Awake() { BuildTabMaps(); }

// Maps each cycle to its button and label so that the tab code can loop over the cycles. A tab
// without a button is skipped.
void TimeLimitedShopUI::BuildTabMaps() {
    _tabButtons = {{EShopCycleType::Daily, _dailyTabButton},
                   {EShopCycleType::Weekly, _weeklyTabButton},
                   {EShopCycleType::Monthly, _monthlyTabButton}};
    _tabButtonTexts = {{EShopCycleType::Daily, _dailyTabButtonText},
                       {EShopCycleType::Weekly, _weeklyTabButtonText},
                       {EShopCycleType::Monthly, _monthlyTabButtonText}};
    for (EShopCycleType cycle : kCycles)
        if (auto& button = _tabButtons[cycle])
            button->OnClick(this, [this, cycle] {
                AudioUtils::RequestPlaySFXUnscaled("BottomTab");
                ChangeTab(cycle);
            });
    _mapsBuilt = true;
}

// Can be called again when the panel reopens: it looks the managers up afresh, returns to the
// daily tab and renews its subscriptions.
void TimeLimitedShopUI::Initialize() {
    if (!_mapsBuilt) return;
    _timeLimitedShopManager = Managers::Find<TimeLimitedShopManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _timeManager = Managers::Find<TimeManager>();
    // The icons have to be loaded before ChangeTab, which builds the first cards and paints them
    // from this map.
    LoadCurrencyIcons();
    if (!_timeLimitedShopManager) return;
    ChangeTab(EShopCycleType::Daily);
    // Removing the old handlers first keeps a second Initialize from leaving each of them
    // registered twice.
    Unsubscribe();
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &TimeLimitedShopUI::OnCurrencyChanged);
    if (_timeManager) {
        // The seconds handed over are ignored. UpdateCountdown asks for the open tab's remaining
        // time itself, so one handler serves the day, week and month clocks.
        auto tick = [this](int32_t) { UpdateCountdown(); };
        _timeManager->RegisterHandlerOnTimeChanged(this, tick);
        _timeManager->RegisterHandlerOnWeekTimeChanged(this, tick);
        _timeManager->RegisterHandlerOnMonthTimeChanged(this, tick);
        _timeManager->RegisterHandlerOnDayChanged(
            this, [this](engine::DateTime) { OnCycleChanged(EShopCycleType::Daily); });
        _timeManager->RegisterHandlerOnWeekChanged(
            this, [this](engine::DateTime) { OnCycleChanged(EShopCycleType::Weekly); });
        _timeManager->RegisterHandlerOnMonthChanged(
            this, [this](engine::DateTime) { OnCycleChanged(EShopCycleType::Monthly); });
    }
}

// Handlers go first, so that no event reaches the panel while its cards are being destroyed.
void TimeLimitedShopUI::Cleanup() {
    Unsubscribe();
    DestroyShopCards(_shopItemUIs);
}

// The time handlers hold a bare pointer to the panel, so they must be gone before it is, even if
// Cleanup was not called.
void TimeLimitedShopUI::OnDestroy() { Unsubscribe(); }

void TimeLimitedShopUI::Unsubscribe() {
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &TimeLimitedShopUI::OnCurrencyChanged);
    // Before Initialize the member is still unset, so the time manager is looked up instead.
    if (auto time = _timeManager ? _timeManager : Managers::Find<TimeManager>()) {
        // Each list keeps at most the one handler this panel registered on it.
        time->UnregisterHandlerOnTimeChanged(this);
        time->UnregisterHandlerOnWeekTimeChanged(this);
        time->UnregisterHandlerOnMonthTimeChanged(this);
        time->UnregisterHandlerOnDayChanged(this);
        time->UnregisterHandlerOnWeekChanged(this);
        time->UnregisterHandlerOnMonthChanged(this);
    }
}

void TimeLimitedShopUI::LoadCurrencyIcons() {
    *_currencyIcons = LoadAllCurrencyIconPaths(_currencyManager.Get());
}

// The tab has to be set first, because the highlight, the cards and the countdown are all worked
// out from it. Choosing the open tab again rebuilds its cards as well.
void TimeLimitedShopUI::ChangeTab(EShopCycleType tab) {
    _currentTab = tab;
    UpdateTabVisuals();
    if (_timeLimitedShopManager) RefreshShopItems();
    UpdateCountdown();
}

void TimeLimitedShopUI::RefreshShopItems() {
    CreateShopItems();
    UpdateAllItems();
}

void TimeLimitedShopUI::UpdateTabVisuals() {
    for (EShopCycleType cycle : kCycles) {
        const bool selected = cycle == _currentTab;
        // The highlight is faded through its alpha instead of being switched off, which leaves the
        // button's node active.
        if (auto& button = _tabButtons[cycle])
            if (auto* image = button->GetNode()->GetComponent<engine::UiImage>())
                image->color.a = selected ? 1.0f : 0.0f;
        if (auto& label = _tabButtonTexts[cycle])
            label->color = selected ? engine::Color::White() : _dimmedColor;
    }
}

void TimeLimitedShopUI::CreateShopItems() {
    // Runs before the checks, so a missing manager or parent leaves an empty tab and not the
    // previous tab's cards.
    DestroyShopCards(_shopItemUIs);
    if (!_timeLimitedShopManager || !_contentParent) return;
    for (const TimeLimitedShopDataSO& row : _timeLimitedShopManager->GetActiveShopItems(_currentTab)) {
        TimeLimitedShopItemUI* card =
            MakeShopCard<TimeLimitedShopItemUI>(_itemTemplate, _contentParent.Get());
        // A card that cannot be made costs just its own row; the others are still built.
        if (!card) continue;
        card->GetNode()->SetName("Item_" + std::to_string(row.itemID));
        // A click may wait on the picker before it calls back, and the panel can be gone by then.
        // The callbacks therefore hold a reference they can test instead of a bare pointer.
        engine::Ref<TimeLimitedShopUI> self(this);
        card->Initialize(
            row, _currencyIcons,
            [self](int32_t itemID) {
                if (self) self->OnItemPurchaseRequested(itemID);
            },
            [self](int32_t itemID) {
                if (self) self->OnAdItemRequested(itemID);
            });
        _shopItemUIs.emplace_back(card);
    }
}

void TimeLimitedShopUI::UpdateAllItems() {
    for (auto& card : _shopItemUIs)
        if (card) card->UpdateUI();
}

void TimeLimitedShopUI::UpdateCountdown() {
    if (!_countdownText) return;
    // Stays 0 without a time manager or for a cycle that has no clock here, and anything below 1
    // blanks the text.
    int32_t seconds = 0;
    if (_timeManager) {
        switch (_currentTab) {
            case EShopCycleType::Daily:
                seconds = _timeManager->TodayRemainTime();
                break;
            case EShopCycleType::Weekly:
                seconds = _timeManager->WeekRemainTime();
                break;
            case EShopCycleType::Monthly:
                seconds = _timeManager->MonthRemainTime();
                break;
            default:
                break;
        }
    }
    _countdownText->SetText(
        seconds < 1 ? std::string() : TextUtility::FormatCountdown(engine::TimeSpan::FromSeconds(seconds)));
}

void TimeLimitedShopUI::OnItemPurchaseRequested(int32_t itemID) {
    if (!_timeLimitedShopManager) return;
    engine::Ref<TimeLimitedShopUI> self(this);
    _timeLimitedShopManager->PurchaseItem(itemID, [self] {
        if (self) self->UpdateAllItems();
    });
}

void TimeLimitedShopUI::OnAdItemRequested(int32_t itemID) {
    const TimeLimitedShopDataSO* row =
        _timeLimitedShopManager ? _timeLimitedShopManager->GetShopItemData(itemID) : nullptr;
    if (!row || !row->isAd) return;
    // The limit is checked before the advert starts, so the player does not watch one for an item
    // that can no longer be claimed.
    if (!_timeLimitedShopManager->CanPurchaseItem(itemID)) return ToastManager::ShowToast(kLimitReachedToast);
    auto adverts = Managers::Find<RewardedAdManager>();
    if (!adverts) return;
    engine::Ref<TimeLimitedShopUI> self(this);
    adverts->ShowRewardedAd(
        std::string(TimeLimitedShopManager::kAdPage),
        [self, itemID] {
            // Time has passed while the advert ran, so the panel and its manager are tested again
            // before the reward is asked for. The cards are repainted from the manager's own
            // callback, not right away.
            if (!self || !self->_timeLimitedShopManager) return;
            self->_timeLimitedShopManager->OnAdWatchedForItem(itemID, [self] {
                if (self) self->UpdateAllItems();
            });
        },
        [] {});
}

void TimeLimitedShopUI::OnCurrencyChanged(const CurrencyChangedEventData&) { UpdateAllItems(); }

void TimeLimitedShopUI::OnCycleChanged(EShopCycleType cycle) {
    // A rollover of a tab that is not open needs no work, since ChangeTab rebuilds the cards when
    // it is opened. With the weekly tab open, a new day changes nothing here.
    if (cycle == _currentTab) RefreshShopItems();
}

}  // namespace cb
