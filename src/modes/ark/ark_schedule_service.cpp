/*
 * Answers the Ark's time questions from two sources: the season's start and end instants, held
 * from the last schedule given, and the weekday and hour of the server clock. Queries ask Now()
 * for the time at each call, and a missing clock reads as inactive, closed or no time left. The
 * play state never looks at the season, so it can differ from IsArkScheduleActive.
 */
#include "modes/ark/ark_schedule_service.h"

#include "core/time/server_time_manager.h"
#include "server/services/ark_season_records.h"

namespace cb {

namespace {
constexpr int kDaysUntilFridayBase = 12;  // (12 - weekday) mod 7 counts the days to Friday
constexpr int kDaysPerWeek = 7;
constexpr int kSettlementEndHour = 3;
}  // namespace

std::optional<engine::DateTime> ParseArkSeasonInstant(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::optional<engine::DateTime> parsed = engine::DateTime::ParseIso(text);
    // The general parser is a second chance for texts that are not ISO.
    if (!parsed) parsed = engine::DateTime::Parse(text);
    if (!parsed) return std::nullopt;
    return parsed->ToUniversalTime();
}

void ArkScheduleService::SetSeasonSchedule(const ArkSeasonData* season) {
    if (!season) {
        ClearSchedule();
        return;
    }
    // An unreadable date leaves its instant empty, which keeps IsArkScheduleActive false.
    _seasonStartTime = ParseArkSeasonInstant(season->rankingStartDate);
    _seasonEndTime = ParseArkSeasonInstant(season->rankingEndDate);
}

void ArkScheduleService::ClearSchedule() {
    _seasonStartTime.reset();
    _seasonEndTime.reset();
}

std::optional<engine::DateTime> ArkScheduleService::Now() const {
    engine::Ref<ServerTimeManager> clock = _getClock ? _getClock() : engine::Ref<ServerTimeManager>();
    if (!clock) return std::nullopt;
    return clock->NowUnscaled();
}

bool ArkScheduleService::IsArkScheduleActive() const {
    std::optional<engine::DateTime> now = Now();
    if (!now || !_seasonStartTime || !_seasonEndTime) return false;
    return *_seasonStartTime <= *now && *now <= *_seasonEndTime;
}

engine::TimeSpan ArkScheduleService::GetTimeRemaining() const {
    std::optional<engine::DateTime> now = Now();
    if (!now || !_seasonEndTime || *now >= *_seasonEndTime) return {};
    return *_seasonEndTime - *now;
}

engine::TimeSpan ArkScheduleService::GetTimeUntilStart() const {
    std::optional<engine::DateTime> now = Now();
    if (!now) return {};
    // Only a missing start falls back to the weekly rhythm; a season already begun gives zero.
    if (!_seasonStartTime) return GetTimeUntilNextFridayUtc(*now);
    if (*_seasonStartTime > *now) return *_seasonStartTime - *now;
    return {};
}

engine::TimeSpan ArkScheduleService::GetTimeUntilNextFridayUtc(engine::DateTime now) {
    // Wednesday (3) gives (12 - 3) % 7 = 2. The base of 12 keeps the dividend positive up to
    // Saturday (6).
    int days = (kDaysUntilFridayBase - static_cast<int>(now.WeekDay())) % kDaysPerWeek;
    // On a Friday the next one is meant: at 10:00 the answer is 6 days 14 hours.
    if (days == 0) days = kDaysPerWeek;
    return now.Date().AddDays(days) - now;
}

EDungeonScheduleState ArkScheduleService::GetCurrentPlayState() const {
    std::optional<engine::DateTime> now = Now();
    if (!now) return EDungeonScheduleState::Closed;
    if (IsPlayWeekend()) return EDungeonScheduleState::Playable;
    // Monday 02:59 still aggregates; 03:00 is closed.
    if (now->WeekDay() == engine::DayOfWeek::Monday && now->Hour() < kSettlementEndHour)
        return EDungeonScheduleState::RankingAggregating;
    return EDungeonScheduleState::Closed;
}

bool ArkScheduleService::IsPlayWeekend() const {
    std::optional<engine::DateTime> now = Now();
    if (!now) return false;
    const engine::DayOfWeek day = now->WeekDay();
    return day == engine::DayOfWeek::Friday || day == engine::DayOfWeek::Saturday ||
           day == engine::DayOfWeek::Sunday;
}

}  // namespace cb
