#include "engine/text/line_breaks.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/values/utf8.h"

namespace engine::line_breaks {
namespace {

bool InRange(char32_t cp, char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; }

// Kept sorted for binary search.
constexpr char32_t kClosing[] = {
    U'!',   U'%',   U')',   U',',   U'.',   U':',   U';',   U'?',   U']',   U'}',   0x00BB, 0x2019,
    0x201D, 0x2025, 0x2026, 0x203A, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011,
    0x3015, 0x3017, 0x3019, 0x301B, 0x301F, 0x303B, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063,
    0x3083, 0x3085, 0x3087, 0x308E, 0x309D, 0x309E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
    0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0xFF01, 0xFF05,
    0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF60, 0xFF61, 0xFF63, 0xFF64,
};
constexpr char32_t kOpening[] = {
    U'(',   U'[',   U'{',   0x00AB, 0x2018, 0x201C, 0x2039, 0x3008, 0x300A, 0x300C, 0x300E,
    0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0x301D, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62,
};

template <size_t N>
bool Listed(const char32_t (&list)[N], char32_t cp) {
    return std::binary_search(std::begin(list), std::end(list), cp);
}

// Full-width katakana but the word separators ゠ and ・, its extensions and the half-width forms.
bool IsKatakana(char32_t cp) {
    return InRange(cp, 0x30A1, 0x30FA) || InRange(cp, 0x30FC, 0x30FF) || InRange(cp, 0x31F0, 0x31FF) ||
           InRange(cp, 0xFF66, 0xFF9F);
}

// Ideographs and the iteration mark 々, which repeats the kanji before it.
bool IsKanji(char32_t cp) {
    return cp == 0x3005 || InRange(cp, 0x3400, 0x4DBF) || InRange(cp, 0x4E00, 0x9FFF) ||
           InRange(cp, 0xF900, 0xFAFF) || InRange(cp, 0x20000, 0x3FFFF);
}

bool IsHiragana(char32_t cp) { return InRange(cp, 0x3041, 0x309F); }

// Marks after which a Japanese clause or sentence starts anew, so that hiragana may begin a line.
bool EndsAJapaneseClause(char32_t cp) {
    return cp == 0x3001 || cp == 0x3002 || cp == 0xFF01 || cp == 0xFF1F || cp == 0xFF1A || cp == U'!' ||
           cp == U'?' || cp == U':';
}

// The particles that stand alone between two kanji words (敵を攻撃, 対象に引き継ぐ); any other single
// hiragana there joins the kanji of one compound verb or noun (引き継ぐ, 受け取る).
bool IsLoneParticle(char32_t cp) {
    constexpr std::u32string_view kParticles = U"をにがはのへとでもやか";
    return kParticles.find(cp) != std::u32string_view::npos;
}

// The particles that end a phrase after a word's stem, katakana or a word of two kanji or more, so
// that the next word may start a line (スロットが / ありません, 強化が / できる). Not で, も, や nor
// か, which also begin or end words of their own (できる, です, もらう, やすい, 動かす).
bool EndsAPhrase(char32_t cp) {
    constexpr std::u32string_view kParticles = U"をにがはのへと";
    return kParticles.find(cp) != std::u32string_view::npos;
}

// The polite prefixes that open the word after them (お問い合わせ, ご視聴): "サポートへお / 問い合わせ"
// parted one.
bool IsHonorificPrefix(char32_t cp) { return cp == U'お' || cp == U'ご'; }

// The verb できる ("can") after a noun of two kanji or more, or of katakana, is a word of its own, as
// the noun is: "装備 / できません", "ログイン / できる" part where "装備できま / せん" split a word.
bool StartsCan(char32_t beforeThat, char32_t before, char32_t after, char32_t afterThat) {
    const bool noun =
        (IsKanji(beforeThat) && IsKanji(before)) || (IsKatakana(beforeThat) && IsKatakana(before));
    return noun && after == U'で' && afterThat == U'き';
}

// Japanese writes no spaces, but its words show: a run of kanji or of katakana is a word's stem,
// and the hiragana after a stem, a number or other hiragana its ending and particles (貫通する,
// 引き継がれる, 150%まで), so that a line breaks only where a word starts. A compound's kana between
// its kanji holds them together (引き継ぐ, 受け取る) when the kanji before it stands alone: after a
// word of two kanji or more it is that verb's ending, and a new word starts after it (炸裂し範囲).
// A particle after a stem ends its phrase: the word after it may start a line, unless it is a
// particle too (ユニットには, 敵にも); で there starts できる (強化が / できる), as it does after a noun
// (装備 / できません), and か after の a noun (スナイパーの / かけら): a noun's の asks no question.
bool PartsAJapaneseWord(char32_t earlier, char32_t beforeThat, char32_t before, char32_t after,
                        char32_t afterThat) {
    if (StartsCan(beforeThat, before, after, afterThat)) return false;
    if (IsKanji(before) && IsKanji(after)) return true;
    if (IsHonorificPrefix(before) && IsKanji(after)) return true;
    const bool betweenKanji = IsKanji(beforeThat) && IsHiragana(before) && IsKanji(after);
    if (betweenKanji && !IsLoneParticle(before) && !IsKanji(earlier)) return true;
    const bool afterAStem = IsKatakana(beforeThat) || (IsKanji(beforeThat) && IsKanji(earlier));
    const bool wordAfter = IsHiragana(after) &&
                           (!IsLoneParticle(after) || after == U'で' || (before == U'の' && after == U'か'));
    if (afterAStem && EndsAPhrase(before) && wordAfter) return false;
    return IsHiragana(after) && !EndsAJapaneseClause(before);
}

// The wave dashes that join the two ends of a range of numbers.
bool IsRangeDash(char32_t cp) { return cp == 0x301C || cp == 0xFF5E; }

bool IsWordJoiner(char32_t cp) { return cp == 0x2060 || cp == 0xFEFF; }

}  // namespace

bool IsBreakingSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0x200B; }
bool IsNoBreakSpace(char32_t cp) { return cp == 0x00A0 || cp == 0x2007 || cp == 0x202F; }

bool IsIdeographic(char32_t cp) {
    return InRange(cp, 0x2E80, 0x2FFF)     // radicals
           || InRange(cp, 0x3000, 0x30FF)  // CJK punctuation, hiragana, katakana
           || InRange(cp, 0x31F0, 0x31FF)  // katakana extensions
           || InRange(cp, 0x3400, 0x4DBF)  // extension A
           || InRange(cp, 0x4E00, 0x9FFF)  // unified ideographs
           || InRange(cp, 0xF900, 0xFAFF)  // compatibility ideographs
           || InRange(cp, 0xFF00, 0xFFEF)  // full-width and half-width forms
           || InRange(cp, 0x20000, 0x3FFFF);
}

bool IsClosingPunctuation(char32_t cp) { return Listed(kClosing, cp); }

bool IsInvisible(char32_t cp) {
    return (cp < 0x20 && cp != '\t' && cp != '\n') || InRange(cp, 0x7F, 0x9F) ||
           InRange(cp, 0x200B, 0x200F) || InRange(cp, 0x2060, 0x2064) || InRange(cp, 0xFE00, 0xFE0F) ||
           cp == 0xFEFF || InRange(cp, 0xE0100, 0xE01EF);
}
bool IsOpeningPunctuation(char32_t cp) { return Listed(kOpening, cp); }

bool IsDigit(char32_t cp) { return InRange(cp, U'0', U'9') || InRange(cp, 0xFF10, 0xFF19); }
bool IsHangul(char32_t cp) {
    return InRange(cp, 0xAC00, 0xD7A3) || InRange(cp, 0x1100, 0x11FF) || InRange(cp, 0x3130, 0x318F);
}
bool IsKanjiLetter(char32_t cp) { return IsKanji(cp); }
bool IsCompoundLetter(char32_t cp) { return IsKanji(cp) || IsKatakana(cp); }

bool JoinsACompound(char32_t before, char32_t after, Breaking breaking) {
    return breaking == Breaking::BetweenJapaneseWords && IsKanji(before) && IsKatakana(after);
}

Breaking BreakingOf(std::string_view language) {
    return language == "ja" ? Breaking::BetweenJapaneseWords : Breaking::BetweenIdeographs;
}

bool MayBreakBetween(char32_t before, char32_t after, Breaking breaking, char32_t beforeThat,
                     char32_t earlier, char32_t afterThat) {
    // A word joiner (or its older form, the zero-width no-break space) holds its neighbours on one
    // line: a text marks with it a word that kanji and kana alone do not show. A no-break space
    // holds them too, beside kana as beside Latin letters ("ダメージ +5%").
    if (IsWordJoiner(before) || IsWordJoiner(after) || IsNoBreakSpace(before) || IsNoBreakSpace(after))
        return false;
    if (IsClosingPunctuation(after) || IsOpeningPunctuation(before)) return false;
    // A run of katakana spells one loanword or name, which a reader expects whole on its line.
    if (IsKatakana(before) && IsKatakana(after)) return false;
    if (breaking == Breaking::BetweenJapaneseWords &&
        PartsAJapaneseWord(earlier, beforeThat, before, after, afterThat))
        return false;
    // A number reads with its unit or counter (3秒, 1体, 20回): "3 / 秒" parts one quantity.
    if (IsDigit(before) && IsIdeographic(after)) return false;
    // Nor does a range part after its dash (1〜2個, 2～12文字).
    if (IsRangeDash(before) && IsDigit(after)) return false;
    return IsIdeographic(before) || IsIdeographic(after);
}

std::string AsOneWord(std::string_view text) {
    constexpr char32_t kWordJoiner = 0x2060;
    std::string out;
    out.reserve(text.size());
    char32_t before = 0;
    for (size_t at = 0; at < text.size();) {
        const char32_t after = DecodeUtf8(text, at);
        const bool letters = before && !IsBreakingSpace(before) && !IsBreakingSpace(after) && after != '\n';
        if (letters && MayBreakBetween(before, after)) AppendUtf8(out, kWordJoiner);
        AppendUtf8(out, after);
        before = after == '\n' ? 0 : after;
    }
    return out;
}

}  // namespace engine::line_breaks
