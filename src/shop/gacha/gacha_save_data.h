// The chip gacha's saved record: each box's draws since its last guaranteed-or-better chip and the
// day's advert draws, with the day of their last reset in the binary date form.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct GachaProgressSaveData {
    int32_t gachaType = 0;
    int32_t progressCount = 0;
    FIELDS(gachaType, progressCount)
};

struct DailyAdGachaSaveData {
    int32_t gachaType = 0;
    int32_t usedCount = 0;
    FIELDS(gachaType, usedCount)
};

struct GachaSaveDataType {
    std::vector<GachaProgressSaveData> gachaProgressCounts;
    std::vector<DailyAdGachaSaveData> dailyAdGachaCounts;
    int64_t lastAdGachaResetDate = 0;
    FIELDS(gachaProgressCounts, dailyAdGachaCounts, lastAdGachaResetDate)
};

}  // namespace cb
