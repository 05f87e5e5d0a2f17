// One unit's row at one lobby level: fixed fields (unit, level, texts, icon, the price of reaching
// the level) and an open list of named parameters kept as JSON text, so that each unit carries the
// parameters its own battle code reads without a field per parameter. Values are texts with "."
// as the separator; a missing parameter reads "0".
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/records/fields.h"
#include "player/currency/currency_type.h"

namespace cb {

class CurrencyManager;

struct ParameterPair {
    std::string name;
    std::optional<std::string> value;
    FIELDS(name, value)
};

struct ParameterContainer {
    std::vector<ParameterPair> parameters;
    FIELDS(parameters)

    // The first pair of that exact name; "0" when none or its value is absent.
    std::string GetValue(const std::string& key) const;
    // Every pair by name, the later of two equal names winning.
    std::map<std::string, std::string> ToDictionary() const;
};

struct BaseUpgradeDataSO {
    static constexpr const char* kMissingValue = "0";

    EUnitType unitType = EUnitType::Marine;
    std::string typeName;
    int32_t level = 0;
    std::string unitName;         // a text key
    std::string unitDescription;  // a text key
    std::string spritePath;
    int32_t goldCost = 0;
    int32_t kitCost = 0;
    std::vector<std::string> uiTypeList;
    std::string parametersJson;
    FIELDS(unitType, typeName, level, unitName, unitDescription, spritePath, goldCost, kitCost, uiTypeList,
           parametersJson)

    // The fixed fields by their names first ("level", "goldCost" ...); any other name is looked up
    // in the parameters, parsed afresh on each call. Nothing only for an absent fixed text.
    std::optional<std::string> GetParameterValue(const std::string& name) const;
    std::map<std::string, std::string> GetAllParameters() const;
};

// The display record of one listed parameter on the detail panel.
struct UpgradeUIParam {
    std::string paramName;
    std::string currentValue;
    std::string nextValue;
    bool isMaxLevel = false;
};

struct UIParameterMappingData {
    std::string koreanName;
    std::string englishName;
    FIELDS(koreanName, englishName)
};
struct UIParameterMappingContainer {
    std::vector<UIParameterMappingData> datas;
    FIELDS(datas)
};

// Operations on a row as the upgrade manager and the detail panel use them; a missing row answers
// the defaults.
class UpgradeDataHelper {
public:
    static constexpr const char* kMappingPath = "JsonFiles/UIParameterMapping";

    static const BaseUpgradeDataSO* CastToBaseUpgrade(const BaseUpgradeDataSO* row) { return row; }
    static int32_t GetGoldCost(const BaseUpgradeDataSO* row) { return row ? row->goldCost : 0; }
    static int32_t GetKitCost(const BaseUpgradeDataSO* row) { return row ? row->kitCost : 0; }
    static int32_t GetLevel(const BaseUpgradeDataSO* row) { return row ? row->level : 1; }
    static std::vector<std::string> GetUITypeList(const BaseUpgradeDataSO* row) {
        return row ? row->uiTypeList : std::vector<std::string>{};
    }
    // Without a shortage popup; the kit is asked only when the gold suffices.
    static bool CanAfford(const BaseUpgradeDataSO* row, CurrencyManager* wallet, ECurrencyType kit);
    // "damageRadius" falls back to "explosionRadius" when it reads "0" or nothing.
    static std::string GetParameterValue(const BaseUpgradeDataSO* row, const std::string& name);
    static bool IsMaxLevel(const BaseUpgradeDataSO* current,
                           const std::vector<const BaseUpgradeDataSO*>& rows);
    // The parameter key of a name that a row lists for display: mapped, the one fallback, or the
    // name itself.
    static std::string GetParameterKey(const std::string& displayName);
    static void InitializeParameterMapping();
    static std::optional<std::string> GetFallbackParameterName(const std::string& displayName);
};

}  // namespace cb
