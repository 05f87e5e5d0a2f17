// Whether some node is being taken apart now: its teardown empties its component list before it
// destroys the components one by one, so for a while a component stands on no node's list.
#pragma once

namespace engine {

bool AnyNodeTakenApart();

}  // namespace engine
