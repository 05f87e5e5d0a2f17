#pragma once
// The words of the shown texts, read as a player of the language shown reads them. Two kinds of
// fault: a text in another language's script (Hangul on a screen that is not Korean, kana on one
// that is not Japanese, English words left on a Korean, Japanese or Chinese screen: "STAGE 1",
// "6d"), and a name of the code where the game has a word for the player (a unit's member name,
// a text key, a table's name, a place for a word left unfilled: "{0}"). Texts that a player typed
// (names, chat, notices: shown literally) are theirs, in whatever script they chose.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class StringTable;
}

namespace driver {

// The names of the code that a player must never read: the text keys, and the member names of
// the units, each with the word that the game calls it in English.
struct CodeNames {
    std::set<std::string, std::less<>> keys;
    std::map<std::string, std::string, std::less<>> members;
};

// The code names of the game's texts and units.
CodeNames CodeNamesOf(const engine::StringTable& texts);

// How a text shown in `language` ("en", "ko", "ja", "zh-TW") strays from that language's script,
// or "" where it does not.
std::string WrongScriptOf(std::string_view text, std::string_view language);

// The name of the code that a text shows, or "" where it shows none. `language`'s own word for a
// key is no key shown (a key can be a word of English).
std::string CodeNameOf(std::string_view text, const CodeNames& names, const engine::StringTable& texts,
                       std::string_view language);

// One line for each shown canvas text, not one a player typed, with a word of either kind: its path
// from the canvas, what is wrong, the language and the start of its text.
std::vector<std::string> FindStrayWordsShown(const CodeNames& names, const engine::StringTable& texts);
// The same with the code names of these texts, gathered once.
std::vector<std::string> FindStrayWordsShown(const engine::StringTable& texts);

}  // namespace driver
