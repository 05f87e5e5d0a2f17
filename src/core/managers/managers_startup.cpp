// The root's start-up run: groups, retries, early starts, progress, maintenance and the first
// scene's set-up.
#include <map>

#include "core/data/balance_data_manager.h"
#include "core/data/remote_config_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/managers/startup_run.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/app/app.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "server/server_manager.h"

namespace cb {
namespace {

enum StartupResult { kCompleted = 0, kStopped = 1 };

std::string ErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

void DispatchTitleLoadingStatus(std::string_view key) {
    if (key.empty()) return;
    EventManager::DispatchText(GameEventType::SystemEvent,
                               std::string(Managers::TitleLoadingMessageEventPrefix) + std::string(key));
}

void QuitApplication() {
    engine::Log::Info("quitting on request");
    if (engine::App* app = engine::App::Current()) app->Quit();
}

IBaseManager* Managers::AsManager(const engine::Ref<engine::Component>& component) {
    return component ? dynamic_cast<IBaseManager*>(component.Get()) : nullptr;
}

std::string Managers::NameOf(const IBaseManager* manager) const {
    for (const Entry& entry : _registry)
        if (entry.manager == manager) return entry.name;
    return {};
}

bool Managers::IsEssential(const IBaseManager* manager) const {
    std::type_index type(typeid(*manager));
    for (const ManagerDefinition& row : Definitions())
        if (row.Binding && row.Binding->type == type) return row.Essential;
    return false;
}

engine::Task<> Managers::RunStartupAsync() {
    co_await InitializeAllManagersAsync();
    co_await EnsureProperStartScene();
}

engine::Task<int> Managers::InitializeAllManagersAsync() {
    const std::vector<IBaseManager*> snapshot = _sortedManagers;
    int totalCount = 0;
    for (IBaseManager* manager : snapshot)
        if (manager->AutoInitialize()) ++totalCount;
    int initializedCount = 0;
    size_t thresholdIndex = 0;

    // Groups by priority, members in snapshot order.
    std::map<int32_t, std::vector<engine::Ref<engine::Component>>> groups;
    for (IBaseManager* manager : snapshot)
        if (manager->AutoInitialize())
            groups[manager->InitializePriority()].push_back(
                engine::Ref<engine::Component>(&manager->ManagerComponent()));

    for (auto& [priority, members] : groups) {
        std::vector<engine::Ref<engine::Component>> essential;
        std::vector<engine::Task<>> nonEssential;
        for (const auto& member : members) {
            IBaseManager* manager = AsManager(member);
            if (!manager) continue;
            if (IsEssential(manager))
                essential.push_back(member);
            else
                nonEssential.push_back(SafeInitializeNonEssentialAsync(member));
        }
        engine::Task<> nonEssentialDone = engine::WhenAll(std::move(nonEssential));

        std::vector<engine::Task<bool>> attempts;
        for (const auto& member : essential) attempts.push_back(TryInitializeWithAutoRetryAsync(member));
        std::vector<bool> results = co_await engine::WhenAll(std::move(attempts));

        for (size_t i = 0; i < results.size(); ++i) {
            if (results[i]) continue;
            // Failed members are offered one after the other.
            if (!co_await RetryEssentialManagerWithPopupAsync(essential[i])) {
                QuitApplication();
                co_return kStopped;
            }
        }

        for (const auto& member : essential) {
            IBaseManager* manager = AsManager(member);
            if (!manager) continue;
            if (co_await RunEarlyStartsAsync(member)) co_return kStopped;
        }
        co_await nonEssentialDone;

        initializedCount += static_cast<int>(members.size());
        if (totalCount >= 1) {
            while (thresholdIndex < kTitleLoadingThresholds.size() &&
                   static_cast<float>(initializedCount) / static_cast<float>(totalCount) >=
                       kTitleLoadingThresholds[thresholdIndex].fraction) {
                DispatchTitleLoadingStatus(kTitleLoadingThresholds[thresholdIndex].key);
                ++thresholdIndex;
            }
        }
    }
    EventManager::DispatchText(GameEventType::SystemEvent, std::string(kManagersInitializedMessage));
    InitializeSceneSpecificManagers(engine::Scenes::Active().Name());
    co_return kCompleted;
}

engine::Task<bool> Managers::TryInitializeWithAutoRetryAsync(engine::Ref<engine::Component> member) {
    for (int attempt = 1; attempt <= kInitAttempts; ++attempt) {
        IBaseManager* manager = AsManager(member);
        if (!manager) co_return false;
        std::exception_ptr failure;
        try {
            co_await manager->InitializeAsync();
            co_return true;
        } catch (...) {
            failure = std::current_exception();
        }
        engine::Log::Warn("{}: initialisation attempt {} failed: {}", NameOf(manager), attempt,
                          ErrorText(failure));
        if (attempt < kInitAttempts) co_await engine::DelayMs(kInitRetryDelayMs);
    }
    co_return false;
}

engine::Task<> Managers::SafeInitializeNonEssentialAsync(engine::Ref<engine::Component> member) {
    IBaseManager* manager = AsManager(member);
    if (!manager) co_return;
    std::exception_ptr failure;
    try {
        co_await manager->InitializeAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) engine::Log::Warn("{}: initialisation failed: {}", NameOf(manager), ErrorText(failure));
}

engine::Task<bool> Managers::RetryEssentialManagerWithPopupAsync(engine::Ref<engine::Component> member) {
    const std::string name = NameOf(AsManager(member));
    while (true) {
        if (!co_await ShowEssentialManagerInitFailurePopupAsync(name)) co_return false;
        if (co_await TryInitializeWithAutoRetryAsync(member)) co_return true;
    }
}

engine::Task<bool> Managers::ShowEssentialManagerInitFailurePopupAsync(std::string managerName) {
    // Without a screen manager there is nobody to ask: the caller quits.
    if (!FindByName("UIManager")) co_return false;
    co_return false;
}

engine::Task<bool> Managers::RunEarlyStartsAsync(engine::Ref<engine::Component> member) {
    IBaseManager* manager = AsManager(member);
    if (!manager) co_return false;
    // The long loads start with the group that makes them possible; their owners later wait for
    // the same work instead of starting it again.
    if (dynamic_cast<ServerManager*>(manager)) {
        if (auto balance = GetManager<BalanceDataManager>()) balance->PreWarmBalanceSync();
        if (auto clock = GetManager<ServerTimeManager>()) clock->PreWarmTimeSync();
    }
    if (auto* config = dynamic_cast<RemoteConfigManager*>(manager); config && config->IsMaintenance()) {
        co_await ShowMaintenancePopupAsync(config->MaintenanceMessage());
        co_return true;
    }
    co_return false;
}

engine::Task<> Managers::ShowMaintenancePopupAsync(std::string message) {
    if (!FindByName("UIManager") || !FindByName("ResourceManager")) co_return;
    engine::Log::Info("maintenance: {}", LocalizationManager::GetLocalizedText(message));
}

engine::Task<> Managers::EnsureProperStartScene() {
    const std::string scene = engine::Scenes::Active().Name();
    if (scene == kTitleSceneName) {
        co_await engine::DelayMs(kTitleSceneSetUpDelayMs);
        InitializeSceneSpecificManagers(std::string(kTitleSceneName));
        co_return;
    }
    if (!FindByName("SceneManager")) co_return;
    co_await engine::DelayMs(kOtherSceneRedirectDelayMs);
}

}  // namespace cb
