/*
 * Shows one chip with its actions and the sockets it can go into, and carries out equipping,
 * refining and unlocking. The provider that Opened may receive picks the path: with
 * _vanguardProvider set, sockets and equipping go through the Vanguard methods, otherwise through
 * ChipManager. Both paths share the same socket widgets, whose events are cleared and connected
 * again on each refresh. When no socket suits the chip, swap mode lets the player pick one to
 * replace. _selectedChip is the chip on show, while LiveChip finds the stack that ChipManager
 * actually works on.
 */
#include "meta/chips/ui/chip_detail_popup.h"

#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/events/tutorial_step.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_manager.h"
#include "meta/chips/ui/chip_info_display.h"
#include "meta/chips/ui/chip_refinement_popup.h"
#include "meta/equipment/ui/equipment_popup.h"
#include "modes/vanguard/screens/vanguard_chip_slot.h"
#include "modes/vanguard/screens/vanguard_hint_popup.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "tutorial/tutorial_manager.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(ChipDetailPopup, "_backPanel", "_canvasGroup", "_contentTransform");

namespace {

constexpr std::string_view kEquipKey = "ui_equip";
constexpr std::string_view kRefineKey = "chip_refine";
constexpr std::string_view kEquipSound = "ChipEquipment";
constexpr std::string_view kShow = "show";
constexpr float kToastDuration = 0.1f;

// Takes a localization key, not finished text.
void Toast(std::string_view key) {
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(key), kToastDuration, ToastType::Default);
}

// Null for an empty payload as well as one of another type, since dynamic_cast passes null
// through. The action handlers use the result only as a test and then act on _selectedChip.
std::shared_ptr<Chip> ChipOf(const std::shared_ptr<IActionPayload>& payload) {
    auto* chip = dynamic_cast<ChipPayload*>(payload.get());
    return chip ? chip->Chip : nullptr;
}

}  // namespace

void ChipDetailPopup::OnCreate() {
    UIBase::OnCreate();
    for (auto& button : _closeButtons)
        if (button) {
            // Dropping this popup's earlier connection first keeps one press from calling the
            // handler twice.
            button->onClick.DisconnectOwner(this);
            button->OnClick(this, &ChipDetailPopup::ClosePopup);
        }
    if (_backPanel) {
        _backPanel->onClick.DisconnectOwner(this);
        _backPanel->OnClick(this, &ChipDetailPopup::EndSwapMode);
        // The back panel shows only in swap mode, where a press on it cancels the swap.
        _backPanel->GetNode()->SetActive(false);
    }
}

void ChipDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Any of these may be null, so the methods below test them before use. They are fetched before
    // the chip is checked because ClosePopup needs _uiManager.
    _chipManager = Managers::Find<ChipManager>();
    _uiManager = UIManager::Find();
    _tutorialManager = Managers::Find<TutorialManager>();
    // Reset first, so that an opening without a second parameter takes the ordinary path.
    _vanguardProvider = nullptr;
    if (params.Count() >= 2)
        if (const auto* provider = params.Get<std::shared_ptr<IVanguardChipProvider>>(1))
            _vanguardProvider = *provider;
    const auto* chip = params.Get<std::shared_ptr<Chip>>(0);
    if (!chip || !*chip) {
        ClosePopup();
        return;
    }
    // Set before Refresh and FillInfo, which both read it.
    _selectedChip = *chip;
    Refresh();
    FillInfo();
    PlayShowAnimation();
}

// Builds the action list anew and hands it over with the chip. Equip is always the first action,
// and GetChipEquipButtonTransform relies on that order to find its button.
void ChipDetailPopup::FillInfo() {
    if (!_chipInfoDisplay) return;
    std::vector<ChipInfoDisplay::Action> actions;
    actions.emplace_back(
        LocalizationManager::GetLocalizedText(kEquipKey),
        [this](std::shared_ptr<IActionPayload> payload) { OnEquipAction(std::move(payload)); });
    // A duel chip offers neither the lock nor refining. Elsewhere refining is offered from
    // kRefinableRarity upwards, compared by the rarity's number.
    if (_vanguardProvider) {
        _chipInfoDisplay->SetLockToggleVisible(false);
    } else if (static_cast<int32_t>(_selectedChip->rarity) >= kRefinableRarity) {
        actions.emplace_back(
            LocalizationManager::GetLocalizedText(kRefineKey),
            [this](std::shared_ptr<IActionPayload> payload) { OnRefineAction(std::move(payload)); });
    }
    // A chip shown after it merged into a stack is locked through that stack, or not at all.
    _chipInfoDisplay->lockTarget = [manager = _chipManager](const std::shared_ptr<Chip>& chip) {
        // The lambda holds its own copy of the manager handle and not the popup, so it does not
        // depend on the popup's lifetime. Null means there is no stack to lock.
        return manager ? manager->ResolveLiveStack(chip) : nullptr;
    };
    _chipInfoDisplay->SetChip(_selectedChip, actions);
    // A duel unit's own chip carries the shield as a placeholder slot type; it is the unit's.
    if (_vanguardProvider) {
        // Comes after SetChip, which was handed the chip with its placeholder slot. The key is a
        // unit number only for the Exclusive kind, so the cast has to stay behind the test of the
        // kind.
        const VanguardOwner owner = GetVanguardOwner(*_selectedChip);
        if (owner.kind == EVanguardChipKind::Exclusive)
            _chipInfoDisplay->ShowOwnerName(TextUtility::GetUnitName(static_cast<EUnitType>(owner.key)));
    }
}

// Redraws the chip after a change made elsewhere; before a chip is chosen it does nothing.
void ChipDetailPopup::UpdateChipInfoDisplay() {
    if (_selectedChip) FillInfo();
}

engine::RectTransform* ChipDetailPopup::GetChipEquipButtonTransform() const {
    return _chipInfoDisplay ? _chipInfoDisplay->GetFirstActionButtonTransform() : nullptr;
}

// The shown chip may since have merged into another stack, so changes go to the stack resolved
// here. Null means there is nothing left to act on, and callers stop.
std::shared_ptr<Chip> ChipDetailPopup::LiveChip() const {
    return _chipManager ? _chipManager->ResolveLiveStack(_selectedChip) : nullptr;
}

void ChipDetailPopup::PlayShowAnimation() {
    if (!_canvasGroup || !_contentTransform) return;
    // An entrance still under way is killed first, or two sequences would drive the same fade and
    // scale.
    if (auto running = _activeSequences.find(std::string(kShow)); running != _activeSequences.end()) {
        if (running->second) running->second->Kill();
        _activeSequences.erase(running);
    }
    engine::Sequence* show =
        UiTweens::FadeAndGrowIn(this, _canvasGroup.Get(), _contentTransform.Get(), INITIAL_SCALE,
                                ANIMATION_FADE_DURATION, ANIMATION_SCALE_DURATION);
    // The entry removes itself on completion, so the map holds only sequences that may still be
    // running.
    show->OnComplete(this, [this] { _activeSequences.erase(std::string(kShow)); });
    _activeSequences[std::string(kShow)] = engine::Ref<engine::Sequence>(show);
}

void ChipDetailPopup::Closed(const UIParams& params) {
    // Undoes the hiding that FillInfo does for a duel chip.
    if (_chipInfoDisplay) _chipInfoDisplay->SetLockToggleVisible(true);
    _vanguardProvider = nullptr;
    // The chip tab's row of this chip is no longer the picked one.
    if (_uiManager)
        if (auto* equipment = _uiManager->IsOpened<EquipmentPopup>()) equipment->ResetSelectedItem();
    for (auto& button : _closeButtons)
        if (button) button->onClick.DisconnectOwner(this);
    if (_backPanel) _backPanel->onClick.DisconnectOwner(this);
    // Killed before the map is cleared, since clearing drops the handles needed to stop them.
    for (auto& [name, sequence] : _activeSequences)
        if (sequence) sequence->Kill();
    _activeSequences.clear();
    UIBase::Closed(params);
}

void ChipDetailPopup::ClosePopup() {
    if (_uiManager) _uiManager->Hide(this);
}

// ---------------------------------------------------------------- sockets

void ChipDetailPopup::Refresh() {
    if (_vanguardProvider)
        RefreshVanguardSockets();
    else
        RefreshSockets();
}

// Needed before each rewiring: the handlers are lambdas bound to a socket index, and without this
// a second refresh would make one tap equip or buy twice. It clears all listeners of these events,
// not only this popup's.
void ChipDetailPopup::ClearSocketEvents(ChipSlotDisplay& socket) {
    socket.OnUnlockClicked.Clear();
    socket.OnUnequipClicked.Clear();
    socket.OnEquippedChipClicked.Clear();
    socket.OnEmptySlotClicked.Clear();
}

void ChipDetailPopup::RefreshSockets() {
    if (!_chipManager || !_selectedChip) return;
    const EquipmentType slotType = _selectedChip->slotType;
    for (size_t index = 0; index < _chipSlotDisplays.size(); ++index) {
        ChipSlotDisplay* socket = _chipSlotDisplays[index].Get();
        if (!socket) continue;
        const auto i = static_cast<int32_t>(index);
        ClearSocketEvents(*socket);
        // The range test comes first, so the manager is not asked about a widget beyond
        // MAX_SLOT_COUNT.
        const bool open = i < ChipManager::MAX_SLOT_COUNT && _chipManager->IsSlotUnlocked(slotType, i);
        // Of the locked sockets only the one at DEFAULT_SLOT_COUNT, the first past the default
        // ones, stays visible, because it can be bought. Other locked ones are hidden and, with
        // their events cleared, do nothing.
        socket->GetNode()->SetActive(open || i == ChipManager::DEFAULT_SLOT_COUNT);
        if (open) {
            if (auto held = _chipManager->GetEquippedChip(slotType, i)) {
                // A worn chip is never taken out here, only replaced.
                socket->SetState(EChipSlotState::CantUnequip, held);
                // In this state the unequip event means "put the shown chip here", so it leads to
                // EquipInto.
                socket->OnUnequipClicked.Connect(this, [this, i] { EquipInto(i); });
                // Always connected, but ReplaceInSwapMode ignores the tap unless swap mode is on.
                socket->OnEquippedChipClicked.Connect(this, [this, i] { ReplaceInSwapMode(i); });
            } else {
                socket->SetState(EChipSlotState::Empty, nullptr);
                socket->OnEmptySlotClicked.Connect(this, [this, i] { EquipInto(i); });
            }
        } else if (i == ChipManager::DEFAULT_SLOT_COUNT) {
            socket->SetState(EChipSlotState::Unlockable, nullptr);
            // Forget starts the purchase without waiting for it; the task refreshes the sockets
            // itself.
            socket->OnUnlockClicked.Connect(this, [this, i] { UnlockSixthSocketAsync(i).Forget(); });
        }
    }
}

// Marks the sockets as replaceable and raises the back panel, whose press leads to EndSwapMode.
void ChipDetailPopup::EnterSwapMode() {
    for (auto& socket : _chipSlotDisplays)
        if (socket) socket->IsSwapMode = true;
    if (_backPanel) _backPanel->GetNode()->SetActive(true);
}

void ChipDetailPopup::EndSwapMode() {
    for (auto& socket : _chipSlotDisplays)
        if (socket) socket->IsSwapMode = false;
    if (_backPanel) _backPanel->GetNode()->SetActive(false);
}

// ---------------------------------------------------------------- equipping

void ChipDetailPopup::OnEquipAction(std::shared_ptr<IActionPayload> payload) {
    if (_vanguardProvider) {
        OnVanguardEquipAction();
        return;
    }
    if (!ChipOf(payload) || !_chipManager) return;
    const EquipmentType slotType = _selectedChip->slotType;
    // A socket already holding the same effect wins over an empty one. With that effect in socket
    // 2 the target is 2 even if 4 is empty; with no such chip the result is negative and the loop
    // takes the first open, empty socket. If that fails too, the player chooses in swap mode.
    int32_t target = _chipManager->GetSameEffectChipSlotIndex(_selectedChip.get());
    for (int32_t i = 0; target < 0 && i < ChipManager::MAX_SLOT_COUNT; ++i)
        if (_chipManager->IsSlotUnlocked(slotType, i) && !_chipManager->GetEquippedChip(slotType, i))
            target = i;
    if (target < 0) {
        EnterSwapMode();
        return;
    }
    EquipInto(target);
}

void ChipDetailPopup::EquipInto(int32_t socket) {
    if (!_chipManager) return;
    std::shared_ptr<Chip> live = LiveChip();
    if (!live) return;
    // Equips the live stack, not _selectedChip, which may be a chip that has since merged away.
    const ChipEquipResult result = _chipManager->EquipChip(live, socket);
    AudioUtils::RequestPlaySFX(std::string(kEquipSound), 1, 1);
    HandleEquipResult(result);
}

// Closes the popup only on success; after any other result it stays open for another try.
void ChipDetailPopup::HandleEquipResult(ChipEquipResult result) {
    if (result == ChipEquipResult::BetterChipExists) ToastManager::ShowToast(kBetterChipToast);
    if (_backPanel) _backPanel->GetNode()->SetActive(false);
    if (result != ChipEquipResult::Success) return;
    // Reported only while the tutorial stands at the equip step, so ordinary equipping sends
    // nothing.
    if (_tutorialManager && _tutorialManager->IsTutorialActive() &&
        _tutorialManager->GetCurrentBlock() == kEquipTutorialBlock) {
        // The event refers to the pressed button's node, so it is built and sent before
        // ClosePopup.
        engine::RectTransform* pressed = GetChipEquipButtonTransform();
        TutorialNavigationCompleteEvent done(
            ETutorialTarget::ChipEquipButton, engine::RefBase(pressed ? pressed->GetNode() : nullptr),
            std::string(TutorialReports::kUserClick), true, std::string(TutorialReports::kSuccess));
        done.UpdateTimestamp();
        EventManager::Dispatch(GameEventType::TutorialNavigationCompleted, done);
    }
    Refresh();
    ClosePopup();
}

void ChipDetailPopup::ReplaceInSwapMode(int32_t socket) {
    if (socket < 0 || socket >= static_cast<int32_t>(_chipSlotDisplays.size())) return;
    ChipSlotDisplay* widget = _chipSlotDisplays[static_cast<size_t>(socket)].Get();
    // The tap handler is connected to every worn socket at all times; this test makes it act in
    // swap mode only.
    if (!widget || !widget->IsSwapMode || !_chipManager) return;
    std::shared_ptr<Chip> live = LiveChip();
    if (!live) return;
    // A refused chip leaves swap mode on, so the player can tap another socket.
    if (_chipManager->EquipChip(live, socket) != ChipEquipResult::Success) return;
    widget->IsSwapMode = false;
    if (_backPanel) _backPanel->GetNode()->SetActive(false);
    ClosePopup();
    AudioUtils::RequestPlaySFX(std::string(kEquipSound), 1, 1);
}

engine::Task<> ChipDetailPopup::UnlockSixthSocketAsync(int32_t socket) {
    if (!_chipManager || !_selectedChip) co_return;
    // The purchase is always for DEFAULT_SLOT_COUNT, the same index RefreshSockets passes in; the
    // parameter only picks the widget that plays the effect.
    const bool bought =
        co_await _chipManager->UnlockSlotAsync(_selectedChip->slotType, ChipManager::DEFAULT_SLOT_COUNT);
    if (!bought) {
        Toast("server_error_2001");
        co_return;
    }
    // The index is checked against the widgets, as the list may be shorter than the sockets.
    // Refresh then redraws the socket as open.
    if (socket < static_cast<int32_t>(_chipSlotDisplays.size()) &&
        _chipSlotDisplays[static_cast<size_t>(socket)])
        _chipSlotDisplays[static_cast<size_t>(socket)]->PlayEffect();
    Refresh();
}

// ---------------------------------------------------------------- refining

void ChipDetailPopup::OnRefineAction(std::shared_ptr<IActionPayload> payload) {
    // Refusals come in order: no live stack ends quietly, then a locked chip and a chip wholly
    // taken up by presets each show their own toast. A stack only partly reserved goes on to the
    // refinement popup.
    if (!ChipOf(payload) || !_chipManager) return;
    std::shared_ptr<Chip> live = LiveChip();
    if (!live) return;
    if (live->isLocked()) {
        Toast("chip_locked_toast");
        return;
    }
    if (_chipManager->IsChipFullyReservedByPreset(live.get())) {
        Toast("ui_loadout_notmerge");
        return;
    }
    // From here on the popup shows the live stack, which the refinement changes.
    _selectedChip = live;
    if (_uiManager) _uiManager->Show<ChipRefinementPopup>({live});
}

// ---------------------------------------------------------------- the duel variant

ChipDetailPopup::VanguardOwner ChipDetailPopup::GetVanguardOwner(const Chip& chip) {
    const VanguardChipPoolEntry* entry = VanguardChipPoolTable::Get(chip.chipId);
    if (entry && entry->kind == EVanguardChipKind::Exclusive)
        return {EVanguardChipKind::Exclusive, static_cast<int32_t>(entry->ownerUnit), kExclusiveSockets};
    return {EVanguardChipKind::General, static_cast<int32_t>(entry ? entry->equipmentSlot : chip.slotType),
            kGeneralSockets};
}

void ChipDetailPopup::RefreshVanguardSockets() {
    if (!_vanguardProvider || !_selectedChip) return;
    const VanguardOwner owner = GetVanguardOwner(*_selectedChip);
    // Counts the open sockets from 0 up to the first locked one: with 0 and 1 open and 2 locked it
    // is 2, which is also the index of the next socket to buy.
    int32_t unlocked = 0;
    while (unlocked < owner.sockets && _vanguardProvider->IsChipSlotUnlocked(owner.kind, owner.key, unlocked))
        ++unlocked;
    for (size_t index = 0; index < _chipSlotDisplays.size(); ++index) {
        ChipSlotDisplay* socket = _chipSlotDisplays[index].Get();
        if (!socket) continue;
        const auto i = static_cast<int32_t>(index);
        ClearSocketEvents(*socket);
        socket->GetNode()->SetActive(i < owner.sockets);
        if (i >= owner.sockets) continue;
        // A locked socket is not asked for a chip; it counts as holding none.
        std::shared_ptr<Chip> held =
            i < unlocked ? _vanguardProvider->GetEquippedChip(owner.kind, owner.key, i) : nullptr;
        // A duel socket prices the next socket in the mode's stones and locks the ones past it.
        if (auto* duel = dynamic_cast<VanguardChipSlotDisplay*>(socket)) {
            // Only the next socket gets a price, the others 0.
            const int32_t cost =
                i == unlocked ? _vanguardProvider->GetChipSlotUnlockCost(owner.kind, owner.key, unlocked) : 0;
            duel->SetVanguardSlot(i, unlocked, held, cost);
        } else if (i < unlocked) {
            socket->SetState(held ? EChipSlotState::Equipped : EChipSlotState::Empty, held);
        } else {
            socket->SetState(i == unlocked ? EChipSlotState::Unlockable : EChipSlotState::Empty, nullptr);
        }
        // Exactly the next socket can be bought. Those past it match no branch, and so keep the
        // cleared events and ignore taps.
        if (i == unlocked) {
            socket->OnUnlockClicked.Connect(this, [this, i] { AskVanguardUnlock(i); });
        } else if (i < unlocked && held) {
            // Unlike the ordinary sockets, here the event really takes the chip out.
            socket->OnUnequipClicked.Connect(this, [this, i] { VanguardUnequipAsync(i).Forget(); });
            socket->OnEquippedChipClicked.Connect(this, [this, i] { VanguardEquipAsync(i).Forget(); });
        } else if (i < unlocked) {
            socket->OnEmptySlotClicked.Connect(this, [this, i] { VanguardEquipAsync(i).Forget(); });
        }
    }
}

// A General chip belongs to no unit and always passes; an Exclusive one needs its unit deployed. A
// missing manager or deploy provider counts as not deployed. The caller must have made sure that
// _selectedChip is set.
bool ChipDetailPopup::VanguardOwnerDeployed() const {
    const VanguardOwner owner = GetVanguardOwner(*_selectedChip);
    if (owner.kind != EVanguardChipKind::Exclusive) return true;
    auto duel = Managers::Find<VanguardManager>();
    const VanguardDeployProvider* deploy = duel ? duel->DeployProvider() : nullptr;
    return deploy && deploy->IsUnitDeployed(static_cast<EUnitType>(owner.key));
}

// Reached only from OnEquipAction, which has checked the provider.
void ChipDetailPopup::OnVanguardEquipAction() {
    if (!VanguardOwnerDeployed()) {
        Toast("vanguard_chip_unequippable");
        return;
    }
    const VanguardOwner owner = GetVanguardOwner(*_selectedChip);
    // The same choice as in OnEquipAction: the same effect first, then the first open and empty
    // socket, then swap mode.
    int32_t target =
        _vanguardProvider->GetSameEffectEquippedChipSlot(owner.kind, owner.key, _selectedChip.get());
    for (int32_t i = 0; target < 0 && i < owner.sockets; ++i)
        if (_vanguardProvider->IsChipSlotUnlocked(owner.kind, owner.key, i) &&
            !_vanguardProvider->GetEquippedChip(owner.kind, owner.key, i))
            target = i;
    if (target < 0) {
        EnterSwapMode();
        return;
    }
    VanguardEquipAsync(target).Forget();
}

engine::Task<> ChipDetailPopup::VanguardEquipAsync(int32_t socket) {
    if (!_vanguardProvider || !_selectedChip) co_return;
    // Checked again because socket taps come here directly, without passing through
    // OnVanguardEquipAction.
    if (!VanguardOwnerDeployed()) {
        Toast("vanguard_chip_unequippable");
        co_return;
    }
    const VanguardOwner owner = GetVanguardOwner(*_selectedChip);
    // The provider's answer is awaited, and the back panel, sound and closing wait for it.
    const bool equipped =
        co_await _vanguardProvider->EquipChipAsync(owner.kind, owner.key, socket, _selectedChip);
    if (_backPanel) _backPanel->GetNode()->SetActive(false);
    if (!equipped) {
        ToastManager::ShowToast(kBetterChipToast);
        co_return;
    }
    AudioUtils::RequestPlaySFX(std::string(kEquipSound), 1, 1);
    ClosePopup();
}

engine::Task<> ChipDetailPopup::VanguardUnequipAsync(int32_t socket) {
    if (!_vanguardProvider || !_selectedChip) co_return;
    const VanguardOwner owner = GetVanguardOwner(*_selectedChip);
    // A refusal changes nothing on screen. After success the popup stays open and only the sockets
    // are redrawn.
    if (!co_await _vanguardProvider->UnequipChipAsync(owner.kind, owner.key, socket)) co_return;
    AudioUtils::RequestPlaySFX(std::string(kEquipSound), 1, 1);
    Refresh();
}

void ChipDetailPopup::AskVanguardUnlock(int32_t socket) {
    if (!_vanguardProvider || !_selectedChip) return;
    const VanguardOwner owner = GetVanguardOwner(*_selectedChip);
    const int32_t cost = _vanguardProvider->GetChipSlotUnlockCost(owner.kind, owner.key, socket);
    // A cost below 1 means there is no purchase to offer, so no question is asked.
    if (cost < 1) return;
    auto wallet = Managers::Find<CurrencyManager>();
    // A balance equal to the cost is enough: 50 stones pay for a socket of 50, while 49 bring the
    // toast.
    if (!wallet || wallet->GetCurrency(ECurrencyType::VanguardStandardDS) < cost) {
        Toast("insufficient_currency");
        return;
    }
    // The player may answer after this popup has gone, so the callback holds a Ref and tests it
    // instead of capturing a bare pointer.
    VanguardHintPopup::Confirm(
        LocalizationManager::GetLocalizedTextFormat("vanguard_unlock_confirm_desc", cost),
        [popup = engine::Ref<ChipDetailPopup>(this), socket] {
            if (popup) popup->VanguardUnlockAsync(socket).Forget();
        },
        std::nullopt);
}

// Runs after the player confirms and recomputes the owner from the chip now selected. A refused
// unlock ends without a redraw; a successful one plays the socket's effect, then refreshes so that
// the next socket gets its price.
engine::Task<> ChipDetailPopup::VanguardUnlockAsync(int32_t socket) {
    if (!_vanguardProvider || !_selectedChip) co_return;
    const VanguardOwner owner = GetVanguardOwner(*_selectedChip);
    if (!co_await _vanguardProvider->UnlockChipSlotAsync(owner.kind, owner.key, socket)) co_return;
    if (socket < static_cast<int32_t>(_chipSlotDisplays.size()) &&
        _chipSlotDisplays[static_cast<size_t>(socket)])
        _chipSlotDisplays[static_cast<size_t>(socket)]->PlayEffect();
    Refresh();
}

}  // namespace cb
