// An exclusive lock on an open file, as the data folder's lock and the links' pipe take it: another
// process that holds it is waited for, a try at a time, for as long as the caller is willing.
#pragma once
#include <chrono>
#include <functional>

namespace engine {

// Takes the lock on `fd`, trying again each `step` while another holds it and `again` says so (not
// at all without one): 0 once taken, else the last try's error (EWOULDBLOCK while it is held).
int LockExclusively(int fd, std::chrono::milliseconds step, const std::function<bool()>& again);

}  // namespace engine
