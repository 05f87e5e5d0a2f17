/*
 * Shows the dungeon list and decides what a press on one of its slots does. Each slot looks up its
 * mode's row in DungeonModes, and takes its lock, badge and destination from there. Awake works
 * out the lock state and keeps it in _isUnLock, which the later click reads. A press passes a
 * series of checks, then either runs the mode's own enter task or shows its screen by name. The
 * list itself handles only its close button, the balances and a badge refresh on opening.
 */
#include "lobby/screens/dungeon_select_ui.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "lobby/screens/dungeon_modes.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/dungeons/dungeon_badges.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/coming_soon.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(DungeonSelectUI);
REGISTER_COMPONENT(DungeonSlotDisplay, "_lockImage", "_lockText", "_redDotComponent");

namespace {

void Toast(const std::string& text, float seconds) {
    ToastManager::ShowToast(text, seconds, ToastType::Default);
}

}  // namespace

// ---- The list

void DungeonSelectUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::SubUI;
    SetupButtons();
}

void DungeonSelectUI::SetupButtons() {
    if (!_closeButton) return;
    // Clearing first keeps a single close handler if the setup runs again.
    _closeButton->onClick.Clear();
    _closeButton->OnClick(this, &DungeonSelectUI::ClosePanel);
}

// The badges and balances may have moved since the last opening; the slots' locks have not.
void DungeonSelectUI::Opened(const UIParams&) {
    SetupTopBox();
    if (auto dots = FeatureBadges::Find<DungeonBadges>()) dots->CheckDungeonChallengeAvailability();
}

void DungeonSelectUI::SetupTopBox() {
    if (_topCurrencyBox)
        _topCurrencyBox->ShowWalletCurrencies(
            {ECurrencyType::Gold, ECurrencyType::Gem, ECurrencyType::Stamina});
}

void DungeonSelectUI::ClosePanel() {
    if (auto ui = UIManager::Find()) ui->Hide<DungeonSelectUI>();
}

engine::RectTransform* DungeonSelectUI::GetLuckyDungeonSlotButtonTransform() const {
    // The slot is found by position, so the first entry of _dungeonSlots must stay the one callers
    // expect; reordering the layout would hand them another button. An empty list, an empty entry
    // or a slot without a button gives null.
    if (_dungeonSlots.empty() || !_dungeonSlots.front() || !_dungeonSlots.front()->SlotButton())
        return nullptr;
    return _dungeonSlots.front()->SlotButton()->GetNode()->GetComponent<engine::RectTransform>();
}

// ---- One slot

engine::Button* DungeonSlotDisplay::SlotButton() const { return _slotButton.Get(); }

void DungeonSlotDisplay::Awake() {
    // Must be found before UpdateVisual, which reads it through SetGatedMode; a null manager there
    // means a locked slot.
    _contentUnlockManager = Managers::Find<ContentUnlockManager>();
    if (_slotButton) _slotButton->OnClick(this, &DungeonSlotDisplay::OnSlotClicked);
    UpdateVisual();
}

void DungeonSlotDisplay::UpdateVisual() {
    // Three cases: a row without a gate is open, a row with a gate asks the unlock manager, and a
    // slot without a row leaves _isUnLock as it was.
    const DungeonModeRow* row = DungeonModes::Of(_gameMode);
    if (row && !row->content) {
        _isUnLock = true;
        InitializeRedDot();
    } else if (row) {
        SetGatedMode(static_cast<int32_t>(*row->content));
    }
    // Both lock visuals follow the flag settled above, so they have to come after the branches.
    if (_lockImage) _lockImage->SetActive(!_isUnLock);
    if (_lockText) _lockText->GetNode()->SetActive(!_isUnLock);
    SetItemDisplays();
}

// Without the gate a gated mode counts as closed.
void DungeonSlotDisplay::SetGatedMode(int32_t content) {
    const auto type = static_cast<EContentType>(content);
    // The answer is stored, and OnSlotClicked relies on it without asking the manager again.
    _isUnLock = _contentUnlockManager && _contentUnlockManager->IsContentUnlocked(type);
    // Kept for the toast as well, so the label and the message on a press name the same level.
    _conditionLevel = _contentUnlockManager ? _contentUnlockManager->GetRequiredLevelForContent(type) : 0;
    // Without the gate there is no level to name.
    if (_lockText)
        _lockText->SetText(_contentUnlockManager
                               ? UIText::Format("unlock_level_format", {std::to_string(_conditionLevel)})
                               : UIText::Get("ui_locked"));
    // Only an open mode gets a badge, so a locked slot does not call for attention.
    if (_isUnLock) InitializeRedDot();
}

void DungeonSlotDisplay::SetItemDisplays() {
    // All cells are hidden first, because the loop below shows only those that have a currency.
    // With three currencies and five cells the last two stay hidden; with four currencies and two
    // cells only the first two currencies appear.
    for (engine::Ref<ItemDisplayComponent>& cell : _itemDisplayComponents)
        if (cell) cell->GetNode()->SetActive(false);
    for (size_t i = 0; i < _currencyTypes.size() && i < _itemDisplayComponents.size(); ++i) {
        if (!_itemDisplayComponents[i]) continue;
        _itemDisplayComponents[i]->SetupItem(_currencyTypes[i], 1);
        _itemDisplayComponents[i]->GetNode()->SetActive(true);
    }
}

std::optional<std::string> DungeonSlotDisplay::GetRedDotNodeID() const {
    const DungeonModeRow* row = DungeonModes::Of(_gameMode);
    // A mode without a badge node (the gold dungeon) has no badge.
    return row && !row->redDot.empty() ? std::optional<std::string>(row->redDot) : std::nullopt;
}

void DungeonSlotDisplay::InitializeRedDot() {
    const std::optional<std::string> nodeId = GetRedDotNodeID();
    if (!nodeId || !_slotButton) return;
    // The component is fetched or added once and then reused when the visuals are updated again.
    if (!_redDotComponent)
        _redDotComponent = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_slotButton->GetNode()));
    // An ID the component already carries wins over the row's. It is settled before the
    // registration below.
    if (_redDotComponent->NodeID().empty()) _redDotComponent->SetNodeID(*nodeId);
    _redDotComponent->RegisterToManager();
}

void DungeonSlotDisplay::ShowLockedToast() const {
    Toast(_contentUnlockManager ? UIText::Format("unlock_level_format", {std::to_string(_conditionLevel)})
                                : UIText::Get("ui_locked"),
          kLockedToastSeconds);
}

void DungeonSlotDisplay::OnSlotClicked() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    const DungeonModeRow* row = DungeonModes::Of(_gameMode);
    // A slot whose mode has no row plays the click sound and does nothing more.
    if (!row) return;
    // Only modes with an enter task are held back here; the others open their screen within this
    // call.
    if (row->enter && _isRequestInProgress) return;
    // Comes before the lock check, so a mode that is switched off reports maintenance even to a
    // player below its level.
    if (row->isSwitchedOn && !row->isSwitchedOn()) {
        Toast(UIText::Get("maintenance_message"), kMaintenanceToastSeconds);
        return;
    }
    if (!_isUnLock) {
        ShowLockedToast();
        return;
    }
    // A mode whose lobby is still to come says so before it asks the server anything.
    if (!ScreenRegistry::FindByName(row->screen)) {
        ComingSoon::Say(row->screen);
        return;
    }
    // The task opens the lobby itself, so the showing and the hidesList step below are skipped for
    // such a mode.
    if (row->enter) {
        EnterAsync().Forget();
        return;
    }
    ScreenRegistry::ShowByName(row->screen);
    // The list goes only after the mode's screen has been requested, and only for modes whose
    // lobby takes its place.
    if (row->hidesList)
        if (auto ui = UIManager::Find()) ui->Hide<DungeonSelectUI>();
}

engine::Task<> DungeonSlotDisplay::EnterAsync() {
    const DungeonModeRow* row = DungeonModes::Of(_gameMode);
    if (!row || !row->enter) co_return;
    // Raised before the wait and lowered after it, so OnSlotClicked ignores further presses on
    // this slot while the request runs. The flag belongs to the slot, so other slots still
    // respond.
    _isRequestInProgress = true;
    co_await row->enter();
    _isRequestInProgress = false;
}

}  // namespace cb
