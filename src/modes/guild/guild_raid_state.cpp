// The raid state the guild keeps between screens and battles: today's status with a cheap change
// test, the boss preview, the submission of a battle's damage (which later fetches wait for), the
// strengthen buff, the ranking and the two raid quest tracks.
#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/enemy_data_so.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/records/record_json.h"
#include "meta/skins/skin_manager.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {
namespace {

// The track functions below compare with this one name; a track of another name is handled as the
// personal one.
constexpr std::string_view kMemberTrack = "member";
constexpr std::string_view kRaidLobbyScreen = "GuildRaidLobbyUI";
constexpr float kToastDuration = 0.1f;

// Listeners get no data with the event, so the caches must be up to date before it is sent.
void PublishRaidStatus() {
    EventManager::Dispatch(GameEventType::GuildRaidStatusUpdated, GuildRaidStatusUpdatedMessage{});
}

// False as well when the screen is not registered or there is no UI manager.
bool IsRaidLobbyOpen() {
    const ScreenRegistry::Entry* lobby = ScreenRegistry::FindByName(kRaidLobbyScreen);
    auto ui = UIManager::Find();
    return lobby && ui && ui->OpenScreen(lobby->type);
}

}  // namespace

void GuildManager::InitializeRaidModules() {
    _raidSeason = std::make_unique<GuildRaidSeasonModule>();
    _raidSeason->Initialize();
    _raidMemberReward = std::make_unique<GuildRaidMemberRewardModule>();
    _raidMemberReward->Initialize();
    _raidPersonalReward = std::make_unique<GuildRaidPersonalRewardModule>();
    _raidPersonalReward->Initialize();
}

// The caches go first, then the modules. The null checks let this run when InitializeRaidModules
// never did, or run twice.
void GuildManager::CleanupRaidModules() {
    ResetRaidCache();
    if (_raidSeason) _raidSeason->Cleanup();
    if (_raidMemberReward) _raidMemberReward->Cleanup();
    if (_raidPersonalReward) _raidPersonalReward->Cleanup();
    _raidSeason.reset();
    _raidMemberReward.reset();
    _raidPersonalReward.reset();
}

// Needs both a status and a recent stamp. Setting the stamp to MinValue therefore makes the status
// stale while screens can still read the old one.
bool GuildManager::IsRaidStatusCacheFresh() const {
    return _cachedRaidStatus && IsWithinTtl(_lastRaidStatusRefreshUtc);
}

// Fetches even when the cache is fresh. It runs under the same key as EnsureRaidStatusFreshAsync.
engine::Task<> GuildManager::RefreshRaidStatusAsync() {
    return RunDedupedAsync(EGuildApiKey::Raid, [this] { return RefreshRaidStatusCoreAsync(false); });
}

// The result is read from the cache after the fetch, not from the reply, so a fetch that failed or
// found the player outside a guild gives false.
engine::Task<bool> GuildManager::EnsureRaidStatusFreshAsync(bool skipQueueWait) {
    if (IsRaidStatusCacheFresh()) co_return true;
    co_await RunDedupedAsync(EGuildApiKey::Raid,
                             [this, skipQueueWait] { return RefreshRaidStatusCoreAsync(skipQueueWait); });
    co_return IsRaidStatusCacheFresh();
}

// Fetches the status, rebuilds the cached model only when the server's text differs from the last
// one, and publishes at most one event for the model and the quest damage together.
engine::Task<> GuildManager::RefreshRaidStatusCoreAsync(bool skipQueueWait) {
    if (!_serverManager) co_return;
    // A status never overtakes a clear still on its way.
    co_await _pendingRaidClear;
    auto reply = co_await _serverManager->EnterGuildRaidAsync(skipQueueWait);
    if (!reply) co_return;
    // The server says the player is in no guild: the guild cache is emptied and an open tab bar
    // goes back to the lobby, since the guild screens have nothing left to show.
    if (reply->code == kNotJoinedCode) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("server_error_7003"), kToastDuration,
                                ToastType::Default);
        ClearCache(false);
        if (auto ui = UIManager::Find())
            if (BottomTabHUD* tabs = ui->IsOpened<BottomTabHUD>()) tabs->ResetToLobbyTab();
        co_return;
    }
    // A failed reply leaves the old status and its stamp untouched, so a stale cache stays stale
    // and the next check fetches again.
    if (reply->hasError || !reply->data || !reply->data->status) co_return;
    // Stamped even when the text turns out unchanged, because the server has just confirmed the
    // cached status.
    _lastRaidStatusRefreshUtc = NowUtcOrFallback();
    const GuildRaidStatusDoc& doc = *reply->data->status;
    // The whole document as text is the change test. An empty _lastRaidStatusJson equals no text,
    // which is how the local edits of a clear or a strengthen force a rebuild here.
    std::string json = engine::ToJson(doc).Dump();
    bool changed = false;
    if (json != _lastRaidStatusJson || !_cachedRaidStatus) {
        _cachedRaidStatus = GuildConvert::ToModel(doc);
        // Works on a copy, because the cache may be reset or edited during this wait. Afterwards
        // the cache is tested again and takes only the two boss fields, so other changes made
        // meanwhile survive.
        GuildRaidStatus resolved = co_await ResolveRaidBossAsync(*_cachedRaidStatus);
        if (_cachedRaidStatus) {
            _cachedRaidStatus->BossId = resolved.BossId;
            _cachedRaidStatus->BossName = resolved.BossName;
        }
        _lastRaidStatusJson = std::move(json);
        changed = true;
    }
    // The merge must stand first: with changed on the left, a true value would skip it and the
    // quest tracks would keep the old damage.
    if (MergeRaidQuestDamage(doc.my_daily_damage, doc.guild_daily_damage) || changed) PublishRaidStatus();
}

// Fills in the boss from the stage's data. Without a stage manager or stage data BossId becomes 0,
// and a model with no stage comes back as it was given.
engine::Task<GuildRaidStatus> GuildManager::ResolveRaidBossAsync(GuildRaidStatus model) {
    if (model.StageId < 1) co_return model;
    auto stages = Managers::Find<StageManager>();
    if (!stages) {
        model.BossId = 0;
        co_return model;
    }
    const StageDataSO* stage = co_await stages->GetStageDataAsync(model.StageId);
    model.BossId = stage ? stage->bossID : 0;
    if (model.BossId < 1) co_return model;
    // Boss 12 is loaded from "ScriptableObjects/EnemyData/12". When the asset can't be had the id
    // stays and the name is empty.
    auto resources = Managers::Find<ResourceManager>();
    auto enemy = resources ? resources->LoadResource<EnemyDataSO>("ScriptableObjects/EnemyData/" +
                                                                  std::to_string(model.BossId))
                           : nullptr;
    model.BossName = enemy ? enemy->enemyName : std::string();
    co_return model;
}

// Builds a preview from the season table without asking the server for a status and without
// touching the cached one. With no active season StageId is 0 and the preview comes back without a
// boss.
engine::Task<GuildRaidStatus> GuildManager::ResolveActiveSeasonBossAsync() {
    GuildRaidStatus preview;
    const ClanRaidSeasonDataData* season =
        _raidSeason ? _raidSeason->GetActiveSeason(NowUtcOrFallback()) : nullptr;
    preview.StageId = season ? season->stageID : 0;
    co_return co_await ResolveRaidBossAsync(preview);
}

// Copies the damage totals into the quest status and returns true only if one of them changed, so
// callers publish no needless event. With no quest status cached the totals are dropped, as a
// later quest fetch brings its own.
bool GuildManager::MergeRaidQuestDamage(int64_t my, int64_t guild) {
    if (!_cachedRaidQuestStatus) return false;
    if (_cachedRaidQuestStatus->my_daily_damage == my && _cachedRaidQuestStatus->guild_daily_damage == guild)
        return false;
    _cachedRaidQuestStatus->my_daily_damage = my;
    _cachedRaidQuestStatus->guild_daily_damage = guild;
    return true;
}

// Takes a snapshot of the player's looks and power. The fields of a manager that can't be found
// keep the request's defaults, so the damage is reported in any case.
GuildRaidClearRequest GuildManager::BuildClearRequest(int64_t damage) const {
    GuildRaidClearRequest request;
    if (auto player = Managers::Find<PlayerDataManager>()) {
        request.profile_border = player->EquippedFrameIndex;
        request.profile_icon = player->EquippedIconIndex;
    }
    if (auto membership = Managers::Find<MembershipManager>())
        request.applied_pass_type = membership->GetAppliedPassType();
    if (auto skins = Managers::Find<SkinManager>()) {
        request.equip_weapon = skins->EquippedWeaponSkinID();
        request.equip_body = skins->EquippedHeroSkinID();
    }
    request.atk = MyCombatPower();
    request.damage = damage;
    return request;
}

// Returns without waiting for the server. The request is built before the submission starts, and
// the task is kept so that RefreshRaidStatusCoreAsync can wait for it; a status fetched earlier
// could lack this battle's damage.
void GuildManager::SubmitRaidClear(int64_t damage) {
    EventManager::Dispatch(GameEventType::GuildRaidEntered);
    _pendingRaidClear = SubmitRaidClearCoreAsync(BuildClearRequest(damage));
}

// Hands out the same task the status fetch waits for, so a caller can hold back until the battle's
// result is in the caches.
engine::Task<> GuildManager::WaitForPendingRaidClearAsync() { return _pendingRaidClear; }

engine::Task<ServerReply<GuildRaidClearResponse>> GuildManager::ClearRaidBattleAsync(
    GuildRaidClearRequest request) {
    if (!_serverManager) co_return NotReady<GuildRaidClearResponse>();
    co_return co_await _serverManager->ClearGuildRaidAsync(request);
}

// Applies the answer to a battle report. A refusal or an exception keeps the cached numbers but
// expires them, so the next freshness check asks the server. Exceptions derived from
// std::exception stop here and don't reach those who wait for the stored task.
engine::Task<> GuildManager::SubmitRaidClearCoreAsync(GuildRaidClearRequest request) {
    try {
        auto reply = co_await ClearRaidBattleAsync(request);
        if (!reply || reply->hasError) {
            _lastRaidStatusRefreshUtc = engine::DateTime::MinValue();
        } else {
            if (reply->data) {
                if (_cachedRaidStatus) {
                    _cachedRaidStatus->MyDailyDamage = reply->data->my_daily_damage;
                    _cachedRaidStatus->GuildDailyDamage = reply->data->guild_daily_damage;
                    // The totals come from the reply, but the attempt is counted here: after a
                    // third battle 2 becomes 3 without another fetch.
                    ++_cachedRaidStatus->TodayAttemptCount;
                    // The model no longer matches the last text. Forgetting the text makes the
                    // next fetch rebuild the model even if the server sends the same document
                    // again.
                    _lastRaidStatusJson.reset();
                    _lastRaidStatusRefreshUtc = NowUtcOrFallback();
                }
                // Merged into a variable of its own so that the merge runs whether or not a raid
                // status is cached; inside the condition below it could be skipped.
                const bool merged =
                    MergeRaidQuestDamage(reply->data->my_daily_damage, reply->data->guild_daily_damage);
                if (_cachedRaidStatus || merged) PublishRaidStatus();
            }
            // A paid entry costs its gems only once the server has the battle.
            const int32_t price = ClanConstDataParser::RaidSpendGem();
            // Stands outside the data check, so an accepted battle is charged even if the reply
            // carries no totals. A price of 30 changes the gems by -30, and a price of 0 changes
            // nothing.
            if (_pendingRaidEntryPaid && price >= 1)
                if (auto wallet = Managers::Find<CurrencyManager>())
                    wallet->ModifyCurrency(ECurrencyType::Gem, -price, false, true);
        }
    } catch (const std::exception&) {
        _lastRaidStatusRefreshUtc = engine::DateTime::MinValue();
    }
    // Cleared after success, refusal and exception alike, so that one paid entry is never charged
    // to a later battle.
    _pendingRaidEntryPaid = false;
}

// Ends a strengthen buff by the clock, without a fetch. An expiry equal to now already counts as
// over: with both at 12:00:00 a stack of 3 becomes 0. No event is published from here.
void GuildManager::ZeroExpiredRaidStrengthen(engine::DateTime now) {
    if (!_cachedRaidStatus || !_cachedRaidStatus->Strengthen) return;
    GuildRaidStrengthen& strengthen = *_cachedRaidStatus->Strengthen;
    if (strengthen.Stack > 0 && strengthen.EffectExpireUtc <= now) strengthen.Stack = 0;
}

// The cached buff is replaced only on success, while the reply goes back to the caller in every
// case so that it can show an error.
engine::Task<ServerReply<GuildRaidStrengthenDoc>> GuildManager::StrengthenRaidBuffAsync() {
    if (!_serverManager) co_return NotReady<GuildRaidStrengthenDoc>();
    auto reply = co_await _serverManager->StrengthenGuildRaidBuffAsync();
    if (reply && !reply->hasError && reply->data && _cachedRaidStatus) {
        _cachedRaidStatus->Strengthen = GuildConvert::ToModel(*reply->data);
        // As after a clear, the edited model must not pass for the last text.
        _lastRaidStatusJson.reset();
        PublishRaidStatus();
    }
    co_return reply;
}

// Nothing is cached here, so each call asks the server again.
engine::Task<ServerReply<GuildRaidRankingResponse>> GuildManager::GetRaidRankingAsync() {
    if (!_serverManager) co_return NotReady<GuildRaidRankingResponse>();
    co_return co_await _serverManager->GetGuildRaidRankingAsync();
}

// Only fetches. The caller decides whether the reply goes into the cache through
// CacheRaidQuestStatus.
engine::Task<ServerReply<GuildRaidQuestStatusResponse>> GuildManager::GetRaidQuestStatusAsync(
    bool skipQueueWait) {
    if (!_serverManager) co_return NotReady<GuildRaidQuestStatusResponse>();
    co_return co_await _serverManager->GetGuildRaidQuestStatusAsync(skipQueueWait);
}

// Empty data keeps the previous status. The baseline day is not set here but in
// FetchRaidQuestStatusAsync, so a status stored by this call alone does not count as today's.
void GuildManager::CacheRaidQuestStatus(const std::optional<GuildRaidQuestStatusResponse>& data) {
    if (!data) return;
    _cachedRaidQuestStatus = data;
    PublishRaidStatus();
}

// A failed fetch leaves both the status and its day as they were.
engine::Task<> GuildManager::FetchRaidQuestStatusAsync(bool skipQueueWait) {
    auto reply = co_await GetRaidQuestStatusAsync(skipQueueWait);
    if (!reply || reply->hasError || !reply->data) co_return;
    CacheRaidQuestStatus(reply->data);
    _raidQuestBaselineDayUtc = NowUtcOrFallback().Date();
}

// The quest status is good for one calendar day rather than for a time span, because its damage
// and claims are daily. It needs both a cached status and a baseline day equal to today.
engine::Task<bool> GuildManager::EnsureRaidQuestStatusFreshAsync(bool skipQueueWait) {
    const engine::DateTime today = NowUtcOrFallback().Date();
    if (_cachedRaidQuestStatus && _raidQuestBaselineDayUtc == today) co_return true;
    co_await FetchRaidQuestStatusAsync(skipQueueWait);
    co_return _cachedRaidQuestStatus&& _raidQuestBaselineDayUtc == today;
}

// The personal track is measured against the player's own damage, the member track against the
// whole guild's. A track whose module is missing counts as having nothing to claim.
bool GuildManager::HasClaimableRaidQuest() const {
    if (!_cachedRaidQuestStatus) return false;
    const GuildRaidQuestStatusResponse& status = *_cachedRaidQuestStatus;
    // Gives null when the server sent no list. Otherwise the pointer leads into the cached status,
    // so it must not outlive this call.
    const auto claimed = [](const std::optional<std::vector<int32_t>>& ids) { return ids ? &*ids : nullptr; };
    const bool personal =
        _raidPersonalReward &&
        _raidPersonalReward->HasClaimable(status.my_daily_damage, claimed(status.claimed_personal_ids));
    const bool member =
        _raidMemberReward &&
        _raidMemberReward->HasClaimable(status.guild_daily_damage, claimed(status.claimed_member_ids));
    return personal || member;
}

// Changes only the cache. A missing list is created first, and an id already listed is not added
// twice.
void GuildManager::MarkRaidQuestClaimed(std::string_view track, int32_t questId) {
    if (!_cachedRaidQuestStatus) return;
    auto& ids = track == kMemberTrack ? _cachedRaidQuestStatus->claimed_member_ids
                                      : _cachedRaidQuestStatus->claimed_personal_ids;
    if (!ids) ids.emplace();
    if (std::find(ids->begin(), ids->end(), questId) == ids->end()) ids->push_back(questId);
}

// Only what the server confirms is marked and granted: of the requested quests 1, 2 and 3, with 2
// not confirmed, just 1 and 3 are credited.
engine::Task<ServerReply<GuildRaidQuestClaimMultiResponse>> GuildManager::ClaimRaidQuestsAsync(
    std::string track, std::vector<int32_t> questIds) {
    if (!_serverManager) co_return NotReady<GuildRaidQuestClaimMultiResponse>();
    auto reply = co_await _serverManager->ClaimGuildRaidQuestsAsync(track, questIds);
    if (!reply || reply->hasError || !reply->data) co_return reply;
    std::vector<int32_t> claimed;
    for (const GuildRaidQuestClaimResponse& entry : reply->data->claimed) {
        if (!entry.is_claimed) continue;
        MarkRaidQuestClaimed(track, entry.quest_id);
        claimed.push_back(entry.quest_id);
    }
    // With nothing confirmed there is nothing to grant and no change to publish.
    if (claimed.empty()) co_return reply;
    if (track == kMemberTrack) {
        if (_raidMemberReward) _raidMemberReward->GrantClaimedRewards(claimed);
    } else if (_raidPersonalReward) {
        _raidPersonalReward->GrantClaimedRewards(claimed);
    }
    // Comes after the marks and the grants, so listeners that check for claimable quests already
    // see these as claimed.
    PublishRaidStatus();
    co_return reply;
}

// A claim the server confirms credits its tier, as the claim of several does.
engine::Task<ServerReply<GuildRaidQuestClaimResponse>> GuildManager::ClaimRaidQuestAsync(std::string track,
                                                                                         int32_t questId) {
    if (!_serverManager) co_return NotReady<GuildRaidQuestClaimResponse>();
    auto reply = co_await _serverManager->ClaimGuildRaidQuestAsync(track, questId);
    // A reply without an error can still leave the quest unclaimed; then neither the cache nor the
    // rewards change.
    if (!reply || reply->hasError || !reply->data || !reply->data->is_claimed) co_return reply;
    MarkRaidQuestClaimed(track, questId);
    if (track == kMemberTrack) {
        if (_raidMemberReward) _raidMemberReward->GrantClaimedRewards({questId});
    } else if (_raidPersonalReward) {
        _raidPersonalReward->GrantClaimedRewards({questId});
    }
    PublishRaidStatus();
    co_return reply;
}

// MinValue equals no real day, so the next check has to fetch.
void GuildManager::ResetRaidQuestCache() {
    _cachedRaidQuestStatus.reset();
    _raidQuestBaselineDayUtc = engine::DateTime::MinValue();
}

// Drops the text together with the model, so nothing of the old status is left to compare with.
void GuildManager::ResetRaidCache() {
    _cachedRaidStatus.reset();
    _lastRaidStatusRefreshUtc = engine::DateTime::MinValue();
    _lastRaidStatusJson.reset();
    ResetRaidQuestCache();
}

// The raid status is only expired, so it can still be read until the new one arrives, while the
// quest status is dropped because its claims belong to the past day. With the lobby closed nothing
// is fetched; the next freshness check does it.
void GuildManager::OnDailyResetForRaid() {
    _lastRaidStatusRefreshUtc = engine::DateTime::MinValue();
    ResetRaidQuestCache();
    if (!IsRaidLobbyOpen()) return;
    RefreshRaidStatusAsync().Forget();
    EnsureRaidQuestStatusFreshAsync(false).Forget();
}

}  // namespace cb
