/*
 * Adds up damage per unit kind and side in one shared, resettable state. Begin must come before
 * RecordDamage and CommitRound, which do nothing while the tracker is inactive; End throws away
 * the committed rounds too, so they have to be read before it.
 */
#include "modes/vanguard/battle/vanguard_damage_tracker.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/app/reset_registry.h"
#include "engine/values/stable_sort.h"
#include "meta/upgrades/unit_upgrade_manager.h"

namespace cb {

namespace {

// Sums in the order the unit kinds first dealt damage, so that equal sums keep that order.
using Sums = std::vector<std::pair<EUnitType, double>>;

struct TrackerState {
    bool active = false;
    Sums self;
    Sums opponent;
    std::vector<VanguardResultRoundData> rounds;
};
engine::Resettable<TrackerState> g_tracker("vanguard.damageTracker");

double Total(const Sums& sums) {
    double total = 0;
    for (const auto& [unit, damage] : sums) total += damage;
    return total;
}

std::vector<VanguardTurretDmgEntry> Top(const Sums& sums, bool playerSide) {
    // Sorts a copy, as sorting the original would lose the order of first damage.
    Sums ordered = sums;
    engine::StableSortByDescending(ordered, [](const auto& entry) { return entry.second; });
    if (ordered.size() > VanguardDamageTracker::kTopUnits) ordered.resize(VanguardDamageTracker::kTopUnits);
    // Levels are looked up for the player's units alone; the opponent's entries get level 0.
    auto upgrades = playerSide ? Managers::Find<UnitUpgradeManager>() : engine::Ref<UnitUpgradeManager>();
    std::vector<VanguardTurretDmgEntry> top;
    for (const auto& [unit, damage] : ordered)
        top.push_back({unit, upgrades ? upgrades->GetUnitLevel(unit) : 0, damage});
    return top;
}

}  // namespace

void VanguardDamageTracker::Begin() {
    *g_tracker = TrackerState{};
    g_tracker->active = true;
}

void VanguardDamageTracker::End() { *g_tracker = TrackerState{}; }

bool VanguardDamageTracker::IsActive() { return g_tracker->active; }

void VanguardDamageTracker::RecordDamage(bool isOpponent, EUnitType unit, double damage) {
    if (damage <= 0 || !g_tracker->active) return;
    Sums& sums = isOpponent ? g_tracker->opponent : g_tracker->self;
    auto found =
        std::find_if(sums.begin(), sums.end(), [&](const auto& entry) { return entry.first == unit; });
    if (found == sums.end())
        sums.emplace_back(unit, damage);
    else
        found->second += damage;
}

void VanguardDamageTracker::CommitRound(int32_t roundNumber, bool selfWon) {
    TrackerState& tracker = *g_tracker;
    if (!tracker.active) return;
    // The totals cover all unit kinds, the lists just the top three: sums of 50, 40, 30 and 20
    // give a total of 140 but list 50, 40 and 30.
    tracker.rounds.push_back({roundNumber, selfWon, Total(tracker.self), Total(tracker.opponent),
                              Top(tracker.self, true), Top(tracker.opponent, false)});
    // The next round counts from zero while the tracker stays active.
    tracker.self.clear();
    tracker.opponent.clear();
}

const VanguardResultRoundData* VanguardDamageTracker::GetCommittedRound(int32_t roundNumber) {
    // The pointer leads into the rounds vector, so a later CommitRound, Begin or End can
    // invalidate it.
    for (const VanguardResultRoundData& round : g_tracker->rounds)
        if (round.roundNumber == roundNumber) return &round;
    return nullptr;
}

}  // namespace cb
