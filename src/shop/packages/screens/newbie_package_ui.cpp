/*
 * Drives two views of a package, a tabbed screen and an embedded panel, through shared helpers:
 * NewbiePackageLook draws the texts, pictures and day cells, Act carries out the button, and
 * NewbieActionButton holds the button's state. The screen builds its own sorted list of unlocked
 * ids on opening, while the panel walks a fixed array of ids. Neither view redraws right after a
 * press. Both listen to the manager's purchase and claim events and redraw when the event names
 * the package they show, so the connections must be made on opening and dropped on closing.
 */
#include "shop/packages/screens/newbie_package_ui.h"

#include <fmt/format.h>
#include <algorithm>

#include "core/events/event_manager.h"
#include "core/managers/cb_constants.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "shop/packages/newbie_package_manager.h"
#include "shop/packages/screens/newbie_package_item.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(NewbiePackageUI, "_packageBackgroundImage", "_tab4Button", "_tab5Button", "_tab4Indicator",
                "_tab5Indicator", "_actionButtonImage");
REGISTER_COMPONENT(NewbiePackagePanel, "_packageBackgroundImage", "_actionButtonImage");

namespace {

constexpr float kFailureToastSeconds = 2;

// Positions count from zero and the text keys from one: position 0 reads "package_newbie_name_1".
std::string NameOf(size_t position) {
    return LocalizationManager::GetLocalizedText(fmt::format("package_newbie_name_{}", position + 1));
}

// Buying starts the store; what it brings comes back through the manager. A failure says so
// with the screen's own words, and the waiting popup closes either way.
void Purchase(const std::string& productId, const char* failureKey) {
    auto store = Managers::Find<IAPManager>();
    if (!store) return;
    // The callback may run after the view is gone, so it captures nothing of the view. It keeps
    // failureKey as a bare pointer, which holds because the callers pass string literals; a
    // temporary string's buffer would not do.
    store->PurchaseProduct(productId, [failureKey](bool success, const std::string&) {
        ServerLoadingPopupUI::Hide();
        if (success)
            EventManager::Dispatch(GameEventType::NewbiePackageRewardAvailable);
        else
            ToastManager::ShowToast(LocalizationManager::GetLocalizedText(failureKey), kFailureToastSeconds,
                                    ToastType::Default);
    });
}

// The action of the button: claim what is due, or buy; nothing while a day is still ahead.
bool Act(const std::string& productId, const char* failureKey) {
    // The result tells the caller whether to play the click sound. It is false only without a
    // manager, so a press while no day is due still clicks.
    auto packages = Managers::Find<NewbiePackageManager>();
    if (!packages) return false;
    if (packages->IsPurchased(productId)) {
        if (!packages->GetClaimableDays(productId).empty())
            packages->ClaimAllAvailableRewards(productId, true).Forget();
    } else {
        Purchase(productId, failureKey);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- the look of a position

void NewbiePackageLook::ShowPosition(size_t position) const {
    if (title) title->SetText(NameOf(position));
    if (description)
        description->SetText(
            LocalizationManager::GetLocalizedText(fmt::format("newbie_desc{}", position + 1)));
    // A position beyond the sprite list keeps the background already shown.
    if (background && backgroundSprites && position < backgroundSprites->size())
        background->SetSprite((*backgroundSprites)[position]);
    // Exactly one picture is left on, the one at the position. Beyond the list nothing changes:
    // with three pictures, position 3 leaves the earlier one visible.
    if (images && position < images->size())
        for (size_t i = 0; i < images->size(); ++i)
            if ((*images)[i]) (*images)[i]->SetActive(i == position);
}

void NewbiePackageLook::ShowPackage(const std::string& productId) const {
    if (!item) return;
    auto packages = Managers::Find<NewbiePackageManager>();
    const NewbiePackageProductData* data = packages ? packages->GetProductData(productId) : nullptr;
    // An id the manager has no data for hides the whole item, so the day cells of the package
    // shown before do not linger.
    item->GetNode()->SetActive(data != nullptr);
    if (data) item->Initialize(productId, data);
}

// ---------------------------------------------------------------- the screen

void NewbiePackageUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _tabButtons.clear();
    _tabIndicators.clear();
    // Tabs that are not set are left out and the list closes up: without _tab2Button, the third
    // button gets index 1 and opens the second package. Buttons and indicators are matched by
    // index, so a tab left out of one list must be left out of the other.
    for (auto* tab : {&_tab1Button, &_tab2Button, &_tab3Button, &_tab4Button, &_tab5Button})
        if (*tab) _tabButtons.push_back(*tab);
    for (auto* indicator :
         {&_tab1Indicator, &_tab2Indicator, &_tab3Indicator, &_tab4Indicator, &_tab5Indicator})
        if (*indicator) _tabIndicators.push_back(*indicator);
    if (_closeButton) _closeButton->OnClick(this, &NewbiePackageUI::OnCloseButtonClicked);
    // The index is captured by value, because the loop variable is gone by the time a tab is
    // pressed.
    for (size_t i = 0; i < _tabButtons.size(); ++i)
        _tabButtons[i]->onClick.Connect(this, [this, i] { OnTabClicked(static_cast<int32_t>(i)); });
    if (_actionButton) _actionButton->OnClick(this, &NewbiePackageUI::OnActionButtonClicked);
    _action.button = _actionButton;
    _action.text = _actionButtonText;
    _action.image = _actionButtonImage;
    _action.purchasableSprite = _purchasableSprite;
    _action.claimableSprite = _claimableSprite;
    _action.disabledSprite = _disabledSprite;
}

// The look holds pointers to this screen's vectors, so it is made for immediate use and must not
// outlive the screen.
NewbiePackageLook NewbiePackageUI::Look() const {
    return {_titleText,      _descriptionText, _packageBackgroundImage, &_packageBackgroundSprites,
            &_packageImages, _packageItem};
}

void NewbiePackageUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    auto packages = Managers::Find<NewbiePackageManager>();
    if (packages) RefreshProductIds();
    // Everything below indexes _productIds, so an empty list closes the screen before any tab is
    // selected.
    if (!packages || _productIds.empty()) {
        if (auto ui = UIManager::Find()) ui->Hide(this);
        return;
    }
    // Dropping old connections first keeps it at one per event, even if the screen is opened twice
    // without closing in between.
    packages->OnPackagePurchased.DisconnectOwner(this);
    packages->OnRewardClaimed.DisconnectOwner(this);
    packages->OnPackagePurchased.Connect(this, &NewbiePackageUI::OnPackagePurchased);
    packages->OnRewardClaimed.Connect(this, &NewbiePackageUI::OnRewardClaimed);
    // The indicators are set here from the previous tab index. SelectTab sets them again for the
    // new one, so it has to come second.
    UpdateTabVisibility();
    SelectTab(GetFirstIncompleteTabIndex());
}

void NewbiePackageUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    if (auto packages = Managers::Find<NewbiePackageManager>()) {
        packages->OnPackagePurchased.DisconnectOwner(this);
        packages->OnRewardClaimed.DisconnectOwner(this);
    }
    // Update keeps calling the button, so the countdown is switched off along with the event
    // connections.
    _action.StopCountdown();
}

// By the number that ends each id, as many as there are tabs; bought and finished ones stay.
void NewbiePackageUI::RefreshProductIds() {
    _productIds.clear();
    auto packages = Managers::Find<NewbiePackageManager>();
    if (!packages) return;
    std::vector<std::string> ids = packages->GetAllProductIds();
    engine::StableSort(ids, [](const std::string& a, const std::string& b) {
        const int32_t oa = NewbiePackageManager::GetPackageOrder(a),
                      ob = NewbiePackageManager::GetPackageOrder(b);
        // Equal order numbers fall back to comparing the ids, so the tab order does not depend on
        // how the manager lists them.
        return oa != ob ? oa < ob : a < b;
    });
    // With three tab buttons the limit is 3, and with none it is MaxPackageCount, 5.
    const size_t limit =
        _tabButtons.empty() ? MaxPackageCount : std::min<size_t>(_tabButtons.size(), MaxPackageCount);
    for (const std::string& id : ids) {
        if (_productIds.size() >= limit) break;
        // Locked packages take no place: with a limit of 3 and the second id locked, the first,
        // third and fourth are shown.
        if (packages->IsProductUnlocked(id)) _productIds.push_back(id);
    }
}

void NewbiePackageUI::UpdateTabVisibility() {
    const size_t count = _productIds.size();
    for (size_t i = 0; i < _tabButtons.size(); ++i) _tabButtons[i]->GetNode()->SetActive(i < count);
    for (size_t i = 0; i < _tabIndicators.size(); ++i)
        _tabIndicators[i]->SetActive(i < count && static_cast<int32_t>(i) == _currentTabIndex);
    // Labels beyond the offered packages are blanked, so text from an earlier, longer list does
    // not remain.
    for (size_t i = 0; i < _indicatorButtonTexts.size(); ++i)
        if (_indicatorButtonTexts[i])
            _indicatorButtonTexts[i]->SetText(i < count ? NameOf(i) : std::string());
}

// A package not yet bought comes before one with days left to claim. If the first is bought but
// unfinished and the second is not bought, the result is 1. Only when all are bought do unclaimed
// days decide, and when all are finished the last tab is taken.
int32_t NewbiePackageUI::GetFirstIncompleteTabIndex() const {
    auto packages = Managers::Find<NewbiePackageManager>();
    if (!packages || _productIds.empty()) return 0;
    for (size_t i = 0; i < _productIds.size(); ++i)
        if (!packages->IsPurchased(_productIds[i])) return static_cast<int32_t>(i);
    for (size_t i = 0; i < _productIds.size(); ++i)
        if (!packages->IsAllDaysClaimed(_productIds[i])) return static_cast<int32_t>(i);
    return static_cast<int32_t>(_productIds.size()) - 1;
}

void NewbiePackageUI::SelectTab(int32_t tabIndex) {
    // An index out of range changes nothing, which keeps _currentTabIndex valid for the unchecked
    // lookup in Redraw.
    if (tabIndex < 0 || tabIndex >= static_cast<int32_t>(_productIds.size())) return;
    _currentTabIndex = tabIndex;
    const size_t position = static_cast<size_t>(tabIndex);
    Look().ShowPosition(position);
    if (position < _indicatorButtonTexts.size() && _indicatorButtonTexts[position])
        _indicatorButtonTexts[position]->SetText(NameOf(position));
    for (size_t j = 0; j < _tabIndicators.size(); ++j) _tabIndicators[j]->SetActive(j == position);
    Redraw();
}

// Needs a non-empty _productIds and a valid tab index, since it checks neither. Opened, SelectTab
// and the event handlers see to that.
void NewbiePackageUI::Redraw() {
    const std::string& id = _productIds[static_cast<size_t>(_currentTabIndex)];
    Look().ShowPackage(id);
    _action.Refresh(id);
}

void NewbiePackageUI::OnTabClicked(int32_t tabIndex) {
    SelectTab(tabIndex);
    PackageCells::PlayClick();
}

void NewbiePackageUI::OnActionButtonClicked() {
    if (_productIds.empty()) return;
    if (Act(_productIds[static_cast<size_t>(_currentTabIndex)], "iap_purchase_failed"))
        PackageCells::PlayClick();
}

void NewbiePackageUI::OnCloseButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
    PackageCells::PlayClick();
}

void NewbiePackageUI::OnPackagePurchased(std::string productId) {
    // Events for packages on other tabs are ignored here; those tabs read fresh state when they
    // are selected.
    if (!_productIds.empty() && productId == _productIds[static_cast<size_t>(_currentTabIndex)]) Redraw();
}

void NewbiePackageUI::OnRewardClaimed(std::string productId, int32_t) {
    // A claim redraws just as a purchase does, and the day plays no part.
    OnPackagePurchased(std::move(productId));
}

// ---------------------------------------------------------------- the panel

void NewbiePackagePanel::Awake() {
    if (_actionButton) _actionButton->OnClick(this, &NewbiePackagePanel::OnActionButtonClicked);
    _action.button = _actionButton;
    _action.text = _actionButtonText;
    _action.image = _actionButtonImage;
    _action.purchasableSprite = _purchasableSprite;
    _action.claimableSprite = _claimableSprite;
    _action.disabledSprite = _disabledSprite;
}

// Gives an empty string for an index outside 0 to 2, which the callers take as a sign to stop. The
// range check comes before the cast, so a negative index never turns into a huge one.
std::string NewbiePackagePanel::CurrentProductId() const {
    if (_currentPackageIndex < 0 || _currentPackageIndex > LAST_PACKAGEINDEX) return {};
    return std::string(CBConstants::NEWBIE_PACKAGE_PIDS[static_cast<size_t>(_currentPackageIndex)]);
}

void NewbiePackagePanel::OnEnable() {
    auto packages = Managers::Find<NewbiePackageManager>();
    if (!packages) return;
    // OnDisable removes both connections, so each time the panel is enabled it starts with one of
    // each.
    packages->OnPackagePurchased.Connect(this, &NewbiePackagePanel::OnPackagePurchased);
    packages->OnRewardClaimed.Connect(this, &NewbiePackagePanel::OnRewardClaimed);
    HideIfCompleted();
    ShowPackage(CheckNewbiePackagePurchased());
}

void NewbiePackagePanel::OnDisable() {
    if (auto packages = Managers::Find<NewbiePackageManager>()) {
        packages->OnPackagePurchased.DisconnectOwner(this);
        packages->OnRewardClaimed.DisconnectOwner(this);
    }
    _action.StopCountdown();
}

void NewbiePackagePanel::OnDestroy() {
    if (_actionButton) _actionButton->onClick.Clear();
    _action.StopCountdown();
}

void NewbiePackagePanel::HideIfCompleted() {
    auto packages = Managers::Find<NewbiePackageManager>();
    if (_panel && packages && packages->IsAllPackagesCompleted()) _panel->SetActive(false);
}

int32_t NewbiePackagePanel::CheckNewbiePackagePurchased() const {
    auto packages = Managers::Find<NewbiePackageManager>();
    if (!packages) return LAST_PACKAGEINDEX;
    // Unlike the screen, this goes strictly in order: if the first package is bought with days
    // left, the result is 0 even when the second is not bought.
    for (int32_t i = 0; i <= LAST_PACKAGEINDEX; ++i) {
        const std::string id(CBConstants::NEWBIE_PACKAGE_PIDS[static_cast<size_t>(i)]);
        if (!packages->IsPurchased(id) || !packages->IsAllDaysClaimed(id)) return i;
    }
    return LAST_PACKAGEINDEX;
}

void NewbiePackagePanel::ShowPackage(int32_t packageIndex) {
    // Stored before the check because CurrentProductId reads it. An index out of range therefore
    // leaves the old look in place, and a press on the button then does nothing.
    _currentPackageIndex = packageIndex;
    const std::string id = CurrentProductId();
    if (id.empty()) return;
    const NewbiePackageLook look{
        _titleText,      _descriptionText, _packageBackgroundImage, &_packageBackgroundSprites,
        &_packageImages, _packageItem};
    look.ShowPosition(static_cast<size_t>(packageIndex));
    look.ShowPackage(id);
    _action.Refresh(id);
}

void NewbiePackagePanel::OnActionButtonClicked() {
    const std::string id = CurrentProductId();
    if (id.empty()) return;
    if (Act(id, "purchase_failed")) PackageCells::PlayClick();
}

void NewbiePackagePanel::OnPackagePurchased(std::string productId) {
    // Checked for every event, since any package may be the one that completes the set. The panel
    // then stays on its current package; it looks for the next unfinished one when it is enabled
    // again.
    HideIfCompleted();
    if (productId == CurrentProductId()) ShowPackage(_currentPackageIndex);
}

void NewbiePackagePanel::OnRewardClaimed(std::string productId, int32_t) {
    OnPackagePurchased(std::move(productId));
}

}  // namespace cb
