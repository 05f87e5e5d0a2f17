/*
 * Runs the title scene as one long coroutine, _start1StFlow, which OnSystemEvent steers through
 * member flags instead of calling into it. Some of the system events are dispatched by the
 * coroutine itself, so the splash and the tap prompt are reached through the event bus as well.
 * The steps build on each other: managers up, login checked, saved state loaded, upkeep and auto
 * save begun, and only then the tap. The tutorial's progress is read twice after the tap, first to
 * prepare the next music and again after the fade to choose the scene.
 */
#include "boot/title/title_flow.h"

#include <locale>

#include "boot/scenes/scene_manager.h"
#include "boot/scenes/scene_music.h"
#include "boot/scenes/scene_names.h"
#include "boot/title/title_decision.h"
#include "boot/title/title_view.h"
#include "core/data/build_flags.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/managers/startup_run.h"
#include "core/text/localization_manager.h"
#include "engine/device/local_notifications.h"
#include "engine/device/outside_world.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "meta/stamina/stamina_manager.h"
#include "player/currency/pending_grants.h"
#include "player/save/save_data_manager.h"
#include "server/network_prompts.h"
#include "server/server_manager.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"
#include "services/audio/audio_loading.h"
#include "services/audio/audio_utils.h"
#include "services/notifications/local_push_notification_manager.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

namespace {

// With the tutorial unfinished, block 0 gives StartTutorial, block 1 not completed gives
// ResumeFirstBattle, and block 2 gives Lobby.
TitleNextStep NextStepOf(TutorialManager& tutorial) {
    return TitleDecision::Decide(tutorial.IsCompleted(), tutorial.GetCurrentBlock(),
                                 tutorial.IsBlockCompleted(TitleDecision::kFirstBattleBlock));
}

// Where the tap leads as the tutorial's progress reads now: the lobby, or the first battle.
std::string_view NextSceneAfterTap() {
    // Has to agree with CheckFirstLoginAndProceed, which also falls back to the lobby when either
    // manager is absent; otherwise the music prepared here would belong to another scene.
    auto tutorial = Managers::Find<TutorialManager>();
    if (!tutorial || !Managers::Find<SaveDataManager>()) return scenes::kLobby;
    return NextStepOf(*tutorial) == TitleNextStep::Lobby ? scenes::kLobby : scenes::kGame;
}

}  // namespace

// This changes the locale of the whole process, the C library's functions included. Streams that
// already exist keep the locale they were made with.
void TitleFlow::Awake() {
    // Numbers and dates read the same on every device.
    std::locale::global(std::locale::classic());
}

void TitleFlow::Start() {
    _view = GetNode()->GetComponent<TitleView>();
    // A login without a credential: never in a release build.
    if (PlatformUtil::isDev && !_debugGamerId.empty()) ServerManager::DebugGamerId = _debugGamerId;
    // Subscribed before the flow starts, because the flow waits for a flag that only OnSystemEvent
    // sets and later dispatches events this object handles itself.
    SubscribeToManagerEvents();
    // Played once the managers are up: made meanwhile, it starts without holding up that frame.
    audio_loading::PrepareMusic(kTitleMusic);
    _start1StFlow().Forget();
}

// The subscription was made with a bare this, so it has to end before the object does.
void TitleFlow::OnDestroy() {
    UnsubscribeFromManagerEvents();
    SafeDisposeCTS();
}

void TitleFlow::SubscribeToManagerEvents() {
    EventManager::Subscribe<std::string>(GameEventType::SystemEvent, this, &TitleFlow::OnSystemEvent);
}

void TitleFlow::UnsubscribeFromManagerEvents() {
    EventManager::Unsubscribe<std::string>(GameEventType::SystemEvent, this, &TitleFlow::OnSystemEvent);
}

void TitleFlow::SafeDisposeCTS() {
    if (_view) _view->StopPromptAnimations();
    _serverErrorTextCts.Cancel();
}

// Besides the three fixed names only a prefixed loading key has an effect:
// "TitleLoadingMessage:title_loading_ready" shows the text of title_loading_ready, while an
// unknown key parses to empty and is ignored.
void TitleFlow::OnSystemEvent(const std::string& message) {
    if (message == kManagersInitialized) {
        _isManagersInitialized = true;
    } else if (message == kLoginComplete) {
        if (_view) _view->ShowSplashImage();
    } else if (message == kAllManagersInitialized) {
        _touchEnabled = true;
        if (_view) _view->UpdateTapToContinueVisibility(true);
    } else if (std::string_view key = TitleLoadingKeys::Parse(message); !key.empty()) {
        UpdateLoadingMessage(key);
    }
}

// An empty key skips the lookup and passes an empty text on, which makes the view drop its queued
// messages and hide the line.
void TitleFlow::UpdateLoadingMessage(std::string_view key) {
    if (!_view) return;
    _view->UpdateLoadingMessage(key.empty() ? std::string() : LocalizationManager::GetLocalizedText(key));
}

engine::Task<> TitleFlow::_start1StFlow() {
    if (!_view) co_return;
    // Cancels whatever an earlier source still covers; the next line then puts a fresh,
    // uncancelled one in its place.
    SafeDisposeCTS();
    _serverErrorTextCts = engine::CancelSource();
    _view->SetInitialAlpha();
    // The entry animation and the fake progress are not awaited, so they play while the managers
    // are still starting.
    _view->PlayEntryAnimation().Forget();
    _view->StartFakeLoadingProgressAsync().Forget();
    co_await iOS_RequestATTAsync();

    float waited = 0;
    while (!_isManagersInitialized) {
        if (waited >= kManagerWaitLimit) {
            engine::Log::Error("the managers did not start within the limit; quitting");
            QuitApplication();
            // Ends the flow here, so that no later step runs without its managers even if the quit
            // call returns.
            co_return;
        }
        co_await engine::DelayMs(kManagerWaitStepMs);
        waited += kManagerWaitCount;
    }

    AnalyticsEventLogger::LogEvent(AnalyticsEventParams("first_loading")
                                       .WithAttributionAction("AppOpen")
                                       .WithAttributionLabel("SplashScreen"));
    PlayTitleBGMAsync().Forget();
    // Awaited, so the bar has filled and faded away before the login is checked and the splash
    // appears.
    co_await _view->CompleteLoadingProgressAsync();
    // Without a login the flow stops for good: AllManagersInitialized is not dispatched from here,
    // so this flow neither enables touch nor shows the prompt.
    if (!co_await InitializeServerAsync()) co_return;
    EventManager::DispatchText(GameEventType::SystemEvent, std::string(kLoginComplete));

    // Comes before the stamina upkeep and the auto save, since both work on the saved state that
    // this step brings in.
    co_await LoadGameDataAsync();
    co_await StartStaminaUpkeepAsync();
    if (auto save = Managers::Find<SaveDataManager>()) save->StartAutoSaveFlow().Forget();
    // A grant the last run asked for and did not get into the stored wallet is asked for again.
    PendingGrants::SettleAsync().Forget();
    RequestPushNotificationPermission();
    // Comes back through OnSystemEvent, which enables touch and shows the prompt.
    EventManager::DispatchText(GameEventType::SystemEvent, std::string(kAllManagersInitialized));
    UpdateLoadingMessage("");
    engine::Log::Info("Title: waiting for the tap");

    // _view is tested first on each check because TapTakenThisFrame uses it without a test of its
    // own.
    co_await engine::Until([this] { return !_view || TapTakenThisFrame(); });
    if (!_view) co_return;
    _view->StopPromptAnimations();
    StartGameAfterTouch().Forget();
}

// Desktop and Android have no tracking-consent prompt.
engine::Task<> TitleFlow::iOS_RequestATTAsync() { co_return; }

bool TitleFlow::TapTakenThisFrame() {
    // Every tap is consumed, so one made while a popup is open is not kept for later.
    const bool tapped = _view->TakeTap();
    // A tap made before touch is enabled, or while a confirm popup is open, is lost; the player
    // has to tap again.
    return tapped && _touchEnabled && !_touchProcessed && !IsAnyPopupOpen();
}

// Looks for ConfirmPopupUI only; other popups do not block the tap, and without a UI manager
// nothing does.
bool TitleFlow::IsAnyPopupOpen() const {
    auto ui = UIManager::Find();
    return ui && ui->IsOpened<ConfirmPopupUI>() != nullptr;
}

// Polls every 100 ms without a limit, which is why the flow does not await it: the login check
// would otherwise hang on the audio manager.
engine::Task<> TitleFlow::PlayTitleBGMAsync() {
    while (!AudioUtils::IsAudioManagerReady()) co_await engine::RealDelayMs(kAudioPollMs);
    co_await AudioUtils::PlayBGM(std::string(kTitleMusic), true, 1);
}

// Does not log in, it only checks the result of the login. Once it has succeeded, further calls
// return true at once.
engine::Task<bool> TitleFlow::InitializeServerAsync() {
    if (_isServerInitialized) co_return true;
    if (_isServerInitializing) {
        // A second caller waits until the first has finished either way and shares its result.
        co_await engine::Until([this] { return _isServerInitialized || !_isServerInitializing; });
        co_return _isServerInitialized;
    }
    _isServerInitializing = true;
    bool ok = false;
    auto server = Managers::Find<ServerManager>();
    auto save = Managers::Find<SaveDataManager>();
    if (server && save) {
        if (server->IsLoggedIn()) {
            // Switched on only for a confirmed login, and before LoadGameDataAsync loads anything.
            save->SetCloudSyncEnabled(true);
            _isServerInitialized = true;
            ok = true;
        } else {
            engine::Log::Error("the game server did not let us in; quitting");
            QuitApplication();
        }
    }
    // Cleared on success and failure alike; a caller waiting above would otherwise never wake
    // after a failure.
    _isServerInitializing = false;
    co_return ok;
}

engine::Task<bool> TitleFlow::LoadGameDataAsync() {
    auto save = Managers::Find<SaveDataManager>();
    if (!save) co_return false;
    auto server = Managers::Find<ServerManager>();
    // A new account loads once and then stores its initial data. Only an existing account goes
    // through the endless retry with its popup.
    if (server && server->IsNewAccount()) {
        if (!co_await save->LoadAllDataAsync()) co_return false;
        co_await save->SaveNewAccountInitialDataAsync();
        co_return true;
    }
    // The exception is held back so that the loading popup is hidden on both paths before it
    // travels on.
    std::exception_ptr failure;
    try {
        co_await LoadExistingAccountAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    ServerLoadingPopupUI::Hide();
    if (failure) std::rethrow_exception(failure);
    co_return true;
}

// Stamina recovers from the saved clock once every record has been applied.
engine::Task<> TitleFlow::StartStaminaUpkeepAsync() {
    auto stamina = Managers::Find<StaminaManager>();
    if (!stamina) co_return;
    // A standard exception here is logged and goes no further, so the title still reaches the tap.
    try {
        co_await stamina->StartStaminaProcess();
    } catch (const std::exception& error) {
        engine::Log::Warn("Title: the stamina upkeep did not start: {}", error.what());
    }
}

// Retried without end: the popup shows after 5 s, or at once after the first failure.
engine::Task<> TitleFlow::LoadExistingAccountAsync() {
    std::string message = LocalizationManager::GetLocalizedText(kLoadPopupKey);
    // An empty text or the key itself handed back counts as having no translation.
    if (message.empty() || message == kLoadPopupKey) message = std::string(kLoadPopupFallback);
    ServerLoadingPopupUI* popup =
        ServerLoadingPopupUI::ShowWithDelayedVisibility(message, kLoadPopupDelaySeconds);
    engine::Ref<ServerLoadingPopupUI> popupRef(popup);
    int attempts = 0;
    bool popupShown = false;
    while (true) {
        ++attempts;
        bool loaded = false;
        // Looked up afresh for each attempt; an absent manager counts as a failed attempt and is
        // retried like any other.
        if (auto save = Managers::Find<SaveDataManager>()) {
            try {
                loaded = co_await save->LoadAllDataAsync();
            } catch (const std::exception& error) {
                engine::Log::Warn("loading the saved state failed: {}", error.what());
            }
        }
        if (loaded) co_return;
        // Runs at most once, on the first failure, and replaces the delayed appearance with an
        // immediate one.
        if (!popupShown && popupRef) {
            popupRef->SetMessage(message);
            popupRef->CancelDelayedVisibility();
            popupRef->SetAlpha(1);
            popupShown = true;
        }
        engine::Log::Info("the saved state did not load (attempt {}); trying again", attempts);
        // The connection is waited for first and the 3000 ms pause comes on top, so attempts never
        // follow each other without a gap.
        if (Managers::Find<ServerManager>()) co_await NetworkPrompts::InfinityWaitNetworkConnectFlow();
        co_await engine::RealDelayMs(kLoadRetryDelayMs);
    }
}

// The player's answer is neither awaited nor read here, so the title goes on regardless.
void TitleFlow::RequestPushNotificationPermission() {
    engine::LocalNotifications& notifications = engine::OutsideWorld::Notifications();
    if (!notifications.HasPermission(LocalPushNotificationManager::kPermission))
        notifications.RequestPermission(LocalPushNotificationManager::kPermission);
}

engine::Task<> TitleFlow::StartGameAfterTouch() {
    EventManager::Dispatch(GameEventType::LoginSuccess);
    AnalyticsEventLogger::LogEvent(AnalyticsEventParams("first_ingame")
                                       .WithAttributionAction("GameStart")
                                       .WithAttributionLabel("TapToContinue"));
    // From here on TapTakenThisFrame refuses every tap.
    _touchProcessed = true;
    // The next scene's music is made during the fade.
    audio_loading::PrepareMusic(scenes::MusicOf(NextSceneAfterTap()));
    // Awaited, so the title has faded out before the scene changes.
    if (_view) co_await _view->PlayFadeOutAnimation();
    auto scenes = Managers::Find<SceneManager>();
    if (!scenes) co_return;
    co_await CheckFirstLoginAndProceed(scenes);
}

// A new player, or one whose first battle was left unfinished, goes into the tutorial's first
// battle (the tutorial loads it); everyone else, and anyone when something fails, to the lobby.
engine::Task<> TitleFlow::CheckFirstLoginAndProceed(engine::Ref<SceneManager> scenes) {
    // Starts as true, so absent managers lead to the lobby without a case of their own.
    bool toLobby = true;
    try {
        auto saves = Managers::Find<SaveDataManager>();
        auto tutorial = Managers::Find<TutorialManager>();
        if (saves && tutorial) {
            co_await engine::DelayMs(kHandOverDelayMs);
            if (NextStepOf(*tutorial) != TitleNextStep::Lobby) {
                // Cleared before the call because the tutorial loads its own scene; if it throws,
                // the handler sets the flag again.
                toLobby = false;
                co_await tutorial->StartTutorialAsync();
            }
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("the tutorial did not start: {}", error.what());
        toLobby = true;
    }
    // Stands after the handler because C++ does not allow co_await inside a catch block.
    if (toLobby && scenes) co_await scenes->LoadLobbySceneAsync();
}

namespace {

void BuildTitleScene(engine::Scene&) {
    // The composition root stands in the title scene; one that comes with a later visit leaves.
    if (engine::TemplateLibrary::Main().Has(Managers::kNodeName))
        engine::TemplateLibrary::Main().Instantiate(Managers::kNodeName);
    engine::Node* root = engine::TemplateLibrary::Main().Instantiate("TitleScene");
    if (!root) {
        engine::Log::Error("The title screen could not be built");
        return;
    }
    // TitleFlow looks for TitleView on this same node, so the template has to carry it on its
    // root; without it the flow ends at once.
    root->AddComponent<TitleFlow>();
}

// The constant exists for its initializer, which registers the builder during static
// initialization.
const bool kRegistered = [] {
    engine::Scenes::Register(std::string(scenes::kTitle), &BuildTitleScene);
    return true;
}();

}  // namespace

}  // namespace cb
