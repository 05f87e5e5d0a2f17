// The pictures of the stage's enemies, made as the stage starts. Enemies come from pools filled at
// a kind's first spawn, so a kind's body and its debuffs' marks, and a snake body's chests, were
// rasterised in the busy frame where each first showed, and a body's health text with them.
#include <cstdlib>

#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "core/text/text_utility.h"
#include "engine/values/composite_format.h"

namespace cb {

void EnemyManager::PrepareEnemyPictures(const std::vector<int32_t>& enemyIds, bool withSnakes) {
    const float scale = ModeEnemyScale().value_or(1);
    constexpr auto kOffPages = PrefabLibrary::Ahead::OffPages;
    for (int32_t id : enemyIds)
        PrefabLibrary::PreparePictures(engine::Compose("Prefabs/Enemies/{0}", id), {scale, scale}, kOffPages);
    if (!withSnakes) return;
    PrefabLibrary::PreparePictures(kSnakeTemplate, {scale, scale}, kOffPages);
    // A body writes its health as a damage number, first in the frame where the first snake shows.
    if (!std::getenv("PROBE_NO_HP_GLYPHS"))
    PrefabLibrary::PrepareTextGlyphs(kSnakeTemplate, kSnakeHealthText, TextUtility::kDamageTextCharacters,
                                     {scale, scale});
}

}  // namespace cb
