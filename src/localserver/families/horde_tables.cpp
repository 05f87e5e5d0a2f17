/*
 * Picks the horde dungeon's buffs for a day and gives the score floor of each tier, both from
 * packed tables. BuffRows and HordeTierFloors each fill a static once, on the first call, and
 * later calls read the same memory. HordeBuffIdsOfDay keeps no state of its own: it hashes the day
 * number with the level, so the same day and table give the same ids.
 */
#include "localserver/families/horde_tables.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>

#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "engine/records/json.h"
#include "localserver/families/table_folders.h"

namespace cb::local {
namespace {

// A value of 0, which IntOf also gives for a missing field, means the buff is not offered at that
// level.
struct BuffRow {
    int32_t id = 0;
    std::array<int32_t, kHordeBuffsPerDay> values{};  // normal, epic, special
};

int32_t IntOf(const engine::Json& row, std::string_view key) {
    const engine::Json* value = row.IsObject() ? row.Find(key) : nullptr;
    return value && value->IsNumber() ? static_cast<int32_t>(value->AsInt()) : 0;
}

// Read once: the files do not change while the server runs.
const std::vector<BuffRow>& BuffRows() {
    static std::vector<BuffRow> rows;
    static std::once_flag loaded;
    // An early return still counts as loaded, so without a root or a table the list stays empty
    // until the process ends.
    std::call_once(loaded, [] {
        auto root = engine::Assets::FindRoot();
        if (!root) return;
        try {
            const engine::Json table = engine::Json::Parse(
                engine::ReadWholeFile(*root / "tables" / "dungeons" / "HordeBuffData.json").value_or("{}"));
            const engine::Json* datas = table.IsObject() ? table.Find("datas") : nullptr;
            if (!datas || !datas->IsArray()) return;
            for (const engine::Json& row : datas->AsArray())
                if (IntOf(row, "buffId") > 0)
                    rows.push_back(
                        {IntOf(row, "buffId"),
                         {IntOf(row, "normalValue"), IntOf(row, "epicValue"), IntOf(row, "specialValue")}});
        } catch (const engine::JsonError&) {
        }
    });
    return rows;
}

uint64_t Mix(uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdull;
    value ^= value >> 33;
    return value;
}

}  // namespace

std::vector<int32_t> HordeBuffIdsOfDay(engine::DateTime now) {
    const int64_t day = now.Ticks() / engine::TimeSpan::kTicksPerDay;
    std::vector<int32_t> ids;
    // Each level hashes a number of its own: day 100 gives 300, 301 and 302, and day 101 starts at
    // 303. Candidates keep the table's row order, so reordering its rows changes the picks.
    for (int level = 0; level < kHordeBuffsPerDay; ++level) {
        std::vector<int32_t> candidates;
        for (const BuffRow& row : BuffRows())
            if (row.values[level] > 0 && std::find(ids.begin(), ids.end(), row.id) == ids.end())
                candidates.push_back(row.id);
        // One level without a candidate empties the whole answer, so a caller gets three ids or
        // none.
        if (candidates.empty()) return {};
        ids.push_back(
            candidates[Mix(static_cast<uint64_t>(day) * kHordeBuffsPerDay + level) % candidates.size()]);
    }
    return ids;
}

const std::array<int64_t, kHordeTierCount>& HordeTierFloors() {
    static std::array<int64_t, kHordeTierCount> floors{};
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        // A tier that no row names keeps the largest int64 as its floor, out of reach of ordinary
        // scores.
        floors.fill(std::numeric_limits<int64_t>::max());
        floors[0] = 0;
        ForEachTableRow("dungeons/horde_tier_rewards", [](const engine::Json& row) {
            const engine::Json* tier = row.IsObject() ? row.Find("HordeRank") : nullptr;
            if (!tier) return;
            static constexpr std::string_view kNames[] = {"Bronze",  "Silver", "Gold",        "Emerald",
                                                          "Diamond", "Master", "GrandMaster", "Challenger"};
            int index = tier->IsNumber() ? static_cast<int>(tier->AsInt()) : -1;
            for (int i = 0; tier->IsString() && i < kHordeTierCount; ++i)
                if (tier->AsString() == kNames[i]) index = i;
            // Bronze stays at 0 whatever its rows say, and an unknown name, still -1, drops out
            // too. Rows of 500 and 300 for one tier leave 300.
            if (index <= 0 || index >= kHordeTierCount) return;
            floors[index] = std::min<int64_t>(floors[index], IntOf(row, "minClearPoint"));
        });
    });
    return floors;
}

}  // namespace cb::local
