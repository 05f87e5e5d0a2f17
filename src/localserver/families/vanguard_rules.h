// The duel mode's rules as the local server keeps them: the weekly season's calendar, the tier
// ladder read from the balance table "VanguardTierData", and the scoring of a finished battle.
// Pure arithmetic, so that the endpoints and the tests share it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/values/date_time.h"

namespace cb::local {

// One season a week: it opens on Tuesday 00:00 UTC and closes on Thursday 00:00 UTC.
struct VanguardSeason {
    std::string id;  // "VG-2025W02"
    engine::DateTime start, end;
    bool Contains(engine::DateTime now) const { return !(now < start) && now < end; }
};

// The season of the ISO week `now` falls in.
VanguardSeason VanguardSeasonOfWeek(engine::DateTime now);
// The season running at `now`, or the next one to open.
VanguardSeason CurrentOrNextVanguardSeason(engine::DateTime now);
// The last season that has closed before `now`.
VanguardSeason LastClosedVanguardSeason(engine::DateTime now);

struct VanguardTierRow {
    int tier = 0;  // an EVanguardTier value
    int promoteThreshold = 0;
    int winRewardScore = 0;
    int losePenalty = 0;
    bool isAbsoluteRank = false;
};

// A standing on the ladder: the tier and the points earned inside it.
struct VanguardStanding {
    int tier = 0;
    int points = 0;
    bool operator==(const VanguardStanding&) const = default;
};

struct VanguardScore {
    int base = 0, swiftWin = 0, comebackWin = 0, winStreak = 0, dualMultiplier = 1, lossPenalty = 0;
    int pointDelta = 0;
};

class VanguardLadder {
public:
    static constexpr int kChaosPointsPerMedal = 100;
    static constexpr int kMaxChaos = 100;
    static constexpr int kStreakBonusPerWin = 5;
    static constexpr int kMaxStreakBonus = 25;

    // Rows in any order; they are kept lowest tier first. Empty rows make an empty ladder.
    explicit VanguardLadder(std::vector<VanguardTierRow> rows);
    // The ladder of a table text in the balance form ({"datas": [...]}); empty when it reads none.
    static VanguardLadder FromTableText(std::string_view text);

    bool IsEmpty() const { return rows_.empty(); }
    int LowestTier() const;
    const VanguardTierRow* Find(int tier) const;
    const std::vector<VanguardTierRow>& Rows() const { return rows_; }

    // The thresholds of every tier below, plus the points: one number that orders all players.
    int LadderScore(VanguardStanding standing) const;
    // The standing a ladder score stands for (the inverse of LadderScore).
    VanguardStanding FromLadderScore(int score) const;
    // Chaos medals of an absolute-rank standing, and whether they reached the cap.
    int Chaos(VanguardStanding standing) const;
    bool ChaosCapped(VanguardStanding standing) const { return Chaos(standing) >= kMaxChaos; }

    // The points of a finished battle. `winStreakAfter` counts this win; a loss ignores it.
    VanguardScore Score(VanguardStanding standing, bool win, bool swiftTwoNil, bool comeback, bool duel,
                        int winStreakAfter) const;
    // Moves a standing by `delta`: up through the thresholds tier by tier, down one tier at most
    // into the lower tier's threshold less the deficit, never below 0 points.
    VanguardStanding Apply(VanguardStanding standing, int delta) const;

private:
    int IndexOf(int tier) const;
    std::vector<VanguardTierRow> rows_;
};

}  // namespace cb::local
