// The five panels of the loadout screen, each showing what its manager has equipped right now:
// hero skin skills, unit skin skills, bunker skin skills, minions and the character's six
// equipment slots. Each offers an edit button (that part's own equip screen) and a shortcut (that
// feature's main screen); a skill or minion panel hides while its feature is locked.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class AcquisitionRouteManager;
class BunkerSkinManager;
class BunkerSkinSkillSlotUI;
class ChipManager;
class ContentUnlockManager;
class EquipmentManager;
class EquipmentSlot;
class MinionManager;
class SkillSlotUI;
class SkinManager;
class UIManager;
class UnitSkinManager;
class UnitSkinSkillSlotUI;

// Shared frame of the panels. A derived class fills in UpdateDisplay and IsUnlocked; if it
// overrides Initialize or SetupButtons it calls the base version as well, since that one does the
// common wiring and the first draw. The count text and the buttons may be left unset, as their
// uses are guarded.
class LoadoutModuleBase : public engine::Component {
public:
    engine::Ref<engine::Node> _moduleRoot;  // shown and hidden; this node when unset
    engine::Ref<engine::UiText> _titleText, _countText;
    engine::Ref<engine::Button> _editButton, _shortcutButton;
    // Derived classes repeat these names in their own FIELDS, so a field added here has to join
    // each of those lists too.
    FIELDS(_moduleRoot, _titleText, _countText, _editButton, _shortcutButton)

    virtual void Initialize(int32_t slotIndex);
    virtual void OnSlotChanged(int32_t newSlotIndex);
    // Reached from Initialize, from OnSlotChanged and, for the skill panels, from manager events,
    // so it has to give the right picture on repeated calls.
    virtual void UpdateDisplay() = 0;
    virtual bool IsUnlocked() = 0;
    virtual void SetVisible(bool visible);
    virtual void SetupButtons();
    virtual void OnEditButtonClicked();
    virtual void OnShortcutButtonClicked();
    void UpdateCountText(int32_t current, int32_t max);
    int32_t CurrentSlotIndex() const { return _currentSlotIndex; }

protected:
    void OnDestroy() override;
    // Shows the panel while its feature is unlocked and hides it otherwise; says whether it shows.
    bool ShowWhileUnlocked();

    // Counted from 0; the popup adds 1 when it shows the number to the player.
    int32_t _currentSlotIndex = 0;
    engine::Ref<UIManager> _uiManager;
};

class LoadoutHeroSkillModule : public LoadoutModuleBase {
public:
    // Limits how many of the widgets below are redrawn; wiring more of them does not show more
    // skills.
    static constexpr int32_t MaxSkillSlots = 3;
    std::vector<engine::Ref<SkillSlotUI>> _skillSlots;
    FIELDS(_moduleRoot, _titleText, _countText, _editButton, _shortcutButton, _skillSlots)

    void Initialize(int32_t slotIndex) override;
    void UpdateDisplay() override;
    bool IsUnlocked() override;
    void OnEditButtonClicked() override;

private:
    // Null until Initialize, and while null the panel counts as locked.
    engine::Ref<SkinManager> _skinManager;
};

class LoadoutUnitSkillModule : public LoadoutModuleBase {
public:
    static constexpr int32_t MaxSkillSlots = 3;
    std::vector<engine::Ref<UnitSkinSkillSlotUI>> _skillSlots;
    FIELDS(_moduleRoot, _titleText, _countText, _editButton, _shortcutButton, _skillSlots)

    void Initialize(int32_t slotIndex) override;
    void UpdateDisplay() override;
    bool IsUnlocked() override;
    void OnEditButtonClicked() override;

private:
    engine::Ref<UnitSkinManager> _unitSkinManager;
};

// Like the other skin panels, but it also writes how many skills are equipped against
// MaxSkillSlots, for example "2/3".
class LoadoutBunkerSkinModule : public LoadoutModuleBase {
public:
    static constexpr int32_t MaxSkillSlots = 3;
    std::vector<engine::Ref<BunkerSkinSkillSlotUI>> _skillSlots;
    FIELDS(_moduleRoot, _titleText, _countText, _editButton, _shortcutButton, _skillSlots)

    void Initialize(int32_t slotIndex) override;
    void UpdateDisplay() override;
    bool IsUnlocked() override;
    void OnEditButtonClicked() override;

private:
    engine::Ref<BunkerSkinManager> _bunkerSkinManager;
};

class LoadoutMinionModule : public LoadoutModuleBase {
public:
    // UpdateDisplay accepts slots 0 and 1 by literal comparison, so raising this number alone does
    // not let a third minion appear.
    static constexpr int32_t MaxMinionSlots = 2;
    // Runs parallel to _minionNameTexts: entry i of both belongs to minion slot i. The name list
    // may be shorter; the minion is then drawn without a name.
    std::vector<engine::Ref<engine::UiImage>> _minionIconSlots;
    std::vector<engine::Ref<engine::UiText>> _minionNameTexts;
    std::string _emptySlotSprite;
    // Tint of an empty slot when no _emptySlotSprite is given: mid grey at 30 percent opacity.
    engine::Color defaultColor{0.5f, 0.5f, 0.5f, 0.3f};
    FIELDS(_moduleRoot, _titleText, _countText, _editButton, _shortcutButton, _minionIconSlots,
           _minionNameTexts, _emptySlotSprite, defaultColor)

    void Initialize(int32_t slotIndex) override;
    void UpdateDisplay() override;
    bool IsUnlocked() override;
    void OnShortcutButtonClicked() override;

private:
    engine::Ref<MinionManager> _minionManager;
    engine::Ref<ContentUnlockManager> _contentUnlockManager;
    engine::Ref<AcquisitionRouteManager> _acquisitionRouteManager;
};

class LoadoutCharacterModule : public LoadoutModuleBase {
public:
    static constexpr int32_t MaxEquipmentSlots = 6;
    // Entry i belongs to the i-th type of EquipmentManager::CachedEquipmentTypes, so reordering
    // either one changes which item a widget shows.
    std::vector<engine::Ref<EquipmentSlot>> _equipmentSlots;
    engine::Ref<engine::Button> _unequipChipsButton;
    FIELDS(_moduleRoot, _titleText, _countText, _editButton, _shortcutButton, _equipmentSlots,
           _unequipChipsButton)

    void Initialize(int32_t slotIndex) override;
    void SetupButtons() override;
    void UpdateDisplay() override;
    // Equipment has no lock, so this module's UpdateDisplay leaves the panel's visibility alone.
    bool IsUnlocked() override { return true; }
    void OnShortcutButtonClicked() override;

protected:
    void OnDestroy() override;

private:
    void OnUnequipChipsClicked();
    engine::Task<> UnequipAllChipsAsync();

    engine::Ref<EquipmentManager> _equipmentManager;
    engine::Ref<ChipManager> _chipManager;
};

}  // namespace cb
