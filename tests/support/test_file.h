// Writes a file that a test sets up, whole, or fails the test right at the write: a full disk or a
// folder that is not there shows as what it is, and not later as a file that reads as missing,
// empty or cut short.
#pragma once
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cb::testing {

// The failure is thrown, so that the test (or its fixture) stops there; it names the line that
// wrote, the file and what the system said.
inline void WriteTestFile(const std::filesystem::path& file, std::string_view text,
                          std::source_location writer = std::source_location::current()) {
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // What is still buffered goes to the disk here: a full one fails the close.
    out.close();
    if (!out) {
        throw std::runtime_error(std::string(writer.file_name()) + ":" + std::to_string(writer.line()) +
                                 ": could not write " + file.string() + ": " + std::strerror(errno));
    }
}

}  // namespace cb::testing
