#include "ui/widgets/deferred_cells.h"

#include <algorithm>
#include <utility>

#include "engine/app/frame_phase.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"

namespace cb {

REGISTER_COMPONENT(DeferredCells);

namespace {

std::vector<engine::Ref<DeferredCells>>& LiveSets() {
    static std::vector<engine::Ref<DeferredCells>> live;
    return live;
}

void BuildAllInSight() {
    auto& live = LiveSets();
    const std::size_t count = live.size();  // a set woken by a fill waits for the next frame
    for (std::size_t i = 0; i < count; ++i)
        if (DeferredCells* cells = live[i].Get(); cells && cells->IsLive()) cells->BuildCellsInSight();
    std::erase_if(live, [](const engine::Ref<DeferredCells>& cells) { return !cells; });
}

// After the layout step, which has placed this frame's cells where the scroll left them.
const engine::PhaseRegistration kBuildStep(engine::Phase::Layout, "cells coming into view", &BuildAllInSight,
                                           1);

}  // namespace

void DeferredCells::Awake() { LiveSets().emplace_back(this); }

void DeferredCells::Reset(std::string templateName, Fill fill) {
    _template = std::move(templateName);
    _fill = std::move(fill);
    _cells.clear();
    _indexOf.clear();
    _waiting = 0;
}

engine::Node* DeferredCells::Add() {
    engine::Node* cell = GetNode()->AddChild("Place");
    cell->AddComponent<engine::RectTransform>();
    _indexOf[cell] = _cells.size();
    _cells.push_back({engine::Ref<engine::Node>(cell), {}, false});
    ++_waiting;
    return cell;
}

int DeferredCells::IndexOf(const engine::Node* cell) const {
    auto found = _indexOf.find(cell);
    return found == _indexOf.end() || !_cells[found->second].node ? -1 : static_cast<int>(found->second);
}

engine::Node* DeferredCells::Widget(const engine::Node* cell) {
    const int index = IndexOf(cell);
    return index < 0 ? nullptr : Widget(static_cast<std::size_t>(index));
}

engine::Node* DeferredCells::Widget(std::size_t index) {
    if (index >= _cells.size() || !_cells[index].node) return nullptr;
    return _cells[index].built ? _cells[index].widget.Get() : Build(index);
}

engine::Node* DeferredCells::BuiltWidget(std::size_t index) const {
    return index < _cells.size() ? _cells[index].widget.Get() : nullptr;
}

engine::Node* DeferredCells::Build(std::size_t index) {
    Cell& cell = _cells[index];
    cell.built = true;
    --_waiting;
    engine::Node* widget =
        _template.empty() ? nullptr : engine::TemplateLibrary::Main().Instantiate(_template, cell.node.Get());
    if (!widget) return nullptr;
    cell.widget = engine::Ref<engine::Node>(widget);
    if (_fill) _fill(index, *widget);
    // Placed in its cell now: the frame's layout has already run.
    engine::UiLayout::RebuildNow(widget);
    return cell.widget.Get();
}

engine::RectTransform* DeferredCells::Viewport() {
    if (!_viewportLookedUp) {
        _viewportLookedUp = true;
        if (auto* scroll = GetNode()->GetComponentInParent<engine::ScrollView>(true)) {
            engine::RectTransform* view = scroll->viewport.Get();
            if (!view) view = scroll->GetNode()->GetComponent<engine::RectTransform>();
            _viewport = engine::Ref<engine::RectTransform>(view);
        }
    }
    return _viewport.Get();
}

void DeferredCells::BuildCellsInSight() {
    if (_waiting == 0 || !GetNode()->ActiveInHierarchy()) return;
    engine::RectTransform* viewport = Viewport();
    const engine::Rect sight = viewport ? viewport->WorldRect().Expanded(margin) : engine::Rect{};
    // Indexed: a fill may add cells.
    for (std::size_t i = 0; i < _cells.size() && _waiting > 0; ++i) {
        Cell& cell = _cells[i];
        if (cell.built || !cell.node || !cell.node->ActiveInHierarchy()) continue;
        if (viewport) {
            auto* rect = cell.node->GetComponent<engine::RectTransform>();
            if (!rect || !rect->WorldRect().Overlaps(sight)) continue;
        }
        Build(i);
    }
}

}  // namespace cb
