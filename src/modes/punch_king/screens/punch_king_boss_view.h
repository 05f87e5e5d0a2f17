// What the punch king's screens show alike of today's boss: the text key of its race and one icon
// for each debuff it shrugs off.
#pragma once
#include <vector>

#include "battle/enemies/enemy_data_so.h"
#include "engine/object/ref.h"

namespace engine {
class Node;
}  // namespace engine

namespace cb::punch_king_view {

const char* RaceKey(EEnemyRaceType race);
// Replaces the icons in `made` with one under the container for each immunity of the row, in order.
void FillImmunityIcons(engine::Node* container, const EnemyDataSO& row,
                       std::vector<engine::Ref<engine::Node>>& made);

}  // namespace cb::punch_king_view
