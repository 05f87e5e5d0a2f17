// The choice of one duel chip from a choice group (a chest's pity chip, a pass reward's chip box):
// the caller awaits the chosen chip's id. The same list shows a rarity's chips read-only for the
// chest rates. The cell is shared with the chest result popup.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "modes/vanguard/vanguard_chips.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class VanguardChipSelectionItemUI : public engine::Component {
public:
    engine::Ref<engine::UiText> _label;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiImage> _chipIcon, _rarityFrame, _picto, _pictoFrame;
    engine::Ref<engine::Node> _selectedMark, _selectBox;
    FIELDS(_label, _button, _chipIcon, _rarityFrame, _picto, _pictoFrame, _selectedMark, _selectBox)

    void Setup(const VanguardChipPoolEntry* entry, std::function<void(bool)> onToggle, bool interactable);
    void SetSelected(bool selected);
    const std::string& ChipId() const { return _chipId; }
    // The pictogram of a unit: "icon_dr.frost" for DrFrost, else "icon_" and its name in lower case.
    static std::string UnitPictoName(EUnitType unit);

private:
    void OnClicked();
    void LoadPictogram(const VanguardChipPoolEntry& entry, const Chip& chip);

    bool _selected = false;
    std::function<void(bool)> _onToggle;
    std::string _chipId;
};

class VanguardChipSelectionPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Node> _contentRoot;
    engine::TemplateRef _optionTemplate;
    engine::Ref<engine::ScrollView> _scrollView;
    engine::Ref<engine::Button> _confirmButton, _cancelButton, _backgroundButton;
    FIELDS(uiPosition, _titleText, _contentRoot, _optionTemplate, _scrollView, _confirmButton, _cancelButton,
           _backgroundButton)

    // Opens the popup and lets the player pick one chip of the group: its id, an empty id when the
    // popup was closed, none when the popup cannot be shown.
    static engine::Task<std::optional<std::string>> ShowAndGetSelectionAsync(
        int32_t groupId, std::string titleKey, std::optional<std::string> preselected);
    // The pity choice of a chest kind.
    static engine::Task<std::optional<std::string>> ShowAndGetSelectionAsync(EVanguardChestType chest);

    // On an open popup: selection mode (the answer: the chosen id, or none) and the read-only list.
    engine::Task<std::optional<std::string>> SelectAsync(int32_t groupId, std::string titleKey,
                                                         std::optional<std::string> preselected);
    void ShowChipInfo(const VanguardChipEntries& entries, const std::string& title);
    void OnClickSelect(const std::string& chipId, std::optional<bool> requested);
    const std::optional<std::string>& Selection() const { return _selected; }

private:
    void OnCreate() override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void BuildList();
    void OnConfirm();
    void OnCancel();
    void Complete(std::optional<std::string> answer);

    int32_t _groupId = 0;
    std::string _titleKey;
    std::optional<std::string> _selected;
    bool _readOnly = false;
    std::optional<VanguardChipEntries> _overrideEntries;
    std::map<std::string, engine::Ref<VanguardChipSelectionItemUI>> _cells;
    std::optional<engine::CompletionSource<std::optional<std::string>>> _pending;
};

}  // namespace cb
