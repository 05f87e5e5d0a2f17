/*
 * Slides the panel in and out and connects the shared drag editor to the big slots of another
 * screen's rows. Initialize numbers those slots and hands the editor its grid, ghost layer and
 * drop lookup; it has to run first, since Open does nothing without a deploy source. Open
 * activates the node, wires the slots' drags, fills the unit grid and starts the slide. Close only
 * starts the slide back, and the teardown waits for its end.
 */
#include "modes/vanguard/screens/vanguard_unit_deploy_panel.h"

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "modes/vanguard/screens/vanguard_chip_slot.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_manager.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

REGISTER_COMPONENT(VanguardUnitDeployPanel, "_dragGhostLayer", "_dragHintText", "_closeButton");

namespace {
// A panel not laid out yet slides this far.
constexpr float kUnmeasuredSlide = 1000;
}  // namespace

void VanguardUnitDeployPanel::Initialize(VanguardDeployProvider* deploy, IVanguardChipProvider* chips,
                                         std::vector<engine::Ref<VanguardExclusiveChipRow>> targetRows,
                                         engine::Node* ghostLayer,
                                         std::function<void(bool)> onVisibilityChanged) {
    _deployProvider = deploy;
    _chipProvider = chips ? chips : &VanguardChipProviderStub::Shared();
    _targetRows = std::move(targetRows);
    if (ghostLayer) _dragGhostLayer = engine::Ref<engine::Node>(ghostLayer);
    _onVisibilityChanged = std::move(onVisibilityChanged);
    _rect = GetNode()->GetComponent<engine::RectTransform>();
    if (_rect) {
        _shownPos = _rect->AnchoredPosition();
        _slideReady = true;
    }
    _slotIndex.clear();
    _slots.clear();
    for (size_t i = 0; i < _targetRows.size(); ++i) {
        if (!_targetRows[i]) continue;
        const auto& slots = _targetRows[i]->Slots();
        for (size_t j = 0; j < slots.size(); ++j)
            if (slots[j]) {
                // A cell's number is its row times Columns plus its place in the row: the third
                // slot of the second row is 3 * 1 + 2 = 5. A null row is skipped but keeps its
                // numbers, so the rows after it don't move up.
                _slotIndex[slots[j].Get()] = Columns * static_cast<int>(i) + static_cast<int>(j);
                _slots.push_back(slots[j]);
            }
    }
    // Initialize can run again on the same panel, so the flag keeps the close button from being
    // connected twice.
    if (!_bound && _closeButton) _closeButton->OnClick(this, &VanguardUnitDeployPanel::Close);
    _bound = true;
    VanguardDeployEditor::Host host;
    host.owner = this;
    host.iconTemplate = _unitIconTemplate;
    host.gridContent = _unitGridContent.Get();
    engine::Node* root = GetNode();
    while (root->Parent()) root = root->Parent();
    // Without a layer of its own the dragged copy goes under the topmost ancestor.
    host.ghostLayer = _dragGhostLayer ? _dragGhostLayer.Get() : root;
    host.cells = [this] { return CellIndices(); };
    host.cellCount = static_cast<int>(_targetRows.size()) * Columns;
    host.findDropTarget = [this](const engine::PointerEvent& e) { return FindDropTarget(e); };
    // The unit setup redraws the cells from the deploy source's change events.
    host.afterAssign = host.afterRemove = [this] { _editor.RefreshGridAvailability(); };
    _editor.Setup(std::move(host), _deployProvider, _chipProvider);
}

std::vector<int> VanguardUnitDeployPanel::CellIndices() const {
    std::vector<int> cells;
    // The map is ordered by slot address, so the numbers come out in no useful order.
    for (const auto& [slot, index] : _slotIndex) cells.push_back(index);
    return cells;
}

bool VanguardUnitDeployPanel::IsOpen() const { return GetNode()->ActiveSelf(); }

void VanguardUnitDeployPanel::Open() {
    if (!_deployProvider) return;
    GetNode()->SetActive(true);
    if (_onVisibilityChanged) _onVisibilityChanged(true);
    if (_dragHintText)
        _dragHintText->SetText(LocalizationManager::GetLocalizedText("vanguard_deploy_drag_hint"));
    WireSlots(true);
    _editor.BuildUnitGrid();
    _editor.RefreshGridAvailability();
    _editor.DestroyGhost();
    SlideAsync(true).Forget();
}

void VanguardUnitDeployPanel::Close() { SlideAsync(false).Forget(); }

engine::Task<> VanguardUnitDeployPanel::SlideAsync(bool show) {
    // The panel can be destroyed while the slide is awaited; this reference is tested before any
    // member is touched again.
    engine::Ref<VanguardUnitDeployPanel> self(this);
    if (!_rect) _rect = GetNode()->GetComponent<engine::RectTransform>();
    if (!_rect) co_return;
    if (!_slideReady) {
        _shownPos = _rect->AnchoredPosition();
        _slideReady = true;
    }
    // The grid may just have been filled, so the layout is brought up to date before the height is
    // read.
    engine::UiLayout::RebuildNow(GetNode());
    const float height = _rect->Size().y;
    // The hidden place lies one panel height below the shown one: for a height of 600 and a shown
    // y of 0 it is -600. A height of 1 or less counts as not measured.
    const engine::Vec2 hidden = _shownPos - engine::Vec2{0, height <= 1 ? kUnmeasuredSlide : height};
    _rect->SetAnchoredPosition(show ? hidden : _shownPos);
    engine::Tween* tween = UiTweens::AnchoredPosition(_rect, show ? _shownPos : hidden, _slideDuration);
    tween->SetEase(engine::Ease::OutCubic)->SetUnscaled(true);
    co_await tween->AsTask();
    // Only the closing slide goes on from here. The node stays active until now so that the slide
    // can be seen, and the owner hears of the closing last, once the drags are off and the grid is
    // empty.
    if (!self || show) co_return;
    WireSlots(false);
    _editor.CancelDrag();
    _editor.ClearUnitGrid();
    GetNode()->SetActive(false);
    if (_onVisibilityChanged) _onVisibilityChanged(false);
}

// The big slots' clicks stay theirs; only their drags are the panel's, and only while it is up.
void VanguardUnitDeployPanel::WireSlots(bool wire) {
    for (const auto& slotRef : _slots) {
        VanguardChipSlot* slot = slotRef.Get();
        if (!slot) continue;
        const int index = _slotIndex[slot];
        engine::Node* node = slot->GetNode();
        if (!wire) {
            // Kind 1 starts a drag, 2 moves it and 3 drops it; an empty handler takes the panel's
            // own off again.
            for (int kind = 1; kind <= 3; ++kind) VanguardDeployEditor::Wire(node, kind, this, nullptr);
            continue;
        }
        VanguardDeployEditor::Wire(node, 1, this, [this, index](engine::PointerEvent& e) {
            if (!_deployProvider) return;
            // The unit is looked up when the drag starts, not when the slot is wired, so it is the
            // cell's current one. An empty cell starts no drag.
            if (std::optional<EUnitType> unit = _deployProvider->GetSlotUnit(index))
                _editor.BeginDrag(*unit, index, e);
        });
        VanguardDeployEditor::Wire(node, 2, this, [this](engine::PointerEvent& e) { _editor.OnDrag(e); });
        VanguardDeployEditor::Wire(node, 3, this, [this](engine::PointerEvent& e) { _editor.OnDrop(e); });
    }
}

int VanguardUnitDeployPanel::FindDropTarget(const engine::PointerEvent& event) const {
    for (const engine::EventSystem::Hit& hit : engine::EventSystem::Get().RaycastAll(event.position))
        if (auto* slot = hit.node ? hit.node->GetComponentInParent<VanguardChipSlot>(true) : nullptr) {
            // The first hit that lies within a chip slot decides. If that slot isn't one of the
            // mapped ones the answer is -1, and the hits beneath it aren't tried.
            auto found = _slotIndex.find(slot);
            return found == _slotIndex.end() ? -1 : found->second;
        }
    return -1;
}

}  // namespace cb
