// The lucky dungeon's tables: the special box of each stage, the content of each box, and the
// steps of the achievement ladders.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "modes/lucky_dungeon/lucky_dungeon_records.h"
#include "player/currency/currency_type.h"

namespace engine {
class Random;
}

namespace cb {

struct LuckyDungeonSpecialRewardDataSOParser {
    static std::optional<std::vector<LuckyDungeonSpecialRewardDataData>> FromJson(std::string_view text);
};
struct LuckyDungeonSpecialBoxGroupDataSOParser {
    static std::optional<std::vector<LuckyDungeonSpecialBoxGroupDataData>> FromJson(std::string_view text);
};
struct LuckyDungeonAchievementDataSOParser {
    static std::optional<std::vector<LuckyDungeonAchievementDataData>> FromJson(std::string_view text);
};

// The mode's tables: the box of each stage, the content of each box, the achievement ladders.
class LuckyDungeonDataModule {
public:
    static constexpr std::string_view kSpecialRewardTable = "LuckyDungeonSpecialRewardData";
    static constexpr std::string_view kBoxGroupTable = "LuckyDungeonSpecialBoxGroupData";
    static constexpr std::string_view kAchievementTable = "LuckyDungeonAchievementData";
    // The stage-reach ladder's rows hold stage ids; those below the lucky range are elite stages.
    static constexpr int32_t kStageReachCondition = 2005;
    static constexpr int32_t kEliteClearCondition = 8003;
    static constexpr int32_t kLuckyStageIdBase = 5000;

    void LoadDataTables();
    // Tables at hand in place of the served or packed ones (tests).
    void UseTables(const std::vector<LuckyDungeonSpecialRewardDataData>& rewards,
                   const std::vector<LuckyDungeonSpecialBoxGroupDataData>& groups,
                   const std::vector<LuckyDungeonAchievementDataData>& achievements = {});
    void Cleanup();

    bool IsLuckySpecialBoxType(ECurrencyType type) const;
    // The special box of a lucky dungeon stage; false when it has none.
    bool TryGetSpecialBoxForStage(int32_t stageId, ECurrencyType& boxType) const;
    const std::vector<LuckyDungeonSpecialBoxGroupDataData>* GetBoxGroupItems(ECurrencyType boxType) const;
    // One weighted draw from the box's group; entries of weight below 1 are never drawn.
    bool TryDrawFromBox(ECurrencyType boxType, ECurrencyType& currency, int32_t& amount) const;
    bool TryDrawFromBox(ECurrencyType boxType, ECurrencyType& currency, int32_t& amount,
                        engine::Random& random) const;
    // The steps of a ladder by ascending required value (empty when it has none), and one by place.
    const std::vector<LuckyDungeonAchievementDataData>& GetAchievementsByCondition(int32_t condition) const;
    const LuckyDungeonAchievementDataData* GetAchievementAt(int32_t condition, int32_t index) const;
    bool TablesLoaded() const { return _dataTablesLoaded; }

private:
    void UseSpecialRewards(const std::vector<LuckyDungeonSpecialRewardDataData>& rows);
    void UseBoxGroups(const std::vector<LuckyDungeonSpecialBoxGroupDataData>& rows);
    void UseAchievements(const std::vector<LuckyDungeonAchievementDataData>& rows);

    std::map<int32_t, ECurrencyType> _specialBoxByStage;
    std::map<ECurrencyType, std::vector<LuckyDungeonSpecialBoxGroupDataData>> _boxGroupByType;
    std::map<int32_t, std::vector<LuckyDungeonAchievementDataData>> _achievementsByCondition;
    bool _dataTablesLoaded = false;
};

}  // namespace cb
