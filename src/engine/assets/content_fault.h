// A fault in the game's content files (a text table, a template, the theme, a sprite, an effect),
// with the file and line where it stands, so that the content check can fail on it and an author
// can go straight to it.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The name of a content file kept for the rest of the run, one copy for every place that names it:
// a template library keeps tens of thousands of places, a few hundred files between them.
std::string_view KeptFileName(std::string_view file);

struct SourcePlace {
    // As the author knows it: relative to the assets folder where possible. A name that outlives
    // the text it came from is kept with KeptFileName.
    std::string_view file;
    int line = 0;  // 1-based; 0 when the fault concerns the file as a whole
};

struct ContentFault {
    std::string file;
    int line = 0;
    std::string message;

    ContentFault() = default;
    ContentFault(std::string file, int line, std::string message)
        : file(std::move(file)), line(line), message(std::move(message)) {}
    ContentFault(const SourcePlace& place, std::string message)
        : file(place.file), line(place.line), message(std::move(message)) {}

    // "text/core.txt:12: message", the form editors jump to; "file: message" for a whole file.
    std::string ToString() const;
};

// Logs each fault as an error, which also fails a driven run.
void LogContentFaults(const std::vector<ContentFault>& faults);

}  // namespace engine
