// The rows of the Ark season ranking: a board row (a band's header, or one ranked player with the
// stage, attack and deck size and the time since the clear), and a reward band with its prizes
// and the tag of the player's own band.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "engine/values/time_span.h"
#include "meta/rankings/ui/ranking_display_slot.h"
#include "modes/ark/ark_tables.h"
#include "server/services/ark_season_records.h"

namespace engine {
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;

// One band of the board as its header shows it.
struct ArkRankingHeaderInfo {
    int32_t startRanking = 0;
    int32_t endRanking = 0;  // 0: no upper end
    int32_t stageClearCondition = 0;
};

// One line of the board's list: a band's header or a ranked player.
struct ArkRankingScrollItem {
    bool isHeader = false;
    ArkRankingItem rankingItem;
    ArkRankingHeaderInfo headerInfo;
};

class ArkRankingDisplaySlot : public RankingDisplaySlot {
public:
    static constexpr int32_t ARK_STAGE_START_INDEX = 6000;

    engine::Ref<engine::Node> _rankingInfo;
    engine::Ref<engine::UiText> _arkAttackText, _cardCountText, _lastStageClearTime;
    engine::Ref<engine::Node> _headerInfo;
    engine::Ref<engine::UiText> _headerRankingText, _headerStageClearCondition;
    FIELDS(_profileIconImage, _profileFrameImage, _topRankingImage, _topRankingSprites, _userName,
           _maxClearStage, _rankingText, _rankingInfo, _arkAttackText, _cardCountText, _lastStageClearTime,
           _headerInfo, _headerRankingText, _headerStageClearCondition)

    void Init(const ArkRankingHeaderInfo& header);
    void Init(const ArkRankingItem& item);
    void Init(const ArkMyRankingItem& mine);
    // The largest whole unit of a span: days, else hours, minutes or seconds, with its unit's text.
    static std::string FormatCountdown(engine::TimeSpan span);

protected:
    void LoadStageInfo(int32_t stageID) override;

private:
    void ShowPart(bool header);
    void SetLastClearTimeFromInfo(const std::string& updatedAt);
    void UpdateTimeText();

    engine::DateTime _createTime;
};

class ArkRankingRewardSlot : public engine::Component {
public:
    engine::Ref<engine::UiImage> _rankingImage;
    std::vector<std::string> _rankingSprites;
    engine::Ref<engine::UiText> _rankingText;
    engine::Ref<engine::UiImage> _rankRewardProfileImage;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardItemList;
    engine::Ref<engine::Node> _myRankingTag;
    FIELDS(_rankingImage, _rankingSprites, _rankingText, _rankRewardProfileImage, _rewardItemList,
           _myRankingTag)

    void Init(const ArkRankingDataSO& row, int32_t maxRank);
    void SetMyRankingTag();

private:
    void OnEnable() override;
    void SetTopRankingImage();
    engine::Task<> SetupFrameRewardAsync(int32_t frameId);

    int32_t _minRank = 0;
    int32_t _maxRank = 0;  // 0: no upper end
};

}  // namespace cb
