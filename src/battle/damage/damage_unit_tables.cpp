// The calculator's per-unit tables: each unit's attack multiplier from its parameter row, the
// level bonuses of the unit upgrade rows, the primary damage parameter, race and name.
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/damage/damage_held_services.h"
#include "battle/units/unit_row.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/values/invariant_text.h"
#include "engine/values/stable_sort.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"

namespace cb {

namespace {

// The hero is in this list, unlike the next one, since its attack multiplier also comes from a
// parameter row. A unit left out keeps an empty slot, which GetUnitAttackMultiplier reads as 1.
constexpr EUnitType kMultiplierLoadOrder[] = {EUnitType::Marine,  EUnitType::Marauder, EUnitType::Archon,
                                              EUnitType::Carrier, EUnitType::Dragoon,  EUnitType::DrFrost,
                                              EUnitType::Templer, EUnitType::Turret,   EUnitType::Vessel,
                                              EUnitType::Ninja,   EUnitType::Thor,     EUnitType::AirMan};
// No hero here: LevelBonusFromCache answers for Marine before it looks at the tables. A unit
// missing from this list gets no primary parameter entry, so its cached level bonus is 0 whatever
// its level.
constexpr EUnitType kLevelBonusOrder[] = {EUnitType::AirMan,  EUnitType::Archon,  EUnitType::Dragoon,
                                          EUnitType::Carrier, EUnitType::DrFrost, EUnitType::Marauder,
                                          EUnitType::Templer, EUnitType::Turret,  EUnitType::Vessel,
                                          EUnitType::Ninja,   EUnitType::Thor};
constexpr float kHeroLevelBonusPerUpgrade = 0.01f;
constexpr float kAttackPowerPerLevel = 0.01f;

}  // namespace

// Reads a whole text as a number or gives nothing. "1.5e2" yields 150, while "12abc", a blank text
// and an overflowing "1e50" yield nullopt, so a caller can tell a bad value from a true 0.
std::optional<float> DamageCalculationManager::ParseInvariantFloat(const std::string& text) {
    const std::string trimmed(engine::TrimBlanks(text));
    if (trimmed.empty()) return std::nullopt;
    // Keeps out what strtof would accept on its own: "inf", "nan" and hexadecimal such as "0x10".
    // The cast is needed because isdigit is undefined for negative char values.
    for (const char c : trimmed) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return std::nullopt;
    }
    char* stop = nullptr;
    // The character test lets "1-2" through, but strtof stops after the "1", so the end pointer
    // gives it away.
    const float value = std::strtof(trimmed.c_str(), &stop);
    if (stop != trimmed.c_str() + trimmed.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Empties every slot before loading, so without a resource manager all units fall back to a
// multiplier of 1 instead of keeping earlier values.
engine::Task<> DamageCalculationManager::LoadUnitAttackMultipliersAsync() {
    _unitAttackMultipliers = {};
    if (!Managers::Find<ResourceManager>()) co_return;
    for (EUnitType unit : kMultiplierLoadOrder)
        co_await LoadUnitDamageDirectly(unit, std::string(UnitRow::FixedPath(unit)));
}

engine::Task<> DamageCalculationManager::LoadUnitDamageDirectly(EUnitType unitType, std::string) {
    try {
        UnitRow row = UnitRow::LoadFixed(Managers::Find<ResourceManager>().Get(), unitType);
        // A splash unit's multiplier comes from its row's splash field, the others' from the plain
        // one. The range test guards the array index, since an enum value may lie outside the kept
        // units.
        if (row) {
            const UnitRowInfo info = row.Info();
            if (const int32_t unit = engine::ToUnderlying(unitType); unit >= 0 && unit < kKeptUnitTypes)
                _unitAttackMultipliers[static_cast<size_t>(unit)] =
                    GetPrimaryDamageParameter(unitType) == kSplashDamage ? info.splashDamage : info.damage;
        }
    } catch (const std::exception&) {
        // A row that cannot be read leaves the unit at a multiplier of 1.
    }
    co_return;
}

float DamageCalculationManager::GetUnitAttackMultiplier(EUnitType unitType) const {
    const int32_t unit = engine::ToUnderlying(unitType);
    if (unit < 0 || unit >= kKeptUnitTypes) return 1;
    return _unitAttackMultipliers[static_cast<size_t>(unit)].value_or(1.0f);
}

// Rebuilds both level tables from the upgrade rows. They are cleared first, so with no resource
// manager or no rows they stay empty, and LevelBonusFromCache then gives 0 for units other than
// the hero.
void DamageCalculationManager::LoadUpgradeMultiplierCache() {
    _upgradeMultiplierCache.clear();
    _primaryDamageParameterCache.clear();
    _kept.Forget();  // the units' level bonuses kept were read from these tables
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    try {
        auto rows = resources->LoadAllCached<BaseUpgradeDataSO>(UnitUpgradeManager::kUpgradeRowsPath);
        if (rows.empty()) return;
        for (EUnitType unit : kLevelBonusOrder) {
            const std::string parameter = GetPrimaryDamageParameter(unit);
            // Entered even when the unit has no rows: LevelBonusFromCache takes this entry as the
            // sign that the unit is covered, and without it never tries the fallback row.
            _primaryDamageParameterCache[unit] = parameter;
            std::vector<const BaseUpgradeDataSO*> ofUnit;
            for (const auto& row : rows)
                if (row && row->unitType == unit) ofUnit.push_back(row.get());
            // Rows of equal level keep their loaded order, and a later one overwrites an earlier:
            // two level 3 rows with 0.1 and then 0.2 leave 0.2.
            engine::StableSortBy(ofUnit, [](const BaseUpgradeDataSO* row) { return row->level; });
            for (const BaseUpgradeDataSO* row : ofUnit) {
                // A missing or unreadable parameter stores nothing rather than 0, so a later
                // lookup misses and goes on to the fallback instead of finding a false zero.
                auto store = [&](const std::string& name) {
                    if (auto text = row->GetParameterValue(name))
                        if (auto value = ParseInvariantFloat(*text))
                            _upgradeMultiplierCache[{unit, row->level, name}] = *value;
                };
                store(parameter);
                // Gives a unit with both kinds of damage a splash entry beside its primary one,
                // for GetUnitSplashUpgradeMultiplierFromCache to find.
                if (HasBothDamageAndSplashDamage(unit)) store(kSplashDamage);
            }
        }
    } catch (const std::exception&) {
        // What was stored before the failure stands.
    }
}

// Kept for each unit but the hero, whose bonus comes from the hero upgrades: a unit's comes from
// its level (the unit levels' and the unlocks' versions), the modes and the tables above.
float DamageCalculationManager::GetUnitUpgradeMultiplierFromCache(EUnitType unitType) {
    const auto read = [&] {
        auto found = _primaryDamageParameterCache.find(unitType);
        const std::string primary =
            found != _primaryDamageParameterCache.end() ? found->second : std::string(kDamage);
        return LevelBonusFromCache(unitType, primary, kDamage);
    };
    if (unitType == EUnitType::Marine) return read();
    return Kept().Get(KeptFigure::UnitLevelDamage, engine::ToUnderlying(unitType), kKeptUnitTypes, read);
}

// Searches the table and the fallback row under the same name, so a splash lookup never falls back
// to plain damage.
float DamageCalculationManager::GetUnitUpgradeMultiplierFromCache(EUnitType unitType,
                                                                  const std::string& parameterName) {
    return LevelBonusFromCache(unitType, parameterName, parameterName);
}

// From the same sources as the plain bonus above: a blast asks for it at each enemy it strikes.
float DamageCalculationManager::GetUnitSplashUpgradeMultiplierFromCache(EUnitType unitType) {
    const auto read = [&] { return GetUnitUpgradeMultiplierFromCache(unitType, kSplashDamage); };
    if (unitType == EUnitType::Marine) return read();
    return Kept().Get(KeptFigure::UnitLevelSplashDamage, engine::ToUnderlying(unitType), kKeptUnitTypes,
                      read);
}

// The cached bonus of the unit's current level; a miss reads the unit upgrade row's fallback
// parameter (which for the plain lookup is "damage", whatever the unit's primary parameter).
float DamageCalculationManager::LevelBonusFromCache(EUnitType unitType, const std::string& parameterName,
                                                    const std::string& fallbackParameter) {
    if (SpecialMode()) return 0;  // no level bonuses in the seasonal and duel modes
    if (unitType == EUnitType::Marine) {
        const HeroUpgradeManager* heroes = Held<HeroUpgradeManager>();
        // Twelve hero upgrades give 0.12. The parameter name plays no part for the hero, so its
        // plain and splash bonuses are equal.
        return heroes ? static_cast<float>(heroes->TotalUpgradeCount()) * kHeroLevelBonusPerUpgrade : 0;
    }
    UnitUpgradeManager* upgrades = Held<UnitUpgradeManager>();
    if (!upgrades) return 0;
    const int32_t level = upgrades->GetUnitLevel(unitType);
    if (level <= 0 || !_primaryDamageParameterCache.contains(unitType)) return 0;
    // The key joins unit, level and parameter: an Archon at level 3 is sought under its splash
    // parameter at level 3 exactly, and no lower level stands in for a missing one.
    if (auto found = _upgradeMultiplierCache.find({unitType, level, parameterName});
        found != _upgradeMultiplierCache.end())
        return found->second;
    return GetUnitUpgradeMultiplier(unitType, fallbackParameter);
}

float DamageCalculationManager::GetUnitUpgradeMultiplier(EUnitType unitType) {
    return GetUnitUpgradeMultiplier(unitType, kDamage);
}

// Bypasses the tables and reads the upgrade manager's row for the current level. Each missing link
// (manager, level, row, parameter, readable number) ends in 0, which means no bonus. Marine has no
// special case here, unlike in LevelBonusFromCache.
float DamageCalculationManager::GetUnitUpgradeMultiplier(EUnitType unitType,
                                                         const std::string& parameterName) {
    if (SpecialMode()) return 0;  // no level bonuses in the seasonal and duel modes
    auto upgrades = Managers::Find<UnitUpgradeManager>();
    if (!upgrades) return 0;
    const int32_t level = upgrades->GetUnitLevel(unitType);
    if (level <= 0) return 0;
    const BaseUpgradeDataSO* row = upgrades->GetUpgradeData(unitType, level);
    if (!row) return 0;
    auto text = row->GetParameterValue(parameterName);
    if (!text) return 0;
    return ParseInvariantFloat(*text).value_or(0.0f);
}

// This choice steers two loads, the row field taken as attack multiplier and the parameter name
// under which level bonuses are stored, so moving a unit between the cases changes both. A unit
// not listed counts as plain damage.
std::string DamageCalculationManager::GetPrimaryDamageParameter(EUnitType unitType) {
    switch (unitType) {
        case EUnitType::Archon:
        case EUnitType::DrFrost:
        case EUnitType::Vessel:
        case EUnitType::Thor:
        case EUnitType::AirMan:
            return kSplashDamage;
        default:
            return kDamage;
    }
}

EUnitRaceType DamageCalculationManager::GetUnitRaceType(EUnitType unitType) {
    const UnitRowInfo* row = FixedRowInfo(unitType);
    return row ? row->race : EUnitRaceType::None;
}

// Remembers the last row looked up for as long as one calculation is open, so repeated questions
// about the same unit cost one lookup. Asking for another unit replaces it. A null result is
// remembered too, so callers must check for it.
const UnitRowInfo* DamageCalculationManager::FixedRowInfo(EUnitType unitType) {
    if (_openCalculations > 0 && _fixedRowCalculation == _calculation && _fixedRowUnit == unitType)
        return _fixedRowInfo;
    ResourceManager* resources = Held<ResourceManager>();
    const UnitRowInfo* info = resources ? UnitRow::LoadFixedInfo(resources, unitType) : nullptr;
    _fixedRowInfo = info;
    _fixedRowUnit = unitType;
    // Outside a calculation the result is stamped 0 and the test at the top fails, so the next
    // call looks the row up afresh.
    _fixedRowCalculation = _openCalculations > 0 ? _calculation : 0;
    return info;
}

// A row that is absent or has an empty name falls through to the default names, and a unit without
// one there gets its enum name.
std::string DamageCalculationManager::GetUnitName(EUnitType unitType) {
    UnitRow row = UnitRow::LoadFixed(Managers::Find<ResourceManager>().Get(), unitType);
    if (row) {
        std::string name(row.Info().unitName);
        if (!name.empty()) return name;
    }
    return GetDefaultUnitName(unitType);
}

// The fallback names of the calculator's own tables; the unit placement keeps a list of its own.
std::string DamageCalculationManager::GetDefaultUnitName(EUnitType unitType) {
    switch (unitType) {
        case EUnitType::Marine:
            return "영웅";
        case EUnitType::Turret:
            return "미사일포탑";
        case EUnitType::Archon:
            return "제우스";
        case EUnitType::DrFrost:
            return "눈사람";
        case EUnitType::Marauder:
            return "고릴라";
        case EUnitType::Templer:
            return "사도";
        case EUnitType::Dragoon:
            return "거북이";
        case EUnitType::Vessel:
            return "지우개";
        case EUnitType::Carrier:
            return "항공모함";
        case EUnitType::Ninja:
            return "닌자";
        case EUnitType::Thor:
            return "토르";
        case EUnitType::AirMan:
            return "에어맨";
        default:
            return std::string(engine::EnumName(unitType));
    }
}

// Works from the level alone, without the upgrade rows: level 5 with a base of 100 and a
// multiplier of 2 gives 1.05 * 100 * 2 = 210. Without an upgrade manager the unit counts as level
// 1.
float DamageCalculationManager::CalculateUnitAttackPower(EUnitType unitType) {
    int32_t level = 1;
    if (auto upgrades = Managers::Find<UnitUpgradeManager>()) level = upgrades->GetUnitLevel(unitType);
    return (1 + static_cast<float>(level) * kAttackPowerPerLevel) * BaseAttackPower() *
           GetUnitAttackMultiplier(unitType);
}

}  // namespace cb
