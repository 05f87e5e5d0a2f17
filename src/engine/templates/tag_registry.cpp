#include "engine/templates/tag_registry.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

TagRegistry& TagRegistry::Get() {
    static TagRegistry registry;
    return registry;
}

void TagRegistry::Add(std::string name, Setup setup) {
    if (!tags_.emplace(name, std::move(setup)).second) {
        // Runs during static initialisation, before any log sink exists.
        std::fprintf(stderr, "template tag '%s' is registered twice\n", name.c_str());
        std::abort();
    }
}

const TagRegistry::Setup* TagRegistry::Find(std::string_view name) const {
    auto it = tags_.find(name);
    return it == tags_.end() ? nullptr : &it->second;
}

}  // namespace engine
