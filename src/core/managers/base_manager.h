// The base of nearly every manager: holds the priority and auto-initialise flag the root gives it,
// tracks whether it is initialised, and cleans up when its node is destroyed. Overrides of
// InitializeAsync do their loading and end with `co_await BaseManager::InitializeAsync();`;
// overrides of Cleanup release and end with `BaseManager::Cleanup();`.
#pragma once
#include <string>

#include "core/managers/i_base_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/component.h"

namespace cb {

class BaseManager : public engine::Component, public IBaseManager {
public:
    static constexpr int32_t kDefaultPriority = 100;

    int32_t InitializePriority() const final { return _initializePriority; }
    bool AutoInitialize() const final { return _autoInitialize; }
    void SetInitializePriority(int32_t priority) { _initializePriority = priority; }
    void SetAutoInitialize(bool autoInitialize) { _autoInitialize = autoInitialize; }
    void ConfigureManager(int32_t priority, bool autoInitialize) final;
    bool IsInitialized() const final { return _isInitialized; }

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Alive, on a node that is active in the hierarchy, and initialised: the check of managers
    // that may have gone with a scene or not be set up yet.
    bool IsReady() const;
    // "TypeName (initialized: true, priority: 170, auto: true, active: true)", for logs.
    std::string GetManagerInfo() const;

    engine::Component& ManagerComponent() final { return *this; }

    // The registered manager of exactly type T, or nothing when the root or the manager is absent.
    template <class T>
    static engine::Ref<T> GetManager() {
        return Managers::Find<T>();
    }
    // The manager that implements the interface I (core/features/), or null; for one call.
    template <class I>
    static I* GetManagerAs() {
        return Managers::FindAs<I>();
    }

protected:
    // Runs once at the end of each successful default initialisation.
    virtual void OnInitialized() {}
    // The node is being destroyed: a last clean-up.
    void OnDestroy() override;

private:
    bool _autoInitialize = true;
    int32_t _initializePriority = kDefaultPriority;
    bool _isInitialized = false;
};

}  // namespace cb
