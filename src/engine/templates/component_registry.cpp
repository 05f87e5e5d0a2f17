#include "engine/templates/component_registry.h"

#include <cstdio>
#include <cstdlib>

#include "engine/scene/component.h"

namespace engine {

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
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &byType_.at(it->second);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const Component& component) const {
    auto it = byType_.find(std::type_index(typeid(component)));
    return it == byType_.end() ? nullptr : &it->second;
}

}  // namespace engine
