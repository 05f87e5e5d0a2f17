// The profile's share of the Progress record: every save that rebuilds that record writes these
// fields from the profile the same way.
#pragma once

namespace cb {

class PlayerDataManager;
struct ProgressSaveDataType;

// The cleared stages and the last selections; with `withPlayRecords` also the played stages,
// their records and the revival count. The profile's lists may be the record's own (the cache
// shares it), so each is copied before it is assigned.
void WriteStageProgress(const PlayerDataManager& player, ProgressSaveDataType& record, bool withPlayRecords);

}  // namespace cb
