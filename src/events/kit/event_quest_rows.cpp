/*
 * Picks the rows an event's popup lists: quests are grouped by condition, each group gives its
 * lowest unclaimed id, and the picks are sorted by how close they are to a claim. Progress is read
 * from the quest service on every call, so nothing is kept between calls.
 */
#include "events/kit/event_quest_rows.h"

#include <algorithm>
#include <map>

#include "engine/values/stable_sort.h"

namespace cb {

int32_t EventQuestPriority(const std::optional<EventQuestProgress>& progress) {
    if (!progress) return 1;
    if (progress->claimed) return 2;
    return progress->current >= progress->required ? 0 : 1;
}

std::vector<EventQuestListEntry> NextQuestOfEachCondition(EventQuests& quests,
                                                          const std::vector<EDailyQuestCondition>& hidden) {
    // One group a condition, in the order the conditions first come.
    std::vector<EDailyQuestCondition> conditions;
    std::map<EDailyQuestCondition, std::vector<EventQuestRow>> groups;
    for (const EventQuestRow& row : quests.GetOrderedQuestList()) {
        if (std::find(hidden.begin(), hidden.end(), row.condition) != hidden.end()) continue;
        // Recorded at first sight because the map sorts by enum value and would lose the service's
        // order.
        if (!groups.contains(row.condition)) conditions.push_back(row.condition);
        groups[row.condition].push_back(row);
    }
    std::vector<EventQuestListEntry> shown;
    for (EDailyQuestCondition condition : conditions) {
        std::vector<EventQuestListEntry> open;
        for (const EventQuestRow& row : groups[condition]) {
            auto progress = quests.GetQuestProgressById(row.eventquestID);
            if (!progress || !progress->claimed) open.push_back({row, progress});
        }
        // Besides dropping finished conditions, this keeps min_element from returning end, which
        // must not be dereferenced.
        if (open.empty()) continue;
        shown.push_back(*std::min_element(open.begin(), open.end(), [](const auto& a, const auto& b) {
            return a.row.eventquestID < b.row.eventquestID;
        }));
    }
    // Stability keeps the condition order within a rank: ranks 1, 0, 1 for A, B, C give B, A, C.
    engine::StableSortRange(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return EventQuestPriority(a.progress) < EventQuestPriority(b.progress);
    });
    return shown;
}

}  // namespace cb
