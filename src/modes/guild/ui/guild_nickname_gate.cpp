/*
 * Runs the action at once when the nickname change count is above zero, and otherwise hands both
 * callbacks to the nickname popup.
 */
#include "modes/guild/ui/guild_nickname_gate.h"

#include "core/managers/managers.h"
#include "player/profile/player_data_manager.h"
#include "player/profile/screens/nickname_change_popup_ui.h"
#include "ui/framework/ui_manager.h"

namespace cb {

void GuildNicknameGate::Require(std::function<void()> onPassed, std::function<void()> onCancelled) {
    if (!onPassed) return;
    auto player = Managers::Find<PlayerDataManager>();
    if (player && player->NicknameChangeCount > 0) {
        onPassed();
        return;
    }
    // A missing cancel callback becomes an empty one; without a UI manager neither callback runs.
    if (auto ui = UIManager::Find())
        ui->Show<NicknameChangePopupUI>(
            {true, UIAction(std::move(onPassed)), UIAction(onCancelled ? std::move(onCancelled) : [] {})});
}

}  // namespace cb
