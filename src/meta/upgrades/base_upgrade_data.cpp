/*
 * Turns an upgrade row's named values into texts and answers price and level questions about it. A
 * lookup by name tries the fixed fields first, then parses the row's JSON parameters on that very
 * call, so no parsed form is kept on the row. Display names go through GetParameterKey first,
 * which fills the shared g_mapping from a resource on first use and otherwise hands the name back.
 * JSON that does not parse counts as missing and does not throw out to the caller.
 */
#include "meta/upgrades/base_upgrade_data.h"

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/app/reset_registry.h"
#include "engine/assets/asset_types.h"
#include "engine/records/record_json.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

constexpr const char* kDamageRadius = "damageRadius";
constexpr const char* kExplosionRadius = "explosionRadius";
constexpr const char* kExplosionDamageName = "폭발 피해";
constexpr const char* kDamage = "damage";

// The flag tells a mapping that was already tried from one that was not, so an empty keysByName
// does not by itself cause another load.
struct ParameterMapping {
    bool built = false;
    std::map<std::string, std::string> keysByName;
};
engine::Resettable<ParameterMapping> g_mapping("upgrades.parameterMapping");

// Empty text and text that does not parse both give nullopt, which the callers turn into "0" or an
// empty map.
std::optional<ParameterContainer> ParseParameters(const std::string& json) {
    if (json.empty()) return std::nullopt;
    try {
        return engine::ReadJsonText<ParameterContainer>(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// A stored empty text is returned as it is; only an absent value or an unknown name reads "0".
std::string ParameterContainer::GetValue(const std::string& key) const {
    for (const ParameterPair& pair : parameters)
        if (pair.name == key) return pair.value.value_or(BaseUpgradeDataSO::kMissingValue);
    return BaseUpgradeDataSO::kMissingValue;
}

std::map<std::string, std::string> ParameterContainer::ToDictionary() const {
    std::map<std::string, std::string> out;
    for (const ParameterPair& pair : parameters) {
        if (pair.name.empty()) return {};
        // An absent value becomes an empty text here, whereas GetValue reads it as "0".
        out[pair.name] = pair.value.value_or("");
    }
    return out;
}

std::optional<std::string> BaseUpgradeDataSO::GetParameterValue(const std::string& name) const {
    if (name == "level") return std::to_string(level);
    if (name == "typeName") return typeName;
    if (name == "unitName") return unitName;
    if (name == "unitDescription") return unitDescription;
    if (name == "spritePath") return spritePath;
    if (name == "goldCost") return std::to_string(goldCost);
    if (name == "kitCost") return std::to_string(kitCost);
    // Reached only by names that are not fixed fields, so a JSON parameter called "level" or
    // "goldCost" is hidden by the field.
    std::optional<ParameterContainer> container = ParseParameters(parametersJson);
    if (!container) return std::string(kMissingValue);
    return container->GetValue(name);
}

std::map<std::string, std::string> BaseUpgradeDataSO::GetAllParameters() const {
    std::optional<ParameterContainer> container = ParseParameters(parametersJson);
    return container ? container->ToDictionary() : std::map<std::string, std::string>{};
}

bool UpgradeDataHelper::CanAfford(const BaseUpgradeDataSO* row, CurrencyManager* wallet, ECurrencyType kit) {
    if (!wallet) return false;
    if (!wallet->CanAfford(ECurrencyType::Gold, GetGoldCost(row), false)) return false;
    return wallet->CanAfford(kit, GetKitCost(row), false);
}

std::string UpgradeDataHelper::GetParameterValue(const BaseUpgradeDataSO* row, const std::string& name) {
    if (!row) return BaseUpgradeDataSO::kMissingValue;
    std::string value = row->GetParameterValue(name).value_or("");
    // With damageRadius "0" and explosionRadius "2.5" the answer is "2.5"; a real damageRadius is
    // never replaced.
    if (name == kDamageRadius && (value.empty() || value == BaseUpgradeDataSO::kMissingValue))
        return row->GetParameterValue(kExplosionRadius).value_or("");
    return value;
}

bool UpgradeDataHelper::IsMaxLevel(const BaseUpgradeDataSO* current,
                                   const std::vector<const BaseUpgradeDataSO*>& rows) {
    // The next level is sought by number, not by position: at level 4, a level 5 row anywhere in
    // the list means there is more to reach. A null current counts as level 1.
    const int32_t next = GetLevel(current) + 1;
    for (const BaseUpgradeDataSO* row : rows)
        if (row && row->level == next) return false;
    return true;
}

void UpgradeDataHelper::InitializeParameterMapping() {
    ParameterMapping& mapping = *g_mapping;
    if (mapping.built) return;
    mapping.keysByName.clear();
    // Set before the load, so a missing resource is not asked for again on each later lookup.
    mapping.built = true;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    try {
        auto text = resources->LoadResource<engine::TextAsset>(kMappingPath, false);
        if (!text) return;
        auto container = engine::ReadJsonText<UIParameterMappingContainer>(text->text);
        for (const UIParameterMappingData& data : container.datas)
            if (!data.koreanName.empty() && !data.englishName.empty())
                mapping.keysByName[data.koreanName] = data.englishName;
    } catch (const std::exception&) {
        // What was read before the fault stands.
    }
}

std::optional<std::string> UpgradeDataHelper::GetFallbackParameterName(const std::string& displayName) {
    if (displayName == kExplosionDamageName) return std::string(kDamage);
    return std::nullopt;
}

std::string UpgradeDataHelper::GetParameterKey(const std::string& displayName) {
    InitializeParameterMapping();
    const auto& keys = g_mapping->keysByName;
    // The loaded mapping is asked before the built-in fallback, so a table entry for the same name
    // overrides it.
    if (auto found = keys.find(displayName); found != keys.end()) return found->second;
    if (auto fallback = GetFallbackParameterName(displayName)) return *fallback;
    return displayName;
}

}  // namespace cb
