// The punch king's slot of the dungeon list: its lobby opens with the server's answer to entering.
#include <exception>

#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "lobby/screens/dungeon_modes.h"
#include "server/server_manager.h"
#include "server/services/punch_king_records.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

constexpr float kEnterFailedToastSeconds = 0.1f;

// Asks the server first and shows the lobby only on a reply without an error. With no server
// manager it leaves silently, without the toast.
engine::Task<> EnterPunchKingLobbyAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    bool entered = false;
    try {
        ServerReply<PunchKingEnterResponse> reply = co_await server->EnterPunchKingAsync(false);
        if (reply && !reply->hasError) {
            // The reply travels to the lobby as its parameter. Showing sits inside the try and the
            // mark comes after it, so an exception thrown while opening the screen also counts as
            // a failed entry.
            ScreenRegistry::ShowByName("PunchKingLobbyUI", UIParams{*reply});
            entered = true;
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("entering the punch king failed: {}", error.what());
    }
    // Reached alike by an empty reply, a reply with an error and an exception; the player sees one
    // message for all three.
    if (!entered)
        ToastManager::ShowToast(UIText::Get("maintenance_message"), kEnterFailedToastSeconds,
                                ToastType::Default);
}

// Built during static initialisation, so nothing here has to be called by name.
const DungeonModeRegistration kPunchKingRow({.mode = GameModeType::PunchKing,
                                             .content = EContentType::Dungeon_PunchKing,
                                             .redDot = "Lobby.Dungeon.PunchKing",
                                             .screen = "PunchKingLobbyUI",
                                             .enter = &EnterPunchKingLobbyAsync});

}  // namespace

}  // namespace cb
