#pragma once
// The faults that some shots still show, each kept open with the reason it is not mended yet, so
// that every other shot fails on them and nothing new of their kind slips in. They are read from
// tools/check/open_looks.txt beside the assets; a line there reads
//   [LANG:]feature/script.play SHOT KIND REASON...
// with KIND one of small-type, cut-text and overlap. With LANG the line holds in that language alone,
// and then "LANG:*" stands for every script and a SHOT of "*" for every shot. A spared finding is
// still printed.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

struct OpenLook {
    std::string language;  // empty: every language
    std::string script;    // from tests/scenarios/; "*": every script
    std::string shot;      // "*": every shot
    std::string kind;      // as a finding's line leads: "small type", "cut text", "overlap"
    std::string reason;
};

class OpenLooks {
public:
    // The list's lines; a line that names no known kind or gives no reason is an error.
    static OpenLooks Parse(std::string_view text, std::string* error);
    // The list beside the assets that this run reads; empty where there is none. A list that cannot
    // be read fails the run, as a script with a wrong line does.
    static const OpenLooks& Current();

    // Whether the finding (a line led by its kind, as FindTextFaultsShown gives it) of that shot of
    // the script (its path as run), shown in that language, is kept open.
    bool Spares(std::string_view scriptPath, std::string_view shot, std::string_view language,
                std::string_view finding) const;
    const std::vector<OpenLook>& Entries() const { return entries_; }

private:
    std::vector<OpenLook> entries_;
};

// The path of the list, from the project's root.
inline constexpr std::string_view kOpenLooksFile = "tools/check/open_looks.txt";

}  // namespace driver
