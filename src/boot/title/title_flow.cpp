#include "boot/title/title_flow.h"

#include "boot/scenes/scene_manager.h"
#include "boot/scenes/scene_names.h"
#include "boot/title/title_decision.h"
#include "boot/title/title_view.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/managers/startup_run.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "server/server_manager.h"

namespace cb {

void TitleFlow::Start() {
    _view = GetNode()->GetComponent<TitleView>();
    if (!_debugGamerId.empty()) ServerManager::DebugGamerId = _debugGamerId;
    EventManager::Subscribe<std::string>(GameEventType::SystemEvent, this, &TitleFlow::OnSystemEvent);
    StartFirstFlowAsync().Forget();
}

void TitleFlow::OnDestroy() {
    EventManager::Unsubscribe<std::string>(GameEventType::SystemEvent, this, &TitleFlow::OnSystemEvent);
}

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

void TitleFlow::UpdateLoadingMessage(std::string_view key) {
    if (!_view) return;
    if (key.empty()) {
        _view->UpdateLoadingMessage("");
        return;
    }
    _view->UpdateLoadingMessage(LocalizationManager::GetLocalizedText(key));
}

engine::Task<> TitleFlow::StartFirstFlowAsync() {
    if (!_view) co_return;
    _view->SetInitialAlpha();
    _view->PlayEntryAnimation().Forget();
    _view->StartFakeLoadingProgressAsync().Forget();

    float waited = 0;
    while (!_isManagersInitialized) {
        if (waited >= kManagerWaitLimit) {
            engine::Log::Error("the managers did not start within the limit; quitting");
            QuitApplication();
            co_return;
        }
        co_await engine::DelayMs(kManagerWaitStepMs);
        waited += 0.1f;
    }

    co_await _view->CompleteLoadingProgressAsync();
    if (!co_await InitializeServerAsync()) co_return;
    EventManager::DispatchText(GameEventType::SystemEvent, std::string(kLoginComplete));
    EventManager::DispatchText(GameEventType::SystemEvent, std::string(kAllManagersInitialized));
    UpdateLoadingMessage("");

    co_await engine::Until(
        [this] { return !_view || (_touchEnabled && !_touchProcessed && _view->TakeTap()); });
    if (!_view) co_return;
    _view->StopPromptAnimations();
    StartGameAfterTouch().Forget();
}

engine::Task<bool> TitleFlow::InitializeServerAsync() {
    if (_isServerInitialized) co_return true;
    if (_isServerInitializing) {
        co_await engine::Until([this] { return _isServerInitialized || !_isServerInitializing; });
        co_return _isServerInitialized;
    }
    _isServerInitializing = true;
    auto server = Managers::Find<ServerManager>();
    bool ok = false;
    if (server && server->IsLoggedIn()) {
        _isServerInitialized = true;
        ok = true;
    } else if (server) {
        QuitApplication();
    }
    _isServerInitializing = false;
    co_return ok;
}

engine::Task<> TitleFlow::StartGameAfterTouch() {
    EventManager::Dispatch(GameEventType::LoginSuccess);
    _touchProcessed = true;
    if (_view) co_await _view->PlayFadeOutAnimation();
    auto scenes = Managers::Find<SceneManager>();
    if (!scenes) co_return;
    co_await CheckFirstLoginAndProceed(scenes);
}

engine::Task<> TitleFlow::CheckFirstLoginAndProceed(engine::Ref<SceneManager> scenes) {
    // TitleDecision picks the tutorial's way in once the tutorial's manager is part of the game;
    // until then every player goes to the lobby.
    co_await scenes->LoadLobbySceneAsync();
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
    root->AddComponent<TitleFlow>();
}

const bool kRegistered = [] {
    engine::Scenes::Register(std::string(scenes::kTitle), &BuildTitleScene);
    return true;
}();

}  // namespace

}  // namespace cb
