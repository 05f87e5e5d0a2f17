// Starts a program beside the game and lets it run on its own: a web page's handler, a development
// script. The words go to it as they are, with no shell in between, and the finished child is
// collected off the frame, so that none lingers as a zombie for the rest of the game.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {

// `command` is the program (looked for on PATH unless it names a path) and its arguments. Returns
// 0, or the error number of the start that failed; `started`, when given, receives the child's id.
// `ended`, when given, is called off the frame once the child has ended, with its exit code (128 +
// the signal for a child that a signal ended).
int StartDetached(const std::vector<std::string>& command, pid_t* started = nullptr,
                  std::function<void(int)> ended = {});

}  // namespace engine
