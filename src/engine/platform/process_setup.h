// What each process of the game sets up for itself, whether it opens the window or only serves
// (`--serve`): the settings that concern the process as a whole, not its screen.
#pragma once

namespace engine {

// Before the process starts its threads: the allocator fixes how many heaps it may make once it
// has made several, and a limit set later no longer holds. Again does nothing.
void SetUpProcess();

}  // namespace engine
