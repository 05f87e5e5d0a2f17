/*
 * Picks the screen a player gets on entering guild content. The full path runs as a detached task:
 * it checks the content unlock, refreshes the player's guild if the cached copy is stale, then
 * branches on membership. The direct path skips the first two steps when the manager already
 * reports a guild, and falls back to the full path otherwise. Both ways into the lobby also start
 * the minion sync without waiting for it.
 */
#include "modes/guild/ui/guild_entry_router.h"

#include <typeindex>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/ui/guild_join_popup.h"
#include "modes/guild/ui/guild_lobby_ui.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {
namespace {

// The entry has no screen of its own: its registry entry runs the router and shows nothing.
const bool kRegistered = [] {
    ScreenRegistry::Add({std::type_index(typeid(GuildEntryRouter)), GuildEntryRouter::kEntryScreenName,
                         [](UIManager&, const UIParams&) -> UIBase* {
                             GuildEntryRouter::EnterAsync();
                             return nullptr;
                         }});
    return true;
}();

void StartMinionSync(GuildManager& guild) { guild.SyncMyMinionInfoToServerAsync().Forget(); }

}  // namespace

void GuildEntryRouter::EnterAsync() { EnterCoreAsync().Forget(); }

engine::Task<> GuildEntryRouter::EnterCoreAsync() {
    auto unlocks = Managers::Find<ContentUnlockManager>();
    if (!unlocks || !unlocks->IsContentUnlocked(EContentType::UI_Guild)) {
        GuildUtils::Toast("guild_require_level_25");
        co_return;
    }
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    if (!guild->IsMyGuildCacheFresh()) {
        co_await GuildUtils::WithLoadingPopup(guild->RefreshMyGuildAsync(),
                                              LocalizationManager::GetLocalizedText("guild_loading"));
    }
    // Tested again because the manager may have gone while the refresh was awaited. The refresh
    // result itself isn't examined: the branch below relies on what the manager holds now.
    if (!guild) co_return;
    if (guild->HasGuild())
        OpenJoinedFlow();
    else
        OpenUnjoinedFlow();
}

void GuildEntryRouter::OpenLobbyDirect() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild || !guild->HasGuild()) {
        EnterAsync();
        return;
    }
    auto ui = UIManager::Find();
    if (!ui) return;
    ui->Show<GuildLobbyUI>();
    // The tab bar is moved only if it is already open; this path doesn't open it.
    if (BottomTabHUD* tabs = ui->IsOpened<BottomTabHUD>()) tabs->SetBottomTab(EBottomTabType::Guild);
    StartMinionSync(*guild);
}

void GuildEntryRouter::OpenJoinedFlow() {
    auto ui = UIManager::Find();
    if (ui) ui->Show<GuildLobbyUI>();
    if (auto guild = Managers::Find<GuildManager>()) StartMinionSync(*guild);
}

void GuildEntryRouter::OpenUnjoinedFlow() {
    if (auto ui = UIManager::Find()) ui->Show<GuildJoinPopup>();
}

}  // namespace cb
