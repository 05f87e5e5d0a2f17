/*
 * Turns a carousel's page either way and tells snakes from other enemies by their table row.
 */
#include "battle/screens/enemy_carousel.h"

#include "battle/enemies/enemy_types.h"
#include "battle/enemies/info/enemy_display_component.h"
#include "services/audio/audio_utils.h"

namespace cb::EnemyCarousel {

bool Step(int32_t& page, int count, int step) {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab", 1, 1);
    if (count < 2) return false;
    // Adding count lifts a negative remainder: page 0, step -1 and count 3 give -1, then 2.
    page = ((page + step) % count + count) % count;
    return true;
}

bool IsSnake(int32_t enemyId) {
    EnemyRow row = EnemyDisplayComponent::LoadEnemyRow(enemyId);
    // An enemy without a row counts as no snake.
    return row && row->enemyType == EEnemyType::Snake;
}

}  // namespace cb::EnemyCarousel
