// The title scene's controller: runs once per title scene from the first frame to the player's
// tap. It waits for the composition root to start every manager, checks the server login, shows
// progress on the title screen, and after the tap fades out and hands over to the first-time
// tutorial or to the lobby.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace cb {

class SceneManager;
class TitleView;

class TitleFlow : public engine::Component {
public:
    static constexpr int32_t kManagerWaitStepMs = 100;
    // Counted in waits of 100 ms, not in seconds of the clock: 3000 waits.
    static constexpr float kManagerWaitLimit = 300.0f;
    static constexpr int32_t kHandOverDelayMs = 200;
    static constexpr std::string_view kManagersInitialized = "ManagersInitialized";
    static constexpr std::string_view kLoginComplete = "LoginComplete";
    static constexpr std::string_view kAllManagersInitialized = "AllManagersInitialized";

    // A development login; release scenes leave it empty.
    std::string _debugGamerId;

    bool IsTouchEnabled() const { return _touchEnabled; }
    bool IsTouchProcessed() const { return _touchProcessed; }
    bool IsManagersInitialized() const { return _isManagersInitialized; }

    void OnSystemEvent(const std::string& message);

private:
    void Start() override;
    void OnDestroy() override;

    engine::Task<> StartFirstFlowAsync();
    engine::Task<bool> InitializeServerAsync();
    engine::Task<> StartGameAfterTouch();
    engine::Task<> CheckFirstLoginAndProceed(engine::Ref<SceneManager> scenes);
    void UpdateLoadingMessage(std::string_view key);

    engine::Ref<TitleView> _view;
    bool _touchEnabled = false;
    bool _touchProcessed = false;
    bool _isManagersInitialized = false;
    bool _isServerInitializing = false;
    bool _isServerInitialized = false;
};

}  // namespace cb
