// The gold dungeon's saved record: the highest cleared stage and the day's ticket counters. Dates
// are binary dates of a server day's 00:00; 0 is never.
#pragma once
#include <cstdint>

#include "engine/records/fields.h"

namespace cb {

struct GoldDungeonStageSaveData {
    int32_t HighestClearedStageID = 0;
    int32_t DailyBuyTicketCount = 0;
    int32_t DailyADTicketCount = 0;
    int64_t LastDailyBuyTicketDate = 0;
    int64_t LastDailyADTicketDate = 0;
    int64_t LastDailyGiveTicketDate = 0;
    FIELDS(HighestClearedStageID, DailyBuyTicketCount, DailyADTicketCount, LastDailyBuyTicketDate,
           LastDailyADTicketDate, LastDailyGiveTicketDate)
};

}  // namespace cb
