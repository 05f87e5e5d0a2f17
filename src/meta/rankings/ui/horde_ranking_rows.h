// What both horde ranking popups build alike: a podium place's row from a horde entry, the
// player's own entry, and the slide of the tab indicator.
#pragma once
#include <cstdint>

#include "server/services/horde_records.h"
#include "server/services/ranking_records.h"

namespace engine {
class Node;
}

namespace cb::HordeRankingRows {

// The entry as a podium place reads it; a missing id or name reads "Unknown".
RankingItem PodiumItem(const HordeRankingItem& item);
// The player's own entry: the profile's id, name, icon and frame, the attack as combat uses it,
// and the plain membership of group 1, as the boards write the own row.
HordeRankingItem OwnEntry(int32_t rank, int32_t score);
// The indicator turns to the tab shown: its scale's x goes to 1 for the ranking, -1 for rewards.
void SlideTabIndicator(engine::Node* indicator, bool rankingTab);

}  // namespace cb::HordeRankingRows
