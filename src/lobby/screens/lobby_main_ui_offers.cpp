// The main screen's column of offer icons: the time-limited packages and the special-price shop.
// Each icon shows only while its offer can be bought, asks its manager again once a second while
// the screen lives, and opens the offer's popup when pressed. The column slides into view while
// any icon shows.
#include <algorithm>
#include <cmath>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_sprites.h"
#include "engine/values/composite_format.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/quests/content_unlock_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/packages/enchant_package_manager.h"
#include "shop/packages/equipment_package_manager.h"
#include "shop/packages/gem_package_manager.h"
#include "shop/packages/limited_package_manager.h"
#include "shop/packages/revival_package_manager.h"
#include "shop/special_price/special_price_shop_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// Setting up the offers finds their managers, draws each icon once and starts a detached refresh
// loop per offer; the equipment, revival and limited managers also report changes through signals.
// A loop pass calls the offer's update method, which asks the manager, switches the icon's node
// and, unless the icon has a root of its own, places the column again. Presses ask the manager
// once more rather than trust the icon. The loops work on the screen's own fields, so the
// tear-down has to cancel them and drop the signal connections before the screen goes.
constexpr float kOfferGoneToastSeconds = 1.5f;
constexpr float kColumnMoveThreshold = 0.1f;
constexpr std::string_view kSpecialPriceShopRedDot = "Lobby.SpecialPriceShop";

void ShowOfferGoneToast(std::string_view key) {
    ToastManager::ShowToast(UIText::Get(key), kOfferGoneToastSeconds, ToastType::Warning);
}

// Looks the manager up only while the reference is empty, so one that was not there at set-up is
// picked up by a later refresh or press, and one already held costs no lookup.
template <class T>
void FindIfMissing(engine::Ref<T>& manager) {
    if (!manager) manager = Managers::Find<T>();
}

// Asks for the state in the hierarchy, so a node that is itself switched on but sits under a
// hidden parent counts as not shown. A missing node counts as not shown too.
bool IsShown(const engine::Ref<engine::Node>& node) { return node && node->ActiveInHierarchy(); }

bool IsShown(const engine::Ref<engine::Button>& button) {
    return button && button->GetNode()->ActiveInHierarchy();
}

// A screen laid out without this button is left alone, so callers need no null check of their own.
void SetShown(engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->GetNode()->SetActive(shown);
}

// Cancels the running loop before a new source replaces its own; without that, a second start
// would leave two loops refreshing the same icon. The new source is needed because a cancelled one
// would end the next loop at its first test.
void Restart(engine::Fresh<std::optional<engine::CancelSource>>& source) {
    if (*source) (*source)->Cancel();
    source.Get().emplace();
}

// Leaves the source empty, not just cancelled. The gem loop reads the field itself and takes an
// empty one as its end. Stopping twice, or before any start, does nothing.
void Stop(engine::Fresh<std::optional<engine::CancelSource>>& source) {
    if (*source) (*source)->Cancel();
    source.Get().reset();
}

// Opens the offer while it can still be bought, else says that it is gone; the equipment and
// revival offers record that their popup was shown.
template <class Manager>
void OpenRecordedPackage(Manager* manager, std::string_view popup) {
    // This test is not the one that shows the icon, which asks for a current package and an active
    // icon. An icon can therefore still be on screen while the press is answered with the toast.
    if (!manager || !manager->HasPurchasablePackage()) {
        ShowOfferGoneToast("iap_error_product_not_found");
        return;
    }
    // Recorded only past the test above, so a press that ends in the toast does not count as a
    // showing.
    manager->MarkPopupShown();
    ScreenRegistry::ShowByName(popup);
}

// The caller works out the availability at the moment of the press. Unlike the recorded offers,
// nothing is noted on the manager here.
void OpenPackageIf(bool available, std::string_view popup) {
    if (available)
        ScreenRegistry::ShowByName(popup);
    else
        ShowOfferGoneToast("iap_error_product_not_found");
}

}  // namespace

// ---- Set-up and tear-down

void LobbyMainUI::SetupOfferIcons() {
    BindButton(_equipmentPackageButton, &LobbyMainUI::OnEquipmentPackageIconClicked);
    BindButton(_revivalPackageButton, &LobbyMainUI::OnRevivalPackageIconClicked);
    BindButton(_limitedPackageButton, &LobbyMainUI::OnLimitedPackageIconClicked);
    BindButton(_enchantPackageButton, &LobbyMainUI::OnEnchantPackageButtonClicked);
    BindButton(_GemPackageButton, &LobbyMainUI::OnGemPackageIconClicked);
    BindButton(_specialPriceShopButton, &LobbyMainUI::OnSpecialPriceShopButtonClicked);
    // These lookups must come before the initializers below. The revival and enchant code never
    // looks its manager up again, so it depends on what is found here; the other four try again
    // while theirs is missing.
    _equipmentPackageManager = Managers::Find<EquipmentPackageManager>();
    _revivalPackageManager = Managers::Find<RevivalPackageManager>();
    _limitedPackageManager = Managers::Find<LimitedPackageManager>();
    _enchantPackageManager = Managers::Find<EnchantPackageManager>();
    _gemPackageManager = Managers::Find<GemPackageManager>();
    _specialPriceShopManager = Managers::Find<SpecialPriceShopManager>();
    InitializeSpecialPriceShopButton();
    InitializeEquipmentPackageIcon();
    InitializeLimitedPackageIcon();
    InitializeRevivalPackageIcon();
    InitializeEnchantPackageIcon();
    InitializeGemPackageIcon();
    SetupBeginnerOfferButtons();
}

// Undoes what the initializers started: each loop is cancelled, and the three managers with a
// connected signal lose this screen as a listener. The enchant, gem and special-price offers are
// followed by their loops alone, so they have no signal to drop.
void LobbyMainUI::TearDownOfferIcons() {
    Stop(_equipmentPackageCts);
    if (_equipmentPackageManager) _equipmentPackageManager->OnPackageChanged.DisconnectOwner(this);
    Stop(_revivalPackageCts);
    if (_revivalPackageManager) _revivalPackageManager->OnPackageChanged.DisconnectOwner(this);
    Stop(_enchantPackageCts);
    Stop(_limitedPackageCts);
    if (_limitedPackageManager) _limitedPackageManager->OnPackageStateChanged.DisconnectOwner(this);
    Stop(_gemPackageCts);
    Stop(_specialPriceShopCts);
}

// The signal brings a change in at once, while the loop catches what merely runs out with time.
// The manager has to be looked up before connecting, since a missing one is skipped and this
// method does not connect again later.
void LobbyMainUI::InitializeEquipmentPackageIcon() {
    FindIfMissing(_equipmentPackageManager);
    if (_equipmentPackageManager)
        _equipmentPackageManager->OnPackageChanged.Connect(this, &LobbyMainUI::OnEquipmentPackageChanged);
    UpdateEquipmentPackageIcon();
    StartEquipmentPackageIconLoop();
}

void LobbyMainUI::InitializeLimitedPackageIcon() {
    FindIfMissing(_limitedPackageManager);
    if (_limitedPackageManager)
        _limitedPackageManager->OnPackageStateChanged.Connect(this,
                                                              &LobbyMainUI::OnLimitedPackageStateChanged);
    UpdateLimitedPackageIcon();
    StartLimitedPackageIconLoop();
}

void LobbyMainUI::InitializeRevivalPackageIcon() {
    if (_revivalPackageManager)
        _revivalPackageManager->OnPackageChanged.Connect(this, &LobbyMainUI::OnRevivalPackageChanged);
    UpdateRevivalPackageIcon();
    StartRevivalPackageIconLoop();
}

void LobbyMainUI::InitializeEnchantPackageIcon() {
    UpdateEnchantPackageIcon();
    StartEnchantPackageIconLoop();
}

void LobbyMainUI::InitializeGemPackageIcon() {
    FindIfMissing(_gemPackageManager);
    // The gem loop waits before its first update, so without this call the icon would keep the
    // state of the layout for the first interval.
    UpdateGemPackageIcon();
    StartGemPackageIconLoop();
}

void LobbyMainUI::InitializeSpecialPriceShopButton() {
    FindIfMissing(_specialPriceShopManager);
    // Needed for the first interval, as this loop also waits before it updates.
    UpdateSpecialPriceShopButtonVisibility();
    InitializeSpecialPriceShopRedDot();
    StartSpecialPriceShopButtonLoop();
}

void LobbyMainUI::InitializeSpecialPriceShopRedDot() {
    if (!_specialPriceShopButton) return;
    _specialPriceShopRedDot = RedDotComponent::GetOrAdd(_specialPriceShopButton->GetNode());
    // An id already set on the component is kept; the default fills in only an empty one. It is
    // set before the registration so that the dot does not register without an id.
    if (_specialPriceShopRedDot->NodeID().empty())
        _specialPriceShopRedDot->SetNodeID(std::string(kSpecialPriceShopRedDot));
    _specialPriceShopRedDot->RegisterToManager();
}

// ---- Whether each offer shows. None caches its answer: the managers are asked afresh every time.

void LobbyMainUI::UpdateEquipmentPackageIcon() {
    FindIfMissing(_equipmentPackageManager);
    // The icon needs both a current package and an active icon state. Without a manager it is
    // hidden, and the next pass looks for the manager again.
    EquipmentPackageManager* manager = _equipmentPackageManager.Get();
    bool visible = false;
    if (manager) {
        // Asking opens the offer's window the first time the player qualifies.
        manager->ActivateIfEligible();
        visible = manager->GetCurrentPackage() && manager->IsIconActive();
    }
    SetEquipmentPackageIconVisible(visible);
}

void LobbyMainUI::UpdateRevivalPackageIcon() {
    RevivalPackageManager* manager = _revivalPackageManager.Get();
    bool visible = false;
    if (manager) {
        // The activation comes before the two questions, so an offer that opens in this very call
        // shows in the same pass rather than a second later.
        manager->ActivateIfEligible();
        visible = manager->GetCurrentPackage() && manager->IsIconActive();
    }
    SetRevivalPackageIconVisible(visible);
}

// The limited offers' refresh also refreshes the revival icon beside them.
void LobbyMainUI::UpdateLimitedPackageIcon() {
    // With this call the revival icon is refreshed by two loops, its own and the limited one, so
    // its activation check can run twice a second. It has to stand being repeated.
    UpdateRevivalPackageIcon();
    FindIfMissing(_limitedPackageManager);
    // One active product is enough to show the icon; an empty list or a missing manager hides it.
    SetLimitedPackageIconVisible(_limitedPackageManager &&
                                 !_limitedPackageManager->GetActiveProductIds().empty());
}

void LobbyMainUI::UpdateEnchantPackageIcon() {
    // Enchant has no separate root, so the button itself is switched and the column is placed
    // again on each pass.
    SetShown(_enchantPackageButton, _enchantPackageManager && _enchantPackageManager->IsActive());
    UpdatePackageLayoutPosition();
}

void LobbyMainUI::UpdateGemPackageIcon() {
    FindIfMissing(_gemPackageManager);
    SetGemPackageIconVisible(_gemPackageManager && _gemPackageManager->IsIconActive());
}

void LobbyMainUI::UpdateSpecialPriceShopButtonVisibility() {
    if (!_specialPriceShopButton) return;
    FindIfMissing(_specialPriceShopManager);
    // All four conditions must hold: a gate, the feature unlocked on it, a manager and an active
    // shop. A missing gate thus counts as locked.
    const bool visible = _contentUnlockManager &&
                         _contentUnlockManager->IsContentUnlocked(EContentType::Feature_SpecialPriceShop) &&
                         _specialPriceShopManager && _specialPriceShopManager->IsShopActive();
    SetShown(_specialPriceShopButton, visible);
    // Runs after the button is shown and only then; the visible flag already implies a manager, so
    // the reference can be taken here.
    if (visible) ApplySpecialPriceShopThemeIcon(*_specialPriceShopManager);
    UpdatePackageLayoutPosition();
}

// A theme without a picture of its own keeps the one shown before.
void LobbyMainUI::ApplySpecialPriceShopThemeIcon(SpecialPriceShopManager& shop) {
    ESpecialPriceTheme theme{};
    if (!_specialPriceShopIcon || !shop.TryGetCurrentTheme(theme)) return;
    for (const SpecialPriceShopThemeIcon& entry : _specialPriceShopThemeIcons) {
        if (entry.theme != theme) continue;
        if (!entry.icon.empty()) _specialPriceShopIcon->SetSprite(entry.icon);
        // Only the first entry for a theme counts, even if its picture is empty; a later duplicate
        // is never reached.
        break;
    }
    // Read after the sprite was set, so the size belongs to the new picture. A sprite of 120 by 90
    // gives a width of 120 on axis 0 and a height of 90 on axis 1. If no size is known, the old
    // one stays.
    const auto size = engine::UiSprites::NaturalSize(_specialPriceShopIcon->sprite);
    engine::RectTransform* rect = _specialPriceShopIcon->GetRectTransform();
    if (!size || !rect) return;
    rect->SetSizeWithCurrentAnchors(0, size->x);
    rect->SetSizeWithCurrentAnchors(1, size->y);
}

// An icon with a root of its own is shown and hidden through it, and leaves the column as it is.
void LobbyMainUI::SetEquipmentPackageIconVisible(bool isVisible) {
    if (_equipmentPackageIconRoot) {
        _equipmentPackageIconRoot->SetActive(isVisible);
        // Returning here skips the column placement, so a change of this root moves the column
        // only when another update places it, such as the enchant pass.
        return;
    }
    SetShown(_equipmentPackageButton, isVisible);
    UpdatePackageLayoutPosition();
}

void LobbyMainUI::SetRevivalPackageIconVisible(bool isVisible) {
    if (_revivalPackageIconRoot) {
        _revivalPackageIconRoot->SetActive(isVisible);
        return;
    }
    SetShown(_revivalPackageButton, isVisible);
    UpdatePackageLayoutPosition();
}

void LobbyMainUI::SetLimitedPackageIconVisible(bool isVisible) {
    if (_limitedPackageIconRoot) {
        _limitedPackageIconRoot->SetActive(isVisible);
        return;
    }
    SetShown(_limitedPackageButton, isVisible);
    UpdatePackageLayoutPosition();
}

// Works through the root alone: without one the gem button is not touched. Unlike the setters
// above, it places the column in either case.
void LobbyMainUI::SetGemPackageIconVisible(bool isVisible) {
    if (_GemPackageIconRoot) _GemPackageIconRoot->SetActive(isVisible);
    UpdatePackageLayoutPosition();
}

// A button counts only when it shows: one inside a hidden root does not.
void LobbyMainUI::UpdatePackageLayoutPosition() {
    if (!_packageButtonLayoutRect) return;
    const bool anyShown = IsShown(_equipmentPackageIconRoot) || IsShown(_equipmentPackageButton) ||
                          IsShown(_revivalPackageIconRoot) || IsShown(_revivalPackageButton) ||
                          IsShown(_limitedPackageIconRoot) || IsShown(_limitedPackageButton) ||
                          IsShown(_GemPackageIconRoot) || IsShown(_specialPriceShopButton) ||
                          IsShown(_enchantPackageButton);
    // The layout is rebuilt before the position is read, so that the comparison below works on the
    // column as it stands with the present icons.
    engine::UiLayout::RebuildNow(_packageButtonLayoutRect->GetNode());
    const float target = anyShown ? kOfferColumnShownX : kOfferColumnHiddenX;
    const engine::Vec2 position = _packageButtonLayoutRect->AnchoredPosition();
    // Skips the write when the column is already in place, as this runs several times a second. An
    // offset of 0.05 is left as it is, one of 0.5 is corrected.
    if (std::abs(position.x - target) > kColumnMoveThreshold)
        _packageButtonLayoutRect->SetAnchoredPosition({target, position.y});
}

// ---- Refresh loops, one cancellation source each

void LobbyMainUI::StartEquipmentPackageIconLoop() {
    Restart(_equipmentPackageCts);
    // The token is taken from the source just made, and so must follow the restart. The task is
    // not awaited; cancelling the source is what ends it.
    RunEquipmentPackageIconLoop((*_equipmentPackageCts)->Token()).Forget();
}

void LobbyMainUI::StartRevivalPackageIconLoop() {
    Restart(_revivalPackageCts);
    RunRevivalPackageIconLoop((*_revivalPackageCts)->Token()).Forget();
}

void LobbyMainUI::StartLimitedPackageIconLoop() {
    Restart(_limitedPackageCts);
    RunLimitedPackageIconLoop((*_limitedPackageCts)->Token()).Forget();
}

void LobbyMainUI::StartEnchantPackageIconLoop() {
    Restart(_enchantPackageCts);
    RunEnchantPackageIconLoop((*_enchantPackageCts)->Token()).Forget();
}

void LobbyMainUI::StartGemPackageIconLoop() {
    Restart(_gemPackageCts);
    // Hands over no token, unlike the other starts, because the gem loop takes it from the field
    // on each pass.
    RunGemPackageIconLoop().Forget();
}

void LobbyMainUI::StartSpecialPriceShopButtonLoop() {
    Restart(_specialPriceShopCts);
    RunSpecialPriceShopButtonLoop((*_specialPriceShopCts)->Token()).Forget();
}

// The package loops update first and then wait a second of real time, so the game speed never
// slows an offer's icon.
engine::Task<> LobbyMainUI::RunUpdateFirstLoop(engine::CancelToken token, void (LobbyMainUI::*update)()) {
    while (!token.IsCancelled()) {
        (this->*update)();
        // The token goes into the wait as well, so that a stop does not have to sit out the rest
        // of the interval.
        co_await engine::RealDelay(kOfferRefreshSeconds, token);
    }
}

engine::Task<> LobbyMainUI::RunEquipmentPackageIconLoop(engine::CancelToken token) {
    co_await RunUpdateFirstLoop(token, &LobbyMainUI::UpdateEquipmentPackageIcon);
}

engine::Task<> LobbyMainUI::RunRevivalPackageIconLoop(engine::CancelToken token) {
    co_await RunUpdateFirstLoop(token, &LobbyMainUI::UpdateRevivalPackageIcon);
}

engine::Task<> LobbyMainUI::RunLimitedPackageIconLoop(engine::CancelToken token) {
    co_await RunUpdateFirstLoop(token, &LobbyMainUI::UpdateLimitedPackageIcon);
}

engine::Task<> LobbyMainUI::RunEnchantPackageIconLoop(engine::CancelToken token) {
    co_await RunUpdateFirstLoop(token, &LobbyMainUI::UpdateEnchantPackageIcon);
}

// The gem loop counts game time, and reads its source afresh on every pass.
engine::Task<> LobbyMainUI::RunGemPackageIconLoop() {
    // The field is tested for being empty first, since the tear-down resets it and there would be
    // no source left to ask.
    while (*_gemPackageCts && !(*_gemPackageCts)->IsCancelled()) {
        co_await engine::Delay(kOfferRefreshSeconds, (*_gemPackageCts)->Token());
        UpdateGemPackageIcon();
    }
}

engine::Task<> LobbyMainUI::RunSpecialPriceShopButtonLoop(engine::CancelToken token) {
    while (!token.IsCancelled()) {
        // Waits first, because the initializer has just set the visibility before starting this
        // loop.
        co_await engine::RealDelay(kOfferRefreshSeconds, token);
        UpdateSpecialPriceShopButtonVisibility();
    }
}

// ---- Presses. An offer that ended since the last refresh explains itself with a toast.

void LobbyMainUI::OnEquipmentPackageIconClicked() {
    FindIfMissing(_equipmentPackageManager);
    // The popup or toast is requested first and the click sound follows, so a refused press sounds
    // the same as an accepted one.
    OpenRecordedPackage(_equipmentPackageManager.Get(), "EquipmentPackagePopup");
    PlayClick();
}

void LobbyMainUI::OnRevivalPackageIconClicked() {
    OpenRecordedPackage(_revivalPackageManager.Get(), "RevivalPackagePopup");
    PlayClick();
}

void LobbyMainUI::OnLimitedPackageIconClicked() {
    FindIfMissing(_limitedPackageManager);
    // Repeats the test that shows the icon, so here a refusal means that the last product ended
    // after the latest refresh.
    OpenPackageIf(_limitedPackageManager && !_limitedPackageManager->GetActiveProductIds().empty(),
                  "LimitedPackagePopup");
    PlayClick();
}

void LobbyMainUI::OnEnchantPackageButtonClicked() {
    OpenPackageIf(_enchantPackageManager && _enchantPackageManager->IsActive(), "EnchantPackagePopup");
    PlayClick();
}

void LobbyMainUI::OnGemPackageIconClicked() {
    FindIfMissing(_gemPackageManager);
    // Asks for something to buy, whereas the icon follows its own active state; the two can
    // differ, and then the press ends in the toast.
    OpenPackageIf(_gemPackageManager && _gemPackageManager->HasPurchasablePackage(), "GemPackagePopup");
    PlayClick();
}

// The shop's click comes first, and the shop is asked afresh rather than through the field.
void LobbyMainUI::OnSpecialPriceShopButtonClicked() {
    PlayClick();
    auto shop = Managers::Find<SpecialPriceShopManager>();
    if (shop && shop->IsShopActive())
        ScreenRegistry::ShowByName("SpecialPriceShopPopup");
    else
        ShowOfferGoneToast("special_shop_expired");
}

// Hours are not cut at a day: 1 day, 2 hours, 5 minutes and 9 seconds gives 26:05:09. A negative
// span, from an offer already over, is raised to zero and reads 00:00:00. Parts of a second are
// dropped, so 00:00:00 also appears during the last one.
std::string LobbyMainUI::FormatTime(engine::TimeSpan span) {
    const int64_t ticks = std::max<int64_t>(span.Ticks(), 0);
    const int64_t hours = ticks / engine::TimeSpan::kTicksPerHour;
    const engine::TimeSpan rest(ticks);
    return engine::Compose("{0:00}:{1:00}:{2:00}", hours, rest.Minutes(), rest.Seconds());
}

}  // namespace cb
