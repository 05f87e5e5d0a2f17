/*
 * Keeps two tables, name to type and type to entry, so a lookup by name ends in the by-type table.
 * The opening functions need both an entry and the screen manager, and give null when either is
 * absent.
 */
#include "ui/framework/screen_registry.h"

#include <map>

#include "ui/framework/coming_soon.h"
#include "ui/framework/ui_manager.h"

namespace cb {
namespace {

struct Tables {
    std::map<std::type_index, ScreenRegistry::Entry> byType;
    std::map<std::string, std::type_index, std::less<>> byName;
};

// Built on first use, so screens registering during static initialisation find the tables ready
// whatever the order of their .cpp files.
Tables& Registry() {
    static Tables tables;
    return tables;
}

}  // namespace

void ScreenRegistry::Add(Entry entry) {
    Tables& t = Registry();
    // Comes first because the next line moves the entry, name included, into the other table.
    t.byName.insert_or_assign(entry.name, entry.type);
    t.byType.insert_or_assign(entry.type, std::move(entry));
}

const ScreenRegistry::Entry* ScreenRegistry::Find(std::type_index type) {
    auto it = Registry().byType.find(type);
    // The pointer survives later additions, since map nodes don't move; adding the same type again
    // overwrites the entry in place.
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
    const Entry* entry = FindByName(name);
    if (!entry) {
        // A button of a feature still to come names its screen already, and says so until the
        // screen is registered.
        ComingSoon::Say("screen " + std::string(name));
        return nullptr;
    }
    auto ui = UIManager::Find();
    return ui ? entry->show(*ui, params) : nullptr;
}

UIBase* ScreenRegistry::ShowIfBuilt(std::string_view name, const UIParams& params) {
    auto ui = UIManager::Find();
    const Entry* entry = FindByName(name);
    return entry && ui ? entry->show(*ui, params) : nullptr;
}

// Takes its arguments by value because the coroutine can outlive the caller's own.
engine::Task<engine::Ref<UIBase>> ScreenRegistry::ShowByNameAsync(std::string name, UIParams params) {
    auto ui = UIManager::Find();
    const Entry* entry = FindByName(name);
    if (!entry || !ui) co_return nullptr;
    co_return co_await ui->ShowScreenAsync(entry->type, std::move(params));
}

}  // namespace cb
