// The Ark's module views: a row of the module list with its switch, the list of every module in
// three groups (owned, not owned, banned), and one module's detail.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "modes/ark/ark_module_service.h"
#include "modes/ark/ark_tables.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RedDotComponent;

// Each public view reference is also named in FIELDS, so the two lists have to be kept in step;
// the private state below is not part of it.
class ArkModuleSlot : public engine::Component {
public:
    engine::Ref<engine::UiImage> _icon;
    engine::Ref<engine::UiText> _name, _description, _onOffText;
    engine::Ref<engine::Node> _dimmed;
    engine::Ref<RedDotComponent> _redDot;
    engine::Ref<engine::Button> _toggle;
    engine::Ref<engine::RectTransform> _toggleIcon;
    engine::Ref<engine::Node> _activeFill;
    FIELDS(_icon, _name, _description, _onOffText, _dimmed, _redDot, _toggle, _toggleIcon, _activeFill)

    using EModuleStatus = ArkModuleService::EModuleStatus;
    void SetUp(const ArkModuleDataSO* moduleData, EModuleStatus status, bool isActive);
    bool IsActive() const { return _isActive; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetActiveModule(bool on);
    void OnClickToggle();

    // The row does not own the table entry: it starts as null, and once set the entry must outlive
    // the row's use of it.
    const ArkModuleDataSO* _moduleData = nullptr;
    // A row that has not been set up counts as not owned and switched off, so IsActive() answers
    // false for it.
    EModuleStatus _status = EModuleStatus::NotOwned;
    bool _isActive = false;
    float _toggleDefaultXPosition = 0;
};

class ArkModuleListPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<engine::Node> _ownedContent, _notOwnedContent, _banContent;
    // The row template is named by text, so renaming the class ArkModuleSlot does not change this
    // value by itself.
    std::string _slotTemplate = "ArkModuleSlot";
    FIELDS(_closeButton, _backgroundCloseButton, _ownedContent, _notOwnedContent, _banContent, _slotTemplate)

    void SetModuleList();
    // Hands out the popup's own vector, not a copy: the reference sees later changes, and
    // iterators into it do not survive a rebuild of the list.
    const std::vector<ArkModuleSlot*>& Slots() const { return _spawnedSlots; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void ClearSlots();
    void Close();

    // Plain pointers, unlike the Refs above: they do not show that a row is gone, so entries have
    // to be dropped together with their rows.
    std::vector<ArkModuleSlot*> _spawnedSlots;
};

class ArkModuleDetailPopup : public UIBase {
public:
    engine::Ref<engine::UiImage> _icon;
    engine::Ref<engine::UiText> _nameText, _descriptionText;
    engine::Ref<engine::Button> _backgroundCloseButton;
    FIELDS(_icon, _nameText, _descriptionText, _backgroundCloseButton)

    // A module's name, and its description with the effect values in it.
    static std::string ModuleName(const ArkModuleDataSO& module);
    static std::string ModuleDescription(const ArkModuleDataSO& module);
    // Static like the two text helpers, so it needs only the module's id and no open detail popup.
    static void ClearNewModuleRedDot(int32_t moduleId);

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
};

}  // namespace cb
