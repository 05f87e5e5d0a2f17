// The chances of a gacha or an effect roll, one row each, filled from a feature's data source.
// A tap on a row opens its detail when the source has one. Opened with [data source]. Both popups
// are as tall as their rows, up to their templates' heights, past which the rows scroll.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"
#include "ui/popups/info/panel_fit_to_rows.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class UiText;
}  // namespace engine

namespace cb {

class GachaProbabilitySlot;
class IGachaProbabilityDataSource;

class GachaProbabilityListPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundCloseButton;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Node> _slotContent;
    engine::Ref<engine::ScrollView> _scrollView;  // stands in the panel, as tall as it less the title
    std::string _slotPrefab = "GachaProbabilitySlot";
    FIELDS(_closeButton, _backgroundCloseButton, _titleText, _slotContent, _scrollView, _slotPrefab)

    size_t SlotCount() const { return _slots.size(); }
    GachaProbabilitySlot* Slot(size_t index) const;

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnSlotClicked(int index);
    void ClosePopup();

    IGachaProbabilityDataSource* _dataSource = nullptr;
    std::vector<engine::Ref<GachaProbabilitySlot>> _slots;
    PanelFitToRows _panelFit;
};

// The rows behind one entry of a probability list. Opened with [title, list of slot data].
class GachaProbabilityDetailPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundCloseButton;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Node> _simpleContent;
    engine::Ref<engine::ScrollView> _scrollView;
    std::string _simpleSlotPrefab = "GachaProbabilitySlot";
    FIELDS(_closeButton, _backgroundCloseButton, _titleText, _simpleContent, _scrollView, _simpleSlotPrefab)

    size_t SlotCount() const { return _simpleSlots.size(); }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void ClosePopup();

    std::vector<engine::Ref<GachaProbabilitySlot>> _simpleSlots;
    PanelFitToRows _panelFit;
};

}  // namespace cb
