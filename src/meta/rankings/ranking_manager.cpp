/*
 * Each of the three boards takes the same path: a StartLoad coroutine finds the ServerManager,
 * awaits the reply, tests it with Usable and passes its data to an install method, which builds a
 * fresh list and swaps it in. The boards differ in where the ranks come from and in what a failed
 * load leaves behind. The likes are separate state: SetUserInfo replaces the list,
 * SetUserDataDailyRankingLikeGamerID fills a gap in it, and Cleanup sets it to none.
 */
#include "meta/rankings/ranking_manager.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/values/stable_sort.h"
#include "server/server_manager.h"

namespace cb {
namespace {

const ManagerRegistration<RankingManager> kRow("RankingManager");

// The tests run from left to right, so the reply is dereferenced only once it is known to exist.
// After true a caller may read *reply->data without another check.
template <class T>
bool Usable(const ServerReply<T>& reply) {
    return reply && !reply->hasError && reply->data;
}

// A row the server left empty (sent as null) keeps its place and gets no rank.
bool IsEmptyRow(const RankingItem& row) { return row.gamerId.empty() && row.nick_name.empty(); }
bool IsEmptyRow(const HordeRankingItem& row) { return row.gamerId.empty() && row.nick_name.empty(); }

// The rank comes from the position alone and whatever rank the row carried is overwritten. An
// empty row still uses up its number: with three rows and the second empty, the first gets 1, the
// second keeps its value and the third gets 3.
template <class T>
void RenumberByPosition(std::vector<T>& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (!IsEmptyRow(rows[i])) rows[i].rank = static_cast<int32_t>(i + 1);
}

}  // namespace

engine::Task<> RankingManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    _rankingItems = std::make_shared<std::vector<RankingItem>>();
    _myRankingItem.reset();
    // A list that SetUserInfo delivered before this point survives; only the none left by Cleanup
    // becomes an empty list.
    if (!_userDataDailyRankingLikeGamerID) _userDataDailyRankingLikeGamerID = std::vector<std::string>{};
    _claimedDailyLikeReward = false;
    _hordeRankingItems = std::make_shared<std::vector<HordeRankingItem>>();
    _myHordeScores.reset();
    _myHordeRanking = DEFAULT_RANKING_VALUE;
    _arkRankingItems = std::make_shared<std::vector<ArkRankingItem>>();
    _myArkRankingItem.reset();
    co_await BaseManager::InitializeAsync();
}

void RankingManager::Cleanup() {
    BaseManager::Cleanup();
    // In place: a screen that still holds a list sees it empty rather than dangling.
    _rankingItems->clear();
    // The pointer needs no check, because wherever the code assigns a list it installs a newly
    // made one, never null.
    _hordeRankingItems->clear();
    _myRankingItem.reset();
    _userDataDailyRankingLikeGamerID.reset();
    _claimedDailyLikeReward = false;
    _myHordeScores.reset();
    _myHordeRanking = DEFAULT_RANKING_VALUE;
}

// ---------------------------------------------------------------- the stage ranking

engine::Task<> RankingManager::StartLoadRankingInfoAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    try {
        ServerReply<RankingResponse> reply = co_await server->GetStageRankingAsync();
        // An unusable reply leaves the board as it was, whereas an exception replaces it with an
        // empty one in the handler below.
        if (!Usable(reply)) co_return;
        InstallStageRanking(*reply->data);
    } catch (const engine::TaskCanceled&) {
        // Caught ahead of the general handler, so that a cancellation reaches the awaiting caller
        // instead of being logged as a failed load and emptying the board.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("loading the stage ranking failed: {}", error.what());
        _rankingItems = std::make_shared<std::vector<RankingItem>>();
        _myRankingItem.reset();
    }
}

void RankingManager::InstallStageRanking(const RankingResponse& data) {
    // The reply is const, so the numbering is done on a copy, and the member is switched only when
    // that copy is finished.
    auto rows = std::make_shared<std::vector<RankingItem>>(data.rankingData);
    RenumberByPosition(*rows);
    _rankingItems = std::move(rows);
    _myRankingItem = data.myRankingInfo;
    if (!_myRankingItem) return;
    // The own rank travels beside the own row, not in it, and has to be copied over. A myRanking
    // of 12 gives 12; 0, a negative number or none gives 999.
    _myRankingItem->rank = data.myRanking && *data.myRanking >= 1 ? *data.myRanking : DEFAULT_RANKING_VALUE;
    // An own row without a gamer id counts as no row, so the getter gives none.
    if (_myRankingItem->gamerId.empty()) _myRankingItem.reset();
}

// ---------------------------------------------------------------- the horde ranking

engine::Task<> RankingManager::StartLoadHordeRankingInfoAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    try {
        ServerReply<HordeRankingResponse> reply = co_await server->GetHordeRankingAsync();
        if (!Usable(reply)) co_return;
        InstallHordeRanking(*reply->data);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        // What was installed before the failure stays.
        engine::Log::Warn("loading the horde ranking failed: {}", error.what());
    }
}

void RankingManager::InstallHordeRanking(const HordeRankingResponse& data) {
    // The parts of the reply are installed independently: missing rows or scores leave the earlier
    // ones in place, while the own rank is overwritten every time.
    if (data.rankingData) {
        auto rows = std::make_shared<std::vector<HordeRankingItem>>(*data.rankingData);
        RenumberByPosition(*rows);
        _hordeRankingItems = std::move(rows);
    }
    if (data.myScore) _myHordeScores = data.myScore;
    // A rank of 1 or more is taken as sent, so 57 stays 57, and 0 becomes 999.
    _myHordeRanking = data.myRanking >= 1 ? data.myRanking : DEFAULT_RANKING_VALUE;
}

// ---------------------------------------------------------------- the Ark ranking

engine::Task<bool> RankingManager::StartLoadArkRankingInfoAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return false;
    try {
        ServerReply<ArkRankingResponse> reply = co_await server->GetArkRankingAsync();
        if (!Usable(reply)) co_return false;
        // Usable has already required the data, so this call cannot take the branch that empties
        // the board.
        ApplyArkRankingResponse(reply->data);
        co_return true;
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("loading the Ark ranking failed: {}", error.what());
    }
    // Reached only after a logged failure; the board held before is still installed.
    co_return false;
}

void RankingManager::ApplyArkRankingResponse(const std::optional<ArkRankingResponse>& response) {
    if (!response) {
        _arkRankingItems = std::make_shared<std::vector<ArkRankingItem>>();
        _myArkRankingItem.reset();
        return;
    }
    auto rows = std::make_shared<std::vector<ArkRankingItem>>(response->rankingResult);
    // The sort is stable, so rows of equal rank keep the order the server sent: ranks 3, 1, 1
    // become 1, 1, 3 with the earlier of the two ones still first.
    engine::StableSort(*rows,
                       [](const ArkRankingItem& a, const ArkRankingItem& b) { return a.rank < b.rank; });
    _arkRankingItems = std::move(rows);
    _myArkRankingItem = response->myRankInfo;
}

// ---------------------------------------------------------------- another player's profile

engine::Task<ServerReply<RankingProfileSnapshotData>> RankingManager::RequestRankingProfileSnapshotAsync(
    std::string gamerId, bool silentMode) {
    auto server = Managers::Find<ServerManager>();
    // A missing manager is turned into an error reply, so the caller handles it the same way as a
    // failed request.
    if (!server) co_return ErrorReply<RankingProfileSnapshotData>("ServerManager is null");
    co_return co_await server->GetRankingProfileSnapshotAsync(std::move(gamerId), silentMode);
}

// ---------------------------------------------------------------- the day's likes

bool RankingManager::IsBlank(const std::string& id) {
    // all_of is true for an empty range, which makes an empty id blank. The character is taken as
    // unsigned because isspace is undefined for negative values, which bytes of UTF-8 text can be
    // where char is signed.
    return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// None is stored as an empty list, so after this call the list exists again even if Cleanup had
// removed it.
void RankingManager::SetUserInfo(std::optional<std::vector<std::string>> userDataDailyRankingLikeGamerID) {
    _userDataDailyRankingLikeGamerID = userDataDailyRankingLikeGamerID
                                           ? std::move(userDataDailyRankingLikeGamerID)
                                           : std::vector<std::string>{};
}

std::vector<std::string> RankingManager::GetLikedUserIds() const {
    return _userDataDailyRankingLikeGamerID.value_or(std::vector<std::string>{});
}

// After Cleanup there is no list and the call does nothing. An id already present is not written
// twice, and a list without a blank entry drops the new id: a list of "a", "" and "" becomes "a",
// "b" and "" for "b", but a list of "a" alone stays as it is.
void RankingManager::SetUserDataDailyRankingLikeGamerID(const std::string& gamerId) {
    if (!_userDataDailyRankingLikeGamerID || IsBlank(gamerId)) return;
    std::vector<std::string>& ids = *_userDataDailyRankingLikeGamerID;
    if (std::find(ids.begin(), ids.end(), gamerId) != ids.end()) return;
    auto blank = std::find_if(ids.begin(), ids.end(), &RankingManager::IsBlank);
    if (blank != ids.end()) *blank = gamerId;
}

}  // namespace cb
