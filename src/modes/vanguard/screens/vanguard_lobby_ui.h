// The duel mode's entry: at each opening it enters the season on the server, then shows one of its
// three panels: the previous season's settlement, the season's intro (once a season, and whenever
// the season is closed) or the lobby, with the offer to resume an unfinished battle above it when
// there is one. A refusal leads back to the dungeon list (with the maintenance notice for
// maintenance). The screen keeps no state of the mode: every value comes from the manager.
#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
}  // namespace engine

namespace cb {

class VanguardIntroPanel;
class VanguardLobbyPanel;
class VanguardManager;
class VanguardResultPanel;

class VanguardLobbyUI : public UIBase {
public:
    static constexpr int32_t SEASON_TIME_OUT_CODE = 7201;
    static constexpr int32_t kMaintenanceCode = 6000;
    static constexpr int32_t VANGUARD_MATCH_WIN_ROUNDS = 2;
    static constexpr std::string_view kIntroStartTrigger = "Start";

    engine::Ref<VanguardLobbyPanel> _lobbyPanel;
    engine::Ref<VanguardIntroPanel> _introPanel;
    engine::Ref<VanguardResultPanel> _resultPanel;
    engine::Ref<engine::Node> _loadingPanel;
    engine::Ref<engine::Animator> _introAnim;
    engine::Ref<engine::Button> _skipButton;
    FIELDS(_lobbyPanel, _introPanel, _resultPanel, _loadingPanel, _introAnim, _skipButton)

    // The lobby when it was shown this season already, else the intro.
    void ShowLobbyOrIntro();
    void ShowLobby();
    // Plays the season's intro, which ends in the lobby.
    void PlayIntro();
    void OnSkipButtonClicked() { ShowLobby(); }
    void OnIntroAnimationComplete() { ShowLobby(); }
    bool IsLobbyShown() const;
    bool IsIntroShown() const;
    bool IsResultShown() const;

private:
    void OnCreate() override;
    engine::Task<> OpenedAsync(UIParams params) override;
    void Closed(const UIParams& params) override;
    engine::Task<> SetupAsync();
    engine::Task<> HideLoadingAfterTwoFramesAsync();
    void LeaveToDungeonList(bool maintenance);
    void ActivateOnly(const engine::Node* shown);
    void OpenIntroPanel();
    void OpenResultPanel(std::function<void()> onClaimed);
    void ShowSkipButton(bool shown);
    void CancelIntroWait();
    engine::Task<> WaitIntroThenShowLobbyAsync(engine::CancelToken token);
    void ShowResumeBattlePopup(int32_t abandonedLossCount);
    engine::Task<> ResumeBattleAsync();
    engine::Task<> DeclineResumeBattleAsync();

    engine::Ref<VanguardManager> _vanguardManager;
    engine::Fresh<std::optional<engine::CancelSource>> _introWaitCts;
    int32_t _pendingAbandonedLossCount = 0;
};

}  // namespace cb
