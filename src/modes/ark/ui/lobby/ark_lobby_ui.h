// The screen through which the player enters the Ark: it enters the season on the server, then
// shows the intro (the countdown, the milestones' rewards and the season's bans), the last
// season's result, or, for a player already in this season, the lobby panel at once. The intro's
// enter button plays the rocket's launch, which ends in the lobby panel unless it is skipped.
#pragma once
#include <optional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "modes/ark/ark_season_service.h"
#include "services/audio/audio_play_data.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
struct AnimationEvent;
}  // namespace engine

namespace cb {

class ArkIntroPanel;
class ArkLobbyPanel;
class ArkManager;
class ArkResultPanel;
class UIManager;

class ArkLobbyUI : public UIBase {
public:
    engine::Ref<ArkLobbyPanel> _arkLobbyPanel;
    engine::Ref<ArkIntroPanel> _arkIntroPanel;
    engine::Ref<ArkResultPanel> _arkResultPanel;
    engine::Ref<engine::Node> _loadingPanel;
    engine::Ref<engine::Button> _introEnterButton, _introBackButton, _lobbyBackButton, _skipButton;
    engine::Ref<engine::Animator> _introAnim;
    FIELDS(_arkLobbyPanel, _arkIntroPanel, _arkResultPanel, _loadingPanel, _introEnterButton,
           _introBackButton, _lobbyBackButton, _skipButton, _introAnim)

    static constexpr const char* kIntroTrigger = "Intro";

    bool IsIntroShown() const;
    bool IsLobbyShown() const;
    // What a bought stage skip changed: the stage, the team, the wallet.
    void RefreshAfterSkipPackage();

    // The intro animation's hooks, raised as its clip's events of these names.
    void OnIntroAnimationComplete();
    void PlayRocketLaunchSound();
    void PlayRocketLoopSound();
    void StopRocketLoopSound();
    void OpenLobbyPanel(bool skipAnimation);

private:
    void OnCreate() override;
    engine::Task<> OpenedAsync(UIParams params) override;
    void Closed(const UIParams& params) override;
    void ForceInitializePanels();
    void CacheManagers();
    void ShowLoading();
    void HideLoading();
    void SetButtons();
    void OnIntroEvent(const engine::AnimationEvent& event);
    void ShowSkipButton(bool shown);
    // The last season's result, while it has a reward to claim or milestones reached.
    bool ShouldShowPreviousSeason() const;
    void OpenIntroPanel(bool canEnter);
    void UpdateIntroButtonState(bool canEnter);
    void OpenResultPanel();
    void HideResultPanel();
    void HideIntroPanel();
    void OnPreviousSeasonRewardClaimed();
    engine::Task<> ShowIntroAfterClaimAsync();
    void PlayIntro();
    void OnSkipButtonClicked();
    engine::Task<> PlayRocketLoopAsync();
    engine::Task<> OpenLobbyPanelAsync(bool skipAnimation);
    engine::Task<> OpenLobbyPanelAndWaitAsync(bool skipAnimation);
    engine::Task<> OpenLobbyPanelInternalAsync(bool skipAnimation);
    engine::Task<> WaitFrameEndsAsync();
    void OnLobbyBackButtonClicked();
    engine::Task<> CloseLobbyPanel();
    void CloseUI();

    engine::Ref<UIManager> _uiManager;
    engine::Ref<ArkManager> _arkManager;
    std::optional<ArkEnterResult> _lastEnterResult;
    SfxHandle _rocketLoopSource;
};

}  // namespace cb
