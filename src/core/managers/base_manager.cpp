/*
 * Gives managers a default life cycle: the root's settings are stored, initialisation marks the
 * manager and calls a hook, and Cleanup clears the mark, so that a later initialisation runs the
 * hook again. Destruction goes through the same virtual Cleanup, which must therefore bear a
 * second call.
 */
#include "core/managers/base_manager.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace cb {

void BaseManager::ConfigureManager(int32_t priority, bool autoInitialize) {
    _initializePriority = priority;
    _autoInitialize = autoInitialize;
}

engine::Task<> BaseManager::InitializeAsync() {
    if (_isInitialized) co_return;
    co_await engine::Task<>::Completed();
    // Set before the hook runs, so that code in OnInitialized already finds the manager
    // initialised.
    _isInitialized = true;
    OnInitialized();
}

void BaseManager::Cleanup() { _isInitialized = false; }

bool BaseManager::IsReady() const {
    const engine::Node* node = GetNode();
    return !IsDestroyed() && !IsDestroyPending() && node && !node->IsDestroyed() && _isInitialized &&
           node->ActiveInHierarchy();
}

std::string BaseManager::GetManagerInfo() const {
    const engine::Node* node = GetNode();
    bool active = node && !node->IsDestroyed() && node->ActiveInHierarchy();
    return fmt::format("{} (initialized: {}, priority: {}, auto: {}, active: {})", Type().Name(),
                       _isInitialized, _initializePriority, _autoInitialize, active);
}

void BaseManager::OnDestroy() {
    // A std::exception from a derived Cleanup is logged here and does not leave the destruction
    // callback.
    try {
        Cleanup();
    } catch (const std::exception& error) {
        engine::Log::Warn("{}: clean-up on destruction failed: {}", Type().Name(), error.what());
    }
}

}  // namespace cb
