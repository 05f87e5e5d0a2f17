#pragma once
// Korean particles take one form after a final consonant and another after a vowel. A text may
// leave both, as in "{0}을(를)", only where a placeholder stands before them: the game chooses the
// form as it fills the word in, and a word the text writes itself must be followed by its own.

#include <string>
#include <vector>

namespace engine {
class StringTable;
}

namespace driver {

// One fault for each paired particle written after a word of the text itself.
void CheckKoreanParticles(const engine::StringTable& texts, std::vector<std::string>& faults);

}  // namespace driver
