/*
 * Answers questions about the duel's tiers: their order, promotion points, medals, names and
 * badges. The tier table is loaded at the first query, from the balance data if it has rows and
 * otherwise from the resource folder, and is kept until Reset. Most answers look for the tier's
 * table row first and fall back on fixed group rules and on arithmetic with the tier's number. The
 * score and progress walks are built on the next and previous tier queries, which return the same
 * tier at the end of the ladder.
 */
#include "modes/vanguard/vanguard_tier_ladder.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/data/balance_data_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/reset_registry.h"
#include "engine/records/record_json.h"
#include "modes/vanguard/vanguard_manager.h"
#include "server/services/vanguard_records.h"

namespace cb {

namespace {

// The fallback arithmetic reads a tier's number as group * 100 + step, with step 1 the lowest: 102
// is the second step of group 1. The divisions field says how many steps a group has.
struct GroupRule {
    const char* localizeKey;
    const char* imageKey;
    int32_t divisions;
    int32_t medalSlots;  // -1: unlimited
};

// Groups 1 to 6; used where the table has no row for a tier.
constexpr std::array<GroupRule, 6> kGroups{{
    {"tier_bronze", "bronze", 2, 2},
    {"tier_silver", "silver", 2, 2},
    {"tier_gold", "gold", 3, 3},
    {"tier_platinum", "platinum", 3, 4},
    {"tier_diamond", "diamond", 4, 4},
    {"tier_chaos", "ultimate", 0, -1},
}};

// Stands in as the band's cap for a tier without a promotion threshold, so that the cap is not 0.
constexpr int32_t kUnlimitedBandCap = 10000;

const GroupRule* GroupOf(EVanguardTier tier) {
    const int32_t group = static_cast<int32_t>(tier) / 100;
    // Numbers below 100 or from 700 up belong to no group and give null, which callers have to
    // test.
    return group >= 1 && group <= 6 ? &kGroups[static_cast<size_t>(group - 1)] : nullptr;
}

int32_t Value(EVanguardTier tier) { return static_cast<int32_t>(tier); }

// An absent byTier means not loaded yet, while an empty one means loaded without rows. The sorted
// list is absent in both cases, so RowsSorted does not hand out an empty list.
struct TableState {
    std::optional<std::map<EVanguardTier, VanguardTierDataSO>> byTier;
    std::optional<std::vector<VanguardTierDataSO>> sorted;
};
engine::Resettable<TableState> g_table("vanguard.tierTable");

const bool kRegistered = [] {
    RegisterRowAsset<VanguardTierDataSO>("Vanguard tier row");
    ResourceManager::RegisterAlias("ScriptableObjects/VanguardTierData", "tables/vanguard/tiers");
    return true;
}();

}  // namespace

// ---- the table ----

void VanguardTierTable::EnsureLoaded() {
    // Once a map is set, even an empty one, no further load is tried. If neither source answers,
    // the state stays unloaded and the next query tries again.
    if (g_table->byTier) return;
    std::vector<VanguardTierDataSO> rows;
    if (!LoadFromBalance(rows) && !LoadFromResources(rows)) return;
    Build(rows);
}

bool VanguardTierTable::LoadFromBalance(std::vector<VanguardTierDataSO>& rows) {
    auto balance = Managers::Find<BalanceDataManager>();
    if (!balance) return false;
    const std::string text = balance->LoadBalanceData(kBalanceTable).value_or("");
    if (text.empty()) return false;
    try {
        const auto wrapper = engine::ReadJsonText<VanguardTierDataWrapper>(text);
        // A table without rows counts as no table, as do missing text and malformed JSON, so the
        // resource folder gets its turn. The caller's rows are assigned after parsing has
        // succeeded and stay untouched on failure.
        if (wrapper.datas.empty()) return false;
        rows = wrapper.datas;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// False only without a resource service, so that a later query tries again; an empty folder is a
// table without rows for the rest of the run.
bool VanguardTierTable::LoadFromResources(std::vector<VanguardTierDataSO>& rows) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return false;
    for (const auto& row : resources->LoadAllResourcesInFolder<VanguardTierDataSO>(kFolder))
        if (row) rows.push_back(*row);
    return true;
}

void VanguardTierTable::Build(const std::vector<VanguardTierDataSO>& rows) {
    std::map<EVanguardTier, VanguardTierDataSO> byTier;
    // If a tier occurs twice, the later row wins. Rows for None are dropped, since None stands for
    // no tier.
    for (const VanguardTierDataSO& row : rows)
        if (row.tier != EVanguardTier::None) byTier[row.tier] = row;
    g_table->sorted.reset();
    if (!byTier.empty()) {
        std::vector<VanguardTierDataSO> sorted;
        // The map iterates by tier number, so the list comes out from the lowest tier to the
        // highest, the order in which the next and previous tiers are looked up. It must be filled
        // before the map is moved away below.
        for (const auto& [tier, row] : byTier) sorted.push_back(row);
        g_table->sorted = std::move(sorted);
    }
    g_table->byTier = std::move(byTier);
}

// Pointers obtained from Get or RowsSorted dangle after this; the next query loads the table
// again.
void VanguardTierTable::Reset() { *g_table = TableState{}; }

// The row stays owned by the table, so the pointer should be used at once and not stored. Null
// means there is no table or no row for the tier, and callers then use the group rules.
const VanguardTierDataSO* VanguardTierTable::Get(EVanguardTier tier) {
    EnsureLoaded();
    if (!g_table->byTier) return nullptr;
    auto found = g_table->byTier->find(tier);
    return found == g_table->byTier->end() ? nullptr : &found->second;
}

const std::vector<VanguardTierDataSO>* VanguardTierTable::RowsSorted() {
    EnsureLoaded();
    return g_table->sorted ? &*g_table->sorted : nullptr;
}

// ---- ladder arithmetic ----

const std::vector<EVanguardTier>& VanguardTierMath::OrderedDivisions() {
    static const std::vector<EVanguardTier> kOrder{
        EVanguardTier::Bronze2,   EVanguardTier::Bronze1,   EVanguardTier::Silver2,  EVanguardTier::Silver1,
        EVanguardTier::Gold3,     EVanguardTier::Gold2,     EVanguardTier::Gold1,    EVanguardTier::Platinum3,
        EVanguardTier::Platinum2, EVanguardTier::Platinum1, EVanguardTier::Diamond4, EVanguardTier::Diamond3,
        EVanguardTier::Diamond2,  EVanguardTier::Diamond1,  EVanguardTier::Ultimate};
    return kOrder;
}

int32_t VanguardTierMath::MaxDivisionInGroup(int32_t group) {
    // Zero is the answer both for a group outside 1 to 6 and for the top group, which has no
    // divisions.
    return group >= 1 && group <= 6 ? kGroups[static_cast<size_t>(group - 1)].divisions : 0;
}

// The position among the loaded rows, not in the full ladder: tiers without a row leave no gap. -1
// sends the callers to the arithmetic fallback.
int32_t VanguardTierMath::IndexInTable(EVanguardTier tier) {
    const auto* rows = VanguardTierTable::RowsSorted();
    if (!rows) return -1;
    for (size_t i = 0; i < rows->size(); ++i)
        if ((*rows)[i].tier == tier) return static_cast<int32_t>(i);
    return -1;
}

int32_t VanguardTierMath::LinearDivisionIndex(EVanguardTier tier) {
    const auto& order = OrderedDivisions();
    auto found = std::find(order.begin(), order.end(), tier);
    // Bronze2 is 0 and Ultimate is 14; None and undefined numbers give -1.
    return found == order.end() ? -1 : static_cast<int32_t>(found - order.begin());
}

// Positive when the opponent stands higher: Silver1 (3) against Gold2 (5) gives 2, and the reverse
// gives -2. A tier outside the ladder gives 0, the same as an equal opponent.
int32_t VanguardTierMath::DivisionsApart(EVanguardTier me, EVanguardTier opponent) {
    const int32_t mine = LinearDivisionIndex(me), theirs = LinearDivisionIndex(opponent);
    return mine < 0 || theirs < 0 ? 0 : theirs - mine;
}

// Returns the tier itself when there is nothing above it. The walks below depend on that to stop,
// so the rule must survive changes here.
EVanguardTier VanguardTierMath::GetNextTier(EVanguardTier tier) {
    if (tier == EVanguardTier::None || tier == EVanguardTier::Ultimate) return tier;
    if (const int32_t index = IndexInTable(tier); index >= 0) {
        const auto& rows = *VanguardTierTable::RowsSorted();
        return static_cast<size_t>(index) + 1 < rows.size() ? rows[static_cast<size_t>(index) + 1].tier
                                                            : tier;
    }
    const int32_t v = Value(tier), group = v / 100;
    // Within a group the number rises by one; past the last division it jumps to step 1 of the
    // next group. In group 1 with two divisions, 101 goes to 102, and 102 goes to 100 + 101 = 201.
    if (v % 100 < MaxDivisionInGroup(group)) return static_cast<EVanguardTier>(v + 1);
    return static_cast<EVanguardTier>(group * 100 + 101);
}

// The mirror of GetNextTier: the lowest tier, or the table's first row, returns itself, which ends
// a walk downwards.
EVanguardTier VanguardTierMath::GetPrevTier(EVanguardTier tier) {
    if (tier == EVanguardTier::None) return tier;
    if (const int32_t index = IndexInTable(tier); index >= 0)
        return index > 0 ? (*VanguardTierTable::RowsSorted())[static_cast<size_t>(index) - 1].tier : tier;
    if (tier == EVanguardTier::Ultimate) return EVanguardTier::Diamond1;
    const int32_t v = Value(tier), group = v / 100;
    if (v <= Value(EVanguardTier::Bronze2)) return tier;
    if (v % 100 > 1) return static_cast<EVanguardTier>(v - 1);
    // From the first step of a group the way leads to the last step of the group below: 201 goes
    // to 100 + 2 = 102.
    return static_cast<EVanguardTier>((group - 1) * 100 + MaxDivisionInGroup(group - 1));
}

std::string VanguardTierMath::ToRoman(int32_t division) {
    static constexpr std::array<const char*, 5> kRoman{"I", "II", "III", "IV", "V"};
    // Numbers outside 1 to 5 give empty text, so the array is not read out of bounds.
    return division >= 1 && division <= 5 ? kRoman[static_cast<size_t>(division - 1)] : "";
}

std::string VanguardTierMath::GetDivisionRoman(EVanguardTier tier) {
    if (tier == EVanguardTier::None) return "";
    // The table's division is preferred. Without a row the numeral comes from the digit ending the
    // member name, Gold3 giving III, and not from the tier's number, whose steps count the other
    // way, up from the lowest.
    if (const VanguardTierDataSO* row = VanguardTierTable::Get(tier))
        return row->isAbsoluteRank ? "" : ToRoman(row->division);
    if (tier == EVanguardTier::Ultimate) return "";
    const std::string name = VanguardTierUtil::MemberName(tier);
    const char last = name.empty() ? '\0' : name.back();
    return last >= '1' && last <= '5' ? ToRoman(last - '0') : "";
}

int32_t VanguardTierMath::GetMedalCount(EVanguardTier tier) {
    if (tier == EVanguardTier::None) return 0;
    if (const VanguardTierDataSO* row = VanguardTierTable::Get(tier)) {
        if (row->isAbsoluteRank) return -1;
        // The last stretch before promotion earns no medal, so there is one medal fewer than the
        // threshold holds divisions' worth of points: a threshold of 4 * PointsPerDivision gives
        // 3. Below two stretches there are none, and -1 means no limit.
        const int32_t t = row->promoteThreshold / PointsPerDivision;
        return t < 2 ? 0 : t - 1;
    }
    const GroupRule* group = GroupOf(tier);
    return group ? group->medalSlots : 0;
}

int32_t VanguardTierMath::GetPromoteThreshold(EVanguardTier tier) {
    if (tier == EVanguardTier::None) return 0;
    if (const VanguardTierDataSO* row = VanguardTierTable::Get(tier))
        return row->isAbsoluteRank ? 0 : row->promoteThreshold;
    const int32_t medals = GetMedalCount(tier);
    // The reverse of the medal rule: 3 medals give 4 * PointsPerDivision. The top group's -1 fails
    // the test and gives 0, which means that no promotion leads out of the tier.
    return medals > 0 ? medals * PointsPerDivision + PointsPerDivision : 0;
}

int32_t VanguardTierMath::GetBandCapPoints(EVanguardTier tier) {
    if (tier == EVanguardTier::None) return 0;
    const int32_t threshold = GetPromoteThreshold(tier);
    // A threshold of 0 would be useless as a cap, so tiers without promotion get the large fixed
    // one. None has been answered with 0 before this.
    return threshold < 1 ? kUnlimitedBandCap : threshold;
}

int32_t VanguardTierMath::GetFilledMedals(EVanguardTier tier, int32_t points) {
    int32_t cap = GetMedalCount(tier);
    // The -1 for unlimited has to be replaced before the minimum is taken, which would otherwise
    // return -1. Negative points count as 0 medals.
    if (cap == -1) cap = ChaosMaxMedals;
    return std::min(cap, std::max(points, 0) / PointsPerDivision);
}

// Turns a score counted from the foot of the ladder into the points within one tier, by taking off
// the thresholds of the tiers below. By the group rules Bronze2 and Bronze1 need 3 *
// PointsPerDivision each, so a score of 7 * PointsPerDivision in Silver2 leaves one
// PointsPerDivision.
int32_t VanguardTierMath::GetScoreInDivision(EVanguardTier tier, int32_t ladderScore) {
    if (tier == EVanguardTier::None) return 0;
    int32_t below = 0;
    EVanguardTier walked = EVanguardTier::Bronze2;
    while (Value(walked) < Value(tier)) {
        below += GetPromoteThreshold(walked);
        const EVanguardTier next = GetNextTier(walked);
        // The ladder may end before the wanted tier is reached, for instance with a short table;
        // without this the loop would not end.
        if (next == walked) break;
        walked = next;
    }
    // A score lower than the sum of the thresholds below shows as 0, not as a negative number.
    return std::max(ladderScore - below, 0);
}

// Splits a change of rank into stretches that can be played one after another, each within one
// tier. A step holds its tier, the points from and to, whether it ends in promotion or demotion,
// and the tier that follows. An unchanged tier and score give an empty list.
std::vector<VanguardTierMath::ProgressStep> VanguardTierMath::BuildProgressSteps(EVanguardTier prevTier,
                                                                                 int32_t prevPoints,
                                                                                 EVanguardTier newTier,
                                                                                 int32_t newPoints) {
    std::vector<ProgressStep> steps;
    while (Value(prevTier) < Value(newTier)) {
        const EVanguardTier next = GetNextTier(prevTier);
        if (next == prevTier) break;
        // A promotion fills the old tier up to its threshold, and the next tier begins at 0. From
        // Bronze1 with 250 to Silver2 with 40, at a threshold of 300, the steps are 250 to 300 and
        // then 0 to 40.
        steps.push_back({prevTier, prevPoints, GetPromoteThreshold(prevTier), true, false, next});
        prevPoints = 0;
        prevTier = next;
    }
    while (Value(newTier) < Value(prevTier)) {
        const EVanguardTier prev = GetPrevTier(prevTier);
        if (prev == prevTier) break;
        steps.push_back({prevTier, prevPoints, 0, false, true, prev});
        // A demotion empties the old tier to 0 and enters the lower one from its full threshold.
        // From Silver2 with 40 to Bronze1 with 250, at a threshold of 300, the steps are 40 to 0
        // and then 300 to 250.
        prevPoints = GetPromoteThreshold(prev);
        prevTier = prev;
    }
    // The remaining movement inside the final tier. It is left out when the walk has already ended
    // on the exact points, as after a promotion to 0 points.
    if (!(newTier == prevTier && newPoints == prevPoints))
        steps.push_back({newTier, prevPoints, newPoints, false, false, newTier});
    return steps;
}

// ---- names, badges, health ----

float VanguardTierUtil::GetTierHpCoefficient(EVanguardTier tier) {
    const VanguardTierDataSO* row = VanguardTierTable::Get(tier);
    // A missing row or a coefficient of 0 or less counts as 1, so that a gap in the table cannot
    // wipe out the health it scales.
    return row && row->tierHpCoefficient > 0 ? row->tierHpCoefficient : 1;
}

int32_t VanguardTierUtil::PlayerTier() {
    auto vanguard = Managers::Find<VanguardManager>();
    const VanguardRankService* rank = vanguard ? vanguard->RankService() : nullptr;
    // Returns the bare tier number, with 0 when there is no manager or rank service yet.
    return rank ? static_cast<int32_t>(rank->Tier()) : 0;
}

std::string VanguardTierUtil::GetTierSprite(EVanguardTier tier) {
    std::string key;
    // An empty iconKey is treated like a missing row and falls through to the group's image. A
    // tier with neither gives an empty path, without the folder prefix.
    if (const VanguardTierDataSO* row = VanguardTierTable::Get(tier); row && !row->iconKey.empty())
        key = row->iconKey;
    else if (const GroupRule* group = GroupOf(tier))
        key = group->imageKey;
    return key.empty() ? std::string() : std::string(kSpriteFolder) + key;
}

std::optional<std::string> VanguardTierUtil::GetTierGroupKey(EVanguardTier tier) {
    const GroupRule* group = GroupOf(tier);
    return group ? std::optional<std::string>(group->imageKey) : std::nullopt;
}

std::optional<std::string> VanguardTierUtil::GetTierLocalizeKey(EVanguardTier tier) {
    const GroupRule* group = GroupOf(tier);
    return group ? std::optional<std::string>(group->localizeKey) : std::nullopt;
}

std::string VanguardTierUtil::MemberName(EVanguardTier tier) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new tier. Names end in the division digit, which the label and numeral functions rely on.
    switch (tier) {
        case EVanguardTier::None:
            return "None";
        case EVanguardTier::Bronze2:
            return "Bronze2";
        case EVanguardTier::Bronze1:
            return "Bronze1";
        case EVanguardTier::Silver2:
            return "Silver2";
        case EVanguardTier::Silver1:
            return "Silver1";
        case EVanguardTier::Gold3:
            return "Gold3";
        case EVanguardTier::Gold2:
            return "Gold2";
        case EVanguardTier::Gold1:
            return "Gold1";
        case EVanguardTier::Platinum3:
            return "Platinum3";
        case EVanguardTier::Platinum2:
            return "Platinum2";
        case EVanguardTier::Platinum1:
            return "Platinum1";
        case EVanguardTier::Diamond4:
            return "Diamond4";
        case EVanguardTier::Diamond3:
            return "Diamond3";
        case EVanguardTier::Diamond2:
            return "Diamond2";
        case EVanguardTier::Diamond1:
            return "Diamond1";
        case EVanguardTier::Ultimate:
            return "Ultimate";
    }
    // A number without a member comes back as its digits, so the result is not empty.
    return std::to_string(Value(tier));
}

// An enum variable can hold numbers that match no member, for instance after a cast from an
// integer. None counts as defined, and a new tier must be added here as well as in MemberName.
bool VanguardTierUtil::IsDefined(EVanguardTier tier) {
    switch (tier) {
        case EVanguardTier::None:
        case EVanguardTier::Bronze2:
        case EVanguardTier::Bronze1:
        case EVanguardTier::Silver2:
        case EVanguardTier::Silver1:
        case EVanguardTier::Gold3:
        case EVanguardTier::Gold2:
        case EVanguardTier::Gold1:
        case EVanguardTier::Platinum3:
        case EVanguardTier::Platinum2:
        case EVanguardTier::Platinum1:
        case EVanguardTier::Diamond4:
        case EVanguardTier::Diamond3:
        case EVanguardTier::Diamond2:
        case EVanguardTier::Diamond1:
        case EVanguardTier::Ultimate:
            return true;
    }
    return false;
}

std::string VanguardTierUtil::GetDivisionLabel(EVanguardTier tier) {
    const std::string name = MemberName(tier);
    // Gold3 gives "3"; None and Ultimate end in a letter and give empty text. The cast to unsigned
    // char is needed because isdigit is undefined for negative values.
    return !name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))
               ? name.substr(name.size() - 1)
               : "";
}

std::string VanguardTierUtil::GetLegacyDisplayName(EVanguardTier tier) {
    if (tier == EVanguardTier::Ultimate) return "Chaos";
    std::string name = MemberName(tier);
    // Puts a blank before the closing digit, Gold3 becoming "Gold 3". GetTierGroupName later
    // splits at that blank.
    if (name.size() >= 2 && std::isdigit(static_cast<unsigned char>(name.back())))
        name.insert(name.size() - 1, " ");
    return name;
}

std::string VanguardTierUtil::GetDisplayName(EVanguardTier tier) {
    if (tier == EVanguardTier::None) return "-";
    if (const VanguardTierDataSO* row = VanguardTierTable::Get(tier); row && !row->tierNameKey.empty()) {
        const std::string text = LocalizationManager::GetLocalizedText(row->tierNameKey);
        // A text equal to its key is taken as a missing translation, so the built-in English name
        // is shown instead of the raw key.
        if (!text.empty() && text != row->tierNameKey) return text;
    }
    return GetLegacyDisplayName(tier);
}

std::string VanguardTierUtil::GetLocalizedDisplayName(EVanguardTier tier) {
    if (tier == EVanguardTier::None) return "-";
    // The group's text takes the division label as its argument, which is empty for the top tier.
    // Numbers outside the six groups have no key and use the table's name or the built-in one.
    if (auto key = GetTierLocalizeKey(tier))
        return LocalizationManager::GetLocalizedTextFormat(*key, GetDivisionLabel(tier));
    return GetDisplayName(tier);
}

std::string VanguardTierUtil::GetLocalizedGroupName(EVanguardTier tier) {
    if (tier == EVanguardTier::None) return "-";
    // Uses the same text as the full name but with an empty division, so that one translation
    // serves both.
    if (auto key = GetTierLocalizeKey(tier))
        return LocalizationManager::GetLocalizedTextFormat(*key, std::string());
    return GetTierGroupName(tier);
}

std::string VanguardTierUtil::GetTierGroupName(EVanguardTier tier) {
    const std::string name = GetDisplayName(tier);
    const size_t blank = name.rfind(' ');
    // Cuts the last word when it reads as a division: "Gold 3" and "Gold III" both give "Gold". A
    // name of one word, or one that ends in another word, is kept whole.
    if (blank != std::string::npos && blank > 0 && IsDivisionToken(std::string_view(name).substr(blank + 1)))
        return name.substr(0, blank);
    return name;
}

// Tests the characters and not the numeral's form, so "IIII" passes as well as "IV". Empty text is
// refused first, because all_of is true for an empty range and a name ending in a blank would
// otherwise be cut.
bool VanguardTierUtil::IsDivisionToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) ||
               std::string_view("IVXivx").find(c) != std::string_view::npos;
    });
}

}  // namespace cb
