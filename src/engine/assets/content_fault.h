// A fault in the game's content files, with the file and line where it stands, so that the content
// check can fail on it and an author can go straight to it.
#pragma once
#include <string>
#include <vector>

namespace engine {

struct ContentFault {
    std::string file;  // as the author knows it: relative to the assets folder where possible
    int line = 0;      // 1-based; 0 when the fault concerns the file as a whole
    std::string message;

    std::string ToString() const;  // "text/core.txt:12: message"
};

// Logs each fault as an error, which also fails a driven run.
void LogContentFaults(const std::vector<ContentFault>& faults);

}  // namespace engine
