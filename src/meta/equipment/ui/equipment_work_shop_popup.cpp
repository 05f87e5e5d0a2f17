/*
 * Drives the workshop popup: a tab request goes through SelectTab, which drops it, parks it behind
 * the refinement tab's confirmation or hands it to PerformSwitch. PerformSwitch shows and fills
 * the tab through InitializeTab, then records it and repaints the buttons. Enhancement and
 * dismantling are filled from the item kept in _equipment, refinement and promotion from a worn
 * item found by StartingItem. Opened subscribes to the reforge event and Closed unsubscribes; the
 * offer that event asks for waits until no result popup is open.
 */
#include "meta/equipment/ui/equipment_work_shop_popup.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/ui/equipment_dismantle_ui_component.h"
#include "meta/equipment/ui/equipment_enhancement_ui_component.h"
#include "meta/equipment/ui/equipment_popup.h"
#include "meta/equipment/ui/equipment_promotion_ui_component.h"
#include "meta/equipment/ui/equipment_refinement_ui_component.h"
#include "meta/upgrades/ui/upgrade_screen_helpers.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/cost_ui_component.h"

namespace cb {

REGISTER_SCREEN(EquipmentWorkShopPopup, "_promotionUI", "_costUIComponents");

namespace {

// Mode value -> tab: the two enumerations number the tabs differently.
constexpr EWorkshopTab kTabOfMode[] = {EWorkshopTab::Enhancement, EWorkshopTab::Dismantle,
                                       EWorkshopTab::Refinement, EWorkshopTab::Promotion};

}  // namespace

std::optional<std::type_index> EquipmentWorkShopPopup::ParentUIType() const { return typeid(EquipmentPopup); }

void EquipmentWorkShopPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &EquipmentWorkShopPopup::OnCloseClicked);
    const std::pair<const engine::Ref<engine::Button>*, EWorkshopTab> buttons[] = {
        {&_enhanceButton, EWorkshopTab::Enhancement},
        {&_refineButton, EWorkshopTab::Refinement},
        {&_dismantleButton, EWorkshopTab::Dismantle},
        {&_promoteButton, EWorkshopTab::Promotion}};
    // The tab is copied into the lambda, so each button keeps its own target after this local
    // array is gone.
    for (const auto& [button, tab] : buttons)
        if (*button) (*button)->OnClick(this, [this, tab = tab] { SelectTab(tab); });
    PaintTabButtons();
}

void EquipmentWorkShopPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    EventManager::Subscribe(GameEventType::ReforgePromotionPopupReady, this,
                            &EquipmentWorkShopPopup::OnReforgePromotionPopupReady);
    // Without this reset, reopening on the tab that was last shown would look like "already there"
    // to SelectTab, and the tab would not be filled again.
    _currentTab = EWorkshopTab::None;
    if (_promotionUI) _promotionUI->HidePromotionEffectPanel();

    const auto* mode = params.Get<EWorkShopMode>(0);
    if (!mode) {
        SelectTab(EWorkshopTab::Dismantle);
        return;
    }
    const auto value = static_cast<int32_t>(*mode);
    // The bounds match the four entries of kTabOfMode; any other number falls back to Dismantle
    // instead of reading past the array.
    if (value < 0 || value > 3) {
        SelectTab(EWorkshopTab::Dismantle);
        return;
    }
    // Parameter 1 has two readings: an item, taken only in Enhancement mode, or a slot type, read
    // just below.
    if (*mode == EWorkShopMode::Enhancement)
        if (const auto* item = params.Get<std::shared_ptr<Equipment>>(1)) _equipment = *item;
    if (const auto* type = params.Get<EquipmentType>(1)) {
        _currentEquipmentType = *type;
        if (*mode == EWorkShopMode::Dismantle || *mode == EWorkShopMode::Promotion) return;
    }
    // The raw mode number is the index, so the array must keep the order of EWorkShopMode: value 1
    // gives Dismantle, value 2 gives Refinement.
    SelectTab(kTabOfMode[value]);
}

void EquipmentWorkShopPopup::SelectTab(EWorkshopTab target) {
    if (target == EWorkshopTab::None) {
        // Only the record is cleared: content and button colours stay as they are, and the next
        // request for any real tab counts as a change.
        _currentTab = EWorkshopTab::None;
        return;
    }
    if (_isSwitching || target == _currentTab) return;
    // A refinement preview holds the switch back only while its tab is visible. _currentTab is
    // still Refinement during the question, so declining needs nothing undone here.
    if (_refinementUI && _refinementUI->GetNode()->ActiveInHierarchy() &&
        _refinementUI->IsInRefinementMode() && target != EWorkshopTab::Refinement) {
        // The callback goes straight to PerformSwitch, since SelectTab could find refinement mode
        // still on and ask again. It may run much later, hence the check of self.
        _refinementUI->ShowWorkshopSwitchConfirmation(
            [self = engine::Ref<EquipmentWorkShopPopup>(this), target] {
                if (self) self->PerformSwitch(target);
            });
        return;
    }
    PerformSwitch(target);
}

void EquipmentWorkShopPopup::PerformSwitch(EWorkshopTab target) {
    // While the tab is being filled, a SelectTab call coming back from its component is dropped,
    // so switches cannot nest.
    _isSwitching = true;
    InitializeTab(target);
    _currentTab = target;
    // Must follow the assignment above, because the painting compares each button with
    // _currentTab.
    PaintTabButtons();
    _isSwitching = false;
}

void EquipmentWorkShopPopup::ShowOnly(EWorkshopTab target) {
    // The cost labels are shared by the tabs, so all are hidden first and none is left over from
    // the previous tab.
    for (auto& label : _costUIComponents)
        if (label) label->Hide();
    const std::pair<engine::Component*, EWorkshopTab> tabs[] = {
        {_enhancementUI.Get(), EWorkshopTab::Enhancement},
        {_refinementUI.Get(), EWorkshopTab::Refinement},
        {_dismantleUI.Get(), EWorkshopTab::Dismantle},
        {_promotionUI.Get(), EWorkshopTab::Promotion}};
    for (const auto& [tab, which] : tabs)
        if (tab) tab->GetNode()->SetActive(which == target);
}

// The worn item of the chosen slot type; Shield also means no choice, and then the first worn item
// in slot order is taken.
std::shared_ptr<Equipment> EquipmentWorkShopPopup::StartingItem() {
    auto gear = Managers::Find<EquipmentManager>();
    if (!gear) return nullptr;
    const auto& worn = gear->EquippedItems();
    // Shield cannot be told apart from "no choice", so it skips the direct lookup. A chosen type
    // with nothing worn also falls through to the search below.
    if (_currentEquipmentType != EquipmentType::Shield)
        if (auto it = worn.find(_currentEquipmentType); it != worn.end() && it->second) return it->second;
    for (const auto& [type, item] : worn)
        if (item) {
            // The type found is remembered, so the next tab that asks starts on the same slot.
            _currentEquipmentType = type;
            return item;
        }
    return nullptr;
}

void EquipmentWorkShopPopup::InitializeTab(EWorkshopTab target) {
    // The tab's node is activated before its component is filled; the other three are switched off
    // even if the target's component is missing.
    ShowOnly(target);
    // The button callbacks outlive this call, so they hold this reference and test both it and the
    // tab component on every press.
    engine::Ref<EquipmentWorkShopPopup> self(this);
    switch (target) {
        case EWorkshopTab::Enhancement:
            if (!_enhancementUI) return;
            _enhancementUI->InitializeSlots();
            _enhancementUI->SetEnhancementComponent(
                _equipment, {{UIText::Get("ui_enhance"),
                              [self](std::shared_ptr<IActionPayload>) {
                                  if (self && self->_enhancementUI)
                                      self->_enhancementUI->PublicEnhance().Forget();
                              }},
                             {UIText::Get("equipment_enhance_all"), [self](std::shared_ptr<IActionPayload>) {
                                  if (self && self->_enhancementUI)
                                      self->_enhancementUI->PublicBulkEnhance().Forget();
                              }}});
            return;
        case EWorkshopTab::Refinement:
            if (!_refinementUI) return;
            // With nothing worn the refinement component is left untouched, while promotion below
            // is handed the null item.
            if (std::shared_ptr<Equipment> item = StartingItem()) _refinementUI->SetRefinementComponent(item);
            return;
        case EWorkshopTab::Dismantle:
            if (!_dismantleUI) return;
            _dismantleUI->SetDismantleComponent(
                _equipment, {{UIText::Get("quick_select"),
                              [self](std::shared_ptr<IActionPayload>) {
                                  if (self && self->_dismantleUI) self->_dismantleUI->QuickSelection();
                              }},
                             {UIText::Get("dismantle"), [self](std::shared_ptr<IActionPayload>) {
                                  if (self && self->_dismantleUI) self->_dismantleUI->DismantleAll();
                              }}});
            return;
        case EWorkshopTab::Promotion:
            if (_promotionUI) _promotionUI->SetPromotionComponent(StartingItem());
            return;
        case EWorkshopTab::None:
            return;
    }
}

void EquipmentWorkShopPopup::PaintTabButtons() {
    const std::pair<const engine::Ref<engine::Button>*, EWorkshopTab> buttons[] = {
        {&_enhanceButton, EWorkshopTab::Enhancement},
        {&_refineButton, EWorkshopTab::Refinement},
        {&_dismantleButton, EWorkshopTab::Dismantle},
        {&_promoteButton, EWorkshopTab::Promotion}};
    for (const auto& [button, tab] : buttons) {
        if (!*button) continue;
        // While _currentTab is None, as when OnCreate paints, no button matches and all four get
        // the inactive colours.
        const bool active = tab == _currentTab;
        UpgradeScreens::ColorTab(button->Get(), active ? _activeButtonColor : _inactiveButtonColor,
                                 active ? _activeInnerImageColor : _inactiveInnerImageColor,
                                 active ? _activeTextColor : _inactiveTextColor);
    }
}

void EquipmentWorkShopPopup::OnCloseClicked() {
    // The same condition as in SelectTab: a visible refinement preview must be settled first, and
    // the popup is then hidden from the confirmation's callback.
    if (_refinementUI && _refinementUI->GetNode()->ActiveInHierarchy() &&
        _refinementUI->IsInRefinementMode()) {
        _refinementUI->ShowWorkshopSwitchConfirmation([self = engine::Ref<EquipmentWorkShopPopup>(this)] {
            if (self)
                if (auto ui = UIManager::Find()) ui->Hide(self.Get());
        });
        return;
    }
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void EquipmentWorkShopPopup::Closed(const UIParams& params) {
    EventManager::Unsubscribe(GameEventType::ReforgePromotionPopupReady, this,
                              &EquipmentWorkShopPopup::OnReforgePromotionPopupReady);
    _promotionPopupPending = false;
    if (auto ui = UIManager::Find()) {
        // The bottom bar is brought back only if it is not already open, and the equipment screen
        // underneath is redrawn because the tabs may have changed its items.
        if (!ui->IsOpened<BottomTabHUD>()) ui->Show<BottomTabHUD>();
        if (auto* screen = ui->IsOpened<EquipmentPopup>()) screen->RefreshAll();
    }
    UIBase::Closed(params);
}

engine::Node* EquipmentWorkShopPopup::GetRefinementTabButtonTransform() const {
    return _refineButton ? _refineButton->GetNode() : nullptr;
}

bool EquipmentWorkShopPopup::IsResultPopupOpen() const {
    auto ui = UIManager::Find();
    if (!ui) return false;
    // Looked up by its registered name, so an unregistered screen simply counts as not open.
    const ScreenRegistry::Entry* result = ScreenRegistry::FindByName("EquipmentRefineResultPopup");
    return (result && ui->OpenScreen(result->type)) || ui->IsOpened<RewardClaimPopupUI>();
}

void EquipmentWorkShopPopup::OnReforgePromotionPopupReady() {
    // Events that arrive while an offer is already waiting are merged into that one wait.
    if (_promotionPopupPending) return;
    _promotionPopupPending = true;
    ShowReforgeOfferWhenFreeAsync().Forget();
}

engine::Task<> EquipmentWorkShopPopup::ShowReforgeOfferWhenFreeAsync() {
    // The frame's delay gives a result popup raised along with the event time to open before the
    // first check. Both waits carry the destroy token, so they end with this object.
    co_await engine::NextFrame(DestroyToken());
    co_await engine::Until([this] { return !IsResultPopupOpen(); }, DestroyToken());
    // Cleared before the check below, so a later event can queue a new offer even when this one is
    // not shown.
    _promotionPopupPending = false;
    // The workshop may have been closed during the wait, and the offer is then dropped.
    if (IsOpenAndActive()) ScreenRegistry::ShowIfBuilt("LimitedPackagePopup");
}

}  // namespace cb
