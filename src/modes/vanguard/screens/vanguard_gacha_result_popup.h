// The chips one chest opening gave, appearing one after another, and the offer to draw the whole
// result again after a rewarded advert while the chest service allows a reroll.
#pragma once
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "meta/chips/chip.h"
#include "ui/framework/ui_base.h"
#include "ui/popups/info/panel_fit_to_rows.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class UiText;
}  // namespace engine

namespace cb {

// Owns the cells it creates and the two cancel sources that bound their creation. A new result
// replaces the old one completely; results are not appended.
class VanguardGachaResultPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _titleText, _rerollText;
    engine::Ref<engine::Button> _confirmButton, _rerollButton;
    engine::Ref<engine::Node> _displayArea;
    engine::Ref<engine::ScrollView> _chipsView;
    engine::TemplateRef _cellTemplate;
    // Waited before each cell's pop, so ten chips take ten of these delays to appear in full.
    float _cellDelay = 0.1f;
    FIELDS(uiPosition, _titleText, _rerollText, _confirmButton, _rerollButton, _displayArea, _chipsView,
           _cellTemplate, _cellDelay)

    void DisplayGachaResult(std::vector<Chip> chips);
    // Reads the service's reroll state afresh, so it has to run again whenever that state changes.
    void UpdateVanguardRerollUI();
    // Counts the cells made so far, which during creation is fewer than the chips in the result.
    size_t CellCount() const { return _cells.size(); }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void OnConfirmButtonClicked();
    void ClearCells();
    engine::Task<> DisplayAsync(std::vector<Chip> chips);
    engine::Task<> CreateCellsAsync(std::vector<Chip> chips, engine::CancelToken token);
    engine::Task<> OnVanguardRerollAsync();
    engine::Task<bool> WatchAdForVanguardRerollAsync();

    // Emptied by ClearCells, on closing and before each new result.
    std::vector<engine::Ref<engine::Node>> _cells;
    // Cancelled on closing and destruction, renewed on opening.
    engine::Fresh<engine::CancelSource> _lifetime;
    // Belongs to the current run alone and is linked to _lifetime, so it can be cancelled for a
    // new result without ending the popup's lifetime.
    engine::Fresh<engine::CancelSource> _creation;
    // Number of the latest run; an older run compares against it before cancelling _creation.
    int _run = 0;
    // True from the start of a reroll, advert included, until it ends.
    bool _vanguardRerolling = false;
    PanelFitToRows _panelFit;
};

}  // namespace cb
