// The composition root: one component that lives for the whole run, creates every manager of the
// manager table as a child node, finds any of them by its exact type, drives their start-up, and
// rebuilds the per-battle managers on every scene load. A second root destroys itself.
//
//     if (auto server = Managers::Find<ServerManager>()) server->...
//
// Lookups hand out checked handles: a manager torn down with a scene reads as nothing afterwards,
// so callers may keep the handle.
#pragma once
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/managers/i_base_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace cb {

class Managers : public engine::Component {
public:
    static constexpr std::string_view TitleLoadingMessageEventPrefix = "TitleLoadingMessage:";
    static constexpr std::string_view kNodeName = "Managers";
    static constexpr std::string_view kTitleSceneName = "TitleScene";
    static constexpr int kTitleSceneSetUpDelayMs = 100;
    static constexpr int kOtherSceneRedirectDelayMs = 1000;
    static constexpr std::string_view kInitFailureFallbackMessage =
        "Failed to initialize essential system.\n\nRetry?";

    // The live root, or null before it exists and after it is destroyed.
    static Managers* Instance();

    // The manager registered under exactly type T, or nothing; never creates, logs or throws.
    template <class T>
    engine::Ref<T> GetManager() const {
        IBaseManager* found = Lookup(std::type_index(typeid(T)));
        return engine::Ref<T>(found ? dynamic_cast<T*>(found) : nullptr);
    }
    // The same through the live root; nothing when there is none. Combat asks for managers many
    // times a hit, so each type keeps its answer (a handle, already cast) until a manager comes or
    // goes or the root changes; a manager destroyed meanwhile reads as nothing through its handle.
    template <class T>
    static engine::Ref<T> Find() {
        Managers* root = Instance();
        if (!root) return engine::Ref<T>();
        static Known<T> known;
        if (known.stamp != s_registryStamp) known = {s_registryStamp, root->GetManager<T>()};
        return known.manager;
    }
    // The first manager, in registry order, that implements the interface I, or null; the pointer
    // is for the length of one call. The foundation asks a feature above it through an interface
    // of its own (core/features/) that the feature's manager implements, so it names no feature.
    // Kept per interface like Find.
    template <class I>
    static I* FindAs() {
        Managers* root = Instance();
        if (!root) return nullptr;
        static KnownAs<I> known;
        if (known.stamp != s_registryStamp) {
            known = root->FirstAs<I>();
            known.stamp = s_registryStamp;
        }
        return known.manager ? known.as : nullptr;
    }
    template <class I>
    I* GetManagerAs() const {
        KnownAs<I> found = FirstAs<I>();
        return found.manager ? found.as : nullptr;
    }
    // Moves whenever a manager comes or goes or a root becomes or stops being the live one: while
    // it stands, Find gives each type the handle it gave before.
    static uint64_t RegistryStamp() { return s_registryStamp; }
    // Every registered manager that is a T (a class or an interface), in registry order. Valid
    // until managers are added or removed.
    template <class T>
    std::vector<T*> GetManagers() const {
        std::vector<T*> found;
        for (const Entry& entry : _managers)
            if (entry.component)
                if (T* t = dynamic_cast<T*>(entry.manager)) found.push_back(t);
        return found;
    }
    template <class T>
    bool HasManager() const {
        return Lookup(std::type_index(typeid(T))) != nullptr;
    }
    // The manager created from the row of that name (the class name), or null.
    IBaseManager* FindByName(std::string_view name) const;

    // The first registration of a type wins.
    void RegisterManager(IBaseManager* manager, std::string_view name);
    // Creates and registers a manager of type T on a new child node, unless one is registered;
    // starts its initialisation when asked to.
    template <class T>
    T* CreateManager(int32_t priority, bool autoInitialize) {
        if (auto existing = GetManager<T>()) return existing.Get();
        T* manager = AddManagerNode(ShortTypeName(typeid(T).name()))->template AddComponent<T>();
        manager->ConfigureManager(priority, autoInitialize);
        RegisterManager(manager, ShortTypeName(typeid(T).name()));
        SortManagersByPriority();
        if (autoInitialize) StartInitialization(manager);
        return manager;
    }
    template <class T>
    void CreateSceneManager(int32_t priority, std::string_view /*logText*/) {
        if (!HasManager<T>()) CreateManager<T>(priority, true);
    }
    // Creates the manager of a row, unless its type is registered already. A row whose class is not
    // built creates nothing.
    void CreateAndRegisterManager(const ManagerDefinition& row);
    void SortManagersByPriority();

    // Every registered manager by ascending priority (row order within a priority).
    const std::vector<IBaseManager*>& SortedManagers() const { return _sortedManagers; }
    const std::vector<ManagerDefinition>& Definitions() const;

    // Tests build a root over a table of their own; set before the root's node is made.
    static void UseDefinitionsForNextRoot(const std::vector<ManagerDefinition>* rows);

    // Removes a manager from the registry and the ordered list and destroys its node (at the end of
    // the frame). For the per-battle teardown.
    void RemoveManager(IBaseManager* manager);

    // Sets up the managers of the scene just loaded; returns at once.
    void InitializeSceneSpecificManagers(std::string sceneName);
    // Tears the per-battle managers down; as often as wanted.
    void ForceCleanupGameplayManagers();
    // The rewarded adverts start on the first entry into the lobby or a battle.
    engine::Task<> InitializeRewardedAdsOnFirstEntryAsync();
    void HandleSceneLoadCompleted(const std::string& sceneName);

private:
    template <class T>
    struct Known {
        uint64_t stamp = 0;  // never a stamp of the registry's
        engine::Ref<T> manager;
    };
    template <class I>
    struct KnownAs {
        uint64_t stamp = 0;
        engine::Ref<engine::Component> manager;  // reads dead once the manager is destroyed
        I* as = nullptr;
    };
    template <class I>
    KnownAs<I> FirstAs() const {
        for (const Entry& entry : _managers)
            if (entry.component)
                if (I* as = dynamic_cast<I*>(entry.manager)) return {0, entry.component, as};
        return {};
    }
    // Moves on whenever any root's registry changes or a root becomes or stops being the live one.
    static uint64_t s_registryStamp;
    static void RegistryChanged() { ++s_registryStamp; }

    struct Entry {
        std::type_index type;
        std::string name;
        IBaseManager* manager;
        engine::Ref<engine::Component> component;  // reads dead once the manager is destroyed
    };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnLowMemory() override;

    IBaseManager* Lookup(std::type_index type) const;
    size_t PlaceOf(std::type_index type) const;
    engine::Node* AddManagerNode(std::string_view name);
    void StartInitialization(IBaseManager* manager);
    static IBaseManager* AsManager(const engine::Ref<engine::Component>& component);
    static std::string ShortTypeName(const char* mangled);

    // The start-up (managers_startup.cpp).
    engine::Task<> RunStartupAsync();
    engine::Task<int> InitializeAllManagersAsync();
    // The steps of one priority group; each is false when the run stops there (quit or
    // maintenance). The non-essential members start side by side with the essential ones.
    engine::Task<bool> InitializeGroupAsync(std::vector<engine::Ref<engine::Component>> groupManagers);
    // Every essential member initialised, the failed ones retried through the popup one by one.
    engine::Task<bool> InitializeEssentialManagersAsync(
        std::vector<engine::Ref<engine::Component>> essential);
    // The early starts, the maintenance stop and the wallet check of an initialised group.
    engine::Task<bool> RunGroupChecksAsync(std::vector<engine::Ref<engine::Component>> essential);
    engine::Task<bool> TryInitializeWithAutoRetryAsync(engine::Ref<engine::Component> manager);
    engine::Task<> SafeInitializeNonEssentialAsync(engine::Ref<engine::Component> manager);
    engine::Task<bool> RetryEssentialManagerWithPopupAsync(engine::Ref<engine::Component> manager);
    engine::Task<bool> ShowEssentialManagerInitFailurePopupAsync(std::string managerName);
    engine::Task<> EnsureProperStartScene();
    engine::Task<> ShowMaintenancePopupAsync(std::string message);
    // True when the wallet holds the server's data (or the account is new); false quits.
    engine::Task<bool> EnsureCurrencyServerDataAppliedAsync(engine::Ref<engine::Component> playerData);
    // Restores the language the player chose last; started with the root, never awaited.
    engine::Task<> LoadSavedLanguageAsync();
    // Starts the long loads that later groups need and checks the stops; true ends the run.
    engine::Task<bool> RunEarlyStartsAsync(engine::Ref<engine::Component> member);
    bool IsEssential(const IBaseManager* manager) const;
    std::string NameOf(const IBaseManager* manager) const;
    void TearDownAll();
    void SubscribeToSceneEvents();
    void UnsubscribeFromSceneEvents();
    void CleanupSceneSpecificManagers();
    bool IsSceneSetUpThisFrame(const std::string& sceneName) const;
    void CleanupGameplayManagers();
    engine::Task<> InitializeSceneAsync(std::string sceneName);
    // Low memory: trims the pools, then lets the engine drop assets nothing uses.
    engine::Task<> ReleaseMemoryAsync();

    const std::vector<ManagerDefinition>* _definitions = nullptr;
    std::vector<Entry> _managers;
    // Each type's place in _managers (or kAbsent) by the address of its name, forgotten whenever
    // a manager comes or goes.
    static constexpr size_t kAbsent = ~size_t{0};
    mutable std::unordered_map<const char*, size_t> _places;
    std::vector<IBaseManager*> _sortedManagers;
    bool _isLiveRoot = false;
    uint64_t _sceneLoadListener = 0;
    std::string _lastSceneSetUp;
    uint64_t _lastSceneSetUpFrame = 0;
};

}  // namespace cb
