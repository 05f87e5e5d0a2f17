/*
 * Turns a drawable's named layer and order into a sort key and wraps what it submits in the sort
 * group above it, if one is live. Graphics holds the enabled drawables and calls SubmitTo for each
 * pass. Sorting groups share a file-wide version with the drawables: raising it makes each cached
 * nearest group stale at its next lookup.
 */
#include "engine/render/drawable.h"

#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(SortingGroup);

namespace {
// Clamped before narrowing, so an order past 16 bits stays at its end: 40000 becomes 32767, where
// a bare cast would wrap to -25536.
SortKey MakeKey(int16_t rank, int order) {
    return {rank, static_cast<int16_t>(std::clamp(order, -32768, 32767))};
}
}  // namespace

int16_t LayerRank::Of(const std::string& name) const {
    const uint32_t layers = SortingLayers::Version();
    if (layers_ != layers || name_ != name) {
        name_ = name;
        layers_ = layers;
        rank_ = SortingLayers::Rank(name);
    }
    return rank_;
}

SortKey Drawable::Key() const { return MakeKey(rank_.Of(sortingLayer), order); }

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
    // Tells a cached "no group above", which stays valid, from a reference emptied by the group's
    // destruction, which forces a new walk.
    cache.found = group != nullptr;
    cache.ancestry = ancestry;
    cache.groups = g_groupVersion;
    return group;
}

void Drawable::SubmitTo(DrawList& list) {
    Graphics* graphics = Graphics::Current();
    SortingGroup* group = nullptr;
    // With no group enabled the walk up the ancestors is skipped.
    if (graphics && graphics->SortingGroupCount() > 0) group = NearestGroup();
    // A nearest group that isn't live is not passed over for one further up: the drawable then
    // sorts by itself.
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

SortKey SortingGroup::Key() const { return MakeKey(rank_.Of(sortingLayer), order); }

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
