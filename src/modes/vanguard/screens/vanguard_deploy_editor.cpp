/*
 * Lets the player edit a deployment by tapping units in a grid or by dragging them between the
 * grid and the cells. Setup supplies the host's callbacks and the two sources, and BuildUnitGrid
 * then creates one wired item per available unit. A tap looks for a free open cell, while a drag
 * keeps its source cell, unit and ghost from BeginDrag until OnDrop or CancelDrag. Both ways end
 * in the same few edits, which write to the deploy source, play a click and then call a host hook.
 * The host decides what to redraw in those hooks.
 */
#include "modes/vanguard/screens/vanguard_deploy_editor.h"

#include <algorithm>

#include "core/text/localization_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/values/enum_names.h"
#include "modes/vanguard/screens/vanguard_unit_icon_slot.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_event_handler.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

constexpr float kToastSeconds = 2;
// One id is enough for all handlers, since Wire keeps at most one handler in each list.
constexpr int kHandlerId = 1;

void Toast(std::string_view key) {
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(key), kToastSeconds, ToastType::Default);
}

void PlayClick() { AudioUtils::RequestPlaySFXUnscaled("ButtonClick"); }

// The carried copy sits at the pointer: a point-anchored rectangle placed from its parent's corner.
void PlaceAtPointer(engine::Node* node, engine::Vec2 point) {
    auto* rect = node->GetComponent<engine::RectTransform>();
    auto* parent = node->Parent() ? node->Parent()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !parent) return;
    // Takes the pointer relative to the parent's corner and undoes the parent's scale. With the
    // pointer at (300, 200), the corner at (100, 50) and a scale of 2, the position is (100, 75).
    const engine::Rect area = parent->WorldRect();
    const engine::Vec2 scale = node->Parent()->LossyScale();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.5f, 0.5f});
    // A scale of 0 is replaced by 1 to avoid a division by zero.
    rect->SetAnchoredPosition({(point.x - area.x) / (scale.x == 0 ? 1 : scale.x),
                               (point.y - area.y) / (scale.y == 0 ? 1 : scale.y)});
}

}  // namespace

// Sets the one handler for an event: kind 0 is click, 1 begin drag, 2 drag and any other value end
// drag. An empty call removes the handler, and in that case no UIEventHandler is added to a node
// that lacks one.
void VanguardDeployEditor::Wire(engine::Node* node, int kind, const void* owner,
                                std::function<void(engine::PointerEvent&)> call) {
    auto* handler = call ? node->GetOrAddComponent<UIEventHandler>() : node->GetComponent<UIEventHandler>();
    if (!handler) return;
    std::vector<UIEventHandler::Handler>& list = kind == 0   ? handler->OnClickEvent()
                                                 : kind == 1 ? handler->OnBeginDragEvent()
                                                 : kind == 2 ? handler->OnDragEvent()
                                                             : handler->OnEndDragEvent();
    // Empties the whole list, whoever filled it, so wiring a node again replaces the old handler
    // and does not stack a second one.
    list.clear();
    if (call) list.push_back(UIEventHandler::Handler{owner, kHandlerId, std::move(call)});
}

// Only stores its arguments; the grid is not built here. Both sources are borrowed and may be
// null, which the methods below check for.
void VanguardDeployEditor::Setup(Host host, VanguardDeployProvider* deploy, IVanguardChipProvider* chips) {
    _host = std::move(host);
    _deploy = deploy;
    _chips = chips;
}

// ---- the unit grid ----

void VanguardDeployEditor::ClearUnitGrid() {
    for (auto& [unit, item] : _unitItems)
        if (item) item->Destroy();
    _unitItems.clear();
    // The hidden item is one of the grid items just destroyed, so a drag that ends later must not
    // try to restore it.
    _hiddenGridItem = {};
}

// The old grid is cleared before the checks, so a missing template, parent or deploy source leaves
// an empty grid. New items are all visible; RefreshGridAvailability hides the units already
// deployed.
void VanguardDeployEditor::BuildUnitGrid() {
    ClearUnitGrid();
    if (_host.iconTemplate.Empty() || !_host.gridContent || !_deploy) return;
    const std::vector<EUnitType> units = _deploy->GetAvailableUnits();
    for (size_t i = 0; i < units.size(); ++i) {
        const EUnitType unit = units[i];
        engine::Node* item = _host.iconTemplate.Instantiate(_host.gridContent);
        if (!item) continue;
        item->SetName(engine::EnumName(unit));
        auto* icon = item->GetComponent<VanguardUnitIconSlot>();
        if (icon) icon->Setup(engine::EnumName(unit));
        Wire(item, 0, _host.owner, [this, unit](engine::PointerEvent&) { OnUnitClicked(unit); });
        // A source of -1 marks a drag that starts in the grid and not in a cell. OnDrop uses it to
        // choose between assigning and swapping.
        Wire(item, 1, _host.owner, [this, unit](engine::PointerEvent& e) { BeginDrag(unit, -1, e); });
        Wire(item, 2, _host.owner, [this](engine::PointerEvent& e) { OnDrag(e); });
        Wire(item, 3, _host.owner, [this](engine::PointerEvent& e) { OnDrop(e); });
        // The second argument grows with the index, so the fourth unit gets three times
        // WobbleStagger and neighbours do not share a value.
        if (icon) icon->SetWobble(true, WobbleStagger * static_cast<float>(i));
        _unitItems.emplace_back(unit, engine::Ref<engine::Node>(item));
    }
}

// A unit counts as deployed in any cell that exists, open or not.
bool VanguardDeployEditor::IsDeployedInAnyCell(EUnitType unit) const {
    if (!_deploy || !_host.cells) return false;
    const std::vector<int> cells = _host.cells();
    return std::any_of(cells.begin(), cells.end(),
                       [&](int index) { return _deploy->GetSlotUnit(index) == unit; });
}

void VanguardDeployEditor::RefreshGridAvailability() {
    // Deployed units are switched off, not destroyed, so they come back when they leave their
    // cell.
    for (auto& [unit, item] : _unitItems)
        if (item) item->SetActive(!IsDeployedInAnyCell(unit));
}

// ---- taps ----

int VanguardDeployEditor::FindTapTarget() const {
    if (!_deploy || !_chips || !_host.cells || _host.cellCount <= 0) return -1;
    const std::vector<int> cells = _host.cells();
    // Goes through the indices in rising order, whatever the order of the cell list. If cells 2, 0
    // and 1 exist, 0 is taken and 1 is locked, the answer is 2. With no match it is -1.
    for (int index = 0; index < _host.cellCount; ++index)
        if (std::find(cells.begin(), cells.end(), index) != cells.end() &&
            _chips->IsSlotUnlocked(EVanguardChipKind::Exclusive, index) && !_deploy->GetSlotUnit(index))
            return index;
    return -1;
}

void VanguardDeployEditor::OnUnitClicked(EUnitType unit) {
    const int target = FindTapTarget();
    // With no free open cell the tap only shows a toast; a tap never replaces a deployed unit.
    if (target < 0) return Toast("ARK_CARD_DESC_3");
    AssignUnit(target, unit);
}

// ---- drag and drop ----

void VanguardDeployEditor::BeginDrag(EUnitType unit, int sourceSlotIndex, engine::PointerEvent& event) {
    _dragSourceSlotIndex = sourceSlotIndex;
    _draggingUnit = unit;
    _dragging = true;
    engine::Node* dragged = event.dragged.Get();
    if (sourceSlotIndex < 0 && dragged) {
        // The grid closes the gap while its unit is carried.
        auto* group = dragged->GetOrAddComponent<engine::UiGroup>();
        // The item is made invisible but stays active, because its own handlers receive the rest
        // of the drag. With raycasts off, it does not get in the way of what lies under the
        // pointer.
        group->alpha = 0;
        group->blocksRaycasts = false;
        dragged->GetOrAddComponent<engine::LayoutElement>()->ignoreLayout = true;
        _hiddenGridItem = engine::Ref<engine::Node>(dragged);
    }
    CreateGhost(unit, dragged, event);
}

void VanguardDeployEditor::CreateGhost(EUnitType unit, engine::Node* dragged,
                                       const engine::PointerEvent& event) {
    DestroyGhost();
    // The ghost is optional. Without a template or layer the drag goes on unseen, and OnDrop still
    // works.
    if (_host.iconTemplate.Empty() || !_host.ghostLayer) return;
    engine::Node* ghost = _host.iconTemplate.Instantiate(_host.ghostLayer);
    if (!ghost) return;
    ghost->SetName("DragGhost");
    if (auto* icon = ghost->GetComponent<VanguardUnitIconSlot>()) icon->Setup(engine::EnumName(unit));
    std::vector<engine::Graphic*> graphics;
    ghost->GetComponentsInChildren(graphics, true);
    // The ghost sits right under the pointer, so it must not take raycasts or it would cover the
    // cell being aimed at.
    for (engine::Graphic* graphic : graphics) graphic->raycastTarget = false;
    auto* rect = ghost->GetComponent<engine::RectTransform>();
    auto* from = dragged ? dragged->GetComponent<engine::RectTransform>() : nullptr;
    // The copy takes the size of the dragged node, as the template's own size may differ from it.
    if (rect && from) rect->SetSizeDelta(from->Size());
    PlaceAtPointer(ghost, event.position);
    _dragGhost = engine::Ref<engine::Node>(ghost);
}

void VanguardDeployEditor::DestroyGhost() {
    if (_dragGhost) _dragGhost->Destroy();
    _dragGhost = {};
}

void VanguardDeployEditor::OnDrag(engine::PointerEvent& event) {
    if (_dragging && _dragGhost) PlaceAtPointer(_dragGhost.Get(), event.position);
}

void VanguardDeployEditor::OnDrop(engine::PointerEvent& event) {
    // An end event that comes after CancelDrag changes nothing.
    if (!_dragging) return;
    _dragging = false;
    // The ghost is gone before the host is asked what lies under the pointer.
    DestroyGhost();
    const int target = _host.findDropTarget ? _host.findDropTarget(event) : -1;
    const int source = _dragSourceSlotIndex;
    if (target < 0) {
        // Dropping outside the cells removes a unit that came from a cell. One that came from the
        // grid simply returns there.
        if (source >= 0) UnequipSlot(source);
    } else if (!_chips || !_chips->IsSlotUnlocked(EVanguardChipKind::Exclusive, target)) {
        Toast("vanguard_slot_locked");
    } else if (source < 0) {
        AssignUnit(target, _draggingUnit);
    } else {
        SwapSlots(source, target);
    }
    _dragSourceSlotIndex = -1;
    // The item's look is restored first, then the refresh switches it off if its unit is now
    // deployed. The drag's hiding and the deployed state are separate, and leaving out the first
    // would keep the item invisible after its unit is removed.
    RestoreHiddenGridItem();
    RefreshGridAvailability();
}

// Ends a drag without touching the deployment, so no sound is played, no host hook is called and
// the grid's availability is not refreshed.
void VanguardDeployEditor::CancelDrag() {
    _dragging = false;
    _dragSourceSlotIndex = -1;
    DestroyGhost();
    RestoreHiddenGridItem();
}

void VanguardDeployEditor::RestoreHiddenGridItem() {
    // Undoes what BeginDrag set on the item. There may be nothing to restore, when the drag came
    // from a cell or when the grid was rebuilt by a host hook during the drop.
    if (engine::Node* item = _hiddenGridItem.Get()) {
        if (auto* group = item->GetComponent<engine::UiGroup>()) {
            group->alpha = 1;
            group->blocksRaycasts = true;
        }
        if (auto* layout = item->GetComponent<engine::LayoutElement>()) layout->ignoreLayout = false;
    }
    _hiddenGridItem = {};
}

// ---- editing ----

void VanguardDeployEditor::AssignUnit(int target, EUnitType unit) {
    // Keeps a unit in one cell at most by emptying its other cells first. Moving a unit from cell
    // 4 to cell 1 empties 4 and then fills 1; a unit already in 1 is replaced and not placed
    // elsewhere. The lock is not checked here, so callers must pass an open cell.
    if (!_deploy) return;
    if (_host.cells)
        for (int index : _host.cells())
            if (index != target && _deploy->GetSlotUnit(index) == unit)
                _deploy->SetSlotUnit(index, std::nullopt);
    _deploy->SetSlotUnit(target, unit);
    PlayClick();
    if (_host.afterAssign) _host.afterAssign();
}

// Either cell may be empty, so a move to an empty open cell empties the old one.
void VanguardDeployEditor::SwapSlots(int a, int b) {
    // A unit dropped back on its own cell changes nothing, so there is no sound and no hook.
    if (!_deploy || a == b) return;
    // Both units are read before either cell is written, otherwise the second write would copy
    // back the first.
    const std::optional<EUnitType> unitA = _deploy->GetSlotUnit(a);
    const std::optional<EUnitType> unitB = _deploy->GetSlotUnit(b);
    _deploy->SetSlotUnit(b, unitA);
    _deploy->SetSlotUnit(a, unitB);
    PlayClick();
    if (_host.afterSwap) _host.afterSwap();
}

void VanguardDeployEditor::UnequipSlot(int index) {
    // An empty cell is left alone, so the sound and the hook only follow a real removal.
    if (!_deploy || !_deploy->GetSlotUnit(index)) return;
    _deploy->SetSlotUnit(index, std::nullopt);
    PlayClick();
    if (_host.afterRemove) _host.afterRemove();
}

}  // namespace cb
