// Several level-ups waiting for the lobby are shown as one: from the first old level to the last
// new level, with the rewards of every step summed per currency in order of first appearance.
#pragma once
#include <optional>
#include <vector>

#include "engine/values/ordered_map.h"

namespace cb {

template <class Record>
struct MergedLevelUp {
    std::optional<Record> record;
    // The reward map type of the record, ordered by first appearance.
    decltype(std::declval<const Record&>().GetRewardsAsDictionary()) rewards;

    static MergedLevelUp From(const std::vector<Record>& pending) {
        MergedLevelUp out;
        if (pending.empty()) return out;
        if (pending.size() == 1) {
            out.record = pending.front();
            out.rewards = pending.front().GetRewardsAsDictionary();
            return out;
        }
        // The merged record carries no rewards of its own; the summed map says them.
        out.record.emplace(pending.front().fromLevel, pending.back().toLevel, 0, 0);
        for (const Record& r : pending)
            for (const auto& [type, amount] : r.GetRewardsAsDictionary()) out.rewards[type] += amount;
        return out;
    }
};

}  // namespace cb
