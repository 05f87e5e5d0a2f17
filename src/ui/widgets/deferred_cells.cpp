#include "ui/widgets/deferred_cells.h"

#include <algorithm>
#include <utility>

#include "engine/app/frame_phase.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"
#include "engine/values/scratch_list.h"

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
    BeginSet(std::move(templateName), std::move(fill), false);
}

void DeferredCells::ResetInPlace(std::string templateName, Fill fill) {
    BeginSet(std::move(templateName), std::move(fill), true);
}

void DeferredCells::BeginSet(std::string templateName, Fill fill, bool inPlace) {
    _template = std::move(templateName);
    _fill = std::move(fill);
    _cells.clear();
    _indexOf.clear();
    _indexed = false;
    _waiting = 0;
    _inPlace = inPlace;
    _measure = {};
}

engine::Node* DeferredCells::Add(std::string name) {
    engine::Node* cell = GetNode()->AddChild(std::move(name));
    auto* rect = cell->AddComponent<engine::RectTransform>();
    const std::size_t index = _cells.size();
    if (_indexed) _indexOf[cell] = index;
    _cells.push_back({engine::Ref<engine::Node>(cell), {}, engine::Ref<engine::RectTransform>(rect), false});
    ++_waiting;
    if (!_inPlace) return cell;
    if (index > 0) {
        rect->spec = _measure.rect;
        AddStandIn(*cell);
        return cell;
    }
    // The first row is built now: the stand-ins after it take its measure.
    engine::Node* row = Build(index);
    if (row) TakeMeasure(*row);
    return row ? row : cell;
}

void DeferredCells::TakeMeasure(engine::Node& row) {
    if (auto* rect = row.GetComponent<engine::RectTransform>()) _measure.rect = rect->spec;
    _measure.element = engine::Ref<engine::LayoutElement>(row.GetComponent<engine::LayoutElement>());
}

void DeferredCells::AddStandIn(engine::Node& cell) const {
    const engine::LayoutElement* first = _measure.element.Get();
    if (!first) return;
    auto* element = cell.AddComponent<engine::LayoutElement>();
    element->ignoreLayout = first->ignoreLayout;
    element->minWidth = first->minWidth;
    element->minHeight = first->minHeight;
    element->preferredWidth = first->preferredWidth;
    element->preferredHeight = first->preferredHeight;
    element->flexibleWidth = first->flexibleWidth;
    element->flexibleHeight = first->flexibleHeight;
    element->priority = first->priority;
}

// The index by node is made at the first look-up: most of a long set's cells are never looked up
// so, and an entry for each of a thousand cells was an eighth of the equipment screen's rows.
int DeferredCells::IndexOf(const engine::Node* cell) const {
    if (!_indexed) {
        _indexOf.reserve(_cells.size());
        for (std::size_t i = 0; i < _cells.size(); ++i)
            if (const engine::Node* node = _cells[i].node.Get()) _indexOf[node] = i;
        _indexed = true;
    }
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

engine::Node* DeferredCells::CellNode(std::size_t index) const {
    return index < _cells.size() ? _cells[index].node.Get() : nullptr;
}

engine::Node* DeferredCells::Build(std::size_t index, bool placeNow) {
    if (_inPlace) return BuildInPlace(index, placeNow);
    return MakeWidget(index, nullptr) ? FillAndPlace(index) : nullptr;
}

// The cell's widget, built from the template or copied from `unfilled`, the template built asleep
// (SleepingCopySource); not filled.
engine::Node* DeferredCells::MakeWidget(std::size_t index, const engine::Node* unfilled) {
    Cell& cell = _cells[index];
    cell.built = true;
    --_waiting;
    engine::Node* widget = nullptr;
    if (unfilled)
        widget = unfilled->Clone(cell.node.Get());
    else if (!_template.empty())
        widget = engine::TemplateLibrary::Main().Instantiate(_template, cell.node.Get());
    cell.widget = engine::Ref<engine::Node>(widget);
    return widget;
}

engine::Node* DeferredCells::FillAndPlace(std::size_t index) {
    engine::Node* widget = _cells[index].widget.Get();
    if (!widget) return nullptr;
    if (_fill) _fill(index, *widget);
    // Placed in its cell now: the frame's layout has already run.
    engine::UiLayout::RebuildNow(widget);
    return _cells[index].widget.Get();
}

engine::Node* DeferredCells::BuildInPlace(std::size_t index, bool placeNow) {
    _cells[index].built = true;
    --_waiting;
    engine::Node* widget =
        _template.empty() ? nullptr : engine::TemplateLibrary::Main().Instantiate(_template, GetNode());
    if (!widget) return nullptr;
    engine::Node* standIn = _cells[index].node.Get();
    widget->SetName(standIn->Name());
    widget->SetSiblingIndex(standIn->SiblingIndex());
    widget->SetActive(standIn->ActiveSelf());
    if (_indexed) {
        _indexOf.erase(standIn);
        _indexOf[widget] = index;
    }
    _cells[index].node = engine::Ref<engine::Node>(widget);
    _cells[index].widget = engine::Ref<engine::Node>(widget);
    // Nameless and out of the layout until the frame's end takes it away.
    standIn->SetName({});
    standIn->SetActive(false);
    standIn->Destroy();
    if (_fill) _fill(index, *widget);
    // The list places its row now: the frame's layout has already run.
    if (placeNow) engine::UiLayout::RebuildNow(GetNode());
    return _cells[index].widget.Get();
}

engine::Node& DeferredCells::BuildWaitingIn(engine::Node& node) {
    const int index = IndexOf(&node);
    if (index < 0) return node;
    engine::Node* built = Widget(static_cast<std::size_t>(index));
    return _inPlace && built ? *built : node;
}

void DeferredCells::BuildAllWaiting() {
    for (std::size_t i = 0; i < _cells.size() && _waiting > 0; ++i) Widget(i);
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

bool DeferredCells::InSight(const Cell& cell, const engine::RectTransform* viewport,
                            const engine::Rect& sight) {
    if (cell.built || !cell.node || !cell.node->ActiveInHierarchy()) return false;
    if (!viewport) return true;
    const engine::RectTransform* rect = cell.rect.Get();
    return rect && rect->WorldRect().Overlaps(sight);
}

void DeferredCells::BuildCellsInSight() {
    if (_waiting == 0 || !GetNode()->ActiveInHierarchy()) return;
    engine::RectTransform* viewport = Viewport();
    const engine::Rect sight = viewport ? viewport->WorldRect().Expanded(margin) : engine::Rect{};
    if (_inPlace) {
        BuildRowsInSight(viewport, sight);
        return;
    }
    // The cells that came into view together are copies of the template built once, which costs
    // well under half the building (an opening of the equipment screen builds 36). Cells that a
    // fill adds are looked at after the others.
    engine::ScratchList<std::size_t> due;
    for (std::size_t from = 0; from < _cells.size() && _waiting > 0;) {
        const std::size_t end = _cells.size();
        due->clear();
        for (std::size_t i = from; i < end; ++i)
            if (InSight(_cells[i], viewport, sight)) due->push_back(i);
        engine::Node* holder = due->size() > 1 ? SleepingCopySource() : nullptr;
        const engine::Node* source = holder && holder->ChildCount() > 0 ? holder->Child(0) : nullptr;
        for (std::size_t i : *due) MakeWidget(i, source);
        if (holder) holder->DestroyImmediate();
        for (std::size_t i : *due) FillAndPlace(i);
        from = end;
    }
}

// The template built under a holder that never wakes, to be copied: a copy of a woken widget
// took what its parts had wired as they woke as well as its own, such as a second listener to its
// button, so that a cell answered each click twice. Each copy wakes in its own cell.
engine::Node* DeferredCells::SleepingCopySource() const {
    if (_template.empty()) return nullptr;
    engine::Node* holder = engine::Node::Create("cells' template");
    holder->SetActive(false);
    engine::TemplateLibrary::Main().Instantiate(_template, holder);
    return holder;
}

// Rows built in place are laid out together once they all stand: a stand-in keeps the rectangle
// its row will take, so the ones after are judged as before. Indexed: a fill may add rows.
void DeferredCells::BuildRowsInSight(const engine::RectTransform* viewport, const engine::Rect& sight) {
    bool placeRows = false;
    for (std::size_t i = 0; i < _cells.size() && _waiting > 0; ++i) {
        if (!InSight(_cells[i], viewport, sight)) continue;
        BuildInPlace(i, false);
        placeRows = true;
    }
    if (placeRows) engine::UiLayout::RebuildNow(GetNode());
}

}  // namespace cb
