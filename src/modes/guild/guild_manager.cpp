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

bool GuildQuestModule::IsStatusLoaded() const {
    UNBUILT("guild");
    return false;
}
std::vector<const ClanQuestDataData*> GuildQuestModule::ActiveOrdered() const {
    UNBUILT("guild");
    return {};
}
std::vector<const ClanQuestProgressDataData*> GuildQuestModule::ProgressOrdered() const {
    UNBUILT("guild");
    return {};
}
int32_t GuildQuestModule::TotalExp() const {
    UNBUILT("guild");
    return 0;
}
bool GuildQuestModule::IsQuestCompleted(const ClanQuestDataData&) const {
    UNBUILT("guild");
    return false;
}
bool GuildQuestModule::IsQuestClaimed(int32_t) const {
    UNBUILT("guild");
    return false;
}
bool GuildQuestModule::IsProgressTierClaimed(int32_t) const {
    UNBUILT("guild");
    return false;
}
const GuildDiscountTodayResponse* GuildDiscountModule::CachedToday() const {
    UNBUILT("guild");
    return nullptr;
}
bool GuildDiscountModule::HasParticipatedToday() const {
    UNBUILT("guild");
    return false;
}
const Guild* GuildManager::CachedMyGuild() const {
    UNBUILT("guild");
    return nullptr;
}
const GuildMainRedDotResponse* GuildManager::CachedMainRedDot() const {
    UNBUILT("guild");
    return nullptr;
}
bool GuildManager::CanManageJoinRequests() const {
    UNBUILT("guild");
    return false;
}
bool GuildManager::IsPendingJoinRequestCountLoaded() const {
    UNBUILT("guild");
    return false;
}
int32_t GuildManager::CachedPendingJoinRequestCount() const {
    UNBUILT("guild");
    return 0;
}
bool GuildManager::IsDailyDonationLoaded() const {
    UNBUILT("guild");
    return false;
}
int32_t GuildManager::CachedDailyDonationCount() const {
    UNBUILT("guild");
    return 0;
}
GuildDiscountModule* GuildManager::Discount() {
    UNBUILT("guild");
    return nullptr;
}
bool GuildManager::IsRaidQuestStatusCached() const {
    UNBUILT("guild");
    return false;
}
bool GuildManager::HasClaimableRaidQuest() const {
    UNBUILT("guild");
    return false;
}
engine::Task<bool> GuildManager::EnsureRaidQuestStatusFreshAsync(bool) {
    UNBUILT("guild");
    co_return false;
}

}  // namespace cb
