/*
 * Loads an enemy's data by id and puts the head sprite of its snake type on the image.
 */
#include "modes/vanguard/screens/vanguard_enemy_icon_slot.h"

#include "battle/enemies/enemy_data_so.h"
#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/values/composite_format.h"
#include "engine/values/invariant_text.h"

namespace cb {

REGISTER_COMPONENT(VanguardEnemyIconSlot);

void VanguardEnemyIconSlot::Setup(int32_t enemyId) { LoadIconAsync(enemyId).Forget(); }

engine::Task<> VanguardEnemyIconSlot::LoadIconAsync(int32_t enemyId) {
    engine::Ref<ResourceManager> resources = Managers::Find<ResourceManager>();
    if (!resources || !_iconImage) co_return;
    // Taken before the wait, so that a slot destroyed while the data loads tests null below and
    // its image is left alone.
    engine::Ref<VanguardEnemyIconSlot> self(this);
    std::shared_ptr<EnemyDataSO> enemy = co_await resources->LoadResourceAsync<EnemyDataSO>(
        engine::Compose("ScriptableObjects/EnemyData/{0}", enemyId));
    if (!self || !_iconImage || !enemy || enemy->snakeType.empty()) co_return;
    // The type is lowered to match the file names: a snakeType of "Fire" gives
    // "Sprites/Snake/Normal/fire_head_Lv1".
    const std::string path = engine::Compose("Sprites/Snake/{0}/{1}_head_Lv1", SnakeStageFolder,
                                             engine::AsciiLower(enemy->snakeType));
    if (auto sprite = ResourceUtility::LoadSprite(path)) _iconImage->SetSprite(sprite->path);
}

}  // namespace cb
