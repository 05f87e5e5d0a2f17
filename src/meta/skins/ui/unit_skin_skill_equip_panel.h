// The unit skin skill slots: three slots of three places, each serving one unit, and the list of
// every owned unit skin as a skill, filterable by unit. Pressing a skill places it where it fits
// (its unit's slot while that has room, else an empty slot) or takes it out; pressing a slot takes
// out its last skill. Placing and removing belong to the unit skin manager.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "meta/skins/ui/skill_unit_filter.h"
#include "meta/skins/unit_skin_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class UnitFilterButton;
class UnitSkinManager;

// One slot: the icon of the unit it serves, or the empty mark, and a pip per filled place. The
// loadout screen shows the slots without a press action.
class UnitSkinSkillSlotUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> _unitIcon;
    engine::Ref<engine::Node> _emptyIndicator;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiImage> _indicator1, _indicator2, _indicator3;
    std::string _filledIndicatorSprite, _emptyIndicatorSprite;
    FIELDS(_unitIcon, _emptyIndicator, _button, _indicator1, _indicator2, _indicator3, _filledIndicatorSprite,
           _emptyIndicatorSprite)

    void Initialize(int32_t slotIndex, std::function<void(int32_t)> onClick);
    void UpdateDisplay();
    void UpdateIndicators(int32_t count);
    int32_t GetEquippedCount() const { return static_cast<int32_t>(_equippedSkills.size()); }
    std::optional<EUnitType> GetSlotTargetUnit() const;

private:
    void OnClick();

    int32_t _slotIndex = 0;
    std::vector<EquippedUnitSkinSkill> _equippedSkills;
    std::function<void(int32_t)> _onClickCallback;
    engine::Ref<UnitSkinManager> _unitSkinManager;
};

// One owned skin as a skill: its unit, level and text, and the place or remove button.
class UnitSkinSkillItemUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> _unitIcon;
    engine::Ref<engine::UiText> _skillLevelText, _skillValueText;
    engine::Ref<engine::Node> _equippedMark;
    engine::Ref<engine::Button> _equipButton, _unequipButton;
    FIELDS(_unitIcon, _skillLevelText, _skillValueText, _equippedMark, _equipButton, _unequipButton)

    void Initialize(const UnitSkinDataSO* row, std::function<void(const UnitSkinDataSO*)> onClick);
    void UpdateDisplay();
    void RefreshUI() { UpdateDisplay(); }
    void UpdateSkillLevel(int32_t level);
    void OnEquipClick();
    void OnUnequipClick();
    int32_t GetSkinId() const;
    std::string GetUnitSkinId() const;
    EUnitType GetTargetUnitType() const;
    // The description with "{value}" as the value to one decimal.
    static std::string GetFormattedText(const std::string& description, float value);

private:
    const UnitSkinDataSO* _skinData = nullptr;
    std::function<void(const UnitSkinDataSO*)> _onClickCallback;
    engine::Ref<UnitSkinManager> _unitSkinManager;
};

class UnitSkinSkillEquipPanelUI : public UIBase {
public:
    engine::Ref<engine::Node> _panelContainer;
    engine::Ref<engine::Button> _closeButton, _closeButton2;
    std::vector<engine::Ref<UnitSkinSkillSlotUI>> _skillSlots;
    engine::Ref<engine::Node> _skillListContainer, _skillItemTemplate;
    engine::Ref<engine::ScrollView> _skillListScrollRect;
    engine::Ref<engine::Button> _unitFilterAllButton;
    // The filter buttons and, index for index, the unit each one carries.
    std::vector<engine::Ref<UnitFilterButton>> _unitFilterButtons;
    std::vector<EUnitType> _unitFilterUnits;
    FIELDS(_panelContainer, _closeButton, _closeButton2, _skillSlots, _skillListContainer, _skillItemTemplate,
           _skillListScrollRect, _unitFilterAllButton, _unitFilterButtons, _unitFilterUnits)

    void ShowPanel();
    void HidePanel();
    void HideDirect() override;
    void OnAllFilterButtonClicked();
    void OnUnitFilterChanged(EUnitType unit, bool on);
    void OnSkillItemClicked(const UnitSkinDataSO* row);
    void OnSkillSlotClicked(int32_t slotIndex);
    engine::Task<> AutoEquipSkillAsync(int32_t id);
    engine::Task<> UnequipSkillAsync(int32_t slotIndex, int32_t subIndex);

    const std::vector<engine::Ref<UnitSkinSkillItemUI>>& Items() const { return _skillItemUIs; }
    size_t ActiveFilterCount() const { return _filter.ActiveCount(); }

private:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Initialize();
    void RefreshSkillData();
    void CreateSkillItems();
    void ApplySkillFilter();
    void UpdateSkillSlots();
    void RefreshAllSkillItemsUI();
    void RefreshAfterChange();
    void InitializeUnitFilterButtons();
    void OnSkillEquipped(int32_t id, int32_t slot);
    void OnSkillUnequipped(int32_t);
    void OnSkinRankUp(int32_t id, int32_t rank);

    std::vector<engine::Ref<UnitSkinSkillItemUI>> _skillItemUIs;
    std::vector<const UnitSkinDataSO*> _unlockedSkillSkins;
    std::map<int32_t, int32_t> _skillLevels;
    SkillUnitFilter _filter;
    bool _isInitialized = false;
    engine::Ref<UnitSkinManager> _unitSkinManager;
};

}  // namespace cb
