// Clips made ahead on the worker thread (engine/tasks/worker.h). A clip is synthesised from its
// recipe when it is first loaded, in the frame that plays it, and a piece of music takes tens of
// milliseconds: a screen that knows which music comes next can have it made meanwhile. The first
// load of a prepared clip takes the samples made ahead (waiting for the rest when they are not
// done yet), which are the samples the load would have made itself; faults in the recipe are
// reported by that load.
#pragma once
#include <string_view>

namespace engine {

class Assets;

// Starts making the clip at `path` ("audio/BGM/title_bgm"), unless it is loaded or being made.
// Nothing happens for a path with no recipe: its load reports that, as before.
void PrepareClip(Assets& assets, std::string_view path);

}  // namespace engine
