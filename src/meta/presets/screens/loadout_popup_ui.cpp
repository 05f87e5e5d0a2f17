/*
 * Runs the loadout screen: choosing a preset slot, buying the next one, and renaming, clearing,
 * copying and pasting the selected one. Opened caches the managers, subscribes to their events and
 * gives the active slot to the modules; Closed undoes the subscriptions. _currentSlotIndex is the
 * shared state that the header, the slot row, the modules and the menu follow. Changes run as
 * tasks that await the preset manager, redraw from its new state and report with a toast; where
 * the player is asked first, the confirm popup's callback starts the task. Combat power is read
 * before and after a change of equipment so that the difference can be shown.
 */
#include "meta/presets/screens/loadout_popup_ui.h"

#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "core/managers/managers.h"
#include "core/managers/unbuilt.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/invariant_text.h"
#include "engine/values/numeric.h"
#include "engine/values/utf16.h"
#include "meta/equipment/ui/equipment_popup.h"
#include "meta/presets/preset_manager.h"
#include "meta/presets/screens/loadout_modules.h"
#include "meta/presets/screens/loadout_rename_popup_ui.h"
#include "meta/presets/screens/loadout_slot_button.h"
#include "meta/presets/screens/loadout_slot_purchase.h"
#include "meta/presets/screens/loadout_texts.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(LoadoutPopupUI);

namespace {

using loadout::Text;
using loadout::TextOr;
using loadout::Toast;
using loadout::ToastKey;

constexpr std::string_view kDefaultNameKey = "ui_loadout";
constexpr std::string_view kDefaultNameWord = "Loadout";
constexpr std::string_view kGemShopPopup = "GemShopPopup";

// A load or paste that failed: the manager's words (a Korean line, a reader's error) go to the log,
// and the player reads the failure in their own language.
void ToastFailure(const PresetApplyResult& result, std::string_view key) {
    if (!result.errorMessage.empty()) engine::Log::Info("a loadout did not go on: {}", result.errorMessage);
    ToastKey(key);
}

std::string ConfirmLabel() { return Text("confirm"); }
std::string CancelLabel() { return Text("cancel"); }

// A localized format, or the key's Korean words formatted the same way when the shown language's
// text is missing or left its placeholder.
template <typename... Args>
std::string FormatOr(std::string_view key, const Args&... args) {
    std::string text = LocalizationManager::GetLocalizedTextFormat(key, args...);
    // An unknown key can come back as empty text or as the key itself, so both are tested besides
    // a leftover "{0}".
    if (text.empty() || text == key || text.find("{0}") != std::string::npos)
        return engine::Compose(loadout::TextIn(key, loadout::kWrittenLanguage), args...);
    return text;
}

// Hides the waiting popup however the flow ends.
struct WaitingPopup {
    // Held as a local in a coroutine, this lives until the coroutine ends, across each co_await,
    // so early co_returns and exceptions hide the popup too. Create it after the checks that leave
    // without waiting.
    WaitingPopup() { ServerLoadingPopupUI::Show(Text("loading")); }
    ~WaitingPopup() { ServerLoadingPopupUI::Hide(); }
    WaitingPopup(const WaitingPopup&) = delete;
    WaitingPopup& operator=(const WaitingPopup&) = delete;
};

}  // namespace

// ---------------------------------------------------------------- life

void LoadoutPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // Wired at creation, not in Opened, so that reopening the screen adds no second handler. A
    // button added here also belongs in the list in OnDestroy.
    if (_closeButton) _closeButton->OnClick(this, &LoadoutPopupUI::OnCloseClicked);
    if (_dropdownButton) _dropdownButton->OnClick(this, &LoadoutPopupUI::ToggleDropdown);
    if (_dropdownCloseBackground) _dropdownCloseBackground->OnClick(this, &LoadoutPopupUI::CloseDropdown);
    if (_renameButton) _renameButton->OnClick(this, &LoadoutPopupUI::OnRenameClicked);
    if (_unequipAllButton) _unequipAllButton->OnClick(this, &LoadoutPopupUI::OnUnequipAllClicked);
    if (_copyButton) _copyButton->OnClick(this, &LoadoutPopupUI::OnCopyClicked);
    if (_pasteButton) _pasteButton->OnClick(this, &LoadoutPopupUI::OnPasteClicked);
}

void LoadoutPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Managers first: the slot buttons, the subscriptions and the active index are read from them.
    // Without a preset manager the screen still opens, on slot 0.
    CacheManagers();
    SetupSlotButtons();
    Subscribe();
    _currentSlotIndex = _presetManager ? _presetManager->ActivePresetIndex() : 0;
    for (LoadoutModuleBase* module : Modules()) module->Initialize(_currentSlotIndex);
    // Initialize has already drawn the modules once, before the skill widgets were given their
    // slot numbers; this pass draws them with the numbers set, along with the header, the slot row
    // and the paste button.
    RefreshAll();
    CloseDropdown();
}

void LoadoutPopupUI::Closed(const UIParams& params) {
    Unsubscribe();
    if (_dropdownSequence) _dropdownSequence->Kill();
    // The equipment screen below shows the loadout now in force.
    if (auto ui = UIManager::Find())
        if (auto* equipment = ui->IsOpened<EquipmentPopup>()) equipment->RefreshAll();
    UIBase::Closed(params);
}

void LoadoutPopupUI::OnDestroy() {
    if (_dropdownSequence) _dropdownSequence->Kill();
    for (engine::Ref<engine::Button>* button :
         {&_closeButton, &_dropdownButton, &_dropdownCloseBackground, &_renameButton, &_unequipAllButton,
          &_copyButton, &_pasteButton})
        if (*button) (*button)->onClick.DisconnectOwner(this);
}

void LoadoutPopupUI::CacheManagers() {
    _presetManager = Managers::Find<PresetManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _skinManager = Managers::Find<SkinManager>();
    _unitSkinManager = Managers::Find<UnitSkinManager>();
    _bunkerSkinManager = Managers::Find<BunkerSkinManager>();
    _damageCalculationManager = Managers::Find<DamageCalculationManager>();
}

std::vector<LoadoutModuleBase*> LoadoutPopupUI::Modules() const {
    std::vector<LoadoutModuleBase*> modules;
    // The casts give the list one element type, which a braced list in a range-for needs. Unset
    // modules are left out, so callers can use the pointers without a null test.
    for (LoadoutModuleBase* module : {static_cast<LoadoutModuleBase*>(_heroSkillModule.Get()),
                                      static_cast<LoadoutModuleBase*>(_unitSkillModule.Get()),
                                      static_cast<LoadoutModuleBase*>(_bunkerSkinModule.Get()),
                                      static_cast<LoadoutModuleBase*>(_minionModule.Get()),
                                      static_cast<LoadoutModuleBase*>(_characterModule.Get())})
        if (module) modules.push_back(module);
    return modules;
}

int32_t LoadoutPopupUI::UnlockedSlotCount() const {
    return _presetManager ? _presetManager->GetUnlockedSlotCount() : DefaultUnlockedSlots;
}

void LoadoutPopupUI::SetupSlotButtons() {
    // Buttons below count are open, the one at count is shown locked as the next to buy, and later
    // ones are hidden. With 3 slots unlocked, indexes 0 to 2 are open, 3 offers the purchase and 4
    // onwards is invisible. RefreshSlotButtons repeats this rule, so the two must change together.
    const int32_t count = UnlockedSlotCount();
    for (size_t i = 0; i < _slotButtons.size(); ++i) {
        LoadoutSlotButton* button = _slotButtons[i].Get();
        if (!button) continue;
        const auto index = static_cast<int32_t>(i);
        button->Initialize(index, index < count, this, &LoadoutPopupUI::OnSlotSelected,
                           &LoadoutPopupUI::OnUnlockRequested);
        // The on/off pair is used where both lists reach this index; otherwise the single sprite
        // list is the fallback, and past its end no number sprite is set.
        if (i < _slotNumberOnSprites.size() && i < _slotNumberOffSprites.size())
            button->SetNumberSprites(_slotNumberOnSprites[i], _slotNumberOffSprites[i]);
        else if (i < _slotNumberSprites.size())
            button->SetNumberSprite(_slotNumberSprites[i]);
        button->SetPresetName(GetSlotName(index));
        button->SetVisible(index <= count);
    }
}

// ---------------------------------------------------------------- events

void LoadoutPopupUI::Subscribe() {
    if (_presetManager) {
        _presetManager->OnPresetSaved.Connect(this, &LoadoutPopupUI::OnPresetChanged);
        _presetManager->OnPresetLoaded.Connect(this, &LoadoutPopupUI::OnPresetChanged);
        _presetManager->OnPresetRenamed.Connect(this, &LoadoutPopupUI::OnPresetChanged);
        _presetManager->OnPresetCopied.Connect(this, &LoadoutPopupUI::OnPresetCopied);
        _presetManager->OnSlotUnlocked.Connect(this, &LoadoutPopupUI::OnSlotUnlocked);
    }
    // Builds a handler that redraws one panel. It holds a reference tested when the event fires,
    // so an unset or vanished module makes the handler do nothing. Minions and equipment get no
    // such handler here and are redrawn through RefreshModules.
    auto redraw = [](LoadoutModuleBase* module) {
        return [module = engine::Ref<LoadoutModuleBase>(module)] {
            if (module) module->UpdateDisplay();
        };
    };
    if (_skinManager) _skinManager->OnSkillsEquipped.Connect(this, redraw(_heroSkillModule.Get()));
    if (_unitSkinManager) {
        _unitSkinManager->OnSkillEquipped.Connect(this, redraw(_unitSkillModule.Get()));
        _unitSkinManager->OnSkillUnequipped.Connect(this, redraw(_unitSkillModule.Get()));
    }
    if (_bunkerSkinManager) {
        _bunkerSkinManager->OnSkillEquipped.Connect(this, redraw(_bunkerSkinModule.Get()));
        _bunkerSkinManager->OnSkillUnequipped.Connect(this, redraw(_bunkerSkinModule.Get()));
    }
}

void LoadoutPopupUI::Unsubscribe() {
    // Mirrors Subscribe: an event connected there and not released here would gain a second
    // connection at the next opening. The five share one type, which is what lets them stand in
    // one list.
    if (_presetManager)
        for (auto* event : {&_presetManager->OnPresetSaved, &_presetManager->OnPresetLoaded,
                            &_presetManager->OnPresetRenamed, &_presetManager->OnPresetCopied,
                            &_presetManager->OnSlotUnlocked})
            event->DisconnectOwner(this);
    if (_skinManager) _skinManager->OnSkillsEquipped.DisconnectOwner(this);
    if (_unitSkinManager) {
        _unitSkinManager->OnSkillEquipped.DisconnectOwner(this);
        _unitSkinManager->OnSkillUnequipped.DisconnectOwner(this);
    }
    if (_bunkerSkinManager) {
        _bunkerSkinManager->OnSkillEquipped.DisconnectOwner(this);
        _bunkerSkinManager->OnSkillUnequipped.DisconnectOwner(this);
    }
}

void LoadoutPopupUI::OnPresetChanged(int32_t slotIndex) {
    // Save, load and rename events of other slots are ignored, so the row's label for such a slot
    // waits for the next RefreshSlotButtons.
    if (slotIndex == _currentSlotIndex) RefreshAll();
}

void LoadoutPopupUI::OnPresetCopied(int32_t) { RefreshPasteButton(); }

void LoadoutPopupUI::OnSlotUnlocked(int32_t) { RefreshSlotButtons(); }

// ---------------------------------------------------------------- drawing

std::string LoadoutPopupUI::GetSlotName(int32_t slotIndex) const {
    // The player's own name wins. A slot without one gets the localized word and its number from
    // 1, so slotIndex 2 gives "Loadout 3" when the word is missing.
    if (_presetManager)
        if (const PresetSlot* preset = _presetManager->GetPresetSlot(slotIndex);
            preset && !preset->presetName.empty())
            return preset->presetName;
    std::string word = LocalizationManager::GetLocalizedText(kDefaultNameKey);
    // An untranslated key may come back as itself, and kDefaultNameKey starts with "ui_"; the
    // prefix test catches it.
    if (word.empty() || word.starts_with("ui_")) word = kDefaultNameWord;
    return engine::Compose("{0} {1}", word, slotIndex + 1);
}

void LoadoutPopupUI::RefreshAll() {
    RefreshHeader();
    RefreshModules();
    RefreshSlotButtons();
    RefreshPasteButton();
}

void LoadoutPopupUI::RefreshHeader() {
    if (_slotNumberImage && _currentSlotIndex >= 0 &&
        static_cast<size_t>(_currentSlotIndex) < _slotNumberSprites.size())
        _slotNumberImage->SetSprite(_slotNumberSprites[_currentSlotIndex]);
    // A name is the player's own text: drawn as it stands, never as markup.
    if (_loadoutNameText) _loadoutNameText->ShowLiteralText(GetSlotName(_currentSlotIndex));
}

void LoadoutPopupUI::RefreshModules() {
    for (LoadoutModuleBase* module : Modules()) module->OnSlotChanged(_currentSlotIndex);
}

void LoadoutPopupUI::RefreshSlotButtons() {
    const int32_t count = UnlockedSlotCount();
    for (size_t i = 0; i < _slotButtons.size(); ++i) {
        LoadoutSlotButton* button = _slotButtons[i].Get();
        if (!button) continue;
        const auto index = static_cast<int32_t>(i);
        const bool open = index < count;
        button->SetUnlocked(open);
        button->SetSelected(open && index == _currentSlotIndex);
        button->SetPresetName(GetSlotName(index));
        button->SetVisible(index <= count);
    }
}

void LoadoutPopupUI::RefreshPasteButton() {
    const bool hasCopy = _presetManager && _presetManager->HasCopiedPreset();
    if (_pasteButton) _pasteButton->SetInteractable(hasCopy);
    if (_pasteSlotNumberImage) {
        // -1 stands for no copied slot. The number image is hidden for it, and also for a slot
        // past the end of the sprite list, while the button itself depends on hasCopy alone.
        const int32_t copied = _presetManager ? _presetManager->GetCopiedSlotIndex() : -1;
        const bool shown = hasCopy && copied >= 0 && static_cast<size_t>(copied) < _slotNumberSprites.size();
        if (shown) _pasteSlotNumberImage->SetSprite(_slotNumberSprites[copied]);
        _pasteSlotNumberImage->GetNode()->SetActive(shown);
    }
    if (_pasteButtonText) _pasteButtonText->SetText(TextOr("loadout_paste"));
}

// ---------------------------------------------------------------- combat power

int32_t LoadoutPopupUI::CombatPowerSnapshot() const {
    // Without the manager both readings of a flow are 0, so ShowCombatPowerChange sees no
    // difference and stays quiet.
    return _damageCalculationManager
               ? engine::RoundToInt<int32_t>(_damageCalculationManager->BaseAttackPower())
               : 0;
}

void LoadoutPopupUI::ShowCombatPowerChange(int32_t before, int32_t after) {
    if (before == after) return;
    ToastManager::ShowCombatPowerFromTo(before, after, "", kCombatPowerToastSeconds, false, "N0");
}

// ---------------------------------------------------------------- slots

void LoadoutPopupUI::OnSlotSelected(int32_t slotIndex) {
    // Tapping the slot already selected neither loads again nor plays a sound.
    if (slotIndex == _currentSlotIndex) return;
    AudioUtils::PlayButtonClick();
    SelectSlot(slotIndex);
}

void LoadoutPopupUI::SelectSlot(int32_t slotIndex) {
    // Set before the load starts, so an OnPresetLoaded for this slot passes the comparison in
    // OnPresetChanged and the menu already acts on the new slot.
    _currentSlotIndex = slotIndex;
    LoadFlowAsync(slotIndex).Forget();
}

// A load that fails leaves the tapped slot selected: the header and the row show it over the
// loadout still in force, and the menu acts on it, so that a slot whose stored loadout will not go
// on can still be mended by a pasted copy or by unequip all.
engine::Task<> LoadoutPopupUI::LoadFlowAsync(int32_t slotIndex) {
    const int32_t before = CombatPowerSnapshot();
    WaitingPopup waiting;
    try {
        // Thrown to share the catch below, so a missing manager shows the same toast as a failed
        // load.
        if (!_presetManager) throw std::runtime_error("no preset manager");
        PresetApplyResult result = co_await _presetManager->LoadPresetAsync(slotIndex);
        if (!result.success) ToastFailure(result, "loadout_load_failed");
        RefreshAll();
        if (result.success) ShowCombatPowerChange(before, CombatPowerSnapshot());
    } catch (const std::exception&) {
        // Started with Forget, this task has no caller to receive an exception, so it ends here as
        // a toast.
        ToastKey("loadout_load_failed");
    }
}

void LoadoutPopupUI::OnUnlockRequested(int32_t slotIndex) {
    engine::Ref<LoadoutPopupUI> self(this);
    // The slot number is shown from 1 and the price is the constant PurchaseSlotAsync checks, so
    // the question and the check agree. Index 3 is offered as slot 4.
    ConfirmPopupUI::ShowConfirmPopup(FormatOr("loadout_buy_slot_confirm", slotIndex + 1, SlotUnlockCost),
                                     ConfirmLabel(), CancelLabel(),
                                     [self, slotIndex] {
                                         if (self) self->PurchaseSlotAsync(slotIndex).Forget();
                                     },
                                     nullptr, {ECurrencyType::Gem});
}

engine::Task<> LoadoutPopupUI::PurchaseSlotAsync(int32_t slotIndex) {
    if (!_currencyManager || !_presetManager) co_return;
    // Tested after the confirmation and before the waiting popup exists, so a player short of gems
    // goes to the shop with no loading cover shown.
    if (!_currencyManager->CanAfford(ECurrencyType::Gem, SlotUnlockCost, false)) {
        ScreenRegistry::ShowByName(kGemShopPopup);
        co_return;
    }
    WaitingPopup waiting;
    const ESlotPurchaseOutcome outcome =
        co_await BuyLoadoutSlotAsync(_currencyManager, _presetManager, slotIndex);
    if (outcome != ESlotPurchaseOutcome::Unlocked) {
        ToastKey("loadout_unlock_failed");
        co_return;
    }
    RefreshSlotButtons();
    ToastKey("loadout_slot_unlocked");
}

// ---------------------------------------------------------------- the menu

void LoadoutPopupUI::OnRenameClicked() {
    AudioUtils::PlayButtonClick();
    CloseDropdown();
    const PresetSlot* preset = _presetManager ? _presetManager->GetPresetSlot(_currentSlotIndex) : nullptr;
    engine::Ref<LoadoutPopupUI> self(this);
    // Declared as NameCallback, not left as a bare lambda, so the params carry that exact type.
    // The answer may come after this screen is gone, hence the tested reference.
    LoadoutRenamePopupUI::NameCallback onName = [self](std::string name) {
        if (self) self->RenameAsync(std::move(name)).Forget();
    };
    // The params are positional: slot index, current name, callback. A slot without stored data
    // passes an empty name.
    ScreenRegistry::ShowByName(
        "LoadoutRenamePopupUI",
        UIParams{_currentSlotIndex, preset ? preset->presetName : std::string(), onName});
}

engine::Task<> LoadoutPopupUI::RenameAsync(std::string name) {
    if (engine::IsBlank(name)) co_return;
    // Length is counted in UTF-16 units, not in UTF-8 bytes: a Korean syllable counts 1 though it
    // takes 3 bytes, and an emoji outside the basic plane counts 2.
    const auto length = static_cast<int32_t>(engine::Utf16Length(name));
    if (length < MinNameLength || length > MaxNameLength) {
        ToastKey("loadout_name_length_error");
        co_return;
    }
    if (!_presetManager) co_return;
    const bool renamed = co_await _presetManager->RenamePresetAsync(_currentSlotIndex, std::move(name));
    // The name stands in the header and on the slot button, so both are redrawn; the modules do
    // not show it. This runs whether or not the rename succeeded.
    RefreshHeader();
    RefreshSlotButtons();
    ToastKey(renamed ? "loadout_renamed" : "loadout_rename_failed");
}

void LoadoutPopupUI::OnUnequipAllClicked() {
    AudioUtils::PlayButtonClick();
    CloseDropdown();
    engine::Ref<LoadoutPopupUI> self(this);
    ConfirmPopupUI::ShowConfirmPopup(TextOr("loadout_unequip_all_confirm"), ConfirmLabel(), CancelLabel(),
                                     [self] {
                                         if (self) self->UnequipAllAsync().Forget();
                                     },
                                     nullptr, {});
}

engine::Task<> LoadoutPopupUI::UnequipAllAsync() {
    if (!_presetManager) co_return;
    const int32_t before = CombatPowerSnapshot();
    WaitingPopup waiting;
    const bool ok = co_await _presetManager->UnequipAllAsync(_currentSlotIndex);
    if (!ok) {
        ToastKey("loadout_unequip_failed");
        co_return;
    }
    RefreshAll();
    ShowCombatPowerChange(before, CombatPowerSnapshot());
    ToastKey("loadout_all_unequipped");
}

void LoadoutPopupUI::OnCopyClicked() {
    AudioUtils::PlayButtonClick();
    CloseDropdown();
    if (_presetManager && _presetManager->CopyPreset(_currentSlotIndex)) {
        RefreshPasteButton();
        ToastKey("loadout_copy_success");
    } else {
        ToastKey("loadout_copy_failed");
    }
}

void LoadoutPopupUI::OnPasteClicked() {
    AudioUtils::PlayButtonClick();
    CloseDropdown();
    if (!_presetManager) return;
    const int32_t copied = _presetManager->GetCopiedSlotIndex();
    engine::Ref<LoadoutPopupUI> self(this);
    // Slots are counted from 1 for the player: copied 0 onto current 2 asks with 1 and 3. The
    // target is read again in PasteAsync, after the answer.
    ConfirmPopupUI::ShowConfirmPopup(FormatOr("loadout_paste_confirm", copied + 1, _currentSlotIndex + 1),
                                     ConfirmLabel(), CancelLabel(),
                                     [self] {
                                         if (self) self->PasteAsync().Forget();
                                     },
                                     nullptr, {});
}

engine::Task<> LoadoutPopupUI::PasteAsync() {
    if (!_presetManager) co_return;
    const int32_t before = CombatPowerSnapshot();
    WaitingPopup waiting;
    PresetApplyResult result = co_await _presetManager->PastePresetAsync(_currentSlotIndex);
    // Unlike a failed slot load, a failed paste leaves without RefreshAll, as the flow has not
    // moved the selection.
    if (!result.success) {
        ToastFailure(result, "loadout_paste_failed");
        co_return;
    }
    RefreshAll();
    ShowCombatPowerChange(before, CombatPowerSnapshot());
    ToastKey("loadout_paste_success");
}

void LoadoutPopupUI::ToggleDropdown() {
    AudioUtils::PlayButtonClick();
    if (_isDropdownOpen)
        CloseDropdown();
    else
        OpenDropdown();
}

void LoadoutPopupUI::OpenDropdown() {
    // An animation still running from an earlier opening would keep writing the scale set below.
    if (_dropdownSequence) _dropdownSequence->Kill();
    if (_dropdownMenu) _dropdownMenu->SetActive(true);
    _isDropdownOpen = true;
    RefreshPasteButton();
    if (_dropdownCloseBackground) _dropdownCloseBackground->GetNode()->SetActive(true);
    if (!_dropdownContent) return;
    // With the pivot at the top centre, scaling the height from 0 to 1 unfolds the menu downwards
    // from its upper edge.
    if (auto* rect = _dropdownContent->GetComponent<engine::RectTransform>()) rect->SetPivot({0.5f, 1});
    _dropdownContent->SetLocalScale({1, 0});
    engine::Sequence* open = engine::Tweens::MakeSequence(this);
    open->Insert(0, engine::Tweens::ScaleTo(_dropdownContent.Get(), {1, 1}, _dropdownAnimDuration)
                        ->SetEase(engine::Ease::OutBack));
    // Runs on unscaled time, so the menu unfolds even while game time is slowed or paused.
    open->SetUnscaled();
    _dropdownSequence = engine::Ref<engine::Sequence>(open);
}

void LoadoutPopupUI::CloseDropdown() {
    // May be called with the menu already closed, as Opened does. A scale left halfway by the kill
    // does not matter, because OpenDropdown starts again from height 0.
    if (_dropdownSequence) _dropdownSequence->Kill();
    if (_dropdownCloseBackground) _dropdownCloseBackground->GetNode()->SetActive(false);
    if (_dropdownMenu) _dropdownMenu->SetActive(false);
    _isDropdownOpen = false;
}

void LoadoutPopupUI::OnCloseClicked() {
    AudioUtils::PlayButtonClick();
    if (auto ui = UIManager::Find()) ui->Hide<LoadoutPopupUI>();
}

}  // namespace cb
