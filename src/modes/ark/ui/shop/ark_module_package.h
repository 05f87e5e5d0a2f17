// The module package offer of the Ark shop: three modules the player does not own, picked in a
// popup and bought together in the store once a season, while its day after the pass's paid track
// lasts. The block shows the picks (or, once bought, the bought modules), the countdown and the
// select or buy button; the popup lists the owned modules and the ones that can be picked.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "engine/values/time_span.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ArkManager;
class ArkModuleIconSlot;
class ArkModulePackageService;
class InputDismissTooltip;
struct ArkModuleDataSO;

// ArkShopPanel finds this block below the node it switches on and off, and calls RefreshAll after
// a purchase or a module status change, but only while that node is active in the hierarchy.
class ArkModulePackage : public engine::Component {
public:
    static constexpr float UpdateInterval = 1.0f;

    engine::Ref<engine::Node> _timerRoot;
    engine::Ref<engine::UiText> _timerText;
    std::vector<engine::Ref<ArkModuleIconSlot>> _selectionSlots;
    std::string _emptySlotSprite;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::UiText> _buyButtonText;
    engine::Ref<engine::Node> _purchasedOverlay;
    engine::Ref<engine::Button> _selectButton;
    engine::Ref<engine::Button> _infoButton;
    engine::Ref<InputDismissTooltip> _infoTooltip;
    std::string _infoLocKey = "shop_ark_module_package_info";
    std::string _alreadyBoughtLocKey = "shop_ark_module_package_already_bought";
    // The list names members directly, so a member renamed above must be renamed here too. The
    // private run-time state below is not part of it.
    FIELDS(_timerRoot, _timerText, _selectionSlots, _emptySlotSprite, _buyButton, _buyButtonText,
           _purchasedOverlay, _selectButton, _infoButton, _infoTooltip, _infoLocKey, _alreadyBoughtLocKey)

    void RefreshAll();
    void OnClickBuy();
    void OnClickInfo();
    void OnClickOpenSelectionPopup();
    // Has the signature of ArkModulePackageListPopup::ConfirmAction, so it can serve as the
    // popup's callback. The ids arrive by reference; copy them to keep them after the call.
    void OnSelectionConfirmed(const std::vector<int32_t>& selectedIds);
    void OnClickPickedModule(const ArkModuleDataSO* module);

    // Whole hours, then minutes and seconds ("30:05:09"); "00:00:00" once over.
    static std::string FormatRemaining(engine::TimeSpan remaining);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RefreshSlots(bool bought);
    void RefreshButtons(bool bought);
    void UpdateTimerText();

    float _updateTimer = 0;
    bool _expiredNotified = false;
    engine::Ref<ArkManager> _arkManager;
    // A plain pointer that this block does not own, unlike the Ref above. ArkShopPanel gets the
    // same service from ArkManager::ModulePackage() and allows for null.
    ArkModulePackageService* _packageService = nullptr;
};

// One module row of the popup. It holds just its own module and flags; the list of picked ids is
// the popup's, and RefreshSelected lets the popup push a changed state back to the row.
class ArkModulePackageSelectionSlot : public engine::Component {
public:
    engine::Ref<engine::UiImage> _icon;
    engine::Ref<engine::UiText> _name, _description;
    engine::Ref<engine::Node> _dimmed;
    engine::Ref<engine::Button> _toggle;
    engine::Ref<engine::Node> _toggleIcon;
    FIELDS(_icon, _name, _description, _dimmed, _toggle, _toggleIcon)

    using ClickAction = std::function<void(int32_t)>;
    // selected and selectable are separate, so a row can be shown without being open to picking.
    // An empty onClick is a valid argument, but calling an empty std::function throws.
    void SetUp(const ArkModuleDataSO* module, bool selected, bool selectable, ClickAction onClick);
    void RefreshSelected(bool selected);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnToggle();

    // Not owned, and null until a module is set, so the module data has to outlive the row.
    const ArkModuleDataSO* _moduleData = nullptr;
    bool _isSelected = false;
    bool _isSelectable = false;
    ClickAction _onClick;
};

class ArkModulePackageListPopup : public UIBase {
public:
    using ConfirmAction = std::function<void(const std::vector<int32_t>&)>;

    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton, _confirmButton;
    engine::Ref<engine::Node> _ownedContent, _selectableContent;
    engine::TemplateRef _slotTemplate;
    engine::Ref<engine::UiText> _selectionCounterText;
    FIELDS(_closeButton, _backgroundCloseButton, _confirmButton, _ownedContent, _selectableContent,
           _slotTemplate, _selectionCounterText)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnSlotClicked(int32_t moduleId);
    void OnClickConfirm();
    void OnClickClose();
    // Refers to the live list, which changes with later picks and ends with the popup; copy it to
    // keep a result.
    const std::vector<int32_t>& SelectedModuleIds() const { return _selectedModuleIds; }

protected:
    void OnCreate() override;

private:
    void BuildList();
    void ClearRows();
    void RefreshCounter();
    void OnModuleStatusChanged();
    void OnVisibilityChanged();

    // A vector keeps the order of picking but does not itself prevent the same id from being added
    // twice.
    std::vector<int32_t> _selectedModuleIds;
    // One entry for each module id, so the row of a clicked id is found without searching
    // _spawnedSlots. Both containers refer to spawned rows and have to be emptied together.
    std::map<int32_t, engine::Ref<ArkModulePackageSelectionSlot>> _selectableSlotsByModuleId;
    std::vector<engine::Ref<engine::Node>> _spawnedSlots;
    ConfirmAction _onConfirmed;
};

}  // namespace cb
