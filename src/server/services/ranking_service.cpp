/*
 * Fetches the leaderboards, sends likes and reads another player's profile snapshot. The three
 * board reads pass an empty object straight to SendAsync, while the like and the snapshot first
 * test readiness and then the gamerId. The snapshot is the one call with request options of its
 * own, and it also unwraps the reply into a new envelope.
 */
#include "server/services/ranking_service.h"

#include "server/request_api.h"

namespace cb {
namespace {

constexpr const char* kGamerIdEmpty = "gamerId is empty";
// Every like counts on the stage ranking, whichever board it was given on.
constexpr const char* kLikeRankType = "STAGE";
constexpr const char* kProfileKey = "rankingprofile";
constexpr RequestOptions kSnapshotRequest{.retries = 1, .skipQueueWait = true};

}  // namespace

engine::Task<ServerReply<RankingResponse>> RankingService::GetStageRankingAsync() {
    return SendAsync<RankingResponse>(GET_STAGE_RANKING_ENDPOINT, engine::Json::MakeObject());
}

engine::Task<ServerReply<RankingLikeResponse>> RankingService::LikeRankingUserAsync(std::string gamerId) {
    if (auto refused = NotReady<RankingLikeResponse>()) co_return refused;
    // An empty id is answered here with an error envelope, and no request goes out.
    if (gamerId.empty()) co_return ErrorReply<RankingLikeResponse>(kGamerIdEmpty);
    engine::Json body = engine::Json::MakeObject();
    body["rank_type"] = kLikeRankType;
    body["gamerId"] = gamerId;
    co_return co_await SendAsync<RankingLikeResponse>(LIKE_RANKING_USER_ENDPOINT, std::move(body));
}

engine::Task<ServerReply<HordeRankingResponse>> RankingService::GetHordeRankingAsync() {
    return SendAsync<HordeRankingResponse>(GET_HORDE_RANKING_ENDPOINT, engine::Json::MakeObject());
}

engine::Task<ServerReply<ArkRankingResponse>> RankingService::GetArkRankingAsync() {
    return SendAsync<ArkRankingResponse>(GET_ARK_RANKING_ENDPOINT, engine::Json::MakeObject());
}

engine::Task<ServerReply<RankingProfileSnapshotData>> RankingService::GetRankingProfileSnapshotAsync(
    std::string gamerId, bool silentMode) {
    using Snapshot = RankingProfileSnapshotData;
    if (auto refused = NotReady<Snapshot>()) co_return refused;
    if (gamerId.empty()) co_return ErrorReply<Snapshot>(kGamerIdEmpty);
    engine::Json body = engine::Json::MakeObject();
    body["gamerId"] = gamerId;
    body["key"] = kProfileKey;
    // A copy, because silentMode is chosen by the caller for each call while the retry and queue
    // settings stay fixed.
    RequestOptions options = kSnapshotRequest;
    options.silentMode = silentMode;
    auto reply = co_await SendAsync<RankingProfileSnapshotWrapper>(GET_OTHER_GAMER_DATA_ENDPOINT,
                                                                   std::move(body), options);
    // An empty reply and an error envelope end the same way, in a new error envelope that is given
    // only the message. With hasError set, the message "busy" is kept, while an empty one becomes
    // "Unknown error". Testing reply first keeps the later accesses off an empty reply.
    if (!reply || reply->hasError) {
        std::string message = reply && !reply->message.empty() ? reply->message : "Unknown error";
        LogWarning("fetching the ranking profile snapshot failed: " + message);
        co_return ErrorReply<Snapshot>(message);
    }
    // The envelope is rebuilt around the unwrapped snapshot; the server's localisation key is not
    // carried over.
    ServerResponse<Snapshot> unwrapped;
    unwrapped.code = reply->code;
    unwrapped.message = reply->message;
    unwrapped.originalUrl = reply->originalUrl;
    unwrapped.utcTimeString = reply->utcTimeString;
    unwrapped.utcTime = reply->utcTime;
    unwrapped.exitSignal = reply->exitSignal;
    unwrapped.hasError = reply->hasError;
    // There are two layers to open: the envelope's wrapper and the document inside it. If either
    // is absent, data stays empty although hasError is false, so callers must test data as well as
    // the error flag.
    if (reply->data) unwrapped.data = std::move(reply->data->data);
    co_return unwrapped;
}

}  // namespace cb
