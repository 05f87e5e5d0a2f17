// Korean particles take one form after a final consonant and another after a vowel (을 or 를, 이 or
// 가, 으로 or 로). A text leaves both, as in "{0}을(를)", where a placeholder stands before them: the
// word is known only once the game fills it in, and the filled text then takes the word's form.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace cb {

// A paired particle after a word whose last character tells its form: a Hangul syllable, or a digit
// read as its syllable ("3" as "삼"). Markup around the word does not count.
struct KnownParticle {
    size_t at = 0;                // where the pair begins in the text, in bytes
    std::string_view written;     // both forms, as the text leaves them
    std::string_view chosen;      // the form the word takes
    std::string_view lastLetter;  // the word's last character, as the text holds it
};

// Every such pair, in the order they stand.
std::vector<KnownParticle> FindKnownParticles(std::string_view text);

// The text with each such pair given the form its word takes; pairs after a placeholder or a word
// read either way ("MK") stay as they are.
std::string ChooseKoreanParticles(std::string text);

}  // namespace cb
