// Permanent unit upgrades: one level per unit, paid in gold and the unit's kit. Only what the
// battle reads is declared so far: the levels and their per-level parameter rows.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/records/fields.h"

namespace cb {

// One unit's parameters at one level; parameter values are texts ("0.25" is +25 %).
struct BaseUpgradeDataSO {
    EUnitType unitType = EUnitType::Marine;
    int32_t level = 0;
    std::map<std::string, std::string> parameters;
    FIELDS(unitType, level, parameters)

    std::optional<std::string> GetParameterValue(const std::string& name) const {
        auto found = parameters.find(name);
        if (found == parameters.end()) return std::nullopt;
        return found->second;
    }
};

class UnitUpgradeManager : public BaseManager {
public:
    static constexpr std::string_view kUpgradeRowsPath = "ScriptableObjects/UnitUpgradeData";

    int32_t GetUnitLevel(EUnitType unitType) const;
    const BaseUpgradeDataSO* GetUpgradeData(EUnitType unitType, int32_t level) const;
    bool IsUnitUnlocked(EUnitType) const {
        UNBUILT("unit upgrades");
        return false;
    }
    bool CanUpgradeUnit(EUnitType) const {
        UNBUILT("unit upgrades");
        return false;
    }
};

}  // namespace cb
