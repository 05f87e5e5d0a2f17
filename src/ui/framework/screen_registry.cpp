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

namespace {
// The buttons of features still to come name their screens already: they open nothing, and say
// so once a name in the debug log.
const ScreenRegistry::Entry* FindOrNote(std::string_view name) {
    const ScreenRegistry::Entry* entry = ScreenRegistry::FindByName(name);
    static std::set<std::string, std::less<>> noted;
    if (!entry && noted.emplace(name).second) engine::Log::Debug("screen {} is not built yet", name);
    return entry;
}
}  // namespace

UIBase* ScreenRegistry::ShowByName(std::string_view name, const UIParams& params) {
    auto ui = UIManager::Find();
    const Entry* entry = FindOrNote(name);
    return entry && ui ? entry->show(*ui, params) : nullptr;
}

engine::Task<engine::Ref<UIBase>> ScreenRegistry::ShowByNameAsync(std::string name, UIParams params) {
    auto ui = UIManager::Find();
    const Entry* entry = FindOrNote(name);
    if (!entry || !ui) co_return nullptr;
    co_return co_await ui->ShowScreenAsync(entry->type, std::move(params));
}

}  // namespace cb
