// The title scene's controller: runs once per title scene from the first frame to the player's
// tap. It waits for the composition root to start every manager, checks the server login, loads
// the saved state, starts the services that run from then on, and after the tap fades out and
// hands over to the first-time tutorial or to the lobby. TitleView draws each step.
#pragma once
#include <string>

#include "boot/scenes/scene_music.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace cb {

class SceneManager;
class TitleView;

class TitleFlow : public engine::Component {
public:
    static constexpr std::string_view LOADING_MESSAGE_CONNECTING_SERVER = "title_loading_connecting_server";
    static constexpr std::string_view LOADING_MESSAGE_SYNCING_DATA = "title_loading_syncing_data";
    static constexpr std::string_view LOADING_MESSAGE_READY = "title_loading_ready";
    static constexpr std::string_view TITLE_LOADING_MESSAGE_EVENT_PREFIX = "TitleLoadingMessage:";

    static constexpr std::string_view kManagersInitialized = "ManagersInitialized";
    static constexpr std::string_view kLoginComplete = "LoginComplete";
    static constexpr std::string_view kAllManagersInitialized = "AllManagersInitialized";

    static constexpr int32_t kManagerWaitStepMs = 100;
    // Counted in waits of 100 ms, not in seconds of the clock: 3000 waits.
    static constexpr float kManagerWaitLimit = 300.0f;
    static constexpr float kManagerWaitCount = 0.1f;
    static constexpr int32_t kHandOverDelayMs = 200;
    static constexpr int32_t kAudioPollMs = 100;
    static constexpr int32_t kLoadRetryDelayMs = 3000;
    static constexpr float kLoadPopupDelaySeconds = 5.0f;
    static constexpr std::string_view kLoadPopupKey = "server_loading_default";
    static constexpr std::string_view kLoadPopupFallback = "loading...";
    static constexpr std::string_view kTitleMusic = scenes::kTitleMusic;

    // A development login; release scenes leave it empty, and release builds ignore it.
    std::string _debugGamerId;

    bool IsTouchEnabled() const { return _touchEnabled; }
    bool IsTouchProcessed() const { return _touchProcessed; }
    bool IsManagersInitialized() const { return _isManagersInitialized; }

    void OnSystemEvent(const std::string& message);

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    engine::Task<> _start1StFlow();
    void SubscribeToManagerEvents();
    void UnsubscribeFromManagerEvents();
    void SafeDisposeCTS();
    engine::Task<> iOS_RequestATTAsync();
    engine::Task<> PlayTitleBGMAsync();
    engine::Task<bool> InitializeServerAsync();
    engine::Task<bool> LoadGameDataAsync();
    engine::Task<> LoadExistingAccountAsync();
    engine::Task<> StartStaminaUpkeepAsync();
    void RequestPushNotificationPermission();
    bool IsAnyPopupOpen() const;
    bool TapTakenThisFrame();
    engine::Task<> StartGameAfterTouch();
    engine::Task<> CheckFirstLoginAndProceed(engine::Ref<SceneManager> scenes);
    void UpdateLoadingMessage(std::string_view key);

    engine::Ref<TitleView> _view;
    // Nothing uses it beyond its disposal at the start; kept with the prompt's source.
    engine::CancelSource _serverErrorTextCts;
    bool _touchEnabled = false;
    bool _touchProcessed = false;
    bool _isManagersInitialized = false;
    bool _isServerInitializing = false;
    bool _isServerInitialized = false;
};

}  // namespace cb
