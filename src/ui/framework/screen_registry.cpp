#include "ui/framework/screen_registry.h"

#include <map>
#include <set>

#include "engine/log/log.h"
#include "ui/framework/ui_manager.h"

namespace cb {
namespace {

struct Tables {
    std::map<std::type_index, ScreenRegistry::Entry> byType;
    std::map<std::string, std::type_index, std::less<>> byName;
};

Tables& Registry() {
    static Tables tables;
    return tables;
}

}  // namespace

void ScreenRegistry::Add(Entry entry) {
    Tables& t = Registry();
    t.byName.insert_or_assign(entry.name, entry.type);
    t.byType.insert_or_assign(entry.type, std::move(entry));
}

const ScreenRegistry::Entry* ScreenRegistry::Find(std::type_index type) {
    auto it = Registry().byType.find(type);
    return it == Registry().byType.end() ? nullptr : &it->second;
}

const ScreenRegistry::Entry* ScreenRegistry::FindByName(std::string_view name) {
    auto it = Registry().byName.find(name);
    return it == Registry().byName.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ScreenRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, type] : Registry().byName) names.push_back(name);
    return names;
}

UIBase* ScreenRegistry::ShowByName(std::string_view name, const UIParams& params) {
    auto ui = UIManager::Find();
    const Entry* entry = FindByName(name);
    if (!entry) {
        // The buttons of features still to come name their screens already: they open nothing,
        // and say so once a name in the debug log.
        static std::set<std::string, std::less<>> noted;
        if (noted.emplace(name).second) engine::Log::Debug("screen {} is not built yet", name);
        return nullptr;
    }
    return ui ? entry->show(*ui, params) : nullptr;
}

}  // namespace cb
