// What an event's quest popup lists: one row a condition, the next quest of it not yet claimed,
// rows that can be claimed first and the rest in the order their conditions come.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "events/kit/event_quests.h"

namespace cb {

struct EventQuestListEntry {
    EventQuestRow row;
    std::optional<EventQuestProgress> progress;
};

// 0 ready to claim, 1 under way (or not yet counted), 2 claimed.
int32_t EventQuestPriority(const std::optional<EventQuestProgress>& progress);

// A condition whose quests are all claimed gets no row; `hidden` conditions none at all.
std::vector<EventQuestListEntry> NextQuestOfEachCondition(
    EventQuests& quests, const std::vector<EDailyQuestCondition>& hidden = {});

}  // namespace cb
