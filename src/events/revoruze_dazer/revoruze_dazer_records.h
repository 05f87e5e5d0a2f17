// The RevoruzeDazer event's save record ("revoruzedazer"), whose field names are the stored
// document's keys, the conveyor's positions counted from the end of its track, and the progress
// reward row that only the progress widget reads.
#pragma once
#include <cstdint>

#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "events/kit/ticket_roulette_rows.h"

namespace cb {

CB_ENUM(EConveyorSeqPos, int32_t, None = -1, BottomDummy = 0, BottomAction = 1, CornerBottom = 2,
        CornerTop = 3, TopMid = 4, TopLeft = 5, TopMaskOut = 6)

struct RevoruzeDazerSaveData {
    int32_t seasonNumber = 0;
    int64_t lastSeasonResetTimestamp = 0;
    int32_t icSlotIndex = 0;              // the row at the action position
    int32_t icSequenceStartDataIdx = -1;  // where a new band enters the conveyor
    int32_t icSequenceLevel = 0;          // the level the band was built for
    int32_t icNewSeqFirstPos = -1;        // an EConveyorSeqPos
    bool icSkipAnimationEnabled = false;
    bool icFinalRewardClaimed = false;
    FIELDS(seasonNumber, lastSeasonResetTimestamp, icSlotIndex, icSequenceStartDataIdx, icSequenceLevel,
           icNewSeqFirstPos, icSkipAnimationEnabled, icFinalRewardClaimed)
};

// The conveyor's progress reward row has the ticket events' form.
using RevoruzeDazerProgressDataSO = RouletteProgressRow;

}  // namespace cb
