#include "localserver/families/event_schedule_table.h"

#include <algorithm>
#include <vector>

#include "engine/records/json.h"

namespace cb::local {
namespace {

// How one event takes its turn: a season starts in each week w with w % everyWeeks == inWeek and
// lasts `weeks` weeks; seasons are numbered from 1. The numbers are the client's event types.
struct Rotation {
    int32_t eventType;
    int64_t everyWeeks;
    int64_t inWeek;
    int64_t weeks = 1;
};

// One row per event whose pages the game has. The LuckyRoll editions take turns, each with its
// week off; the capsule runs every week, back to back; CurtainCall runs in the second edition's
// weeks and LuckyMinion in the first's. The watering event runs two weeks of three, so that its
// off week ends its season. The Zozavuzu roulette and the golden-Dozedove board run every week,
// BurgerPyramid every other LuckyMinion week, beside it, and the RevoruzeDazer conveyor in even
// weeks, so that an odd week ends its season.
constexpr Rotation kRotations[] = {
    {0, 1, 0},     // FindGoldenDozedove
    {13, 2, 0},    // RevoruzeDazer
    {1, 3, 0, 2},  // VuzivazizEdodade
    {4, 2, 1},     // CurtainCall
    {5, 2, 0},     // LuckyRoll
    {7, 2, 1},     // LuckyRoll2
    {8, 2, 0},     // LuckyMinion
    {9, 1, 0},     // LuckyCapsule
    {10, 1, 0},    // Zozavuzu
    {11, 4, 2},    // BurgerPyramid
};

// Every event opens to a player of level 3 who has cleared stage 2003.
constexpr int32_t kUnlockLevel = 3;
constexpr int32_t kUnlockStage = 3;
constexpr int32_t kIndexPerType = 100000;
constexpr int64_t kWeeksBefore = 1;
constexpr int64_t kWeeksAfter = 8;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

struct Row {
    int32_t eventType;
    int64_t season;
    int64_t start;
    int64_t weeks;
};

}  // namespace

int64_t EventWeekOf(engine::DateTime now) {
    return FloorDiv(now.ToUnixSeconds() - kEventWeekEpoch, kSecondsPerWeek);
}

std::optional<int64_t> FirstEventWeekStart(int32_t eventType, engine::DateTime now) {
    const int64_t week = EventWeekOf(now);
    for (const Rotation& rotation : kRotations) {
        if (rotation.eventType != eventType) continue;
        const int64_t wait = FloorMod(rotation.inWeek - week, rotation.everyWeeks);
        return kEventWeekEpoch + (week + wait) * kSecondsPerWeek;
    }
    return std::nullopt;
}

std::optional<int64_t> LatestEventSeason(int32_t eventType, engine::DateTime now) {
    const int64_t week = EventWeekOf(now);
    for (const Rotation& rotation : kRotations) {
        if (rotation.eventType != eventType) continue;
        const int64_t season = FloorDiv(week - rotation.inWeek, rotation.everyWeeks) + 1;
        if (season < 1) return std::nullopt;
        return season;
    }
    return std::nullopt;
}

std::optional<EventSeasonWindow> SeasonWindowOf(int32_t eventType, int64_t season) {
    if (season < 1) return std::nullopt;
    for (const Rotation& rotation : kRotations) {
        if (rotation.eventType != eventType) continue;
        const int64_t start =
            kEventWeekEpoch + ((season - 1) * rotation.everyWeeks + rotation.inWeek) * kSecondsPerWeek;
        return EventSeasonWindow{start, start + rotation.weeks * kSecondsPerWeek - 1};
    }
    return std::nullopt;
}

std::string EventScheduleTableText(engine::DateTime now) {
    const int64_t week = EventWeekOf(now);
    std::vector<Row> rows;
    for (int64_t w = week - kWeeksBefore; w <= week + kWeeksAfter; ++w)
        for (const Rotation& rotation : kRotations)
            if (FloorMod(w, rotation.everyWeeks) == rotation.inWeek)
                rows.push_back({rotation.eventType, FloorDiv(w - rotation.inWeek, rotation.everyWeeks) + 1,
                                kEventWeekEpoch + w * kSecondsPerWeek, rotation.weeks});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.start != b.start ? a.start < b.start : a.eventType < b.eventType;
    });
    engine::Json list = engine::Json::MakeArray();
    for (const Row& row : rows) {
        engine::Json entry = engine::Json::MakeObject();
        entry["index"] = static_cast<int64_t>(row.eventType) * kIndexPerType + row.season;
        entry["eventType"] = row.eventType;
        entry["seasonNumber"] = row.season;
        entry["unlockLevel"] = kUnlockLevel;
        entry["unlockStage"] = kUnlockStage;
        entry["startTimestamp"] = row.start;
        entry["endTimestamp"] = row.start + row.weeks * kSecondsPerWeek - 1;
        list.Push(std::move(entry));
    }
    engine::Json table = engine::Json::MakeObject();
    table["datas"] = std::move(list);
    return table.Dump();
}

}  // namespace cb::local
