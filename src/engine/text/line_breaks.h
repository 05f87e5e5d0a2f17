// Where a line may break. Latin and Korean break at spaces; Chinese and Japanese may break
// between any two characters, except inside a run of katakana (a loanword or name, kept whole
// like a Latin word), between a number and the unit or counter after it, inside a range of
// numbers (1〜2個), beside a word joiner, and so that no line starts with closing punctuation and
// none ends with opening punctuation.
// Japanese also keeps its words whole: a run of kanji, a stem with the hiragana after it, and a
// kanji word with the katakana word after it while the two fit a line.
#pragma once
#include <string>
#include <string_view>

namespace engine::line_breaks {

// A space ends a word and hangs at the end of its line, where it takes no width.
bool IsBreakingSpace(char32_t cp);
// A space that holds its neighbours on one line: it takes its room, but it has no glyph to draw.
bool IsNoBreakSpace(char32_t cp);
// Ideographs, kana and full-width forms: a line may break before and after them.
bool IsIdeographic(char32_t cp);
bool IsClosingPunctuation(char32_t cp);
bool IsOpeningPunctuation(char32_t cp);
// Controls and format characters (joiners, variation selectors, byte order marks): no glyph, no
// width, and no box for a missing glyph either.
bool IsInvisible(char32_t cp);

// Which breaks between two letters a language's text takes. Japanese shows its words: a run of
// kanji is one compound (命中間隔, 攻撃速度) that a reader expects whole, as a run of katakana, and
// the hiragana after a stem are its endings and particles (貫通する, ビームの), so its lines break
// where a word starts. Chinese text is all ideographs, so it breaks between any two of them.
enum class Breaking { BetweenIdeographs, BetweenJapaneseWords };
Breaking BreakingOf(std::string_view language);

// A digit, Latin or full-width.
bool IsDigit(char32_t cp);
// Korean syllables and letters.
bool IsHangul(char32_t cp);
// Letters of a Japanese compound: kanji, and kanji or katakana.
bool IsKanjiLetter(char32_t cp);
bool IsCompoundLetter(char32_t cp);
// Whether `before` and `after` may meet inside a Japanese compound, a kanji word before a katakana
// one (砲弾ダメージ, 小型ドリフター). The layout holds the compound when its kanji word has two
// letters or more and counts no number (not the 間 of 未満の間, nor the 秒間 of 6秒間) and the whole
// fits the line; a longer one (通常ミサイルダメージ) may break there.
bool JoinsACompound(char32_t before, char32_t after, Breaking breaking);

// Whether a line may break between `before` and `after`, neither of which is a breaking space;
// `beforeThat`, the letter before `before`, `earlier`, the one before that, and `afterThat`, the
// one after `after` (0 for none), tell Japanese a compound's kana from a verb's ending.
bool MayBreakBetween(char32_t before, char32_t after, Breaking breaking = Breaking::BetweenIdeographs,
                     char32_t beforeThat = 0, char32_t earlier = 0, char32_t afterThat = 0);

// The text with a word joiner wherever a line could break between two of its letters, its spaces
// left as they are: a name that fills a sentence (火箭塔, 嵐呼び) stays on one line as a Latin word
// does, in any language. A text that breaks only at spaces comes back unchanged.
std::string AsOneWord(std::string_view text);

}  // namespace engine::line_breaks
