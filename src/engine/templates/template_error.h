// A fault in a template or the theme, told with the file and line where it was written, so that
// whoever broke a screen can find the spot at once. Written as a ContentFault is (line 0: the
// whole file).
#pragma once
#include <string>
#include <vector>

namespace engine {

struct SourcePlace {
    std::string file;
    int line = 0;
};

struct TemplateError {
    SourcePlace place;
    std::string message;

    // "file:line: message", the form editors jump to.
    std::string ToString() const;
};

using TemplateErrors = std::vector<TemplateError>;

}  // namespace engine
