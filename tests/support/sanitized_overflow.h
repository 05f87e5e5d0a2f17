// What a build with the sanitizers writes of a stack that overflowed, for the tests that overflow
// one: the address sanitizer reports it by name; the thread sanitizer has no report of its own
// (its handler faults again on the main thread, and on the others it says nothing).
#pragma once

#if defined(__SANITIZE_THREAD__)
#define CB_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CB_THREAD_SANITIZER 1
#endif
#endif

namespace cb::testing {

#ifdef CB_THREAD_SANITIZER
inline constexpr const char* kSanitizedOverflowLine = "";
#else
inline constexpr const char* kSanitizedOverflowLine = "stack-overflow";
#endif

}  // namespace cb::testing
