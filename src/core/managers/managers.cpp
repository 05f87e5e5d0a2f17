/*
 * Runs the one live root: Awake claims the global instance, creates a component on a child node
 * for each bound row and sorts the managers by priority, and Start then launches the start-up.
 * Lookups remember each type's position in the list of entries, so registering, removing and
 * tearing down must clear those positions and call RegistryChanged. On destruction the managers
 * are cleaned up in reverse order before the instance is given up.
 */
#include "core/managers/managers.h"

#include "core/managers/device_settings.h"
#include "engine/app/reset_registry.h"
#include "engine/log/log.h"
#include "engine/object/type_name.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/values/stable_sort.h"

namespace cb {
namespace {

engine::Resettable<engine::Ref<Managers>> s_instance("composition root");
// Serves one root only: Awake takes the pointer and clears it. The root keeps the pointer without
// copying the rows, so they must outlive it.
const std::vector<ManagerDefinition>* s_nextDefinitions = nullptr;
// Tweens and sequences that may run at once without the running list growing mid-play.
constexpr int kTweenCapacity = 2500;
constexpr int kSequenceCapacity = 300;

}  // namespace

REGISTER_COMPONENT(Managers);

uint64_t Managers::s_registryStamp = 1;

Managers* Managers::Instance() { return s_instance->Get(); }

void Managers::UseDefinitionsForNextRoot(const std::vector<ManagerDefinition>* rows) {
    s_nextDefinitions = rows;
}

const std::vector<ManagerDefinition>& Managers::Definitions() const {
    return _definitions ? *_definitions : MANAGER_DEFINITIONS();
}

void Managers::Awake() {
    if (Managers* live = Instance(); live && live != this) {
        // One root per run: a root that arrives with a later scene leaves at once.
        GetNode()->Destroy();
        return;
    }
    // Set only after the early return, so that Start and OnDestroy of a refused root do nothing to
    // the live one.
    _isLiveRoot = true;
    *s_instance = engine::Ref<Managers>(this);
    RegistryChanged();
    _definitions = std::exchange(s_nextDefinitions, nullptr);
    GetNode()->KeepAcrossScenes();
    ApplyDeviceSettings();
    LoadSavedLanguageAsync().Forget();
    engine::Tweens::SetCapacity(kTweenCapacity, kSequenceCapacity);

    for (const ManagerDefinition& row : Definitions()) {
        // Caught for each row, so one manager that cannot be created does not stop the rest.
        try {
            CreateAndRegisterManager(row);
        } catch (const std::exception& error) {
            engine::Log::Error("manager {} could not be created: {}", row.Name, error.what());
        }
    }
    // Needed because rows are created in table order. RegisterManager only appends, so a manager
    // registered after this stays last until the next sort.
    SortManagersByPriority();
}

void Managers::Start() {
    if (!_isLiveRoot) return;
    RunStartupAsync().Forget();
}

engine::Node* Managers::AddManagerNode(std::string_view name) {
    return GetNode()->AddChild(std::string(name));
}

void Managers::CreateAndRegisterManager(const ManagerDefinition& row) {
    if (!row.Binding) return;  // not built yet: every lookup finds nothing
    if (Lookup(row.Binding->type)) return;
    IBaseManager* manager = row.Binding->create(AddManagerNode(row.Name));
    // Comes before the registration, so that the list to be sorted holds managers with their final
    // priority.
    manager->ConfigureManager(row.Priority, row.AutoInitialize);
    RegisterManager(manager, row.Name);
}

void Managers::RegisterManager(IBaseManager* manager, std::string_view name) {
    if (!manager) return;
    // Takes the class of the object itself and not the interface; Lookup matches exactly this
    // class.
    std::type_index type(typeid(*manager));
    if (Lookup(type)) return;
    engine::Component& component = manager->ManagerComponent();
    _managers.push_back({type, std::string(name), manager, engine::Ref<engine::Component>(&component)});
    // The type may have been looked up before and remembered as absent, which would hide the new
    // manager.
    _places.clear();
    RegistryChanged();
    _sortedManagers.push_back(manager);
}

void Managers::RemoveManager(IBaseManager* manager) {
    auto entry = std::find_if(_managers.begin(), _managers.end(),
                              [&](const Entry& e) { return e.manager == manager; });
    if (entry == _managers.end()) return;
    // Copied out because the erase below invalidates the iterator.
    engine::Ref<engine::Component> component = entry->component;
    std::type_index type = entry->type;
    _managers.erase(entry);
    // The erase moves later entries down: after removing position 5, a remembered 6 would name the
    // wrong entry.
    _places.clear();
    RegistryChanged();
    // Reads each object's type through its pointer, so it runs before the node is destroyed.
    std::erase_if(_sortedManagers, [&](IBaseManager* m) { return std::type_index(typeid(*m)) == type; });
    if (component && component->GetNode() && !component->GetNode()->IsDestroyed())
        component->GetNode()->Destroy();
}

void Managers::SortManagersByPriority() {
    engine::StableSort(_sortedManagers, [](const IBaseManager* a, const IBaseManager* b) {
        return a->InitializePriority() < b->InitializePriority();
    });
}

// Combat looks managers up many times a hit, some of them managers that this battle does not have,
// whose search compared the type's name with every manager's: each type's answer is remembered.
IBaseManager* Managers::Lookup(std::type_index type) const {
    auto known = _places.find(type.name());
    // An absent type is stored as well, so asking for it again skips both searches.
    if (known == _places.end()) known = _places.emplace(type.name(), PlaceOf(type)).first;
    if (known->second == kAbsent) return nullptr;
    const Entry& entry = _managers[known->second];
    // An entry can remain after its component has gone; the reference is then empty and the answer
    // is null.
    return entry.component ? entry.manager : nullptr;
}

// Comparing two type names can mean comparing their texts: the type's own name, met first, is
// found by its address.
size_t Managers::PlaceOf(std::type_index type) const {
    for (size_t i = 0; i < _managers.size(); ++i)
        if (_managers[i].type.name() == type.name()) return i;
    // For a type whose name is stored at more than one address, as can happen across shared
    // libraries.
    for (size_t i = 0; i < _managers.size(); ++i)
        if (_managers[i].type == type) return i;
    return kAbsent;
}

IBaseManager* Managers::FindByName(std::string_view name) const {
    for (const Entry& entry : _managers)
        if (entry.name == name) return entry.component ? entry.manager : nullptr;
    return nullptr;
}

void Managers::StartInitialization(IBaseManager* manager) { manager->InitializeAsync().Forget(); }

std::string Managers::ShortTypeName(const char* mangled) { return engine::ShortTypeName(mangled); }

void Managers::OnApplicationPause(bool paused) {
    if (!paused) ApplyDeviceSettings();
}

void Managers::OnApplicationFocus(bool focused) {
    if (focused) ApplyDeviceSettings();
}

void Managers::OnDestroy() {
    if (!_isLiveRoot || Instance() != this) return;
    UnsubscribeFromSceneEvents();
    // Done while Instance still returns this root, so that a Cleanup can look up other managers.
    TearDownAll();
    s_instance->Reset();
    RegistryChanged();
}

void Managers::TearDownAll() {
    // A copy, so that a Cleanup which removes a manager cannot upset the loop. In reverse order
    // IAPManager (364) lets go long before ResourceManager (100).
    std::vector<IBaseManager*> reversed(_sortedManagers.rbegin(), _sortedManagers.rend());
    for (IBaseManager* manager : reversed) {
        // Searched for again because an earlier Cleanup may have removed it; the pointer is used
        // only once its entry and component are found alive.
        auto entry = std::find_if(_managers.begin(), _managers.end(),
                                  [&](const Entry& e) { return e.manager == manager; });
        if (entry == _managers.end() || !entry->component) continue;
        try {
            manager->Cleanup();
        } catch (const std::exception& error) {
            engine::Log::Warn("{}: clean-up failed: {}", entry->name, error.what());
        }
    }
    _managers.clear();
    _places.clear();
    RegistryChanged();
    _sortedManagers.clear();
}

}  // namespace cb
