#pragma once
// A shade that squares a rounded frame: a plain rectangle of colour (a dim over a claimed reward, a
// sold-out cover, a shade over a level not reached) laid over a tile, row or panel whose picture has
// round corners, reaching so near its edges that the rectangle's corners stand out past them. The
// rounded dim (`dim.round`) keeps inside the corners. Each finding is one line, as the screen
// checks write theirs.

#include <string>
#include <vector>

namespace driver {

struct ShownScreen;

std::vector<std::string> FindSquareShades(const ShownScreen& screen);

}  // namespace driver
