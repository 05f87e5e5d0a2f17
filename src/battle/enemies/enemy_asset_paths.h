// Where the enemy side's game paths lead in the assets folder: each prefix of a packed folder
// ("Prefabs/Snake/Path/", "ScriptableObjects/DebuffData/", ...) stands for a folder of tables.
#pragma once
#include <string>
#include <string_view>

namespace cb {

struct EnemyAssetPaths {
    static std::string Resolve(std::string_view gamePath);
};

}  // namespace cb
