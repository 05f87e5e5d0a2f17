#include "engine/templates/component_registry.h"

#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/component.h"

namespace engine {

namespace {
// Find(component)'s answers for the process-wide registry, by the type's address: the builder asks
// for every component it makes, and the map compares types by their names. Emptied whenever a type
// registers, so that one met before its registration is found after it.
std::unordered_map<const std::type_info*, const ComponentRegistry::Entry*>& Answered() {
    static std::unordered_map<const std::type_info*, const ComponentRegistry::Entry*> answered;
    return answered;
}
}  // namespace

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Insert(std::type_index type, Entry entry) {
    if (byName_.count(entry.name) || byType_.count(type)) {
        // Runs during static initialisation, before any log sink exists.
        std::fprintf(stderr, "component '%s' is registered twice\n", entry.name.c_str());
        std::abort();
    }
    byName_.emplace(entry.name, type);
    byType_.emplace(type, std::move(entry));
    if (this == &Get()) Answered().clear();
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &byType_.at(it->second);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const Component& component) const {
    const std::type_info& type = typeid(component);
    auto* answered = this == &Get() ? &Answered() : nullptr;
    if (answered)
        if (auto known = answered->find(&type); known != answered->end()) return known->second;
    auto it = byType_.find(std::type_index(type));
    const Entry* entry = it == byType_.end() ? nullptr : &it->second;
    if (answered) answered->emplace(&type, entry);
    return entry;
}

}  // namespace engine
