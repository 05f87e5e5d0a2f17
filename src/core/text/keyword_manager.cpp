/*
 * Keeps the keyword rows in a map for lookup by text. InitializeAsync awaits the base first and
 * then loads: the packed table is found through its alias, parsed whole and moved row by row into
 * the map. A missing or malformed table leaves the map empty after a load, and lookups then give
 * null.
 */
#include "core/text/keyword_manager.h"

#include "core/assets/game_assets.h"
#include "core/assets/resource_manager.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"

namespace cb {
namespace {

const ManagerRegistration<KeywordManager> kRow("KeywordManager");
// The keyword rows are packed with the core's tables.
const bool kPackedPath = [] {
    ResourceManager::RegisterAlias(std::string(KeywordManager::kKeywordTablePath),
                                   "tables/core/keyword_data");
    return true;
}();

struct KeywordRows {
    std::vector<KeywordDataSO> datas;
    FIELDS(datas)
};

}  // namespace

engine::Task<> KeywordManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    co_await BaseManager::InitializeAsync();
    LoadKeywordData();
}

void KeywordManager::LoadKeywordData() {
    _keywordMap.clear();
    engine::Assets* assets = GameAssets();
    auto table = assets ? assets->TryLoad<engine::TextAsset>(ResourceManager::ResolvePath(kKeywordTablePath))
                        : nullptr;
    if (table) LoadKeywordRows(table->text);
}

void KeywordManager::LoadKeywordRows(std::string_view json) {
    try {
        // The map copies the keyword as its key before the row is moved from; a repeated keyword
        // overwrites, so its last row stays.
        for (KeywordDataSO& row : engine::ReadJsonText<KeywordRows>(json).datas)
            if (!row.keyword.empty()) _keywordMap[row.keyword] = std::move(row);
    } catch (const std::exception& error) {
        engine::Log::Error("keyword table: {}", error.what());
    }
}

const KeywordDataSO* KeywordManager::TryGetKeyword(std::string_view keyword) const {
    auto found = _keywordMap.find(std::string(keyword));
    // The pointer reaches into the map, which LoadKeywordData clears, so it must not be held
    // across a reload.
    return found == _keywordMap.end() ? nullptr : &found->second;
}

}  // namespace cb
