#include "engine/scene/node.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <typeinfo>

#include "engine/log/log.h"
#include "engine/object/clone_scope.h"
#include "engine/scene/component_hooks.h"
#include "engine/scene/scene.h"
#include "engine/tasks/routine.h"

namespace engine {

Node* Node::Create(std::string name, Scene* scene) {
    auto* node = new Node(std::move(name));
    node->AttachTo(nullptr, scene ? scene : &Scenes::Active(), -1);
    node->activeInHierarchy_ = false;
    node->RefreshActive(true);
    return node;
}

Node* Node::AddChild(std::string name) {
    auto* node = new Node(std::move(name));
    node->AttachTo(this, scene_, -1);
    node->activeInHierarchy_ = false;
    node->RefreshActive(activeInHierarchy_);
    return node;
}

// A copy starts detached and inactive; Clone attaches it and wakes it.
Node::Node(const Node& other)
    : Object(other),
      layer_(other.layer_),
      activeSelf_(other.activeSelf_),
      activeInHierarchy_(false),
      position_(other.position_),
      rotation_(other.rotation_),
      scale_(other.scale_),
      name_(other.name_),
      tag_(other.tag_) {}

// Hierarchy.

namespace {
// Where every attachment takes its ancestry version from.
uint64_t g_attachments = 0;
std::vector<uint32_t> g_movedWatches;

std::vector<Node*>& SiblingsOf(Node* parent, Scene* scene) {
    return parent ? const_cast<std::vector<Node*>&>(parent->Children()) : scene->RootList();
}
}  // namespace

void Node::AttachTo(Node* parent, Scene* scene, int index) {
    parent_ = parent;
    if (parent_ && !worldDirty_) ++parent_->cleanChildren_;
    SetPlaceRecursive(scene, ++g_attachments);
    if (scene_) {
        auto& siblings = SiblingsOf(parent_, scene_);
        auto at = index < 0 || static_cast<std::size_t>(index) >= siblings.size() ? siblings.end()
                                                                                  : siblings.begin() + index;
        siblings.insert(at, this);
    }
    MarkWorldDirty();
}

void Node::Detach() {
    if (scene_ && !(parent_ && parent_->detachingChildren_)) {
        // Looked for from the back: a scene empties itself from its last root, and the newest
        // objects are the likeliest to go, so neither walks the whole list.
        auto& siblings = SiblingsOf(parent_, scene_);
        auto found = std::find(siblings.rbegin(), siblings.rend(), this);
        if (found != siblings.rend()) siblings.erase(std::next(found).base());
    }
    if (parent_ && !worldDirty_) --parent_->cleanChildren_;
    parent_ = nullptr;
}

void Node::SetPlaceRecursive(Scene* scene, uint64_t ancestry) {
    scene_ = scene;
    ancestry_ = ancestry;
    for (Node* child : children_) child->SetPlaceRecursive(scene, ancestry);
}

void Node::SetParent(Node* parent, bool keepWorldTransform) {
    if (parent == parent_ || IsDestroyed()) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot move node '{}' under its own descendant '{}'", name_, parent->name_);
        return;
    }
    // Only a move that keeps the world transform needs the old one.
    const Affine world = keepWorldTransform ? WorldMatrix() : Affine();
    Scene* scene = parent ? parent->scene_ : scene_;
    Detach();
    AttachTo(parent, scene, -1);
    if (keepWorldTransform) {
        Affine local = parent ? parent->WorldMatrix().Inverse() * world : world;
        SetLocal(local.Translation(), local.Rotation(), local.Scale());
    }
    RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

int Node::SiblingIndex() const {
    if (!scene_) return 0;
    const auto& siblings = SiblingsOf(parent_, scene_);
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Node::SetSiblingIndex(int index) {
    if (!scene_) return;
    auto& siblings = SiblingsOf(parent_, scene_);
    std::erase(siblings, this);
    auto at = index < 0 || static_cast<std::size_t>(index) >= siblings.size() ? siblings.end()
                                                                              : siblings.begin() + index;
    siblings.insert(at, this);
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

Node* Node::FindChild(std::string_view name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (node && !path.empty()) {
        std::size_t slash = path.find('/');
        node = node->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(node);
}

Node* Node::FindDescendant(std::string_view name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
        if (Node* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

// Activity.

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::RefreshActive(bool parentActive) {
    bool active = parentActive && activeSelf_ && !IsDestroyed();
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    if (!active) {
        // Routines hosted on what goes inactive stop, as they would with a destroyed host.
        StopRoutines();
        for (Component* c : components_) c->StopRoutines();
    }
    // Index walks: hooks may add components or children, which the walk then reaches.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!active || c->awake_)
            c->RefreshLive();
        else if (WakeScope::Active())
            WakeScope::Defer(c);
        else
            c->Wake();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

// Transform.

void Node::MarkWorldDirty() {
    // A dirty node's descendants are all dirty, so the walk stops at the first one that is.
    if (worldDirty_) return;
    worldDirty_ = true;
    if (parent_) --parent_->cleanChildren_;
    ListWatch();
    MarkChildrenDirty();
}

void Node::MarkChildrenDirty() {
    if (cleanChildren_ == 0) return;
    // The children lie apart on the heap: the two lines that marking one reads (its flag, parent
    // and watch in the first, its own count in the second) are asked for together for all of them,
    // so that the misses overlap rather than come one after the other.
    for (Node* child : children_) {
        __builtin_prefetch(child);
        __builtin_prefetch(&child->cleanChildren_);
    }
    for (Node* child : children_) {
        child->MarkWorldDirty();
        if (cleanChildren_ == 0) return;
    }
}

void Node::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    ListWatch();
}

// Watching.

std::vector<uint32_t>& Node::MovedWatches() { return g_movedWatches; }

void Node::SetWatch(uint32_t watch) {
    watch_ = watch;
    watchListed_ = false;
    // A stale matrix would not be listed when it moves again: the watcher starts from a clean one.
    WorldMatrix();
}

void Node::ListWatch() {
    if (watch_ == 0 || watchListed_) return;
    watchListed_ = true;
    g_movedWatches.push_back(watch_);
}

void Node::SetLocalPosition(Vec2 position) {
    position_ = position;
    MarkWorldDirty();
}

void Node::SetLocalRotation(float radians) {
    rotation_ = radians;
    MarkWorldDirty();
}

void Node::SetLocalScale(Vec2 scale) {
    scale_ = scale;
    MarkWorldDirty();
}

void Node::SetLocal(Vec2 position, float radians, Vec2 scale) {
    position_ = position;
    rotation_ = radians;
    scale_ = scale;
    MarkWorldDirty();
}

namespace {
// LocalMatrix, for a node that is not turned (as most are) without the sine and cosine: theirs of
// zero are exact (a sine of -0 is -0), so the matrix is the same to the bit.
Affine LocalMatrixOf(Vec2 position, float radians, Vec2 scale) {
    if (radians != 0) return Affine::Trs(position, radians, scale);
    const float cs = 1, sn = radians;
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
}
}  // namespace

void Node::WorkOutWorldMatrix() const {
    Affine local = LocalMatrixOf(position_, rotation_, scale_);
    if (parent_) {
        // Asked here rather than through the parent's WorldMatrix, which the compiler would not
        // inline into this function that it calls.
        if (parent_->worldDirty_) parent_->WorkOutWorldMatrix();
        world_ = parent_->world_ * local;
        ++parent_->cleanChildren_;
    } else {
        world_ = local;
    }
    worldDirty_ = false;
    ++worldVersion_;
}

void Node::SetPosition(Vec2 world) {
    SetLocalPosition(parent_ ? parent_->WorldMatrix().Inverse().Apply(world) : world);
}

void Node::SetRotation(float worldRadians) {
    SetLocalRotation(parent_ ? worldRadians - parent_->Rotation() : worldRadians);
}

// Components.

void Node::Attach(Component* component, const ComponentType& type) {
    // The type record learns which hooks are empty: another type's record would drop hooks that
    // this one overrides.
    if (typeid(*component) != type.info) {
        std::string wrong(type.Name());
        delete component;  // never attached, so nothing else knows it
        throw std::logic_error(
            fmt::format("Node '{}': a component was attached with the type record of {}", name_, wrong));
    }
    component->node_ = this;
    component->type_ = &type;
    Pin();  // released when the component's memory goes; see ~Component
    components_.push_back(component);
    ComponentHooks::Register(component);
    if (!activeInHierarchy_) return;
    if (WakeScope::Active())
        WakeScope::Defer(component);
    else
        component->Wake();
}

// Copies.

void Node::CollectTree(std::vector<const Object*>& out) const {
    out.push_back(this);
    for (Component* c : components_) out.push_back(c);
    for (Node* child : children_) child->CollectTree(out);
}

Node* Node::CopyTree(CloneScope& scope) const {
    Node* copy = new Node(*this);
    scope.Map(this, copy);
    copy->components_.reserve(components_.size());
    copy->children_.reserve(children_.size());
    for (Component* c : components_) {
        if (c->IsDestroyed()) continue;
        Component* cc = c->type_->copy(*c);
        if (!cc) {
            Log::Error("Node '{}': component {} cannot be copied (it has no copy constructor)", name_,
                       c->Type().Name());
            continue;
        }
        scope.Map(c, cc);
        copy->Attach(cc, *c->type_);
    }
    for (Node* child : children_) {
        // The copy's root is attached when it is whole, which gives the tree its ancestry.
        Node* childCopy = child->CopyTree(scope);
        childCopy->parent_ = copy;
        copy->children_.push_back(childCopy);
    }
    return copy;
}

Node* Node::Clone(Node* parent) const { return CloneAttached(parent, true); }

Node* Node::CloneInactive(Node* parent) const { return CloneAttached(parent, false); }

Node* Node::CloneAttached(Node* parent, bool active) const {
    ScratchList<const Object*> sources;
    CollectTree(*sources);
    Node* copy;
    {
        CloneScope scope(*sources);
        copy = CopyTree(scope);
        scope.Finish();
    }
    if (!active) copy->activeSelf_ = false;
    copy->AttachTo(parent, parent ? parent->scene_ : scene_ ? scene_ : &Scenes::Active(), -1);
    copy->RefreshActive(parent ? parent->activeInHierarchy_ : true);
    return copy;
}

void Node::KeepAcrossScenes() {
    if (parent_) {
        Log::Error("Only a root node can survive scene changes; '{}' has a parent", name_);
        return;
    }
    Detach();
    AttachTo(nullptr, &Scenes::Persistent(), -1);
}

// Destruction.

void Node::OnDestroyed() {
    detachingChildren_ = true;
    if (activeInHierarchy_) {
        activeInHierarchy_ = false;
        for (Component* c : components_) c->RefreshLive();
    }
    // Every component hears that it is off the list before the first one goes: a destroy hook
    // may ask about a sibling that is still to go.
    auto components = std::move(components_);
    components_.clear();
    for (Component* c : components) c->detaching_ = true;
    for (Component* c : components) c->DestroyImmediate();
    auto children = std::move(children_);
    children_.clear();
    // Each child detaches itself (and may be freed at once).
    for (Node* child : children) child->DestroyImmediate();
    detachingChildren_ = false;
    Detach();
    scene_ = nullptr;
    Object::OnDestroyed();
}

}  // namespace engine
