#include "modes/guild/guild_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

bool GuildManager::HasGuild() const {
    UNBUILT("guild");
    return false;
}
float GuildManager::GetMyLevelEffectRatio(EGuildLevelEffect) const {
    UNBUILT("guild");
    return 0;
}
GuildQuestModule* GuildManager::Quest() {
    UNBUILT("guild");
    return nullptr;
}
engine::Task<bool> GuildQuestModule::RefreshStatusAsync(bool) {
    UNBUILT("guild");
    co_return false;
}

bool GuildManager::IsMainRedDotLoaded() const {
    UNBUILT("guild");
    return false;
}
bool GuildManager::HasGuildFromRedDot() const {
    UNBUILT("guild");
    return false;
}
engine::Task<> GuildManager::RefreshMainRedDotAsync() {
    UNBUILT("guild");
    co_return;
}
engine::Task<> GuildManager::RefreshMyGuildAsync() {
    UNBUILT("guild");
    co_return;
}

std::optional<GuildRaidStatus> GuildManager::CachedRaidStatus() const {
    UNBUILT("guild");
    return std::nullopt;
}

GuildRentalModule* GuildManager::Rental() {
    UNBUILT("guild");
    return nullptr;
}
bool GuildManager::IsGuildNotJoinedReply(int32_t) {
    UNBUILT("guild");
    return false;
}
bool GuildRentalModule::HasSelectedLender() const {
    UNBUILT("guild");
    return false;
}
std::string GuildRentalModule::SelectedLenderGamerId() const {
    UNBUILT("guild");
    return {};
}
void GuildRentalModule::ClearSelection() { UNBUILT("guild"); }
engine::Task<ServerReply<GuildRentalConfirmResponse>> GuildRentalModule::ConfirmAsync(std::string) {
    UNBUILT("guild");
    co_return std::nullopt;
}

engine::Task<> GuildManager::SyncMyCombatPowerAsync() {
    UNBUILT("guild");
    co_return;
}
engine::Task<> GuildManager::SyncMyMinionInfoToServerAsync() {
    UNBUILT("guild");
    co_return;
}

}  // namespace cb
