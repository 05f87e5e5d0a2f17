/*
 * Holds the level of each learned bunker skill and joins it with two tables, one of skill rows and
 * one of prices. Start-up reads the tables, then the saved levels, then teaches the skills that
 * the bunker's level has reached. A skill without an entry counts as level 0, not learned. An
 * upgrade checks the price, spends, raises the level, saves and signals, in that order. In
 * suppressed modes IsSkillUnlocked and GetSkillEffectValue answer as if nothing were learned,
 * while the stored levels stay.
 */
#include "battle/bunker/progress/bunker_skill_manager.h"

#include <algorithm>

#include "battle/bunker/progress/bunker_mode.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/mode/battle_modes.h"
#include "core/assets/resource_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/values/stable_sort.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {
const ManagerRegistration<BunkerSkillManager> kBunkerSkillManagerRow("BunkerSkillManager");
const SaveKindRecord<BunkerSkillSaveDataType> kBunkerSkillKind(ESaveDataType::BunkerSkill);

constexpr int kGatherPlace = 231;
const SaveGatherRegistration kGatherBunkerSkills(ESaveDataType::BunkerSkill, kGatherPlace,
                                                 &GatherRecordOf<BunkerSkillManager>);

// Guards the cast of saved numbers to the enum. DodgeChance is the upper bound, so a skill
// numbered above it is dropped on loading until this bound is moved.
bool IsDefinedSkill(int32_t value) {
    return value >= 0 && value <= static_cast<int32_t>(EBunkerSkillType::DodgeChance);
}
}  // namespace

engine::Task<> BunkerSkillManager::InitializeAsync() {
    _bunkerUpgradeManager = GetManager<BunkerUpgradeManager>();
    _currencyManager = GetManager<CurrencyManager>();
    _saveDataManager = GetManager<SaveDataManager>();
    // Despite its name this call finishes before it returns. CheckAndUnlockSkills walks the rows
    // loaded here, and it needs the saved levels too, or skills already learned would look new and
    // be taught again.
    LoadBunkerSkillDataAsync();
    co_await LoadBunkerSkillProgressAsync();
    CheckAndUnlockSkills();
    co_await BaseManager::InitializeAsync();
}

void BunkerSkillManager::Cleanup() {
    _skillLevels.clear();
    _skillRows.clear();
    _skillUpgradeData.clear();
    BaseManager::Cleanup();
}

void BunkerSkillManager::LoadBunkerSkillDataAsync() {
    try {
        auto resources = GetManager<ResourceManager>();
        if (!resources) return;
        // Both lists are read in full before SetTables, so an exception in either leaves the
        // earlier tables in place.
        std::vector<BunkerSkillSystemDataSO> skills;
        for (const auto& row : resources->LoadAllCached<BunkerSkillSystemDataSO>(kSkillTablePath))
            if (row) skills.push_back(*row);
        std::vector<BunkerSkillUpgradeSystemDataSO> prices;
        for (const auto& row : resources->LoadAllCached<BunkerSkillUpgradeSystemDataSO>(kPriceTablePath))
            if (row) prices.push_back(*row);
        SetTables(std::move(skills), std::move(prices));
    } catch (const std::exception& error) {
        engine::Log::Warn("the bunker skill tables did not load: {}", error.what());
    }
}

void BunkerSkillManager::SetTables(std::vector<BunkerSkillSystemDataSO> skills,
                                   std::vector<BunkerSkillUpgradeSystemDataSO> prices) {
    _skillRows.clear();
    for (auto& row : skills) {
        // A later row of the same skill replaces the earlier one in its place.
        auto same = std::find_if(_skillRows.begin(), _skillRows.end(), [&](const BunkerSkillSystemDataSO& r) {
            return r.skillType == row.skillType;
        });
        if (same != _skillRows.end())
            *same = std::move(row);
        else
            _skillRows.push_back(std::move(row));
    }
    _skillUpgradeData = std::move(prices);
    // The sort is stable and GetSkillUpgradeData takes the first match, so of two price rows for
    // one level the one loaded first counts.
    engine::StableSort(_skillUpgradeData,
                       [](const BunkerSkillUpgradeSystemDataSO& a, const BunkerSkillUpgradeSystemDataSO& b) {
                           return a.currentSkillLevel < b.currentSkillLevel;
                       });
}

engine::Task<> BunkerSkillManager::LoadBunkerSkillProgressAsync() {
    if (!_saveDataManager) co_return;
    try {
        auto record =
            co_await _saveDataManager->LoadDataAsync<BunkerSkillSaveDataType>(ESaveDataType::BunkerSkill);
        if (!record) co_return;
        // Cleared only once a record has arrived; a missing record or a failed load keeps the
        // levels held so far.
        _skillLevels.clear();
        // If the record lists a skill twice, the later level wins.
        for (const auto& entry : record->skillLevels)
            if (IsDefinedSkill(entry.skillType))
                _skillLevels[static_cast<EBunkerSkillType>(entry.skillType)] = entry.level;
    } catch (const std::exception& error) {
        engine::Log::Warn("the bunker skills did not load: {}", error.what());
    }
}

bool BunkerSkillManager::IsSuppressedMode() const { return bunker_mode::IsProgressSuppressed(); }

bool BunkerSkillManager::IsSkillUnlocked(EBunkerSkillType skill) const {
    return !IsSuppressedMode() && GetSkillLevel(skill) > 0;
}

// Gives the stored level in suppressed modes as well; callers that need the battle's view go
// through IsSkillUnlocked or GetSkillEffectValue.
int32_t BunkerSkillManager::GetSkillLevel(EBunkerSkillType skill) const {
    auto it = _skillLevels.find(skill);
    return it == _skillLevels.end() ? 0 : it->second;
}

const BunkerSkillSystemDataSO* BunkerSkillManager::GetSkillSystemData(EBunkerSkillType skill) const {
    for (const auto& row : _skillRows)
        if (row.skillType == skill) return &row;
    return nullptr;
}

float BunkerSkillManager::GetSkillEffectValue(EBunkerSkillType skill) const {
    if (IsSuppressedMode()) return 0;
    const BunkerSkillSystemDataSO* row = GetSkillSystemData(skill);
    const int32_t level = GetSkillLevel(skill);
    if (!row || level <= 0) return 0;
    // Level 1 gives the base value alone. With a base of 10 and an increment of 2, level 3 gives
    // 10 + 2 * 2 = 14.
    return row->baseValue + row->valueIncrement * static_cast<float>(level - 1);
}

float BunkerSkillManager::GetNextSkillEffectValue(EBunkerSkillType skill) const {
    if (BattleModes::IsOn(GameModeType::Ark)) return 0;
    const BunkerSkillSystemDataSO* row = GetSkillSystemData(skill);
    if (!row) return 0;
    // The current level stands in for the next level minus one: in the same example, level 3 shows
    // 10 + 2 * 3 = 16 for level 4. A skill not yet learned shows its base value.
    return row->baseValue + row->valueIncrement * static_cast<float>(GetSkillLevel(skill));
}

// Price rows are looked up by the level to be reached, whatever the field's name suggests: a skill
// at level 3 pays the row whose currentSkillLevel is 4. Null means that no further upgrade is on
// sale.
const BunkerSkillUpgradeSystemDataSO* BunkerSkillManager::GetSkillUpgradeData(int32_t targetLevel) const {
    for (const auto& row : _skillUpgradeData)
        if (row.currentSkillLevel == targetLevel) return &row;
    return nullptr;
}

const BunkerSkillUpgradeSystemDataSO* BunkerSkillManager::GetNextUpgradeRequirement(
    EBunkerSkillType skill) const {
    if (!IsSkillUnlocked(skill)) return nullptr;
    return GetSkillUpgradeData(GetSkillLevel(skill) + 1);
}

bool BunkerSkillManager::HasSufficientCurrency(const BunkerSkillUpgradeSystemDataSO* price) const {
    // A price in another currency counts as not affordable, whatever the wallet holds.
    if (!price || !_currencyManager || price->costType != ECurrencyType::BunkerRare) return false;
    return _currencyManager->GetCurrency(ECurrencyType::BunkerRare) >= price->costValue;
}

bool BunkerSkillManager::CanUpgradeSkill(EBunkerSkillType skill) const {
    const BunkerSkillUpgradeSystemDataSO* next = GetNextUpgradeRequirement(skill);
    return next && HasSufficientCurrency(next);
}

std::vector<EBunkerSkillType> BunkerSkillManager::GetSkillsOrderedByUnlockLevel() const {
    std::vector<const BunkerSkillSystemDataSO*> rows;
    for (const auto& row : _skillRows) rows.push_back(&row);
    // Skills that unlock at the same bunker level keep their table order.
    engine::StableSort(rows, [](const BunkerSkillSystemDataSO* a, const BunkerSkillSystemDataSO* b) {
        return a->skillUnlockUpgradeLevel < b->skillUnlockUpgradeLevel;
    });
    std::vector<EBunkerSkillType> skills;
    for (const auto* row : rows) skills.push_back(row->skillType);
    return skills;
}

float BunkerSkillManager::TotalHealthIncreaseBonus() const {
    if (IsSuppressedMode()) return 0;
    // Each skill adds the sum of the numbers from 1 to its level: level 3 adds (9 + 3) / 2 = 6,
    // and together with a second skill at level 2, which adds 3, the bonus is 9.
    int32_t bonus = 0;
    for (const auto& [skill, level] : _skillLevels)
        if (level >= 1) bonus += (level * level + level) / 2;
    return static_cast<float>(bonus);
}

engine::Task<bool> BunkerSkillManager::TryUpgradeSkillAsync(EBunkerSkillType skill) {
    // A skill's first level cannot be bought; it comes from CheckAndUnlockSkills.
    if (!IsSkillUnlocked(skill)) co_return false;
    const int32_t level = GetSkillLevel(skill);
    const BunkerSkillUpgradeSystemDataSO* price = GetSkillUpgradeData(level + 1);
    if (!price || !HasSufficientCurrency(price)) co_return false;
    // The last step that can refuse. Nothing suspends between the payment and the new level, so a
    // second upgrade cannot slip in and read the old level after the money is gone.
    if (!_currencyManager->SpendCurrency(price->costType, price->costValue, true)) co_return false;
    _skillLevels[skill] = level + 1;
    // The save catches its own exceptions and logs them, so the signal and the true result follow
    // even when writing failed; the new level then stands in memory.
    co_await SaveBunkerSkillProgressAsync();
    OnSkillUpgradeCompleted.Emit(skill);
    co_return true;
}

std::vector<EBunkerSkillType> BunkerSkillManager::CheckAndUnlockSkills() {
    std::vector<EBunkerSkillType> taught;
    // Looks the manager up again in case it was not available during start-up.
    if (!_bunkerUpgradeManager) _bunkerUpgradeManager = GetManager<BunkerUpgradeManager>();
    if (!_bunkerUpgradeManager) return taught;
    const int32_t level = _bunkerUpgradeManager->CurrentLevel();
    for (const auto& row : _skillRows) {
        // Skills that already have a level are passed over, so repeated calls neither reset a
        // level nor report a skill twice.
        if (level < row.skillUnlockUpgradeLevel || GetSkillLevel(row.skillType) > 0) continue;
        UnlockSkill(row.skillType);
        taught.push_back(row.skillType);
    }
    return taught;
}

void BunkerSkillManager::ForgetSkills(const std::vector<EBunkerSkillType>& skills) {
    // Takes back only skills still at level 1; one that has been upgraded since keeps its level.
    for (EBunkerSkillType skill : skills)
        if (GetSkillLevel(skill) == 1) _skillLevels.erase(skill);
}

std::shared_ptr<BunkerSkillSaveDataType> BunkerSkillManager::BuildSaveRecord() const {
    auto record = std::make_shared<BunkerSkillSaveDataType>();
    // Levels below 1 are left out, since a missing entry reads as 0 after loading anyway.
    for (const auto& [skill, level] : _skillLevels)
        if (level >= 1) record->skillLevels.push_back({static_cast<int32_t>(skill), level});
    return record;
}

engine::Task<> BunkerSkillManager::SaveBunkerSkillProgressAsync() {
    if (!_saveDataManager) co_return;
    try {
        co_await _saveDataManager->SaveDataAsync(ESaveDataType::BunkerSkill,
                                                 engine::ShareRecord(BuildSaveRecord()));
    } catch (const std::exception& error) {
        engine::Log::Warn("the bunker skills did not save: {}", error.what());
    }
}

}  // namespace cb
