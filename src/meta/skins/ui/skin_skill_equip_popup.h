// The hero skin skill slots: three slots of up to three skills each, and the skills of every owned
// hero skin with an equip or unequip button. Pressing equip places a skill where it fits (the slot
// of its unit while that has room, else an empty slot) or takes it out; pressing a slot takes out its
// last skill. The popup is a screen of its own with a unit filter; the panel is its in-screen twin
// without the filter. The loadout screen shows the slots alone.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/assets/sprite.h"
#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "meta/skins/skin_records.h"
#include "meta/skins/ui/skill_unit_filter.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class SkinManager;
class SkinSkillDataSO;
class UnitFilterButton;

// One slot: the icon of the unit its skills serve, or the empty mark, and a pip per skill. Without
// a press action (the loadout screen) pressing it does nothing.
class SkillSlotUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> skillIcon;
    engine::Ref<engine::Node> _emptyIndicator;
    engine::Ref<engine::Button> slotButton;
    engine::Ref<engine::UiImage> _indicator1, _indicator2, _indicator3;
    std::string _filledIndicatorSprite, _emptyIndicatorSprite;
    FIELDS(skillIcon, _emptyIndicator, slotButton, _indicator1, _indicator2, _indicator3,
           _filledIndicatorSprite, _emptyIndicatorSprite)

    void Initialize(int32_t slotIndex, std::function<void(int32_t)> onClick);
    void UpdateDisplay();
    void OnClick();
    void UpdateIndicators(int32_t count);
    int32_t GetEquippedCount() const { return static_cast<int32_t>(_equippedSkills.size()); }
    std::optional<EUnitType> GetSlotTargetUnit() const;
    void SetSkill(const SkinSkillDataSO* skill, int32_t level, const std::optional<Sprite>& icon,
                  std::function<void()> onClick);
    void SetEmpty(const std::optional<Sprite>& sprite);

private:
    int32_t _slotIndex = 0;
    std::vector<EquippedSkillData> _equippedSkills;
    std::function<void(int32_t)> _onClickCallback;
    engine::Ref<SkinManager> _skinManager;
};

// One hero skin skill of the list: its icon, level and text, and the equip or unequip button.
class SkillItemUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> skillIcon;
    engine::Ref<engine::UiText> skillLevelText, skillDescriptionText;
    engine::Ref<engine::Button> equipButton, unequipButton;
    engine::Ref<engine::Node> equippedOverlay;
    FIELDS(skillIcon, skillLevelText, skillDescriptionText, equipButton, unequipButton, equippedOverlay)

    void Initialize(const SkinSkillDataSO* skill, int32_t level, std::optional<Sprite> unitIcon,
                    std::function<void()> onTooltip, std::function<void()> onEquip);
    void UpdateUI();
    void RefreshUI() { UpdateUI(); }
    void UpdateSkillLevel(int32_t level);
    void UpdateEquipButtonState();
    void OnEquipButtonClicked();
    void OnUnequipButtonClicked();
    int32_t GetSkillID() const;
    EUnitType GetTargetUnitType() const;

private:
    void Start() override;
    bool IsPlaced() const;

    const SkinSkillDataSO* _skillData = nullptr;
    int32_t _skillLevel = 1;
    std::optional<Sprite> _unitIcon;
    std::function<void()> _onEquipCallback;
    engine::Ref<SkinManager> _skinManager;
    bool _isEquipped = false;
};

// What the popup and the panel share: the skills listed with their levels, the slot and item
// drawing, and the decision of what a press asks of the manager.
struct SkillEquipBoard {
    struct Request {
        bool remove = false;
        int32_t slotIndex = 0;
        int32_t subIndex = 0;
    };

    std::vector<const SkinSkillDataSO*> unlockedSkills;
    std::map<int32_t, int32_t> skillLevels;
    std::vector<engine::Ref<SkillItemUI>> skillItemUIs;

    void ReadSkills(const SkinManager& manager);
    int32_t LevelOf(int32_t skillID) const;
    void RedrawSlots(const std::vector<engine::Ref<SkillSlotUI>>& slots) const;
    void RedrawItems() const;
    // Takes an equipped skill out; places another where it fits; none when no slot can take it.
    static std::optional<Request> ChooseForSkill(const SkinManager& manager, int32_t skillID);
    static std::optional<Request> ChooseForSlot(const SkinManager& manager, int32_t slotIndex);
    // The rank-up of a hero row with a skill: that skill's new level; none otherwise.
    std::optional<int32_t> ApplyRankUp(const SkinManager& manager, int32_t skinID, int32_t rank);
};

class SkillEquipPopup : public UIBase {
public:
    engine::Ref<engine::Node> _panelContainer;
    engine::Ref<engine::Button> _closeButton, _closeButton2;
    std::vector<engine::Ref<SkillSlotUI>> _skillSlots;
    engine::Ref<engine::Node> _skillListContainer, _skillItemTemplate;
    engine::Ref<engine::ScrollView> _skillListScrollRect;
    engine::Ref<engine::Button> _unitFilterAllButton;
    // The filter buttons and, index for index, the unit each one carries.
    std::vector<engine::Ref<UnitFilterButton>> _unitFilterButtons;
    std::vector<EUnitType> _unitFilterUnits;
    std::string _emptySlotSprite;
    FIELDS(_panelContainer, _closeButton, _closeButton2, _skillSlots, _skillListContainer, _skillItemTemplate,
           _skillListScrollRect, _unitFilterAllButton, _unitFilterButtons, _unitFilterUnits, _emptySlotSprite)

    void HideDirect() override;
    void Opened(const UIParams& params) override;
    void Initialize();
    void ShowPanel();
    void HidePanel();
    void OnSkillSlotClicked(int32_t slotIndex);
    engine::Task<> AutoEquipSkillAsync(int32_t skillID);
    engine::Task<> UnequipSkillAsync(int32_t slotIndex, int32_t subIndex);
    void OnAllFilterButtonClicked();
    void OnUnitFilterChanged(EUnitType unit, bool on);
    const std::vector<engine::Ref<SkillItemUI>>& Items() const { return _board.skillItemUIs; }
    size_t ActiveFilterCount() const { return _filter.ActiveCount(); }

private:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
    void CreateSkillItems();
    void ApplySkillFilter();
    void RefreshAfterChange();
    void InitializeUnitFilterButtons();
    void OnSkillsEquipped(const std::vector<int32_t>&);
    void OnSkinRankUp(int32_t skinID, int32_t rank);
    engine::Task<> PerformAsync(SkillEquipBoard::Request request, int32_t skillID);

    SkillEquipBoard _board;
    SkillUnitFilter _filter;
    bool _isInitialized = false;
    engine::Ref<SkinManager> _skinManager;
};

// The in-screen twin of the popup: no filter, and it grows in and shrinks away.
class SkillEquipPanel : public engine::Component {
public:
    engine::Ref<engine::Node> panelContainer;
    engine::Ref<engine::Button> _closeButton, _closeButton2;
    std::vector<engine::Ref<SkillSlotUI>> _skillSlots;
    engine::Ref<engine::Node> _skillListContainer, _skillItemTemplate;
    FIELDS(panelContainer, _closeButton, _closeButton2, _skillSlots, _skillListContainer, _skillItemTemplate)

    void ShowPanel();
    void HidePanel();
    void OnSkillSlotClicked(int32_t slotIndex);
    engine::Task<> AutoEquipSkillAsync(int32_t skillID);
    const std::vector<engine::Ref<SkillItemUI>>& Items() const { return _board.skillItemUIs; }

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void CreateSkillItems();
    void RefreshAfterChange();
    void OnSkillsEquipped(const std::vector<int32_t>&);
    void OnSkinRankUp(int32_t skinID, int32_t rank);
    engine::Task<> PerformAsync(SkillEquipBoard::Request request, int32_t skillID);

    SkillEquipBoard _board;
    engine::Ref<SkinManager> _skinManager;
};

}  // namespace cb
