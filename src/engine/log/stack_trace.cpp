#include "engine/log/stack_trace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace engine {

namespace {

constexpr int kMostFrames = 64;

// A frame reads "file(mangled+0xoffset) [0xaddress]": the mangled name, where there is one, is
// written as the source names it.
std::string Demangled(std::string_view frame) {
    std::size_t open = frame.find('(');
    std::size_t plus = frame.find('+', open);
    if (open == std::string_view::npos || plus == std::string_view::npos || plus == open + 1)
        return std::string(frame);
    std::string mangled(frame.substr(open + 1, plus - open - 1));
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !name) return std::string(frame);
    return std::string(frame.substr(0, open + 1)) + name.get() + std::string(frame.substr(plus));
}

// The frames from `first` on, one line each.
std::string Lines(void* const* frames, int first, int count) {
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    if (!symbols) return {};
    std::string trace;
    for (int i = first; i < count; ++i) {
        if (!trace.empty()) trace += '\n';
        trace += Demangled(symbols.get()[i]);
    }
    return trace;
}

}  // namespace

// Each is taken for a report of a failure, which must not fail in turn: the memory having run out
// is one such failure.

[[gnu::noinline]] std::string CurrentStackTrace(int skipFrames) noexcept {
    try {
        void* frames[kMostFrames];
        int count = backtrace(frames, kMostFrames);
        return Lines(frames, 1 + skipFrames, count);
    } catch (...) {
        return {};
    }
}

[[gnu::noinline]] std::string StackTraceFrom(const void* call) noexcept {
    try {
        void* frames[kMostFrames];
        int count = backtrace(frames, kMostFrames);
        int first = 1;
        for (int i = first; i < count; ++i) {
            if (frames[i] == call) {
                first = i;
                break;
            }
        }
        return Lines(frames, first, count);
    } catch (...) {
        return {};
    }
}

}  // namespace engine
