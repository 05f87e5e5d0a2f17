// The three skin-skill slots of the bunker and the list of owned skins whose skill can go into
// them. The bunker carries the skills of the skins in the slots; this panel only places and
// removes them. Rows are bound to each skin's current rank at every opening.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "battle/bunker/progress/bunker_skin_manager.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// One slot: the placed skill's icon, or the empty mark. Without a callback it only shows.
class BunkerSkinSkillSlotUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> _skinIcon;
    engine::Ref<engine::Node> _emptyIndicator;
    engine::Ref<engine::Button> _button;
    FIELDS(_skinIcon, _emptyIndicator, _button)

    void Initialize(int32_t slotIndex, std::function<void(int32_t)> onClick);
    void UpdateDisplay();

private:
    void OnClicked();

    int32_t _slotIndex = 0;
    std::optional<EquippedBunkerSkinSkill> _equippedSkill;
    std::function<void(int32_t)> _onClickCallback;
    engine::Ref<BunkerSkinManager> _bunkerSkinManager;
};

// One owned skin of the list: its skill icon, level and effect, and the place or remove button.
class BunkerSkinSkillItemUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> _skinIcon;
    engine::Ref<engine::UiText> _skillLevelText, _skillValueText;
    engine::Ref<engine::Node> _equippedMark;
    engine::Ref<engine::Button> _equipButton, _unequipButton;
    FIELDS(_skinIcon, _skillLevelText, _skillValueText, _equippedMark, _equipButton, _unequipButton)

    void Initialize(const BunkerSkinDataSO* row, std::function<void(const BunkerSkinDataSO*)> onClick);
    void UpdateDisplay();
    void RefreshUI() { UpdateDisplay(); }
    void UpdateSkillLevel(int32_t level);
    int32_t GetSkinId() const;
    std::string GetSkinIdString() const;

private:
    const BunkerSkinDataSO* _skinData = nullptr;
    std::function<void(const BunkerSkinDataSO*)> _onClickCallback;
    engine::Ref<BunkerSkinManager> _bunkerSkinManager;
};

class BunkerSkinSkillEquipPanelUI : public UIBase {
public:
    static constexpr int32_t kSlotCount = 3;

    engine::Ref<engine::Node> _panelContainer;
    engine::Ref<engine::Button> _closeButton, _closeButton2;
    std::vector<engine::Ref<BunkerSkinSkillSlotUI>> _skillSlots;
    engine::Ref<engine::Node> _skillListContainer, _skillItemTemplate;
    FIELDS(_panelContainer, _closeButton, _closeButton2, _skillSlots, _skillListContainer, _skillItemTemplate)

    void ShowPanel();
    void HidePanel();
    void OnSkillSlotClicked(int32_t slotIndex);
    void OnSkillItemClicked(const BunkerSkinDataSO* row);
    const std::vector<engine::Ref<BunkerSkinSkillItemUI>>& Rows() const { return _skillItemUIs; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RefreshData();
    void RefreshSlots();
    void RefreshList();
    void RefreshRows();
    void RedrawAll();
    engine::Task<> UnequipAsync(int32_t slotIndex);
    engine::Task<> EquipAsync(int32_t id, int32_t slotIndex);
    void OnSkillEquipped(int32_t id, int32_t slot);
    void OnSkillUnequipped(int32_t slot);
    void OnSkinRankUp(int32_t id, int32_t rank);

    std::vector<engine::Ref<BunkerSkinSkillItemUI>> _skillItemUIs;
    std::vector<const BunkerSkinDataSO*> _unlockedSkillSkins;
    std::map<int32_t, int32_t> _skillLevels;
    engine::Ref<BunkerSkinManager> _bunkerSkinManager;
    bool _initialized = false;
};

}  // namespace cb
