// How the template builder reaches a component's fields by name without knowing its type: each
// field listed by the component becomes a FieldHandle that reads attribute text into the value,
// or binds a node to a handle (`ref="_closeButton"`), or names a template to build later.
#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/record_json.h"
#include "engine/scene/node.h"
#include "engine/templates/template_ref.h"
#include "engine/templates/template_values.h"

namespace engine {

enum class TemplateFieldKind {
    Value,          // set from attribute text
    Reference,      // bound to one node or one of its components
    ReferenceList,  // every ref of that name, in document order
    Template,       // names a template, built later by the component
    Json,           // a list or record of the game's own, written as JSON text
    Other,          // listed for saving, not settable from markup
};

// What the builder does with fields of one C++ type: the same few functions serve every field of
// that type in every component, so listing a component's fields allocates nothing.
struct FieldOps {
    TemplateFieldKind kind = TemplateFieldKind::Other;
    std::string (*typeName)() = nullptr;  // for messages: "Button", "number", "list of Image"
    bool (*set)(void* member, std::string_view text) = nullptr;
    std::string (*setJson)(void* member, std::string_view text) = nullptr;
    std::string (*bind)(void* member, Node& node) = nullptr;
    bool (*bound)(const void* member) = nullptr;
    Node* (*boundNode)(const void* member) = nullptr;
};

// One field of one live component. The name is the one the component listed, a literal or its
// FIELDS text, so it outlives the handle.
struct FieldHandle {
    std::string_view name;
    const FieldOps* ops = nullptr;
    void* member = nullptr;

    TemplateFieldKind Kind() const { return ops->kind; }
    std::string TypeName() const { return ops->typeName ? ops->typeName() : std::string(); }
    // Value and Template fields: false when the text does not fit the field's type.
    bool Set(std::string_view text) const { return ops->set(member, text); }
    // Json fields: an empty text, or what was wrong with the JSON.
    std::string SetJson(std::string_view text) const { return ops->setJson(member, text); }
    // Reference fields: binds the node; returns an empty text, or what the node lacks.
    std::string Bind(Node& node) const { return ops->bind(member, node); }
    // Reference fields: whether something is bound already (a list counts when not empty).
    bool Bound() const { return ops->bound(member); }
    // Single reference fields: the node of what is bound now, or null (for tools that find a
    // widget by the field it is bound to); null for every other kind.
    Node* BoundNode() const { return ops->boundNode ? ops->boundNode(member) : nullptr; }
};

namespace detail {

template <typename T>
concept TextReadable = requires(std::string_view text, T& out) {
    { ParseTemplateValue(text, out) } -> std::same_as<bool>;
};

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <typename T>
struct IsRefList : std::false_type {};
template <typename T>
struct IsRefList<std::vector<Ref<T>>> : std::true_type {
    using Target = T;
};

template <typename T>
std::string NameOfTarget() {
    if constexpr (std::is_same_v<T, Node>)
        return "node";
    else {
        std::string_view name = ComponentTypeOf<T>().Name();
        if (size_t colons = name.rfind("::"); colons != std::string_view::npos)
            name.remove_prefix(colons + 2);
        return std::string(name);
    }
}

template <typename T>
Node* NodeOf(T* target) {
    if constexpr (std::is_same_v<T, Node>)
        return target;
    else
        return target ? target->GetNode() : nullptr;
}

// Finds what a handle of T wants on a node: the node itself, or its component of type T.
template <typename T>
T* TargetOn(Node& node) {
    if constexpr (std::is_same_v<T, Node>)
        return &node;
    else
        return node.GetComponent<T>();
}

template <typename T>
std::string TypeNameOf() {
    if constexpr (std::is_same_v<T, bool>)
        return "true or false";
    else if constexpr (std::is_integral_v<T>)
        return "whole number";
    else if constexpr (std::is_floating_point_v<T>)
        return "number";
    else if constexpr (std::is_same_v<T, Color>)
        return "colour (#rrggbb)";
    else if constexpr (std::is_same_v<T, Vec2>)
        return "pair of numbers";
    else if constexpr (std::is_same_v<T, Padding>)
        return "padding (1, 2 or 4 numbers)";
    else if constexpr (NamedEnum<T>)
        return "name of a " + std::string(NamesOf<T>().TypeName());
    else
        return "text";
}

// The operations of each kind of field, one maker a kind.
template <typename T>
constexpr FieldOps ReferenceOps() {
    using Target = typename IsRef<T>::Target;
    FieldOps ops;
    ops.kind = TemplateFieldKind::Reference;
    ops.typeName = &NameOfTarget<Target>;
    ops.bind = [](void* member, Node& node) -> std::string {
        Target* target = TargetOn<Target>(node);
        if (!target) return NameOfTarget<Target>();
        *static_cast<T*>(member) = Ref<Target>(target);
        return {};
    };
    ops.bound = [](const void* member) { return static_cast<bool>(*static_cast<const T*>(member)); };
    ops.boundNode = [](const void* member) { return NodeOf(static_cast<const T*>(member)->Get()); };
    return ops;
}

template <typename T>
constexpr FieldOps ReferenceListOps() {
    using Target = typename IsRefList<T>::Target;
    FieldOps ops;
    ops.kind = TemplateFieldKind::ReferenceList;
    ops.typeName = [] { return "list of " + NameOfTarget<Target>(); };
    ops.bind = [](void* member, Node& node) -> std::string {
        Target* target = TargetOn<Target>(node);
        if (!target) return NameOfTarget<Target>();
        static_cast<T*>(member)->push_back(Ref<Target>(target));
        return {};
    };
    ops.bound = [](const void* member) { return !static_cast<const T*>(member)->empty(); };
    return ops;
}

constexpr FieldOps TemplateNameOps() {
    FieldOps ops;
    ops.kind = TemplateFieldKind::Template;
    ops.typeName = [] { return std::string("template name"); };
    ops.set = [](void* member, std::string_view text) {
        static_cast<TemplateRef*>(member)->name = std::string(text);
        return true;
    };
    return ops;
}

template <typename T>
constexpr FieldOps ValueOps() {
    FieldOps ops;
    ops.kind = TemplateFieldKind::Value;
    ops.typeName = &TypeNameOf<T>;
    ops.set = [](void* member, std::string_view text) {
        return ParseTemplateValue(text, *static_cast<T*>(member));
    };
    return ops;
}

template <typename T>
constexpr FieldOps JsonOps() {
    FieldOps ops;
    ops.kind = TemplateFieldKind::Json;
    ops.typeName = [] { return std::string("JSON value"); };
    ops.setJson = [](void* member, std::string_view text) -> std::string {
        try {
            *static_cast<T*>(member) = ReadJsonText<T>(text);
            return {};
        } catch (const std::exception& e) {
            return e.what();
        }
    };
    return ops;
}

// The operations of a field of type T; a type of none of these kinds is listed for saving only.
template <typename T>
constexpr FieldOps MakeFieldOps() {
    if constexpr (IsRef<T>::value)
        return ReferenceOps<T>();
    else if constexpr (IsRefList<T>::value)
        return ReferenceListOps<T>();
    else if constexpr (std::is_same_v<T, TemplateRef>)
        return TemplateNameOps();
    else if constexpr (TextReadable<T>)
        return ValueOps<T>();
    else if constexpr (JsonConvertible<T>)
        return JsonOps<T>();
    else
        return FieldOps{};
}

template <typename T>
inline constexpr FieldOps kFieldOps = MakeFieldOps<T>();

}  // namespace detail

// Turns the (name, member) pairs that a component's field list visits into handles.
class FieldCollector {
public:
    explicit FieldCollector(std::vector<FieldHandle>& out) : out_(out) {}

    template <typename T>
    void operator()(std::string_view name, T& member) {
        out_.push_back({name, &detail::kFieldOps<T>, &member});
    }

private:
    std::vector<FieldHandle>& out_;
};

}  // namespace engine
