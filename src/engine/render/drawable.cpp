#include "engine/render/drawable.h"

#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(SortingGroup);

namespace {
SortKey MakeKey(std::string_view layer, int order) {
    return {SortingLayers::Rank(layer), static_cast<int16_t>(std::clamp(order, -32768, 32767))};
}
}  // namespace

SortKey Drawable::Key() const {
    // The layer's rank is looked up again only when its name changes.
    if (rank_ < 0 || rankedLayer_ != sortingLayer) {
        rankedLayer_ = sortingLayer;
        rank_ = SortingLayers::Rank(sortingLayer);
    }
    return {rank_, static_cast<int16_t>(std::clamp(order, -32768, 32767))};
}

namespace {
// Changes when any sorting group wakes, goes live or stops, so that a drawable's cached group is
// looked for again.
uint64_t g_groupVersion = 1;
}  // namespace

SortingGroup* Drawable::NearestGroup() {
    GroupCache& cache = groupCache_;
    const uint64_t ancestry = GetNode()->AncestryVersion();
    // A cached group that has been destroyed since is looked for again, as the walk would.
    if (cache.ancestry == ancestry && cache.groups == g_groupVersion && (!cache.found || cache.group))
        return cache.group.Get();
    SortingGroup* group = GetNode()->GetComponentInParent<SortingGroup>();
    cache.group = Ref<SortingGroup>(group);
    cache.found = group != nullptr;
    cache.ancestry = ancestry;
    cache.groups = g_groupVersion;
    return group;
}

void Drawable::SubmitTo(DrawList& list) {
    Graphics* graphics = Graphics::Current();
    SortingGroup* group = nullptr;
    if (graphics && graphics->SortingGroupCount() > 0) group = NearestGroup();
    if (group && group->IsLive()) {
        list.PushSortGroup(group->Key(), group->Slot() + 1);
        Submit(list);
        list.PopSortGroup();
    } else {
        Submit(list);
    }
}

void Drawable::OnEnable() {
    if (Graphics* graphics = Graphics::Current()) graphics->Register(this);
}

void Drawable::OnDisable() {
    if (Graphics* graphics = Graphics::Current()) graphics->Unregister(this);
}

SortKey SortingGroup::Key() const { return MakeKey(sortingLayer, order); }

void SortingGroup::Awake() { ++g_groupVersion; }

void SortingGroup::OnEnable() {
    ++g_groupVersion;
    if (Graphics* graphics = Graphics::Current()) graphics->CountSortingGroup(+1);
}

void SortingGroup::OnDisable() {
    ++g_groupVersion;
    if (Graphics* graphics = Graphics::Current()) graphics->CountSortingGroup(-1);
}

}  // namespace engine
