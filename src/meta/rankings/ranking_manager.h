// The last fetched copies of the stage, horde and Ark rankings, another player's public profile on
// request, and the player's daily likes as the server last reported them. Nothing is kept on the
// device: the logins and the like replies fill the likes, a ranking screen's fetch the lists.
//
// A fetch installs a new list object, so a screen that holds the previous one keeps a valid list;
// only Cleanup empties the lists in place. No fetch reports a failure: a screen judges by what the
// getters give afterwards.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/features/ranking_likes.h"
#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"
#include "server/server_response.h"
#include "server/services/ark_season_records.h"
#include "server/services/ranking_records.h"

namespace cb {

class RankingManager : public BaseManager, public RankingLikes {
public:
    // The rank that stands for no rank at all.
    static constexpr int32_t DEFAULT_RANKING_VALUE = 999;

    template <class T>
    using List = std::shared_ptr<std::vector<T>>;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // The stage ranking: rows renumbered 1, 2, 3 ... by position, the own row with the reply's rank
    // (999 without one).
    engine::Task<> StartLoadRankingInfoAsync();
    List<RankingItem> GetNormalStageRankingData() const { return _rankingItems; }
    const std::optional<RankingItem>& GetMyStageRankingData() const { return _myRankingItem; }

    // The horde season's ranking, the player's rank (999 when unranked) and daily scores.
    engine::Task<> StartLoadHordeRankingInfoAsync();
    List<HordeRankingItem> GetHordeRankingData() const { return _hordeRankingItems; }
    int32_t GetMyHordeRanking() const { return _myHordeRanking; }
    const std::optional<std::vector<HordeDailyScore>>& GetMyHordeDailyScores() const {
        return _myHordeScores;
    }

    // The Ark ranking, sorted by the ranks as sent (never renumbered); false when no good reply
    // came, and the ranking held stays as it was.
    engine::Task<bool> StartLoadArkRankingInfoAsync();
    // Installs a reply the caller already holds; none empties the Ark ranking.
    void ApplyArkRankingResponse(const std::optional<ArkRankingResponse>& response);
    List<ArkRankingItem> GetArkRankingItems() const { return _arkRankingItems; }
    const std::optional<ArkMyRankingItem>& GetArkMyRankingItem() const { return _myArkRankingItem; }

    // One request for another player's snapshot; never an empty result.
    engine::Task<ServerReply<RankingProfileSnapshotData>> RequestRankingProfileSnapshotAsync(
        std::string gamerId, bool silentMode);

    // The gamer ids liked on the current server day, as the server sent them.
    void SetUserInfo(std::optional<std::vector<std::string>> userDataDailyRankingLikeGamerID) override;
    std::vector<std::string> GetLikedUserIds() const;
    // Writes the id into the first blank entry; the array never grows.
    void SetUserDataDailyRankingLikeGamerID(const std::string& gamerId);
    void SetClaimedDailyLikeReward(bool claimed) override { _claimedDailyLikeReward = claimed; }
    bool GetClaimedDailyLikeReward() const { return _claimedDailyLikeReward; }

    // Whether an entry of a liked-ids array is blank: empty or white space only.
    static bool IsBlank(const std::string& id);

    // The second half of a fetch: installs a reply's data as the current board.
    void InstallStageRanking(const RankingResponse& data);
    void InstallHordeRanking(const HordeRankingResponse& data);

private:
    List<RankingItem> _rankingItems = std::make_shared<std::vector<RankingItem>>();
    std::optional<RankingItem> _myRankingItem;
    List<HordeRankingItem> _hordeRankingItems = std::make_shared<std::vector<HordeRankingItem>>();
    std::optional<std::vector<HordeDailyScore>> _myHordeScores;
    int32_t _myHordeRanking = DEFAULT_RANKING_VALUE;
    List<ArkRankingItem> _arkRankingItems = std::make_shared<std::vector<ArkRankingItem>>();
    std::optional<ArkMyRankingItem> _myArkRankingItem;
    std::optional<std::vector<std::string>> _userDataDailyRankingLikeGamerID = std::vector<std::string>{};
    bool _claimedDailyLikeReward = false;
};

}  // namespace cb
