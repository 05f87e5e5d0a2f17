/*
 * Works out the weekly season around a moment and moves standings along the tier ladder. The
 * season functions all derive from VanguardSeasonOfWeek, shifting the moment by a week when the
 * current season does not fit. The ladder keeps its rows sorted by tier, and its climbing,
 * demotion and score sums rely on that order. After a battle, the point delta from Score is what
 * Apply takes to move the standing.
 */
#include "localserver/families/vanguard_rules.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/records/json.h"

namespace cb::local {
namespace {

constexpr int kOpensDaysAfterMonday = 1;   // Tuesday
constexpr int kClosesDaysAfterMonday = 3;  // Thursday

int IntOf(const engine::Json& row, std::string_view key) {
    const engine::Json* value = row.Find(key);
    return value && value->IsInt() ? static_cast<int>(value->AsInt()) : 0;
}

}  // namespace

VanguardSeason VanguardSeasonOfWeek(engine::DateTime now) {
    const engine::DateTime day = now.Date();
    // Counts days since Monday with Sunday as 0: Wednesday gives (3 + 6) % 7 = 2 and Sunday gives
    // 6, so Sunday still belongs to the week begun six days earlier.
    const int sinceMonday = (static_cast<int>(day.WeekDay()) + 6) % 7;
    const engine::DateTime monday = day.AddDays(-sinceMonday);
    const engine::IsoWeek week = monday.GetIsoWeek();
    // The year comes from the ISO week, not the calendar day, so a week that spans New Year keeps
    // one id.
    return {fmt::format("VG-{}W{:02d}", week.year, week.week), monday.AddDays(kOpensDaysAfterMonday),
            monday.AddDays(kClosesDaysAfterMonday)};
}

VanguardSeason CurrentOrNextVanguardSeason(engine::DateTime now) {
    VanguardSeason season = VanguardSeasonOfWeek(now);
    // The end is exclusive: at the closing instant itself the next week's season is returned,
    // while on Monday this week's unopened one is.
    return now < season.end ? season : VanguardSeasonOfWeek(now.AddDays(7));
}

VanguardSeason LastClosedVanguardSeason(engine::DateTime now) {
    VanguardSeason season = VanguardSeasonOfWeek(now);
    // Before this week's close, even while its season runs, the last closed one is a week back.
    return now < season.end ? VanguardSeasonOfWeek(now.AddDays(-7)) : season;
}

VanguardLadder::VanguardLadder(std::vector<VanguardTierRow> rows) : rows_(std::move(rows)) {
    std::sort(rows_.begin(), rows_.end(),
              [](const VanguardTierRow& a, const VanguardTierRow& b) { return a.tier < b.tier; });
}

VanguardLadder VanguardLadder::FromTableText(std::string_view text) {
    std::vector<VanguardTierRow> rows;
    try {
        const engine::Json table = engine::Json::Parse(text);
        const engine::Json* datas = table.IsObject() ? table.Find("datas") : nullptr;
        if (datas && datas->IsArray())
            for (const engine::Json& row : datas->AsArray()) {
                // A missing or non-integer tier reads as 0, so such rows are dropped here too.
                if (!row.IsObject() || IntOf(row, "tier") <= 0) continue;
                const engine::Json* absolute = row.Find("isAbsoluteRank");
                // Negative amounts become 0. The penalty is kept as a positive size, which Score
                // negates.
                rows.push_back({IntOf(row, "tier"), std::max(0, IntOf(row, "promoteThreshold")),
                                std::max(0, IntOf(row, "winRewardScore")),
                                std::max(0, IntOf(row, "losePenalty")),
                                absolute && absolute->IsBool() && absolute->AsBool()});
            }
    } catch (const engine::JsonError&) {
        rows.clear();
    }
    return VanguardLadder(std::move(rows));
}

int VanguardLadder::IndexOf(int tier) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].tier == tier) return static_cast<int>(i);
    return 0;  // an unknown tier counts as the lowest
}

int VanguardLadder::LowestTier() const { return rows_.empty() ? 0 : rows_.front().tier; }

const VanguardTierRow* VanguardLadder::Find(int tier) const {
    for (const VanguardTierRow& row : rows_)
        if (row.tier == tier) return &row;
    return nullptr;
}

int VanguardLadder::LadderScore(VanguardStanding standing) const {
    int score = standing.points;
    // With thresholds 100 and 200, 50 points in the third tier score 350. An unknown tier adds
    // nothing to its points.
    for (int i = 0; i < IndexOf(standing.tier); ++i) score += rows_[i].promoteThreshold;
    return score;
}

VanguardStanding VanguardLadder::FromLadderScore(int score) const {
    if (rows_.empty()) return {};
    size_t i = 0;
    score = std::max(0, score);
    // Reaching a threshold exactly promotes: with thresholds 100 and 200, a score of 100 is the
    // second tier at 0 points. The last or an absolute-rank row keeps whatever remains.
    while (i + 1 < rows_.size() && !rows_[i].isAbsoluteRank && score >= rows_[i].promoteThreshold) {
        score -= rows_[i].promoteThreshold;
        ++i;
    }
    return {rows_[i].tier, score};
}

int VanguardLadder::Chaos(VanguardStanding standing) const {
    const VanguardTierRow* row = Find(standing.tier);
    if (!row || !row->isAbsoluteRank) return 0;
    return std::min(kMaxChaos, standing.points / kChaosPointsPerMedal);
}

VanguardScore VanguardLadder::Score(VanguardStanding standing, bool win, bool swiftTwoNil, bool comeback,
                                    bool duel, int winStreakAfter) const {
    const VanguardTierRow* row = Find(standing.tier);
    VanguardScore score;
    score.dualMultiplier = duel ? 2 : 1;
    // An unknown tier earns and loses nothing, unlike in Apply, where it counts as the lowest.
    if (!row) return score;
    if (win) {
        score.base = row->winRewardScore;
        score.swiftWin = swiftTwoNil ? row->winRewardScore / 2 : 0;
        score.comebackWin = comeback ? row->winRewardScore / 4 : 0;
        // The first win of a streak adds 0, the third 10, and the sixth and later 25.
        score.winStreak = std::clamp((winStreakAfter - 1) * kStreakBonusPerWin, 0, kMaxStreakBonus);
    } else {
        score.lossPenalty = -row->losePenalty;
    }
    // A duel doubles losses as well as wins. A reward of 30 with a swift win and a streak of 3
    // gives 30 + 15 + 10 = 55, or 110 in a duel.
    score.pointDelta =
        (score.base + score.swiftWin + score.comebackWin + score.winStreak + score.lossPenalty) *
        score.dualMultiplier;
    return score;
}

VanguardStanding VanguardLadder::Apply(VanguardStanding standing, int delta) const {
    if (rows_.empty()) return standing;
    size_t i = static_cast<size_t>(IndexOf(standing.tier));
    int points = standing.points + delta;
    // With thresholds 100 and 200, 80 points in the first tier plus 150 become 130 in the second.
    while (points >= 0 && i + 1 < rows_.size() && !rows_[i].isAbsoluteRank &&
           points >= rows_[i].promoteThreshold) {
        points -= rows_[i].promoteThreshold;
        ++i;
    }
    if (points < 0) {
        if (i == 0) return {rows_[0].tier, 0};
        --i;
        // Points are negative here, so the sum subtracts the deficit: 10 points less 30 drop into
        // a tier with threshold 100 at 80. A deficit beyond that threshold stops at 0 instead of
        // falling another tier.
        points = std::max(0, rows_[i].promoteThreshold + points);
    }
    return {rows_[i].tier, points};
}

}  // namespace cb::local
