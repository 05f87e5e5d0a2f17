// The screen through which the player enters the Ark: it enters the season on the server, then
// shows the intro (the countdown and the season's bans) or, for a player already in this season,
// the lobby panel with the next stage, the attack power, the wallet and the start button.
#pragma once
#include <optional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "modes/ark/ark_season_service.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class ArkLobbyPanel;
class ArkManager;
class ArkResultPanel;

class ArkLobbyUI : public UIBase {
public:
    engine::Ref<engine::Node> _arkIntroPanel, _loadingPanel, _skipButtonObject, _bannedUnitsContainer,
        _bannedModulesContainer;
    engine::Ref<ArkLobbyPanel> _arkLobbyPanel;
    engine::Ref<ArkResultPanel> _arkResultPanel;
    engine::Ref<engine::Button> _introEnterButton, _introBackButton, _lobbyBackButton, _skipButton;
    engine::Ref<engine::UiText> _introEnterLabel, _introCountdownText, _introBansText;
    FIELDS(_arkIntroPanel, _bannedUnitsContainer, _bannedModulesContainer, _arkLobbyPanel, _arkResultPanel,
           _loadingPanel, _skipButtonObject, _introEnterButton, _introBackButton, _lobbyBackButton,
           _skipButton, _introEnterLabel, _introCountdownText, _introBansText)

    bool IsIntroShown() const;
    // What a bought stage skip changed: the stage, the team, the wallet.
    void RefreshAfterSkipPackage();
    bool IsLobbyShown() const;

private:
    void OnCreate() override;
    engine::Task<> OpenedAsync(UIParams params) override;
    void Closed(const UIParams& params) override;
    void Update() override;
    engine::Task<> EnterSeasonAsync();
    void OpenIntroPanel(bool canEnter);
    // The last season's result, while it has a reward to claim or milestones reached.
    bool ShouldShowPreviousSeason() const;
    void OpenResultPanel();
    void OnPreviousSeasonRewardClaimed();
    engine::Task<> ShowIntroAfterClaimAsync();
    void HideResultPanel();
    void OpenLobbyPanel(bool skipAnimation);
    // A draw left unkept (the game closed on it) is shown again once the panel stands.
    engine::Task<> ShowPendingGachaAsync();
    void RefreshCountdowns();
    void OnIntroEnter();
    void OnSkip();
    void CloseUI();

    engine::Ref<ArkManager> _arkManager;
    std::optional<ArkEnterResult> _lastEnterResult;
    bool _canEnter = false;
};

}  // namespace cb
