/*
 * Keeps the gem offer running: start-up reads the offer rows and the saved window, closing the
 * beginner training opens the first window and queues the popup, and closing the gem shop may
 * bring that popup back. The event handlers share the window record and the currently selected
 * package. Showing the popup marks the window, and the gem shop handler needs that mark before it
 * draws a chance. Buying goes through the store manager, while the reward is handed out in a
 * separate override.
 */
#include "shop/packages/gem_package_manager.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "engine/values/stable_sort.h"
#include "meta/quests/training/newbie_training_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "shop/packages/package_grant.h"
#include "shop/packages/package_save.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

const ManagerRegistration<GemPackageManager> kRow("GemPackageManager");
const SaveKindRecord<WindowedPackageSaveData> kKind(ESaveDataType::GemPackage);
// Passes a loaded record on to the manager; without a manager or a record it does nothing.
engine::Task<> ApplyGemPackageManager(std::shared_ptr<WindowedPackageSaveData> record) {
    if (auto packages = Managers::Find<GemPackageManager>(); packages && record)
        packages->LoadFromSaveData(std::move(record));
    co_return;
}
const SaveApplyRegistration<WindowedPackageSaveData> kApply(ESaveDataType::GemPackage, 75,
                                                            &ApplyGemPackageManager);
const bool kRegistered = [] {
    RegisterRowAsset<GemPackageSO>("gem package");
    ResourceManager::RegisterAlias(std::string(GemPackageManager::SO_RESOURCE_PATH),
                                   "tables/packages/GemPackage");
    return true;
}();

constexpr std::string_view kPopup = "GemPackagePopup";

}  // namespace

engine::Task<> GemPackageManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    // Rows supplied beforehand win, and the folder is then not read.
    if (!_rowsGiven)
        if (auto resources = Managers::Find<ResourceManager>()) {
            try {
                std::vector<GemPackageSO> rows;
                for (const auto& asset : resources->LoadAllResourcesInFolder<GemPackageSO>(SO_RESOURCE_PATH))
                    if (asset) rows.push_back(*asset);
                // GetRespawnChance falls back to the front row, so the order matters: the lowest
                // index comes first, and equal indexes keep their load order.
                engine::StableSortBy(rows, &GemPackageSO::index);
                // An empty folder leaves the present packages as they are.
                if (!rows.empty()) _packages = std::move(rows);
            } catch (const std::exception& error) {
                // A failed load costs only the rows; the record and the event subscriptions still
                // follow.
                engine::Log::Warn("the gem packages did not load: {}", error.what());
            }
        }
    // The record is put in place before the handlers are subscribed, because both of them read it.
    _window.Replace(co_await LoadPackageRecordAsync<WindowedPackageSaveData>(ESaveDataType::GemPackage));
    EventManager::Subscribe(GameEventType::NewbieTrainingUIClosed, this,
                            &GemPackageManager::OnNewbieTrainingUIClosed);
    EventManager::Subscribe(GameEventType::GemShopUIClosed, this, &GemPackageManager::OnGemShopUIClosed);
    co_await BaseManager::InitializeAsync();
}

void GemPackageManager::Cleanup() {
    EventManager::Unsubscribe(GameEventType::NewbieTrainingUIClosed, this,
                              &GemPackageManager::OnNewbieTrainingUIClosed);
    EventManager::Unsubscribe(GameEventType::GemShopUIClosed, this, &GemPackageManager::OnGemShopUIClosed);
    WindowedPackageManager::Cleanup();
}

bool GemPackageManager::CanPurchase(const GemPackageSO& row) const {
    return !IsPurchaseLimitReached(row.productId);
}

// The selected package decides, then the first row, and with no rows at all the default of 0.3.
float GemPackageManager::GetRespawnChance() const {
    if (_currentPackage) return _currentPackage->respawnChance;
    return _packages.empty() ? kDefaultRespawnChance : _packages.front().respawnChance;
}

// Acts only while no window was ever activated: training day 6 returns, day 7 opens the window if
// something can still be bought.
void GemPackageManager::OnNewbieTrainingUIClosed() {
    auto training = Managers::Find<NewbieTrainingManager>();
    if (_window.Record().hasActivated || !training || training->GetCurrentEventDay() < FIRST_APPEARANCE_DAY ||
        !HasPurchasablePackage())
        return;
    ActivateFirstWindow();
    ShowPopup();
}

void GemPackageManager::ActivateFirstWindow() {
    if (_window.Record().hasActivated) return;
    // Saved at once, so that the activation also holds after a restart and the training event does
    // not open a first window again.
    _window.Activate(GetActiveHours());
    _window.Save();
}

void GemPackageManager::ShowPopup() {
    if (!HasPurchasablePackage()) return;
    // The mark comes before the screen lookup; OnGemShopUIClosed tests it later.
    MarkPopupShown();
    auto ui = UIManager::Find();
    const ScreenRegistry::Entry* popup = ScreenRegistry::FindByName(kPopup);
    if (ui && popup) ui->ShowQueued(popup->type);
}

// Only a window in which the manager has shown the popup brings it back here.
void GemPackageManager::OnGemShopUIClosed() {
    // The refresh comes first, so the tests below see the window as it stands now and not as it
    // stood when the shop was opened.
    RefreshWindow();
    if (_window.Record().hasActivated && _window.IsOpen()) EnsureCurrentPackageSelected();
    if (!_currentPackage || !CanPurchase(*_currentPackage) ||
        !_window.Record().IsPopupShownForCurrentWindow())
        return;
    // With a chance of 0.3, a draw of 0.25 shows the popup and a draw of 0.45 does not.
    if (engine::Random::Global().Range(0.f, 1.f) <= GetRespawnChance()) ShowPopup();
}

void GemPackageManager::Purchase(const std::string& productId) {
    const GemPackageSO* row = GetPackage(productId);
    auto store = Managers::Find<IAPManager>();
    // An unknown product, a reached limit or a missing store ends the call without a message.
    if (!row || !CanPurchase(*row) || !store) return;
    // The callback captures nothing, so it does not depend on this manager or on the row still
    // existing when the store answers.
    store->PurchaseProduct(productId, [](bool success, const std::string& message) {
        ServerLoadingPopupUI::Hide();
        if (success || message.empty()) return;
        ToastManager::ShowToast(IAPManager::FailureText(message), kFailureToastSeconds, ToastType::Error);
    });
}

void GemPackageManager::GrantRewards(const GemPackageSO& row) {
    if (!Managers::Find<CurrencyManager>()) return;
    PackageGrant grant;
    grant.AddCurrency(row.currencyType, row.amount, true);
    // The currency is already added here; without a UI only the reward popup is left out.
    if (!UIManager::Find()) return;
    PackageGrant::ShowRewardPopup({{row.currencyType, row.amount}}, UIText::Get("purchase_completed"),
                                  UIText::Get("purchase_completed_desc"));
}

}  // namespace cb
