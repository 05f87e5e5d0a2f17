/*
 * Maps tag names to their setup and to the tag whose styles they share, filled by static
 * registrations and read by lookups.
 */
#include "engine/templates/tag_registry.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

TagRegistry& TagRegistry::Get() {
    // Made on first use, so registrations in other files can run in whatever order static
    // initialisation takes.
    static TagRegistry registry;
    return registry;
}

void TagRegistry::Add(std::string name, Setup setup, std::string stylesOf) {
    if (!tags_.emplace(name, Tag{std::move(setup), std::move(stylesOf)}).second) {
        // Runs during static initialisation, before any log sink exists.
        std::fprintf(stderr, "template tag '%s' is registered twice\n", name.c_str());
        std::abort();
    }
}

const TagRegistry::Setup* TagRegistry::Find(std::string_view name) const {
    auto it = tags_.find(name);
    return it == tags_.end() ? nullptr : &it->second.setup;
}

std::string_view TagRegistry::StylesOf(std::string_view name) const {
    auto it = tags_.find(name);
    return it == tags_.end() ? std::string_view{} : std::string_view{it->second.stylesOf};
}

}  // namespace engine
