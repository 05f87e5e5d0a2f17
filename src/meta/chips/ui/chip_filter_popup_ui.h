// Which chips a chip inventory shows, by slot type and by unit. Opened with [confirm callback,
// current options]; it edits a copy and hands it back only on confirm.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/text/filter_service.h"
#include "engine/object/ref.h"
#include "engine/ui/ui_forward.h"
#include "ui/framework/ui_base.h"

namespace cb {

class EquipmentFilterButton;
class EquipmentFilterAllButton;
class UnitFilterButton;
class UnitFilterAllButton;

class ChipFilterPopupUI : public UIBase {
public:
    using ConfirmCallback = std::function<void(const ChipFilterOptions&)>;
    static constexpr float BACKGROUND_FADE_DURATION = 0.15f;
    static constexpr float POPUP_SCALE_DURATION = 0.3f;
    static constexpr float POPUP_HIDE_DURATION = 0.2f;

    engine::Ref<engine::Node> _equipmentFilterContainer, _equipmentAllFilterContainer, _unitFilterContainer,
        _unitFilterAllContainer;
    std::string _equipmentButtonTemplate = "ChipFilterSlotButton";
    std::string _equipmentAllTemplate = "ChipFilterSlotAllButton";
    std::string _unitButtonTemplate = "ChipFilterUnitButton";
    std::string _unitAllTemplate = "ChipFilterUnitAllButton";
    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _popupCanvasGroup, _backgroundCanvasGroup;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _confirmButton, _resetButton, _closeButton, _backgroundButton;
    FIELDS(uiPosition, _equipmentFilterContainer, _equipmentAllFilterContainer, _unitFilterContainer,
           _unitFilterAllContainer, _equipmentButtonTemplate, _equipmentAllTemplate, _unitButtonTemplate,
           _unitAllTemplate, _popupContainer, _popupCanvasGroup, _backgroundCanvasGroup, _titleText,
           _confirmButton, _resetButton, _closeButton, _backgroundButton)

    const ChipFilterOptions& WorkingOptions() const { return _options; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void BuildButtons();
    void BuildEquipmentButtons();
    void BuildUnitButtons();
    void SetStatesFromOptions();
    void DestroyButtons();
    void PlayShow();
    void PlayHide();
    void Confirm();
    void Cancel();
    void Reset();

    ConfirmCallback _onConfirmCallback;
    ChipFilterOptions _originalOptions;
    ChipFilterOptions _options;
    std::vector<engine::Ref<engine::Node>> _spawnedObjects;
    std::vector<engine::Ref<EquipmentFilterButton>> _slotButtons;
    std::vector<engine::Ref<UnitFilterButton>> _unitButtons;
    engine::Ref<EquipmentFilterAllButton> _slotAll;
    engine::Ref<UnitFilterAllButton> _unitAll;
    engine::Ref<engine::Sequence> _animationSequence;
};

}  // namespace cb
