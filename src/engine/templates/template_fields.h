// How the template builder reaches a component's fields by name without knowing its type: each
// field listed by the component becomes a FieldHandle that reads attribute text into the value,
// or binds a node to a handle (`ref="_closeButton"`), or names a template to build later.
#pragma once
#include <functional>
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

struct FieldHandle {
    std::string name;
    TemplateFieldKind kind = TemplateFieldKind::Other;
    // Value and Template fields: false when the text does not fit the field's type.
    std::function<bool(std::string_view text)> set;
    // Json fields: an empty text, or what was wrong with the JSON.
    std::function<std::string(std::string_view text)> setJson;
    // Reference fields: binds the node; returns an empty text, or what the node lacks.
    std::function<std::string(Node& node)> bind;
    // Reference fields: whether something is bound already (a list counts when not empty).
    std::function<bool()> bound;
    // Reference fields: the node of what is bound now, or null (for tools that find a widget by
    // the field it is bound to).
    std::function<Node*()> boundNode;
    std::string typeName;  // for messages: "Button", "number", "list of Image"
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

}  // namespace detail

// Turns the (name, member) pairs that a component's field list visits into handles.
class FieldCollector {
public:
    explicit FieldCollector(std::vector<FieldHandle>& out) : out_(out) {}

    template <typename T>
    void operator()(std::string_view name, T& member) {
        FieldHandle h;
        h.name = std::string(name);
        if constexpr (detail::IsRef<T>::value) {
            using Target = typename detail::IsRef<T>::Target;
            h.kind = TemplateFieldKind::Reference;
            h.typeName = detail::NameOfTarget<Target>();
            h.bind = [&member](Node& node) -> std::string {
                Target* target = detail::TargetOn<Target>(node);
                if (!target) return detail::NameOfTarget<Target>();
                member = Ref<Target>(target);
                return {};
            };
            h.bound = [&member] { return static_cast<bool>(member); };
            h.boundNode = [&member] { return detail::NodeOf(member.Get()); };
        } else if constexpr (detail::IsRefList<T>::value) {
            using Target = typename detail::IsRefList<T>::Target;
            h.kind = TemplateFieldKind::ReferenceList;
            h.typeName = "list of " + detail::NameOfTarget<Target>();
            h.bind = [&member](Node& node) -> std::string {
                Target* target = detail::TargetOn<Target>(node);
                if (!target) return detail::NameOfTarget<Target>();
                member.push_back(Ref<Target>(target));
                return {};
            };
            h.bound = [&member] { return !member.empty(); };
        } else if constexpr (std::is_same_v<T, TemplateRef>) {
            h.kind = TemplateFieldKind::Template;
            h.typeName = "template name";
            h.set = [&member](std::string_view text) {
                member.name = std::string(text);
                return true;
            };
        } else if constexpr (detail::TextReadable<T>) {
            h.kind = TemplateFieldKind::Value;
            h.typeName = TypeNameOf<T>();
            h.set = [&member](std::string_view text) { return ParseTemplateValue(text, member); };
        } else if constexpr (JsonConvertible<T>) {
            h.kind = TemplateFieldKind::Json;
            h.typeName = "JSON value";
            h.setJson = [&member](std::string_view text) -> std::string {
                try {
                    member = ReadJsonText<T>(text);
                    return {};
                } catch (const std::exception& e) {
                    return e.what();
                }
            };
        } else {
            h.kind = TemplateFieldKind::Other;
        }
        out_.push_back(std::move(h));
    }

private:
    template <typename T>
    static std::string TypeNameOf() {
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

    std::vector<FieldHandle>& out_;
};

}  // namespace engine
