// Components by name, for `component="MaintenanceNoticePopup"` in markup, and the field lists through
// which the builder sets them. Every component that templates use registers from its own .cpp (a
// screen through REGISTER_SCREEN, which does this too):
//
//     REGISTER_COMPONENT(TweenAnimation);
//     REGISTER_COMPONENT(ScrollView, "viewport");   // fields that may stay unbound
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/records/fields.h"
#include "engine/records/record_info.h"
#include "engine/templates/template_fields.h"

namespace engine {

class Component;
class Node;

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        Component* (*add)(Node&) = nullptr;
        // Appends the component's fields to the list.
        void (*fields)(Component&, std::vector<FieldHandle>&) = nullptr;
        std::vector<std::string> optionalFields;
    };

    static ComponentRegistry& Get();

    template <typename T>
    void Add(std::string name, std::vector<std::string> optionalFields = {}) {
        Entry e;
        e.name = name;
        e.add = [](Node& node) -> Component* { return node.AddComponent<T>(); };
        e.fields = [](Component& c, std::vector<FieldHandle>& out) {
            CollectFields(static_cast<T&>(c), out);
        };
        e.optionalFields = std::move(optionalFields);
        Insert(std::type_index(typeid(T)), std::move(e));
    }

    // A record's FIELDS list, or the VisitFields list of an engine widget (whose attribute names
    // differ from its members'), as handles.
    template <typename T>
    static void CollectFields(T& component, std::vector<FieldHandle>& out) {
        FieldCollector collect(out);
        if constexpr (Record<T>) {
            out.reserve(out.size() + FieldNames<T>().size());
            ForEachField(component, collect);
        } else if constexpr (requires(T& t) { t.VisitFields(collect); }) {
            component.VisitFields(collect);
        }
    }

    const Entry* Find(std::string_view name) const;
    // The entry of a live component's exact type, or null for a type that never registered.
    const Entry* Find(const Component& component) const;

private:
    void Insert(std::type_index type, Entry entry);
    std::map<std::string, std::type_index, std::less<>> byName_;
    std::map<std::type_index, Entry> byType_;
};

namespace detail {
template <typename T>
struct ComponentRegistration {
    ComponentRegistration(const char* name, std::vector<std::string> optionalFields = {}) {
        ComponentRegistry::Get().Add<T>(name, std::move(optionalFields));
    }
};
}  // namespace detail

}  // namespace engine

#define CB_REG_CONCAT_(a, b) a##b
#define CB_REG_CONCAT(a, b) CB_REG_CONCAT_(a, b)
#define REGISTER_COMPONENT(T, ...)                                         \
    static const ::engine::detail::ComponentRegistration<T> CB_REG_CONCAT( \
        cbComponentRegistration_, __LINE__)(#T __VA_OPT__(, {__VA_ARGS__}))
