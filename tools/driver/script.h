// A driver script: one step a line, words split at spaces, "double quotes" keep spaces in one
// word, # starts a comment. Each line keeps its number, so a failure can name it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace driver {

struct ScriptLine {
    int number = 0;
    std::string text;                // as written, for messages
    std::vector<std::string> words;  // the step's name first
};

// Nothing for blank and comment lines. An unclosed quote is an error in `error` naming the line.
std::vector<ScriptLine> ParseScript(std::string_view text, std::string* error);

}  // namespace driver
