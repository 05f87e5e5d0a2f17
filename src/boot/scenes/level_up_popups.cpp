// The level-ups and unit unlocks that happened since the lobby was last shown, in the lobby's
// level-up popup: several level-ups as one, then the units. The lobby's popup sequence holds on
// IsShowingLevelUpPopup until the player has closed the last page.
#include "boot/scenes/level_up_merge.h"
#include "boot/scenes/scene_manager.h"
#include "engine/log/log.h"
#include "lobby/screens/level_up_and_unlock_popup_ui.h"
#include "player/profile/player_data_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

using Popup = LevelUpAndUnlockPopupUI;

void ShowUnitPages(Popup& popup, engine::Ref<PlayerDataManager> player, engine::Ref<SceneManager> scenes) {
    std::vector<EUnitType> units = player->GetPendingUnlockedUnits();
    if (units.empty()) return;
    popup.ShowUnitUnlock(std::move(units), [player, scenes] {
        if (player) player->ClearPendingUnlockedUnits();
        if (scenes) scenes->IsShowingLevelUpPopup = false;
    });
}

// The level-ups merged into one page, then the units; false when there was nothing to show. The
// last page closed clears what it showed and lets the lobby's popup sequence go on.
bool ShowPendingPages(Popup& popup, engine::Ref<PlayerDataManager> player, engine::Ref<SceneManager> self,
                      bool rewards, bool units) {
    const auto merged = MergedLevelUp<LevelUpRecord>::From(player->GetPendingLevelUpRewards());
    if (rewards && units) {
        popup.ShowContinuousPopups(merged.record, merged.rewards, player->GetPendingUnlockedUnits(),
                                   [player, self] {
                                       if (player) {
                                           player->ClearPendingLevelUpRewards();
                                           player->ClearPendingUnlockedUnits();
                                       }
                                       if (self) self->IsShowingLevelUpPopup = false;
                                   });
    } else if (rewards && merged.record) {
        popup.ShowLevelUp(
            *merged.record, merged.rewards,
            [player, self] {
                if (player) player->ClearPendingLevelUpRewards();
                if (self) self->IsShowingLevelUpPopup = false;
            },
            false);
    } else if (units) {
        ShowUnitPages(popup, player, self);
    } else {
        return false;
    }
    return true;
}

}  // namespace

engine::Task<> SceneManager::ShowLevelUpRewardsIfAnyAsync() {
    auto player = Managers::Find<PlayerDataManager>();
    auto ui = UIManager::Find();
    if (!player || !ui) co_return;
    // The popup belongs to the lobby. A popup sequence that reaches it as the player leaves (a
    // battle started at once) would open it over the battle: what waits is shown at the next lobby.
    if (!LobbyStands()) co_return;
    const bool rewards = player->HasPendingLevelUpRewards();
    const bool units = player->HasPendingUnlockedUnits();
    if (!rewards && !units) co_return;
    IsShowingLevelUpPopup = true;
    try {
        engine::Ref<Popup> popup = co_await ui->ShowAsync<Popup>();
        if (!popup) {
            // Dropped unseen, so the lobby does not wait for a popup that never came.
            if (rewards) player->ClearPendingLevelUpRewards();
            if (units) player->ClearPendingUnlockedUnits();
            IsShowingLevelUpPopup = false;
            co_return;
        }
        if (!ShowPendingPages(*popup, player, engine::Ref<SceneManager>(this), rewards, units))
            IsShowingLevelUpPopup = false;
    } catch (const std::exception& error) {
        engine::Log::Warn("the level-up popup failed: {}", error.what());
        IsShowingLevelUpPopup = false;
    }
}

}  // namespace cb
