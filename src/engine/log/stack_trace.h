// The calls that led to this point, for a report of a failure that carries no trace of its own.
#pragma once
#include <string>

namespace engine {

// One line a frame, innermost first, leaving out this call and `skipFrames` more. A frame whose
// function the program exports is named, demangled; any other gives its file and offset, which a
// symbolizer (addr2line -f -C -e FILE OFFSET) turns into a function and a line. Empty when the
// frames cannot be read or the memory for them runs out.
std::string CurrentStackTrace(int skipFrames = 0) noexcept;
// The same from the frame that `call`, an address a call returns to, lies in: the frames before it
// left out. The whole trace, but for this call, when it is not among them.
std::string StackTraceFrom(const void* call) noexcept;

}  // namespace engine
