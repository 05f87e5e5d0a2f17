// The root's start-up run: groups, retries, early starts, progress, maintenance and the first
// scene's set-up.
#include <map>

#include "core/data/balance_data_manager.h"
#include "core/data/remote_config_manager.h"
#include "core/events/event_manager.h"
#include "core/features/membership_benefits.h"
#include "core/features/scene_loads.h"
#include "core/managers/managers.h"
#include "core/managers/startup_faults.h"
#include "core/managers/startup_run.h"
#include "core/text/localization_library.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/app/app.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "server/server_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/confirm_popup_ui.h"

namespace cb {
namespace {

// How the start-up run ended: kStopped as soon as one priority group reports false, which leaves
// the later groups unstarted, and kCompleted after the last group.
enum StartupResult { kCompleted = 0, kStopped = 1 };

// The type behind an exception_ptr can only be learnt by throwing it again. The pointer must not
// be null; callers pass one they have just captured. Anything not derived from std::exception has
// no text to offer and reads as "unknown error".
std::string ErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Warns of a failed start-up step from within the failure's handler, so that a cancellation (the
// game ending meanwhile) is told as the ordinary stop it is, as the log tells every handled one.
void WarnOfFailure(const std::string& what, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        engine::Log::Warn("{}: {}", what, ErrorText(failure));
    }
}

using StartupGroups = std::map<int32_t, std::vector<engine::Ref<engine::Component>>>;

// Uses the same test as FormStartupGroups on the same snapshot, so the group sizes add up to this
// total and the progress fraction ends at exactly 1.
int CountAutoInitialized(const std::vector<IBaseManager*>& snapshot) {
    int count = 0;
    for (IBaseManager* manager : snapshot)
        if (manager->AutoInitialize()) ++count;
    return count;
}

// The managers that initialise at launch, grouped by priority, members in snapshot order.
StartupGroups FormStartupGroups(const std::vector<IBaseManager*>& snapshot) {
    // The map keeps its keys sorted, so walking it visits the lowest priority first. Its members
    // are handles because the groups live across many awaits, and a manager destroyed meanwhile
    // must read as nothing.
    StartupGroups groups;
    for (IBaseManager* manager : snapshot)
        if (manager->AutoInitialize())
            groups[manager->InitializePriority()].push_back(
                engine::Ref<engine::Component>(&manager->ManagerComponent()));
    return groups;
}

// Announces every threshold that this many initialised managers pass; returns the next one to
// announce. Each message stays up for a frame at least, also when the next groups start at once.
engine::Task<size_t> AnnounceTitleLoadingProgressAsync(int initializedCount, int totalCount,
                                                       size_t nextIndex) {
    // With nothing to initialise there is no fraction to compute, and the division below would be
    // by zero.
    if (totalCount < 1) co_return nextIndex;
    bool shown = false;
    // One large group can pass several thresholds at once. If the table held 0.25 and 0.5, going
    // from 0 to 5 of 10 would announce both. The loop stops at the first threshold not reached, so
    // the table has to be in ascending order.
    while (nextIndex < kTitleLoadingThresholds.size() &&
           static_cast<float>(initializedCount) / static_cast<float>(totalCount) >=
               kTitleLoadingThresholds[nextIndex].fraction) {
        // Waits only between two messages, so the first goes out without delay; the wait after the
        // loop gives the last one its frame.
        if (shown) co_await engine::NextFrame();
        DispatchTitleLoadingStatus(kTitleLoadingThresholds[nextIndex].key);
        ++nextIndex;
        shown = true;
    }
    if (shown) co_await engine::NextFrame();
    co_return nextIndex;
}

}  // namespace

// A key "abc" is sent as "TitleLoadingMessage:abc", the prefix marking it among other system event
// texts. An empty key sends nothing.
void DispatchTitleLoadingStatus(std::string_view key) {
    if (key.empty()) return;
    EventManager::DispatchText(GameEventType::SystemEvent,
                               std::string(Managers::TitleLoadingMessageEventPrefix) + std::string(key));
}

// This only asks the app to quit and then returns, so a caller has to end its own run as well;
// those here return false right after it.
void QuitApplication() {
    engine::Log::Info("quitting on request");
    if (engine::App* app = engine::App::Current()) app->Quit();
}

// Null for a handle whose component is gone, and for a component that is no manager. Coroutines
// keep the handle and call this again after a wait, since the raw pointer may not outlive one.
IBaseManager* Managers::AsManager(const engine::Ref<engine::Component>& component) {
    return component ? dynamic_cast<IBaseManager*>(component.Get()) : nullptr;
}

// Compares addresses and never follows the pointer, so it can be asked about a manager destroyed
// during an await. One that is no longer registered gives an empty name.
std::string Managers::NameOf(const IBaseManager* manager) const {
    for (const Entry& entry : _managers)
        if (entry.manager == manager) return entry.name;
    return {};
}

// Matches the object's exact dynamic type against the rows, skipping rows without a binding. A
// manager with no matching row counts as non-essential, so its failure is only logged. The pointer
// must not be null: typeid would throw.
bool Managers::IsEssential(const IBaseManager* manager) const {
    std::type_index type(typeid(*manager));
    for (const ManagerDefinition& row : Definitions())
        if (row.Binding && row.Binding->type == type) return row.Essential;
    return false;
}

// The subscription follows the groups because the scene service is itself looked up among the
// managers. It precedes the start scene step so that the title load requested there is heard when
// it completes.
engine::Task<> Managers::RunStartupAsync() {
    co_await InitializeAllManagersAsync();
    SubscribeToSceneEvents();
    co_await EnsureProperStartScene();
}

engine::Task<int> Managers::InitializeAllManagersAsync() {
    // Total and groups both come from this one copy, before the first await. Managers created
    // during the run therefore join no group and don't shift the progress.
    const std::vector<IBaseManager*> snapshot = _sortedManagers;
    const int totalCount = CountAutoInitialized(snapshot);
    int initializedCount = 0;
    size_t titleLoadingMessageIndex = 0;
    const StartupGroups groups = FormStartupGroups(snapshot);
    // Groups run strictly one after another, so a manager may rely on every essential one of a
    // lower priority having been initialised.
    for (const auto& [priority, groupManagers] : groups) {
        if (!co_await InitializeGroupAsync(groupManagers)) co_return kStopped;
        // Counts the whole group, including non-essential members that failed, so progress
        // measures groups finished. With groups of 3 and 5 it goes from 3/8 = 0.375 to 1.
        initializedCount += static_cast<int>(groupManagers.size());
        titleLoadingMessageIndex = co_await AnnounceTitleLoadingProgressAsync(initializedCount, totalCount,
                                                                              titleLoadingMessageIndex);
    }
    EventManager::DispatchText(GameEventType::SystemEvent, std::string(kManagersInitializedMessage));
    // The scene already open finished loading before the root listened for loads, so it is set up
    // by hand. The call doesn't wait, so kCompleted can be returned before that set-up ends.
    InitializeSceneSpecificManagers(engine::Scenes::Active().Name());
    co_return kCompleted;
}

engine::Task<bool> Managers::InitializeGroupAsync(std::vector<engine::Ref<engine::Component>> groupManagers) {
    std::vector<engine::Ref<engine::Component>> essentialManagers;
    std::vector<engine::Task<>> nonEssential;
    for (const auto& member : groupManagers) {
        IBaseManager* manager = AsManager(member);
        if (!manager) continue;
        if (IsEssential(manager))
            essentialManagers.push_back(member);
        else
            nonEssential.push_back(SafeInitializeNonEssentialAsync(member));
    }
    // Gathered here but awaited only at the end, so slow non-essential members hold up neither the
    // essential ones nor the checks, yet still finish before the next group. When the run stops
    // early, nobody waits for them.
    engine::Task<> nonEssentialDone = engine::WhenAll(std::move(nonEssential));
    if (!co_await InitializeEssentialManagersAsync(essentialManagers)) co_return false;
    if (!co_await RunGroupChecksAsync(essentialManagers)) co_return false;
    co_await nonEssentialDone;
    co_return true;
}

engine::Task<bool> Managers::InitializeEssentialManagersAsync(
    std::vector<engine::Ref<engine::Component>> essentialManagers) {
    std::vector<engine::Task<bool>> attempts;
    for (const auto& member : essentialManagers) attempts.push_back(TryInitializeWithAutoRetryAsync(member));
    // The results come in the order of the attempts, so index i below names the same member in
    // both lists. All attempts end before the first popup appears.
    std::vector<bool> essentialResults = co_await engine::WhenAll(std::move(attempts));

    for (size_t i = 0; i < essentialResults.size(); ++i) {
        if (essentialResults[i]) continue;
        // Failed members are offered one after the other.
        if (!co_await RetryEssentialManagerWithPopupAsync(essentialManagers[i])) {
            QuitApplication();
            co_return false;
        }
    }
    co_return true;
}

engine::Task<bool> Managers::RunGroupChecksAsync(
    std::vector<engine::Ref<engine::Component>> essentialManagers) {
    // Here true means stop, the reverse of the other group steps.
    for (const auto& member : essentialManagers)
        if (co_await RunEarlyStartsAsync(member)) co_return false;
    // An existing account must not reach the lobby with an empty wallet.
    for (const auto& member : essentialManagers) {
        // Only the group holding the player data manager goes through the wallet check; for other
        // groups this loop does nothing.
        if (!dynamic_cast<PlayerDataManager*>(AsManager(member))) continue;
        if (!co_await EnsureCurrencyServerDataAppliedAsync(member)) {
            QuitApplication();
            co_return false;
        }
    }
    co_return true;
}

engine::Task<bool> Managers::TryInitializeWithAutoRetryAsync(engine::Ref<engine::Component> member) {
    // Were kInitAttempts 3, the delay would follow attempts 1 and 2 but not 3, so the final
    // failure is reported at once.
    for (int attempt = 1; attempt <= kInitAttempts; ++attempt) {
        // Looked up afresh for each attempt, because the manager may be destroyed during the
        // delay.
        IBaseManager* manager = AsManager(member);
        if (!manager) co_return false;
        // co_await is not allowed inside a catch handler, so the exception is carried out of it
        // and the delay happens afterwards.
        std::exception_ptr failure;
        try {
            // A scripted failure is thrown before the real initialisation begins and then takes
            // the same path of warning, delay and retry as a genuine one.
            if (StartupFaults::TakeFailure(NameOf(manager)))
                throw std::runtime_error("failure asked for by a script");
            co_await manager->InitializeAsync();
            co_return true;
        } catch (...) {
            failure = std::current_exception();
        }
        WarnOfFailure(fmt::format("{}: initialisation attempt {} failed", NameOf(manager), attempt), failure);
        if (attempt < kInitAttempts) co_await engine::DelayMs(kInitRetryDelayMs);
    }
    co_return false;
}

// One attempt, no popup: the failure is swallowed after a warning, so awaiting the whole batch
// doesn't fail the group.
engine::Task<> Managers::SafeInitializeNonEssentialAsync(engine::Ref<engine::Component> member) {
    IBaseManager* manager = AsManager(member);
    if (!manager) co_return;
    std::exception_ptr failure;
    try {
        co_await manager->InitializeAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) WarnOfFailure(fmt::format("{}: initialisation failed", NameOf(manager)), failure);
}

engine::Task<bool> Managers::RetryEssentialManagerWithPopupAsync(engine::Ref<engine::Component> member) {
    // Taken once, before any waiting, because a manager that goes away later would have no name
    // left to show.
    const std::string name = NameOf(AsManager(member));
    while (true) {
        if (!co_await ShowEssentialManagerInitFailurePopupAsync(name)) co_return false;
        // Each press of retry buys a full new round of kInitAttempts attempts, not a single one.
        if (co_await TryInitializeWithAutoRetryAsync(member)) co_return true;
    }
}

engine::Task<bool> Managers::ShowEssentialManagerInitFailurePopupAsync(std::string managerName) {
    auto ui = GetManager<UIManager>();
    if (!ui || !ui->IsInitialized()) co_return false;  // nobody to ask: the caller quits
    std::string message = LocalizationManager::GetLocalizedText("network_error_message");
    // A lookup that returns its own key found no translation, and the fixed English text is used
    // instead. Otherwise the manager's name goes on a second line in brackets.
    message = message.empty() || message == "network_error_message" ? std::string(kInitFailureFallbackMessage)
                                                                    : message + "\n(" + managerName + ")";
    auto label = [](std::string_view key, std::string_view fallback) {
        std::string text = LocalizationManager::GetLocalizedText(key);
        return text.empty() || text == key ? std::string(fallback) : text;
    };
    // 0 while unanswered, 1 for retry, 2 for exit.
    auto answer = std::make_shared<int>(0);
    // Both callbacks share ownership of the answer, so the value they write to exists for as long
    // as the popup holds them. The loop below looks at it once a frame.
    ConfirmPopupUI::ShowConfirmPopup(
        message, label("network_retry", "Retry"), label("network_exit", "Exit"), [answer] { *answer = 1; },
        [answer] { *answer = 2; });
    while (*answer == 0) co_await engine::NextFrame();
    co_return *answer == 1;
}

// Each finished manager unlocks the next loads: the server starts balance data and the clock, the
// clock starts the save data, the save data starts the membership data. Targets that aren't
// registered are skipped. Only maintenance returns true.
engine::Task<bool> Managers::RunEarlyStartsAsync(engine::Ref<engine::Component> member) {
    IBaseManager* manager = AsManager(member);
    if (!manager) co_return false;
    // The long loads start with the group that makes them possible; their owners later wait for
    // the same work instead of starting it again.
    if (dynamic_cast<ServerManager*>(manager)) {
        if (auto balance = GetManager<BalanceDataManager>()) balance->PreWarmBalanceSync();
        if (auto clock = GetManager<ServerTimeManager>()) clock->PreWarmTimeSync();
    }
    if (dynamic_cast<ServerTimeManager*>(manager))
        if (auto saves = GetManager<SaveDataManager>()) saves->PreWarmServerDataLoad();
    if (dynamic_cast<SaveDataManager*>(manager))
        if (auto membership = GetManagerAs<MembershipBenefits>()) membership->PreWarmMembershipDataLoad();
    if (auto* config = dynamic_cast<RemoteConfigManager*>(manager); config && config->IsMaintenance()) {
        co_await ShowMaintenancePopupAsync(config->MaintenanceMessage());
        // Ends the run even if the popup could not be shown. Unlike a refused retry, this doesn't
        // quit the application.
        co_return true;
    }
    co_return false;
}

engine::Task<bool> Managers::EnsureCurrencyServerDataAppliedAsync(engine::Ref<engine::Component> member) {
    // A new account has no server wallet to wait for, so an empty one is correct.
    if (auto server = GetManager<ServerManager>(); server && server->IsNewAccount()) co_return true;
    auto wallet = GetManager<CurrencyManager>();
    if (!wallet) co_return false;
    if (wallet->IsServerDataApplied) co_return true;
    // The loop has no condition of its own and ends only through a return. Were kInitAttempts 3,
    // the counter would reach 4 after three failures, the popup would open, and retry would set it
    // back to 1.
    for (int attempt = 1;;) {
        if (attempt > kInitAttempts) {
            if (!co_await ShowEssentialManagerInitFailurePopupAsync(std::string(kCurrencyServerDataName)))
                co_return false;
            attempt = 1;
        }
        auto* playerData = dynamic_cast<PlayerDataManager*>(AsManager(member));
        // Checked on every pass, since either manager may have gone during the delay or the popup.
        if (!playerData || !wallet) co_return false;
        bool applied = false;
        try {
            applied = co_await playerData->LoadAndApplyServerCurrencyDataAsync();
        } catch (const std::exception& error) {
            engine::Log::Warn("wallet load attempt {} failed: {}", attempt, error.what());
        }
        // Both the load's own answer and the wallet's flag must agree; a load that reports success
        // without marking the wallet counts as a failed attempt.
        if (applied && wallet && wallet->IsServerDataApplied) co_return true;
        if (attempt < kInitAttempts) co_await engine::DelayMs(kInitRetryDelayMs);
        ++attempt;
    }
}

engine::Task<> Managers::LoadSavedLanguageAsync() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // No settings store reads the same as no saved choice: the current language stays.
    const std::string saved =
        settings ? settings->GetString(LocalizationManager::kSelectedLocaleKey) : std::string();
    if (saved.empty()) co_return;
    // The list of locales is read only once the library is ready. This wait has no time limit,
    // which holds up nothing because the start-up run doesn't await this task.
    co_await engine::Until([] { return LocalizationLibrary::Instance().IsReady(); });
    LocalizationLibrary& library = LocalizationLibrary::Instance();
    // The saved value is selected only if it is still among the available locales; otherwise
    // nothing changes.
    for (const std::string& locale : library.AvailableLocales()) {
        if (locale != saved) continue;
        library.SelectLocale(locale);
        co_return;
    }
}

engine::Task<> Managers::ShowMaintenancePopupAsync(std::string message) {
    auto ui = GetManager<UIManager>();
    IBaseManager* resources = FindByName("ResourceManager");
    // The popup needs both the UI and the resource manager initialised. Without them this returns
    // silently, and the caller still stops the run.
    if (!ui || !ui->IsInitialized() || !resources || !resources->IsInitialized()) co_return;
    // The message may be a text key; a text that is none comes back as it stands.
    ConfirmPopupUI::ShowMaintenancePopup(LocalizationManager::GetLocalizedText(message), "", "");
}

engine::Task<> Managers::EnsureProperStartScene() {
    const std::string scene = engine::Scenes::Active().Name();
    if (scene == kTitleSceneName) {
        // The wait also moves this call to a later frame than the set-up made at the end of the
        // groups, which would otherwise make it a repeat and have it ignored.
        co_await engine::DelayMs(kTitleSceneSetUpDelayMs);
        InitializeSceneSpecificManagers(std::string(kTitleSceneName));
        co_return;
    }
    // Without a scene service there is no way to reach the title, so the run stays in the current
    // scene and skips the delay.
    if (!GetManagerAs<SceneLoads>()) co_return;
    co_await engine::DelayMs(kOtherSceneRedirectDelayMs);
    // Asked again: a pointer is for one call, and the scene service may have gone meanwhile.
    if (auto* scenes = GetManagerAs<SceneLoads>()) co_await scenes->LoadTitleSceneAsync();
}

}  // namespace cb
