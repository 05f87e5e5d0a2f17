/*
 * Runs the module package offer: the block in the shop, the popup in which modules are picked, and
 * the popup's rows. The block hands the pending picks and a callback to the popup; a row reports
 * its tap to the popup, which alone decides what is picked; confirming sends the ids back through
 * the callback into the package service, and the block redraws from there. The service holds the
 * purchase state and the pending picks, so the block keeps no copy. Buying is let through only
 * with the exact number of picks.
 */
#include "modes/ark/ui/shop/ark_module_package.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/managers/cb_constants.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ark_module_icon_slot.h"
#include "modes/ark/ark_module_package_service.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "modes/ark/ui/modules/ark_module_popups.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/text/input_dismiss_tooltip.h"

namespace cb {

REGISTER_COMPONENT(ArkModulePackage, "_infoButton", "_infoTooltip", "_purchasedOverlay");
REGISTER_COMPONENT(ArkModulePackageSelectionSlot, "_dimmed");
REGISTER_SCREEN(ArkModulePackageListPopup, "_backgroundCloseButton", "_ownedContent");

namespace {

constexpr int32_t kPicks = ArkModulePackageService::REQUIRED_SELECTION_COUNT;
constexpr float kErrorToastSeconds = 2;
constexpr const char* kNoPrice = "N/A";

void Click() { AudioUtils::PlayButtonClick(1); }

void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->GetNode()->SetActive(shown);
}

// Module 12 gives "Sprites/ArkModules/ArkModule_12", the same form the draw's result cards use.
std::string ModuleIconPath(int32_t moduleId) {
    return engine::Compose("Sprites/ArkModules/ArkModule_{0}", moduleId);
}

}  // namespace

// ---------------------------------------------------------------- the offer's block

std::string ArkModulePackage::FormatRemaining(engine::TimeSpan remaining) {
    // A window already over would give negative parts, so it reads as zero. Hours are the whole
    // total rather than the hours of the day: 2 days, 3 hours and 5 minutes show as 51:05:00.
    if (remaining.Ticks() <= 0) return "00:00:00";
    const int64_t hours = remaining.Ticks() / engine::TimeSpan::kTicksPerHour;
    return engine::Compose("{0:D2}:{1:D2}:{2:D2}", hours, remaining.Minutes(), remaining.Seconds());
}

// Looks the service up anew each time the block is switched on. Without one nothing is bound, and
// the other methods return early on the null pointer.
void ArkModulePackage::OnEnable() {
    _arkManager = Managers::Find<ArkManager>();
    _packageService = _arkManager ? _arkManager->ModulePackage() : nullptr;
    if (!_packageService) return;
    // Cleared so that the end of a later window can be announced again.
    _expiredNotified = false;
    ArkUi::Bind(_buyButton, this, [this] { OnClickBuy(); });
    ArkUi::Bind(_selectButton, this, [this] { OnClickOpenSelectionPopup(); });
    ArkUi::Bind(_infoButton, this, [this] { OnClickInfo(); });
    RefreshAll();
}

void ArkModulePackage::OnDisable() {
    for (const auto& button : {_buyButton, _selectButton, _infoButton})
        if (button) button->onClick.Clear();
    if (_infoTooltip) _infoTooltip->HideImmediate();
}

// The one entry for redrawing. Its null check also covers RefreshSlots and RefreshButtons, which
// use the service without testing it, and the purchase state is read once so that both draw the
// same state.
void ArkModulePackage::RefreshAll() {
    if (!_packageService) return;
    const bool bought = _packageService->IsPurchasedThisSeason();
    RefreshSlots(bought);
    RefreshButtons(bought);
    ArkUi::Show(_timerRoot, !bought);
    UpdateTimerText();
}

// Fills the slots by position from the bought ids or, before the purchase, the pending ones. With
// two ids and three slots the third becomes empty, as does a slot whose id has no module data.
void ArkModulePackage::RefreshSlots(bool bought) {
    const std::vector<int32_t> ids =
        bought ? _packageService->GetPurchasedModuleIds() : _packageService->GetPendingSelection();
    for (size_t i = 0; i < _selectionSlots.size(); ++i) {
        const engine::Ref<ArkModuleIconSlot>& slot = _selectionSlots[i];
        if (!slot) continue;
        const ArkModuleDataSO* module =
            i < ids.size() && _arkManager ? _arkManager->GetModuleData(ids[i]) : nullptr;
        if (module)
            slot->Init(module, true, [this](const ArkModuleDataSO* picked) { OnClickPickedModule(picked); });
        else
            slot->SetEmpty(
                _emptySlotSprite, bought ? std::function<void()>() : [this] { OnClickOpenSelectionPopup(); });
    }
}

// Three states: picks incomplete shows the select button alone; bought shows a disabled buy button
// under the overlay; otherwise the buy button carries the price. Bought is tested along with the
// count, so a purchased package never falls back to selecting.
void ArkModulePackage::RefreshButtons(bool bought) {
    if (!bought && static_cast<int32_t>(_packageService->GetPendingSelection().size()) != kPicks) {
        ShowButton(_selectButton, true);
        ShowButton(_buyButton, false);
        return;
    }
    ShowButton(_selectButton, false);
    ShowButton(_buyButton, true);
    if (bought) {
        if (_buyButton) _buyButton->interactable = false;
        ArkUi::Write(_buyButtonText, UIText::Get(_alreadyBoughtLocKey));
        ArkUi::Show(_purchasedOverlay, true);
        return;
    }
    ArkUi::Show(_purchasedOverlay, false);
    auto store = Managers::Find<IAPManager>();
    if (!store || !store->IsStoreInitialized()) {
        ArkUi::Write(_buyButtonText, UIText::Get("loading"));
    } else {
        const std::string price = store->GetProductPrice(std::string(CBConstants::ARK_MODULE_PACKAGE_PID));
        // An empty price and the store's own "N/A" end in the same text, so the button is never
        // left blank.
        ArkUi::Write(_buyButtonText, price.empty() || price == kNoPrice ? kNoPrice : price);
    }
    if (_buyButton) _buyButton->interactable = true;
}

void ArkModulePackage::UpdateTimerText() {
    if (_packageService)
        ArkUi::Write(_timerText, FormatRemaining(_packageService->GetRemainingVisibleTime()));
}

// Once a second of real time; the window's end is told once, and the shop hides the block.
void ArkModulePackage::Update() {
    if (!_packageService) return;
    _updateTimer += engine::Time::UnscaledDelta();
    if (_updateTimer < UpdateInterval) return;
    // Starting again from zero drops the surplus, so two refreshes are at least one interval
    // apart, a little more at low frame rates.
    _updateTimer = 0;
    // After a purchase the countdown no longer matters, and no end of the window is announced from
    // here.
    if (_packageService->IsPurchasedThisSeason()) return;
    UpdateTimerText();
    // The text is written first, so it already reads 00:00:00 when listeners hear of the end. The
    // flag is set before the dispatch, so a listener that leads back here cannot cause a second
    // one.
    if (!_expiredNotified && _packageService->GetRemainingVisibleTime().Ticks() <= 0) {
        _expiredNotified = true;
        EventManager::Dispatch(GameEventType::ArkModulePackageVisibilityChanged);
    }
}

void ArkModulePackage::OnClickInfo() {
    if (!_infoTooltip || !_infoButton) return;
    Click();
    _infoTooltip->GetNode()->SetActive(true);
    _infoTooltip->Show(UIText::Get(_infoLocKey), _infoButton->GetNode());
}

// Opens only while the package is unbought and its window still runs, which also covers a tap on a
// slot drawn before the window ended.
void ArkModulePackage::OnClickOpenSelectionPopup() {
    auto ui = UIManager::Find();
    if (!_packageService || _packageService->IsPurchasedThisSeason() || !_packageService->IsVisible() || !ui)
        return;
    Click();
    // The popup may outlive the block, so the callback holds a Ref and does nothing once the block
    // is gone.
    ArkModulePackageListPopup::ConfirmAction confirm =
        [self = engine::Ref<ArkModulePackage>(this)](const std::vector<int32_t>& ids) {
            if (self) self->OnSelectionConfirmed(ids);
        };
    ui->Show<ArkModulePackageListPopup>({_packageService->GetPendingSelection(), confirm});
}

// The ids replace the pending selection as a whole. The redraw then switches between the select
// and buy buttons according to the new count.
void ArkModulePackage::OnSelectionConfirmed(const std::vector<int32_t>& selectedIds) {
    if (!_packageService) return;
    _packageService->SetPendingSelection(selectedIds);
    RefreshAll();
}

// Before the purchase a tap on a filled slot leads back to the selection, so a pick can be
// changed; afterwards it opens the module's details.
void ArkModulePackage::OnClickPickedModule(const ArkModuleDataSO* module) {
    if (!module || !_packageService) return;
    Click();
    if (!_packageService->IsPurchasedThisSeason()) {
        OnClickOpenSelectionPopup();
        return;
    }
    if (auto ui = UIManager::Find()) ui->Show<ArkModuleDetailPopup>({module});
}

// The grant comes from the store's processing of the order; a failure is told and the block redrawn.
// The store's waiting popup, which the store leaves to the buyer, ends on every answer.
void ArkModulePackage::OnClickBuy() {
    if (!_packageService || _packageService->IsPurchasedThisSeason()) return;
    const std::vector<int32_t> picks = _packageService->GetPendingSelection();
    // Counted again at the moment of the tap, so an incomplete selection cannot reach the store
    // even if the button was drawn for a full one.
    if (static_cast<int32_t>(picks.size()) != kPicks) return;
    Click();
    // Hiding the waiting popup and showing the toast do not need the block, so they happen even if
    // it has gone meanwhile; only the redraw depends on self. A failure with an empty message
    // brings no toast.
    _packageService->RequestPurchase(picks, [self = engine::Ref<ArkModulePackage>(this)](
                                                bool success, const std::string& message) {
        ServerLoadingPopupUI::Hide();
        if (!success && !message.empty())
            ToastManager::ShowToast(IAPManager::FailureText(message), kErrorToastSeconds, ToastType::Error);
        // The store grants before it calls back: a success shows the package bought.
        if (self) self->RefreshAll();
    });
}

// ---------------------------------------------------------------- one row of the popup

void ArkModulePackageSelectionSlot::SetUp(const ArkModuleDataSO* module, bool selected, bool selectable,
                                          ClickAction onClick) {
    _moduleData = module;
    _isSelected = selected;
    _isSelectable = selectable;
    _onClick = std::move(onClick);
    if (module) {
        ArkUi::Write(_name, ArkModuleDetailPopup::ModuleName(*module));
        ArkUi::Write(_description, ArkModuleDetailPopup::ModuleDescription(*module));
        // The picture is replaced only if the module's sprite loads; otherwise the one already on
        // the icon stays.
        if (_icon && ResourceUtility::LoadSprite(ModuleIconPath(module->moduleId)))
            _icon->SetSprite(ModuleIconPath(module->moduleId));
    }
    ArkUi::Show(_dimmed, !selectable);
    if (_toggle) _toggle->interactable = selectable;
    ArkUi::Show(_toggleIcon, selected);
}

// Called by the popup after it has changed its list, so the mark follows the list without a
// rebuild of the rows.
void ArkModulePackageSelectionSlot::RefreshSelected(bool selected) {
    _isSelected = selected;
    ArkUi::Show(_toggleIcon, selected);
}

void ArkModulePackageSelectionSlot::OnEnable() {
    ArkUi::Bind(_toggle, this, [this] { OnToggle(); });
}

void ArkModulePackageSelectionSlot::OnDisable() {
    if (_toggle) _toggle->onClick.Clear();
}

// The row does not flip its own mark. It reports the id and waits for RefreshSelected, so a pick
// refused at the limit leaves it unmarked.
void ArkModulePackageSelectionSlot::OnToggle() {
    if (!_moduleData || !_isSelectable) return;
    AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget();
    if (_onClick) _onClick(_moduleData->moduleId);
}

// ---------------------------------------------------------------- the popup

void ArkModulePackageListPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

// Rebuilds the popup's state from the parameters at each opening, so nothing from an earlier
// selection carries over.
void ArkModulePackageListPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _onConfirmed = nullptr;
    _selectedModuleIds.clear();
    // Parameters are recognised by type, so their order does not matter. Repeated ids are dropped:
    // 4, 9, 4 becomes 4, 9, which keeps the counter equal to the number of marked rows.
    for (size_t i = 0; i < params.Count(); ++i) {
        if (const auto* ids = params.Get<std::vector<int32_t>>(i))
            for (int32_t id : *ids)
                if (std::find(_selectedModuleIds.begin(), _selectedModuleIds.end(), id) ==
                    _selectedModuleIds.end())
                    _selectedModuleIds.push_back(id);
        if (const auto* confirm = params.Get<ConfirmAction>(i)) _onConfirmed = *confirm;
    }
    ArkUi::Bind(_closeButton, this, [this] { OnClickClose(); });
    ArkUi::Bind(_backgroundCloseButton, this, [this] { OnClickClose(); });
    ArkUi::Bind(_confirmButton, this, [this] { OnClickConfirm(); });
    // The list comes before the counter, because BuildList may drop picks and the counter shows
    // how many are left.
    BuildList();
    RefreshCounter();
    // Both subscriptions are paired with the ones removed in Closed; a change to one place needs
    // the same change in the other.
    EventManager::Subscribe(GameEventType::ArkModuleStatusChanged, this,
                            &ArkModulePackageListPopup::OnModuleStatusChanged);
    EventManager::Subscribe(GameEventType::ArkModulePackageVisibilityChanged, this,
                            &ArkModulePackageListPopup::OnVisibilityChanged);
}

// Also empties the lookup by module id, whose entries point at the rows being destroyed.
void ArkModulePackageListPopup::ClearRows() {
    for (const auto& row : _spawnedSlots)
        if (row) {
            row->SetActive(false);
            row->Destroy();
        }
    _spawnedSlots.clear();
    _selectableSlotsByModuleId.clear();
}

// Owned modules first, shown for reference; then those that can be picked. A pick whose module can
// no longer be picked is dropped.
void ArkModulePackageListPopup::BuildList() {
    ClearRows();
    auto ark = Managers::Find<ArkManager>();
    ArkModulePackageService* service = ark ? ark->ModulePackage() : nullptr;
    // Stopping here leaves the list empty but the picks untouched; the dropping at the end works
    // only against rows that have been built.
    if (!service || _slotTemplate.Empty()) return;
    auto add = [this](engine::Node* parent, const ArkModuleDataSO* module, bool selected, bool selectable,
                      ArkModulePackageSelectionSlot::ClickAction onClick) -> ArkModulePackageSelectionSlot* {
        engine::Node* node = _slotTemplate.Instantiate(parent);
        if (!node) return nullptr;
        if (module) node->SetName("Module" + std::to_string(module->moduleId));
        // Recorded before the component is looked up, so ClearRows also removes a node that turns
        // out to have none.
        _spawnedSlots.emplace_back(node);
        auto* row = node->GetComponent<ArkModulePackageSelectionSlot>();
        if (row) row->SetUp(module, selected, selectable, std::move(onClick));
        return row;
    };
    if (_ownedContent)
        for (const ArkModuleDataSO* module : service->GetOwnedNonBannedModules())
            add(_ownedContent.Get(), module, false, false, nullptr);
    if (_selectableContent)
        for (const ArkModuleDataSO* module : service->GetSelectableModules()) {
            const bool picked = std::find(_selectedModuleIds.begin(), _selectedModuleIds.end(),
                                          module->moduleId) != _selectedModuleIds.end();
            // Only pickable rows enter the lookup. It serves OnSlotClicked for updating a mark and
            // the loop below for telling which picks are still valid.
            if (auto* row = add(_selectableContent.Get(), module, picked, true,
                                [this](int32_t id) { OnSlotClicked(id); }))
                _selectableSlotsByModuleId[module->moduleId] =
                    engine::Ref<ArkModulePackageSelectionSlot>(row);
        }
    // Runs from the back, so an erase does not shift the entries still to be checked. With picks
    // 4, 9, 6 and no row for 9, it keeps 6, erases 9 and keeps 4, leaving 4, 6.
    for (size_t i = _selectedModuleIds.size(); i-- > 0;)
        if (!_selectableSlotsByModuleId.contains(_selectedModuleIds[i]))
            _selectedModuleIds.erase(_selectedModuleIds.begin() + static_cast<std::ptrdiff_t>(i));
}

void ArkModulePackageListPopup::RefreshCounter() {
    ArkUi::Write(_selectionCounterText,
                 UIText::Format("shop_ark_module_package_select_count",
                                {std::to_string(_selectedModuleIds.size()), std::to_string(kPicks)}));
    // Confirming is allowed with any number of picks, even none; the block checks the count before
    // it offers to buy.
    if (_confirmButton) _confirmButton->interactable = true;
}

// Toggles one id. Removal is tested before the limit, so with a full selection a picked module can
// still be taken out, while a new one only brings the toast. Picks stay in the order of tapping:
// 7, then 3, then 7 off and on again gives 3, 7.
void ArkModulePackageListPopup::OnSlotClicked(int32_t moduleId) {
    auto picked = std::find(_selectedModuleIds.begin(), _selectedModuleIds.end(), moduleId);
    auto row = _selectableSlotsByModuleId.find(moduleId);
    if (picked != _selectedModuleIds.end()) {
        _selectedModuleIds.erase(picked);
        if (row != _selectableSlotsByModuleId.end() && row->second) row->second->RefreshSelected(false);
    } else if (static_cast<int32_t>(_selectedModuleIds.size()) >= kPicks) {
        ArkUi::Toast(UIText::Format("shop_ark_module_package_select_max", {std::to_string(kPicks)}));
        return;
    } else {
        _selectedModuleIds.push_back(moduleId);
        if (row != _selectableSlotsByModuleId.end() && row->second) row->second->RefreshSelected(true);
    }
    RefreshCounter();
}

// The callback runs before the popup hides, since Closed clears it. It receives a copy, so the
// popup's own list may change freely afterwards.
void ArkModulePackageListPopup::OnClickConfirm() {
    Click();
    if (_onConfirmed) _onConfirmed(std::vector<int32_t>(_selectedModuleIds));
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

// Leaves without calling the callback, so the pending selection stays as it was when the popup
// opened.
void ArkModulePackageListPopup::OnClickClose() {
    Click();
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

// A module may have become owned or unpickable while the popup is open, so the rows are rebuilt;
// picks that are still valid keep their marks.
void ArkModulePackageListPopup::OnModuleStatusChanged() {
    BuildList();
    RefreshCounter();
}

// The event tells only of a change, so the service is asked for the present state and the popup
// closes only if the offer is no longer visible.
void ArkModulePackageListPopup::OnVisibilityChanged() {
    auto ark = Managers::Find<ArkManager>();
    ArkModulePackageService* service = ark ? ark->ModulePackage() : nullptr;
    if (service && !service->IsVisible())
        if (auto ui = UIManager::Find()) ui->Hide(this);
}

// Unsubscribes before the rows go, so no event can rebuild them in a closed popup. Dropping the
// callback also releases what it captured.
void ArkModulePackageListPopup::Closed(const UIParams& params) {
    EventManager::Unsubscribe(GameEventType::ArkModuleStatusChanged, this,
                              &ArkModulePackageListPopup::OnModuleStatusChanged);
    EventManager::Unsubscribe(GameEventType::ArkModulePackageVisibilityChanged, this,
                              &ArkModulePackageListPopup::OnVisibilityChanged);
    ClearRows();
    _onConfirmed = nullptr;
    UIBase::Closed(params);
}

}  // namespace cb
