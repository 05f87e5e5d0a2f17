// The loadout screen: up to six preset slots (three open from the start, each further one bought
// for gems), the selected slot's number and name, the loadout in force in five panels, and a menu
// with rename, unequip all, copy and paste. Tapping an open slot applies its preset. The preset
// manager does the work; the screen confirms, shows the waiting popup, takes and refunds the
// gems of a slot, and reports results and the change of combat power.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "meta/presets/screens/loadout_slot_purchase.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BunkerSkinManager;
class CurrencyManager;
class DamageCalculationManager;
class LoadoutBunkerSkinModule;
class LoadoutCharacterModule;
class LoadoutHeroSkillModule;
class LoadoutMinionModule;
class LoadoutModuleBase;
class LoadoutSlotButton;
class LoadoutUnitSkillModule;
class PresetManager;
class SkinManager;
class UnitSkinManager;

class LoadoutPopupUI : public UIBase {
public:
    static constexpr int32_t DefaultUnlockedSlots = 3;
    static constexpr int32_t MaxLoadoutSlots = 6;
    static constexpr int32_t SlotUnlockCost = kLoadoutSlotPrice;
    static constexpr int32_t MinNameLength = 2;
    static constexpr int32_t MaxNameLength = 20;
    static constexpr float kCombatPowerToastSeconds = 1.2f;

    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::UiImage> _slotNumberImage;
    engine::Ref<engine::UiText> _loadoutNameText;
    engine::Ref<engine::Button> _dropdownButton;
    engine::Ref<engine::Node> _dropdownMenu;
    engine::Ref<engine::Button> _dropdownCloseBackground;
    engine::Ref<engine::Node> _dropdownContent;
    engine::Ref<engine::Button> _renameButton, _unequipAllButton, _copyButton, _pasteButton;
    engine::Ref<engine::UiImage> _pasteSlotNumberImage;
    engine::Ref<engine::UiText> _pasteButtonText;
    engine::Ref<LoadoutHeroSkillModule> _heroSkillModule;
    engine::Ref<LoadoutUnitSkillModule> _unitSkillModule;
    engine::Ref<LoadoutBunkerSkinModule> _bunkerSkinModule;
    engine::Ref<LoadoutMinionModule> _minionModule;
    engine::Ref<LoadoutCharacterModule> _characterModule;
    std::vector<engine::Ref<LoadoutSlotButton>> _slotButtons;
    std::vector<std::string> _slotNumberSprites, _slotNumberOnSprites, _slotNumberOffSprites;
    float _dropdownAnimDuration = 0.2f;
    FIELDS(_closeButton, _slotNumberImage, _loadoutNameText, _dropdownButton, _dropdownMenu,
           _dropdownCloseBackground, _dropdownContent, _renameButton, _unequipAllButton, _copyButton,
           _pasteButton, _pasteSlotNumberImage, _pasteButtonText, _heroSkillModule, _unitSkillModule,
           _bunkerSkinModule, _minionModule, _characterModule, _slotButtons, _slotNumberSprites,
           _slotNumberOnSprites, _slotNumberOffSprites, _dropdownAnimDuration)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    // Selects a slot and applies it, as a tap does, without the click or the same-slot test.
    void SelectSlot(int32_t slotIndex);
    int32_t CurrentSlotIndex() const { return _currentSlotIndex; }
    // The slot's own name, or the default label "Loadout N".
    std::string GetSlotName(int32_t slotIndex) const;

private:
    void OnCreate() override;
    void OnDestroy() override;

    void CacheManagers();
    void SetupSlotButtons();
    void Subscribe();
    void Unsubscribe();
    std::vector<LoadoutModuleBase*> Modules() const;

    void RefreshAll();
    void RefreshHeader();
    void RefreshModules();
    void RefreshSlotButtons();
    void RefreshPasteButton();
    int32_t UnlockedSlotCount() const;
    int32_t CombatPowerSnapshot() const;
    static void ShowCombatPowerChange(int32_t before, int32_t after);

    void OnSlotSelected(int32_t slotIndex);
    void OnUnlockRequested(int32_t slotIndex);
    void OnPresetChanged(int32_t slotIndex);
    void OnPresetCopied(int32_t slotIndex);
    void OnSlotUnlocked(int32_t slotIndex);

    engine::Task<> LoadFlowAsync(int32_t slotIndex);
    void OnRenameClicked();
    engine::Task<> RenameAsync(std::string name);
    void OnUnequipAllClicked();
    engine::Task<> UnequipAllAsync();
    void OnCopyClicked();
    void OnPasteClicked();
    engine::Task<> PasteAsync();
    engine::Task<> PurchaseSlotAsync(int32_t slotIndex);

    void ToggleDropdown();
    void OpenDropdown();
    void CloseDropdown();
    void OnCloseClicked();

    int32_t _currentSlotIndex = 0;
    bool _isDropdownOpen = false;
    engine::Ref<engine::Sequence> _dropdownSequence;
    engine::Ref<PresetManager> _presetManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<SkinManager> _skinManager;
    engine::Ref<UnitSkinManager> _unitSkinManager;
    engine::Ref<BunkerSkinManager> _bunkerSkinManager;
    engine::Ref<DamageCalculationManager> _damageCalculationManager;
};

}  // namespace cb
