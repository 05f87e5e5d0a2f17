/*
 * Rewrites a game path by swapping the first listed prefix it starts with for that prefix's asset
 * folder.
 */
#include "battle/enemies/enemy_asset_paths.h"

#include <utility>

namespace cb {

namespace {
// Order matters if prefixes ever overlap: a longer one must precede the shorter one it starts
// with.
constexpr std::pair<std::string_view, std::string_view> kFolders[] = {
    {"Prefabs/Snake/Path/", "tables/enemies/paths/"},
    {"ScriptableObjects/EnemySnakeHPData/", "tables/enemies/snake_hp/"},
    {"ScriptableObjects/DebuffData/", "tables/enemies/debuff_data/"},
    {"Materials/Stealth_Monster", "tables/enemies/stealth_monster"},
    {"ScriptableObjects/EnemyData/", "tables/battle/enemies/"},
};
}  // namespace

std::string EnemyAssetPaths::Resolve(std::string_view gamePath) {
    // "ScriptableObjects/DebuffData/3" becomes "tables/enemies/debuff_data/3"; a path shorter than
    // a prefix just fails to match.
    for (auto [game, asset] : kFolders)
        if (gamePath.substr(0, game.size()) == game)
            return std::string(asset) + std::string(gamePath.substr(game.size()));
    return std::string(gamePath);
}

}  // namespace cb
