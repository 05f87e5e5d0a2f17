/*
 * Fetches the text of a table, from the balance data or from the packed assets. Both functions
 * report a missing table as an empty string, which ReadRows turns into nothing, so LoadRows can
 * move on to its next source.
 */
#include "core/data/static_tables.h"

#include "core/assets/resource_manager.h"
#include "core/data/balance_data_manager.h"
#include "core/managers/managers.h"
#include "engine/assets/asset_types.h"

namespace cb {

std::string StaticTables::BalanceText(std::string_view tableName) {
    auto tables = Managers::Find<BalanceDataManager>();
    if (!tables) return {};
    return tables->LoadBalanceData(tableName).value_or("");
}

std::string StaticTables::PackedText(std::string_view packedPath) {
    if (packedPath.empty()) return {};
    // Without a manager or a text from it, the path is resolved and read directly from the assets.
    if (auto resources = Managers::Find<ResourceManager>())
        if (auto text = resources->LoadResource<engine::TextAsset>(packedPath, false)) return text->text;
    engine::Assets* assets = GameAssets();
    const std::string resolved = ResourceManager::ResolvePath(packedPath);
    auto text = assets && engine::Assets::IsSafePath(resolved) ? assets->TryLoad<engine::TextAsset>(resolved)
                                                               : nullptr;
    return text ? text->text : std::string();
}

}  // namespace cb
