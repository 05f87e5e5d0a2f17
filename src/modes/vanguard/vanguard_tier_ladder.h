// The duel ladder: fifteen tiers from Bronze2 to Ultimate, the rows of the table "VanguardTierData"
// (the server's balance table first, the packed rows otherwise), and the rules read from them:
// neighbours, medals, thresholds, the points inside a tier, names, badges and the snakes' health.
// Every answer has an arithmetic fallback, so the ladder works without any row.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/services/vanguard_tier.h"

namespace cb {

// One packed row of the tier table: the balance table's row, packed with the game as a fallback.
using VanguardTierDataSO = VanguardTierDataData;

class VanguardTierTable {
public:
    static constexpr std::string_view kBalanceTable = "VanguardTierData";
    static constexpr std::string_view kFolder = "ScriptableObjects/VanguardTierData";

    static const VanguardTierDataSO* Get(EVanguardTier tier);
    // Ascending by tier; none while no row was loaded.
    static const std::vector<VanguardTierDataSO>* RowsSorted();
    static void EnsureLoaded();
    // A later row of one tier replaces the earlier; rows without a tier are skipped.
    static void Build(const std::vector<VanguardTierDataSO>& rows);
    // Forgets the rows, so that the next query loads again (tests).
    static void Reset();

private:
    static bool LoadFromBalance(std::vector<VanguardTierDataSO>& rows);
    static bool LoadFromResources(std::vector<VanguardTierDataSO>& rows);
};

class VanguardTierMath {
public:
    static constexpr int32_t PointsPerDivision = 100;
    static constexpr int32_t ChaosMaxMedals = 100;

    // One step of a tier change's animation: the gauge of `tier` moves between the two points.
    struct ProgressStep {
        EVanguardTier tier = EVanguardTier::None;
        int32_t fromPoints = 0;
        int32_t toPoints = 0;
        bool isPromote = false;
        bool isDemote = false;
        EVanguardTier nextTier = EVanguardTier::None;
    };

    static const std::vector<EVanguardTier>& OrderedDivisions();
    static int32_t MaxDivisionInGroup(int32_t group);
    static int32_t IndexInTable(EVanguardTier tier);
    static int32_t LinearDivisionIndex(EVanguardTier tier);
    // Positive when the opponent stands higher; 0 when either is off the ladder.
    static int32_t DivisionsApart(EVanguardTier me, EVanguardTier opponent);
    static EVanguardTier GetNextTier(EVanguardTier tier);
    static EVanguardTier GetPrevTier(EVanguardTier tier);
    static std::string GetDivisionRoman(EVanguardTier tier);
    static std::string ToRoman(int32_t division);
    // Medal slots of the tier; -1 for unlimited.
    static int32_t GetMedalCount(EVanguardTier tier);
    static int32_t GetPromoteThreshold(EVanguardTier tier);
    static int32_t GetBandCapPoints(EVanguardTier tier);
    // The points inside `tier` of a score counted over the whole ladder.
    static int32_t GetScoreInDivision(EVanguardTier tier, int32_t ladderScore);
    static int32_t GetFilledMedals(EVanguardTier tier, int32_t points);
    static std::vector<ProgressStep> BuildProgressSteps(EVanguardTier prevTier, int32_t prevPoints,
                                                        EVanguardTier newTier, int32_t newPoints);
};

class VanguardTierUtil {
public:
    static constexpr std::string_view kSpriteFolder = "Sprites/VanguardTier/tier_";

    // The snakes' health factor at a tier: the row's when above 0, else 1.
    static float GetTierHpCoefficient(EVanguardTier tier);
    static float GetTierHpCoefficient(int32_t tier) {
        return GetTierHpCoefficient(static_cast<EVanguardTier>(tier));
    }
    // The player's own tier, which both halves' snakes take; None without the mode.
    static int32_t PlayerTier();
    // The badge's sprite path; empty for none.
    static std::string GetTierSprite(EVanguardTier tier);
    static std::optional<std::string> GetTierGroupKey(EVanguardTier tier);
    static std::optional<std::string> GetTierLocalizeKey(EVanguardTier tier);
    static std::string MemberName(EVanguardTier tier);
    // A value the enum names (None included); a stored number may name none.
    static bool IsDefined(EVanguardTier tier);
    static std::string GetDisplayName(EVanguardTier tier);
    static std::string GetLegacyDisplayName(EVanguardTier tier);
    static std::string GetLocalizedDisplayName(EVanguardTier tier);
    static std::string GetDivisionLabel(EVanguardTier tier);
    static std::string GetLocalizedGroupName(EVanguardTier tier);
    static std::string GetTierGroupName(EVanguardTier tier);
    static bool IsDivisionToken(std::string_view text);
};

}  // namespace cb
