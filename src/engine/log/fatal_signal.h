// A report of a fatal signal (a bad memory access, an abort, an illegal instruction, an arithmetic
// fault), written as the program dies. Inside a signal's handler only a few calls are safe, so the
// report is made of what was readied before: the file is opened ahead, and the report's first line
// is kept as text. The handler writes that line, the signal and the calls that led to it, puts
// back the handler that was there before and raises the signal again, so that the program ends as
// it would have without the report.
//
// Builds with the sanitizers have none: the sanitizers hold these signals themselves and report
// them in full.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace engine {

class FatalSignalReport {
public:
    static const bool kBuilt;
    static constexpr std::size_t kMostHeadBytes = 2048;

    // Installs the handlers, with a signal stack of their own for this thread (so that a stack
    // that overflowed is still reported), and opens `file` for appending: from now on a fatal
    // signal's report goes there. Again with another file, only the file changes. False when the
    // file cannot be opened; a report then goes nowhere.
    static bool WriteTo(const std::filesystem::path& file);
    // As WriteTo, into the standard error as it stands now: for a process with no device of its
    // own, the local server alone.
    static bool WriteToStandardError();
    // Gives the calling thread a signal stack of its own, where it has none, until it ends: the
    // kernel runs the handler of a stack that overflowed only on another stack, and a thread
    // without one ends by its signal with no report. Called first by each thread the program
    // starts; the thread that installs the handlers has one already.
    static void CoverThisThread();
    // The report's first line, in place of the last; a longer one is cut. Once a report has begun
    // the line stays as it was.
    static void SetHead(std::string_view head);
    // The end of the program is reported already (the exception that ended it): the abort that
    // follows writes no second report.
    static void MarkEndReported();
};

}  // namespace engine
