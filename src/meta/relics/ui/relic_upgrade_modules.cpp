/*
 * Turns a relic's data row and save record into what the upgrade screen shows for unlock, level-up
 * and rank-up, and passes the upgrade itself to the relic manager. Cost and stat rows come from
 * that manager, currency rows and owned amounts from the wallet, and the helpers at the top format
 * them into stat groups. The modules keep nothing but the manager pointer, so a caller must ask
 * again after the record changes. The three Execute methods repeat their own CanExecute before the
 * manager is asked to change anything.
 */
#include "meta/relics/ui/relic_upgrade_modules.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/values/composite_format.h"
#include "meta/relics/relic_manager.h"
#include "meta/relics/ui/relic_level_box.h"
#include "meta/relics/ui/relic_utility.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// Unlocking is priced and described by the rank-up row of this rank, so an unowned relic goes from
// rank 0 to rank 1.
constexpr int32_t kUnlockRank = 1;
constexpr int32_t kFirstLevel = 1;
constexpr const char* kUnitDamageHeaderKey = "quest_guide_4";
constexpr const char* kCurrentStepColour = "FFFFFF";
constexpr const char* kNextStepColour = "FDE64A";
constexpr const char* kUnitDamageFormat = "{0:F0}";

// The plus sign is part of the format: 12 gives "+12" and 0 gives "+0".
std::string Plus(int32_t value) { return engine::Compose("+{0}", value); }
std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

// Builds a group with a single row under the empty label. Unlock groups pass an empty current
// value, since an unowned relic has nothing to compare with.
RelicStatGroup Group(std::string header, std::string current, std::string next, bool unlockState,
                     bool colorize) {
    RelicStatGroup group;
    group.Header = std::move(header);
    group.Stats.InsertOrAssign("", {std::move(current), std::move(next)});
    group.IsUnlockState = unlockState;
    group.ColorizeNext = colorize;
    return group;
}

CurrencyManager* Wallet() {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet.Get();
}

// Null when there is no wallet or the currency is None; the cost boxes then get a null row for
// that slot.
const CurrencyDataSO* RowOf(ECurrencyType currency) {
    CurrencyManager* wallet = Wallet();
    return wallet && currency != ECurrencyType::None ? wallet->GetCurrencyData(currency) : nullptr;
}

// Without a wallet the amount reads as 0, the same as owning nothing.
int32_t Owned(ECurrencyType currency) {
    CurrencyManager* wallet = Wallet();
    return wallet ? wallet->GetCurrency(currency) : 0;
}

// A mythic relic's skill steps at its rank, and below the relic's maximum those that the next rank
// adds, each in its own colour; steps without a description are left out.
std::vector<std::string> SkillStepLines(const RelicManager& relics, ERelicSkillType skill, int32_t rank,
                                        bool atMax) {
    std::vector<std::string> lines;
    // Kept whole, even the steps without a description, because it also serves below to tell which
    // steps the relic already has.
    const std::vector<RelicSkillDataData> now = relics.GetRelicSkillDataList(skill, rank);
    for (const RelicSkillDataData& step : now)
        if (!step.skllDesc.empty())
            lines.push_back(TextUtility::ColorText(RelicUtility::SkillStepText(step), kCurrentStepColour));
    if (atMax) return lines;
    // The next rank's list may repeat steps already held, so they are matched by their rank and
    // only the new ones are added. If rank 3 gives steps 1 and 3, and rank 4 gives 1, 3 and 4,
    // only step 4 gets the next-step colour.
    for (const RelicSkillDataData& step : relics.GetRelicSkillDataList(skill, rank + 1)) {
        const bool known = std::any_of(now.begin(), now.end(),
                                       [&step](const RelicSkillDataData& s) { return s.rank == step.rank; });
        if (!known && !step.skllDesc.empty())
            lines.push_back(TextUtility::ColorText(RelicUtility::SkillStepText(step), kNextStepColour));
    }
    return lines;
}

}  // namespace

// ---------------------------------------------------------------- unlock

void RelicUnlockModule::ApplyToLevelBox(RelicLevelBox* box, const RelicData&, const RelicSaveData&) {
    if (box) box->SetRank(0, kUnlockRank, false);
}

// Only the first cost slot is filled. The amount comes from the grade's row for rank 1, the
// currency from the relic's own row. Without a rank-up row the box is set to an empty cost, so it
// can't keep the price of the relic drawn before.
void RelicUnlockModule::ApplyToCostBox(MinionCostBox* box, const RelicData& row, const RelicSaveData&) {
    if (!box) return;
    const RelicRankupDataData* unlock = _relicManager->GetRankupData(row.grade, kUnlockRank);
    if (!unlock) {
        box->Initialize(nullptr, 0, 0, nullptr, 0, 0);
        return;
    }
    box->Initialize(RowOf(row.rankupCurrency), unlock->fragmentAmount, Owned(row.rankupCurrency), nullptr, 0,
                    0);
}

// Adds a box only for a bonus above zero, so the list can be empty. An attack of 50 becomes an
// empty current value and "+50", flagged as unlock state.
std::vector<RelicStatGroup> RelicUnlockModule::GetStatGroups(const RelicData& row, const RelicSaveData&) {
    std::vector<RelicStatGroup> groups;
    if (const RelicRankupDataData* unlock = _relicManager->GetRankupData(row.grade, kUnlockRank);
        unlock && unlock->atk > 0)
        groups.push_back(Group(Text(atkBonusKey), "", Plus(unlock->atk), true, false));
    // The pointer test must stay ahead of the typeATK read, as the level row can be missing.
    if (const RelicUpgradeDataData* level = _relicManager->GetUpgradeData(kFirstLevel);
        RelicUtility::GivesRaceAttack(row) && level && level->typeATK > 0)
        groups.push_back(
            Group(Text(RelicUtility::GetRaceAtkKey(row.raceType)), "", Plus(level->typeATK), true, false));
    if (const float bonus = row.GetUnitDamageBonus(kUnlockRank); bonus > 0)
        groups.push_back(Group(Text(kUnitDamageHeaderKey), "",
                               RelicUtility::UnitDamageText(row.unitType, bonus, kUnitDamageFormat), true,
                               false));
    if (row.grade == ERelicGrade::Mythic && row.skillType != ERelicSkillType::None)
        if (const RelicSkillDataData* step = _relicManager->GetRelicSkillData(row.skillType, kUnlockRank))
            groups.push_back(Group(Text(relicSkillKey), "", RelicUtility::SkillStepText(*step), true, false));
    return groups;
}

// Ownership is read from the record passed in, affordability from the manager by relic id.
bool RelicUnlockModule::CanExecute(const RelicSaveData& record) {
    return !record.isOwned && _relicManager->CanAffordUnlock(record.relicId);
}

bool RelicUnlockModule::Execute(const RelicSaveData& record) {
    return CanExecute(record) && _relicManager->AcquireRelic(record.relicId);
}

// ---------------------------------------------------------------- level-up

void RelicLevelUpModule::ApplyToLevelBox(RelicLevelBox* box, const RelicData&, const RelicSaveData& record) {
    // Below the maximum the box shows a step, such as 4 to 5. At the maximum both numbers are the
    // current level and the flag is true.
    if (!box) return;
    if (_relicManager->IsMaxEnhance(record.relicId))
        box->SetLevel(record.enhanceLevel, record.enhanceLevel, true);
    else
        box->SetLevel(record.enhanceLevel, record.enhanceLevel + 1, false);
}

void RelicLevelUpModule::ApplyToCostBox(MinionCostBox* box, const RelicData&, const RelicSaveData& record) {
    if (!box) return;
    if (_relicManager->IsMaxEnhance(record.relicId)) {
        box->InitializeMax();
        return;
    }
    // The row of a level holds the price of reaching it: a relic at level 4 pays what row 5 asks.
    // Unlike unlock and rank-up, the fragment currency also comes from this row and not from the
    // relic's.
    const RelicUpgradeDataData* next = _relicManager->GetUpgradeData(record.enhanceLevel + 1);
    if (!next) {
        box->Initialize(nullptr, 0, 0, nullptr, 0, 0);
        return;
    }
    // With None as the second currency this stays null, and the box gets a single cost.
    const CurrencyDataSO* second =
        next->currencyType != ECurrencyType::None ? RowOf(next->currencyType) : nullptr;
    box->Initialize(RowOf(next->fragment), next->fragmentAmount, Owned(next->fragment), second,
                    next->currencyAmount, Owned(next->currencyType));
}

std::vector<RelicStatGroup> RelicLevelUpModule::GetStatGroups(const RelicData& row,
                                                              const RelicSaveData& record) {
    // Level-up changes only the race attack, so a relic that gives none has no stat box in this
    // mode.
    if (!RelicUtility::GivesRaceAttack(row)) return {};
    const bool atMax = _relicManager->IsMaxEnhance(record.relicId);
    const RelicUpgradeDataData* current = _relicManager->GetUpgradeData(record.enhanceLevel);
    const RelicUpgradeDataData* next =
        atMax ? nullptr : _relicManager->GetUpgradeData(record.enhanceLevel + 1);
    // The rows hold totals, not gains: 30 at the current level and 36 at the next are shown as
    // "+30" and "+36". A missing row counts as 0.
    const int32_t now = current ? current->typeATK : 0;
    const int32_t then = next ? next->typeATK : 0;
    // At the maximum the next value is 0, so both must be 0 or less before the box is dropped; a
    // maxed relic with a bonus keeps its box, with the max text on the right.
    if (now <= 0 && then <= 0) return {};
    return {Group(Text(RelicUtility::GetRaceAtkKey(row.raceType)), Plus(now),
                  atMax ? Text(maxKey) : Plus(then), false, true)};
}

// The next level's row must exist too, since ApplyToCostBox has no price to show without it.
bool RelicLevelUpModule::CanExecute(const RelicSaveData& record) {
    return record.isOwned && _relicManager->CanEnhance(record.relicId) &&
           _relicManager->GetUpgradeData(record.enhanceLevel + 1) != nullptr;
}

bool RelicLevelUpModule::Execute(const RelicSaveData& record) {
    return CanExecute(record) && _relicManager->EnhanceRelic(record.relicId);
}

// ---------------------------------------------------------------- rank-up

void RelicRankUpModule::ApplyToLevelBox(RelicLevelBox* box, const RelicData&, const RelicSaveData& record) {
    if (!box) return;
    if (_relicManager->IsMaxRank(record.relicId))
        box->SetRank(record.currentRank, record.currentRank, true);
    else
        box->SetRank(record.currentRank, record.currentRank + 1, false);
}

// The two costs are alternatives: the relic's own shards, or the row's rank-up material.
void RelicRankUpModule::ApplyToCostBox(MinionCostBox* box, const RelicData& row,
                                       const RelicSaveData& record) {
    if (!box) return;
    if (_relicManager->IsMaxRank(record.relicId)) {
        box->InitializeMax();
        return;
    }
    // Rank-up rows are found by grade and target rank: a relic at rank 2 reads its grade's row for
    // rank 3.
    const RelicRankupDataData* next = _relicManager->GetRankupData(row.grade, record.currentRank + 1);
    if (!next) {
        box->Initialize(nullptr, 0, 0, nullptr, 0, 0);
        return;
    }
    const CurrencyDataSO* second =
        next->currencyType != ECurrencyType::None ? RowOf(next->currencyType) : nullptr;
    box->Initialize(RowOf(row.rankupCurrency), next->fragmentAmount, Owned(row.rankupCurrency), second,
                    next->currencyAmount, Owned(next->currencyType));
}

// The attack box is added for every relic, the unit damage box above Epic, and the skill box for
// Mythic relics with a skill, in that order.
std::vector<RelicStatGroup> RelicRankUpModule::GetStatGroups(const RelicData& row,
                                                             const RelicSaveData& record) {
    std::vector<RelicStatGroup> groups;
    const bool atMax = _relicManager->IsMaxRank(record.relicId);
    const int32_t rank = record.currentRank;
    const RelicRankupDataData* current = _relicManager->GetRankupData(row.grade, rank);
    const RelicRankupDataData* next = atMax ? nullptr : _relicManager->GetRankupData(row.grade, rank + 1);
    // A missing current row shows "+0", while a missing next row leaves the right side empty.
    groups.push_back(Group(Text(atkIncKey), current ? Plus(current->atk) : "+0",
                           atMax ? Text(maxKey) : (next ? Plus(next->atk) : std::string()), false, true));
    // This compares grades by their order in the enum, so a new grade's position there decides
    // whether it gets this box.
    if (row.grade > ERelicGrade::Epic)
        groups.push_back(
            Group(Text(kUnitDamageHeaderKey),
                  RelicUtility::UnitDamageText(row.unitType, row.GetUnitDamageBonus(rank), kUnitDamageFormat),
                  atMax ? Text(maxKey)
                        : RelicUtility::UnitDamageText(row.unitType, row.GetUnitDamageBonus(rank + 1),
                                                       kUnitDamageFormat),
                  false, true));
    if (row.grade == ERelicGrade::Mythic && row.skillType != ERelicSkillType::None) {
        std::vector<std::string> lines = SkillStepLines(*_relicManager, row.skillType, rank, atMax);
        // When no step has a description there is no box, rather than a header with nothing under
        // it.
        if (!lines.empty()) {
            // Built without Group because it carries description lines in place of a stat row. The
            // screen picks the preview layout by UnlockPreviewDescs being set.
            RelicStatGroup skill;
            skill.Header = Text(relicSkillKey);
            skill.UnlockPreviewDescs = std::move(lines);
            groups.push_back(std::move(skill));
        }
    }
    return groups;
}

bool RelicRankUpModule::CanExecute(const RelicSaveData& record) {
    return record.isOwned && _relicManager->CanRankUp(record.relicId);
}

// Returns false without touching the relic when the check fails, so the caller must test the
// result before showing success.
bool RelicRankUpModule::Execute(const RelicSaveData& record) {
    return CanExecute(record) && _relicManager->RankUpRelic(record.relicId);
}

}  // namespace cb
