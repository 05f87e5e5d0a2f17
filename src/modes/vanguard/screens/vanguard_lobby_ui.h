// The duel mode's entry: at each opening it enters the season on the server, then shows the lobby
// panel, with the offer to resume an unfinished battle above it when there is one; a closed season
// or a refusal leads back to the dungeon list (with the maintenance notice for maintenance). The
// screen keeps no state of the mode: every value comes from the manager.
#pragma once
#include <optional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class VanguardLobbyPanel;
class VanguardManager;

class VanguardLobbyUI : public UIBase {
public:
    static constexpr int32_t SEASON_TIME_OUT_CODE = 7201;
    static constexpr int32_t kMaintenanceCode = 6000;
    static constexpr int32_t VANGUARD_MATCH_WIN_ROUNDS = 2;

    engine::Ref<VanguardLobbyPanel> _lobbyPanel;
    engine::Ref<engine::Node> _loadingPanel;
    FIELDS(_lobbyPanel, _loadingPanel)

    // The lobby when it was shown this season already or no intro stands in the screen.
    void ShowLobbyOrIntro();
    void ShowLobby();
    bool IsLobbyShown() const;

private:
    void OnCreate() override;
    engine::Task<> OpenedAsync(UIParams params) override;
    void Closed(const UIParams& params) override;
    engine::Task<> SetupAsync();
    engine::Task<> HideLoadingAfterTwoFramesAsync();
    void LeaveToDungeonList(bool maintenance);
    void ShowResumeBattlePopup(int32_t abandonedLossCount);
    engine::Task<> ResumeBattleAsync();
    engine::Task<> DeclineResumeBattleAsync();

    engine::Ref<VanguardManager> _vanguardManager;
    int32_t _pendingAbandonedLossCount = 0;
};

}  // namespace cb
