// Node: one object of the scene tree. It has a name, a layer, a tag, a place among its siblings, a
// transform (local position, rotation in radians, scale; the world matrix is derived and cached),
// an active flag, and components. Create nodes with Node::Create or AddChild; they belong to their
// parent (or their scene) and are freed by the engine after Destroy().
//
// What the fixed step reads of every moving node (the transform, the layer, the parent and the
// children's list) lies in the node's first two cache lines, so that tens of thousands of nodes
// cost two misses each rather than four; what a camera's pass reads besides (the ancestry) lies in
// the third.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/affine.h"
#include "engine/math/vec2.h"
#include "engine/scene/block_allocated.h"
#include "engine/scene/component.h"

namespace engine {

class Scene;

class alignas(64) Node : public Object, public BlockAllocated {
public:
    // A root of `scene` (the active scene when null).
    static Node* Create(std::string name, Scene* scene = nullptr);
    Node* AddChild(std::string name);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Hierarchy. A null parent makes the node a root of its scene.
    Node* Parent() const { return parent_; }
    void SetParent(Node* parent, bool keepWorldTransform = false);
    const std::vector<Node*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Node* Child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    bool IsChildOf(const Node* ancestor) const;  // true for the node itself too
    // Changes whenever this node or one of its ancestors is attached anew (a node that leaves its
    // parent is attached again at once or destroyed), and never comes back to an old value: what
    // was found by walking up from here can be kept until it changes. Nodes coming and going
    // elsewhere leave it alone.
    uint64_t AncestryVersion() const { return ancestry_; }
    // Look-ups include inactive nodes. A path names children from here: "Panel/Close".
    Node* FindChild(std::string_view name) const;
    Node* Find(std::string_view path) const;
    Node* FindDescendant(std::string_view name) const;  // depth first, self excluded

    // Activity.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Transform.
    Vec2 LocalPosition() const { return position_; }
    void SetLocalPosition(Vec2 position);
    float LocalRotation() const { return rotation_; }
    void SetLocalRotation(float radians);
    Vec2 LocalScale() const { return scale_; }
    void SetLocalScale(Vec2 scale);
    void SetLocalScale(float uniform) { SetLocalScale({uniform, uniform}); }
    void SetLocal(Vec2 position, float radians, Vec2 scale);

    // Inline while it is current, as four reads in five find it: a stale one is worked out anew
    // (the version below too).
    const Affine& WorldMatrix() const {
        if (worldDirty_) WorkOutWorldMatrix();
        return world_;
    }
    Affine LocalMatrix() const { return Affine::Trs(position_, rotation_, scale_); }
    Vec2 Position() const { return WorldMatrix().Translation(); }
    void SetPosition(Vec2 world);
    float Rotation() const { return WorldMatrix().Rotation(); }
    void SetRotation(float worldRadians);
    Vec2 LossyScale() const { return WorldMatrix().Scale(); }
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
    // Grows whenever the world matrix changes; lets renderers and colliders skip unmoved nodes.
    uint32_t WorldVersion() const {
        if (worldDirty_) WorkOutWorldMatrix();
        return worldVersion_;
    }

    // For what mirrors nodes elsewhere (the physics): a node given a watch number other than 0
    // puts it on MovedWatches() when its world matrix goes stale or its layer changes, once until
    // the watcher calls WatchTaken(), so that the watcher need not look at every node each step.
    // The number may be stale by the time it is read: a watcher checks that it still means this.
    void SetWatch(uint32_t watch);
    uint32_t Watch() const { return watch_; }
    void WatchTaken() { watchListed_ = false; }
    static std::vector<uint32_t>& MovedWatches();

    // Components. Add returns the component for this call; keep it as Ref<T>.
    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto* component = new T(std::forward<A>(args)...);
        Attach(component, ComponentTypeOf<T>());
        return component;
    }
    // The component of type T (as GetComponent finds it), added when there is none.
    template <typename T>
    T* GetOrAddComponent() {
        if (T* found = GetComponent<T>()) return found;
        return AddComponent<T>();
    }
    const std::vector<Component*>& Components() const { return components_; }
    template <typename T>
    T* GetComponent() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
        return found;
    }
    // Self first, then descendants depth first; inactive nodes only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Node* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        for (Node* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    // Self first, then ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Node* n = this; n; n = n->parent_)
            if (includeInactive || n->activeInHierarchy_)
                if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

    // A deep copy of this live node, its components and descendants, under `parent` (or as a root
    // of this node's scene). Handles inside the copied tree point at the copies. Components are
    // copied with their copy constructors and wake as if newly added.
    Node* Clone(Node* parent = nullptr) const;
    // The same copy, left inactive: nothing of it wakes until it is activated, so components can
    // be taken off it first.
    Node* CloneInactive(Node* parent = nullptr) const;

    // Moves this root to the scene that survives scene changes.
    void KeepAcrossScenes();

    // Attaches a component made elsewhere (templates build components by name). `type` must be
    // ComponentTypeOf<its own type>(); otherwise the component is deleted and logic_error thrown.
    void Attach(Component* component, const ComponentType& type);

private:
    friend class Scene;
    friend class Component;
    explicit Node(std::string name) : name_(std::move(name)) {}
    Node(const Node& other);

    void OnDestroyed() override;
    void Detach();
    void AttachTo(Node* parent, Scene* scene, int index);
    void RefreshActive(bool parentActive);
    void MarkWorldDirty();
    void MarkChildrenDirty();
    void WorkOutWorldMatrix() const;
    void ListWatch();
    void SetPlaceRecursive(Scene* scene, uint64_t ancestry);
    void CollectTree(std::vector<const Object*>& out) const;
    Node* CopyTree(class CloneScope& scope) const;
    Node* CloneAttached(Node* parent, bool active) const;

    // The first cache line after the object's own words, then the second: see the top.
    Node* parent_ = nullptr;
    mutable uint32_t worldVersion_ = 0;
    int layer_ = 0;
    uint32_t watch_ = 0;
    mutable bool worldDirty_ = true;
    bool watchListed_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;

    Vec2 position_;
    float rotation_ = 0;
    Vec2 scale_{1, 1};
    mutable Affine world_;
    // How many children have a current matrix (below a stale one, every matrix is stale): a move
    // marks children only until none is left, so hidden parts that nobody reads are passed over.
    mutable uint32_t cleanChildren_ = 0;
    std::vector<Node*> children_;
    uint64_t ancestry_ = 0;  // see AncestryVersion

    bool detachingChildren_ = false;
    Scene* scene_ = nullptr;
    std::vector<Component*> components_;
    std::string name_;
    std::string tag_;
};

}  // namespace engine
