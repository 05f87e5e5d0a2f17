// The game's own short words that a line keeps whole in a language whose lines may break between
// any two characters: Chinese shows no word, and 碉 / 堡 parts the bunker. No dictionary of the
// language, only the words the game's texts use often (its text "line_whole_words" lists them for
// each language), so a word it does not list still breaks where the language's rules allow.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class WholeWords {
public:
    WholeWords() = default;
    // The words of `spaced`, parted by spaces; a word of one letter holds nothing and is left out.
    explicit WholeWords(std::string_view spaced);

    // The words that start with `first`, the longest first.
    std::span<const std::u32string> StartingWith(char32_t first) const;
    bool Empty() const { return byFirst_.empty(); }

private:
    std::unordered_map<char32_t, std::vector<std::u32string>> byFirst_;
};

}  // namespace engine
