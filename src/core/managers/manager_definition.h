// One row of the manager table: which manager, its initialisation priority, its category and
// whether it initialises at launch. The table names every manager of the game in a fixed order
// (the order of creation); each feature binds its class to its row from its own file:
//
//     static const cb::ManagerRegistration<ServerManager> kServerManagerRow("ServerManager");
//
// A row whose class is not built yet stays in the table unbound, and the root creates nothing for
// it, so every lookup of that manager finds nothing. A manager that the table does not name can
// bring a row of its own (appended after the fixed rows).
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/managers/i_base_manager.h"
#include "engine/scene/node.h"

namespace cb {

// How the root makes a bound manager: a component of the class, added to the given node.
struct ManagerBinding {
    std::type_index type;
    IBaseManager* (*create)(engine::Node* node);
};

struct ManagerDefinition {
    std::string_view Name;  // the manager's class name; also the name of its node
    int32_t Priority = 0;
    std::string_view Category;  // "System", "Lobby" or "Gameplay"; descriptive only
    bool AutoInitialize = true;
    // A failed initialisation is retried and then offered on a Retry/Exit popup.
    bool Essential = true;
    const ManagerBinding* Binding = nullptr;  // null while the class is not built

    std::optional<std::type_index> ManagerType() const {
        if (!Binding) return std::nullopt;
        return Binding->type;
    }
};

namespace detail {
void BindManagerRow(std::string_view name, const ManagerBinding* binding);
void AddManagerRow(const ManagerDefinition& row);
}  // namespace detail

// The rows of the table, bound to their classes; built once, on first use.
const std::vector<ManagerDefinition>& MANAGER_DEFINITIONS();
// The row of a name, or null.
const ManagerDefinition* FindManagerDefinition(std::string_view name);

template <class T>
struct ManagerRegistration {
    static_assert(std::is_base_of_v<IBaseManager, T>, "a manager implements IBaseManager");

    // Binds T to its row of the fixed table.
    explicit ManagerRegistration(std::string_view rowName) { detail::BindManagerRow(rowName, &kBinding); }
    // A row of T's own, for a manager that the fixed table does not name.
    ManagerRegistration(std::string_view name, int32_t priority, std::string_view category,
                        bool autoInitialize) {
        detail::AddManagerRow({name, priority, category, autoInitialize, true, &kBinding});
    }

private:
    static IBaseManager* Create(engine::Node* node) { return node->AddComponent<T>(); }
    static inline const ManagerBinding kBinding{std::type_index(typeid(T)), &Create};
};

}  // namespace cb
