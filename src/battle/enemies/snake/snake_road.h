// The road a snake crawls, drawn on the field beneath everything that fights on it, so that the
// player sees where the snake will go before its head gets there. One road a path a battle: two
// snakes on the same path share it, and the scene's end takes it.
#pragma once
#include <span>
#include <string_view>

#include "engine/math/vec2.h"

namespace cb::SnakeRoad {

// Draws the road through the path's samples (world units, before the field's offset) unless it
// is drawn already in the active scene.
void Show(std::string_view pathName, std::span<const engine::Vec2> samples, engine::Vec2 fieldOffset);

}  // namespace cb::SnakeRoad
