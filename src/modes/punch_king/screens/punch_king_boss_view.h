// What the punch king's screens show alike of today's boss: the text key of its race, one icon for
// each debuff it shrugs off, and its portrait where a layout shows no live preview.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/enemies/enemy_data_so.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace engine {
class Node;
class UiImage;
}  // namespace engine

namespace cb::punch_king_view {

const char* RaceKey(EEnemyRaceType race);
// Replaces the icons in `made` with one under the container for each immunity of the row, in order.
void FillImmunityIcons(engine::Node* container, const EnemyDataSO& row,
                       std::vector<engine::Ref<engine::Node>>& made);
// Shows the boss's portrait on the image: from the run-wide cache, else loaded and kept once it came
// while the screen still stands. A missing portrait leaves the image as it was.
engine::Task<> ShowPortraitAsync(engine::Ref<engine::Node> screen, engine::Ref<engine::UiImage> image,
                                 int32_t bossId);
bool HasCachedPortrait(int32_t bossId);

}  // namespace cb::punch_king_view
