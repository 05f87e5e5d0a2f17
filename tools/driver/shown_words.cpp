#include "driver/shown_words.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "core/data/shared_enums.h"
#include "core/text/text_utility.h"
#include "driver/shown_screen.h"
#include "engine/assets/string_table.h"
#include "engine/scene/node.h"
#include "engine/text/font_library.h"
#include "engine/text/rich_text.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "engine/values/utf8.h"

namespace driver {

namespace {

// Words that the game writes in Latin letters in every language: shortenings that players of all
// four read as they are (the hero's maxed options read "Max" as the rank's last step reads "MAX"),
// the names of the game and of the sign-in services, and the word that a player types to confirm
// that the account goes.
constexpr std::array<std::string_view, 20> kLatinInEveryLanguage = {
    "VIP", "VVIP", "Lv",  "LV",  "MAX", "Max", "HP",     "XP",    "EXP",       "ID",
    "UTC", "VS",   "NEW", "BGM", "ON",  "OFF", "Google", "Apple", "Coilbreak", "FSMRKA"};
// After a number, a letter that shortens it (thousands, millions, billions, trillions; the quests
// write thousands as "12.3k"), or the floor of a tower ("2F"), as buildings in all four number them.
constexpr std::string_view kNumberShortenings = "KMBTkF";

bool IsHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}
// Hiragana and katakana, the middle dot and the long-vowel mark aside: Chinese texts use them too.
bool IsKana(char32_t c) { return c >= 0x3041 && c <= 0x30FA; }
bool IsLatinLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// The characters that a label shows of its text: its markup and inline pictures left out.
std::u32string ShownCharacters(std::string_view text, bool literal) {
    const engine::RichText rich = engine::RichText::Parse(text, literal);
    std::u32string shown;
    for (const engine::TextElement& element : rich.elements)
        shown += element.sprite >= 0 ? U' ' : element.codepoint;
    return shown;
}

std::string Utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) engine::AppendUtf8(out, c);
    return out;
}

bool IsRomanNumeral(std::u32string_view word) {
    return std::all_of(word.begin(), word.end(), [](char32_t c) { return c == 'I' || c == 'V' || c == 'X'; });
}

// The start-up's failure ends its message with the system that would not start, on a line of its
// own ("\n(SaveDataManager)"), for the player to tell support: the one name of the code that a
// screen shows on purpose. Elsewhere such a name is a fault like any other.
constexpr std::u32string_view kSystemNameEnd = U"Manager";

bool IsSystemName(std::u32string_view word) {
    return word.size() > kSystemNameEnd.size() && word.ends_with(kSystemNameEnd) &&
           std::all_of(word.begin(), word.end(), IsLatinLetter);
}

// The text without the failing system's name that the start-up's failure ends with.
std::u32string_view WithoutFailingSystem(std::u32string_view shown) {
    constexpr std::u32string_view kOpen = U"\n(";
    if (!shown.ends_with(U')')) return shown;
    const size_t open = shown.rfind(kOpen);
    if (open == std::u32string_view::npos) return shown;
    const size_t name = open + kOpen.size();
    if (!IsSystemName(shown.substr(name, shown.size() - 1 - name))) return shown;
    return shown.substr(0, open);
}

// Whether a run of Latin letters on a Korean, Japanese or Chinese screen is a word of English left
// in it. `before` and `after` are the characters around it.
bool IsEnglishLeftIn(std::u32string_view word, char32_t before, char32_t after) {
    const std::string word8 = Utf8(word);
    if (std::find(kLatinInEveryLanguage.begin(), kLatinInEveryLanguage.end(), word8) !=
        kLatinInEveryLanguage.end())
        return false;
    if (IsRomanNumeral(word)) return false;
    if (word.size() == 1) {
        // "x3", "x 3" and "3x" multiply; "1.5M" is shortened.
        if ((word[0] == 'x' || word[0] == 'X') && (IsDigit(before) || IsDigit(after))) return false;
        if (IsDigit(before) && kNumberShortenings.find(static_cast<char>(word[0])) != std::string_view::npos)
            return false;
    }
    return true;
}

// Where a text ends a word: not a letter, digit or '_' of ASCII.
bool IsWordEdge(char32_t c) { return !(IsLatinLetter(c) || IsDigit(c) || c == '_'); }

// Calls `visit` with each run of ASCII letters, digits and '_' of the text.
template <typename Visit>
void ForEachAsciiWord(std::u32string_view text, Visit&& visit) {
    for (size_t at = 0; at < text.size();) {
        if (IsWordEdge(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !IsWordEdge(text[end])) ++end;
        visit(text.substr(at, end - at));
        at = end;
    }
}

// "{0}" or "{1:N0}": a place for a word that nothing filled.
bool HoldsPlace(std::u32string_view text) {
    for (size_t open = text.find(U'{'); open != std::u32string_view::npos; open = text.find(U'{', open + 1)) {
        size_t at = open + 1;
        while (at < text.size() && IsDigit(text[at])) ++at;
        if (at > open + 1 && at < text.size() && (text[at] == U'}' || text[at] == U':')) return true;
    }
    return false;
}

// A word of the code's writing: two words run together ("AirMan", "CurtainCall") or joined by
// '_' ("stage_name_2001"). Shortenings in capitals ("VIP") and a capital after a digit are not.
bool IsCodeWord(std::u32string_view word) {
    if (word.find(U'_') != std::u32string_view::npos) {
        const size_t first = word.find_first_not_of(U'_');
        const size_t last = word.find_last_not_of(U'_');
        return first != std::u32string_view::npos &&
               word.substr(first, last - first + 1).find(U'_') != std::u32string_view::npos;
    }
    for (size_t i = 1; i < word.size(); ++i)
        if (word[i - 1] >= 'a' && word[i - 1] <= 'z' && word[i] >= 'A' && word[i] <= 'Z') return true;
    return false;
}

// The text with the player's words that it holds left out: a name in the game's sentence is theirs.
std::string WithoutTypedWords(std::string text, const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (word.empty()) continue;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            text.replace(at, word.size(), " ");
    }
    return text;
}

// A language's own name, as the language popup shows it to every player.
bool IsALanguagesOwnName(std::string_view text) {
    static constexpr std::array<std::string_view, 4> kOwnNames = {"한국어", "English", "日本語", "繁體中文"};
    return std::find(kOwnNames.begin(), kOwnNames.end(), text) != kOwnNames.end();
}

std::string WrongScriptOfShown(std::u32string_view whole, std::string_view language) {
    const std::u32string_view shown = WithoutFailingSystem(whole);
    if (language != "ko")
        if (std::any_of(shown.begin(), shown.end(), IsHangul)) return "holds Hangul";
    if (language != "ja")
        if (std::any_of(shown.begin(), shown.end(), IsKana)) return "holds kana";
    if (language == "en") return "";
    for (size_t at = 0; at < shown.size();) {
        if (!IsLatinLetter(shown[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < shown.size() && IsLatinLetter(shown[end])) ++end;
        const char32_t before = at > 0 ? shown[at - 1] : U' ';
        char32_t after = end < shown.size() ? shown[end] : U' ';
        if (after == U' ' && end + 1 < shown.size() && (shown[at] == U'x' || shown[at] == U'X'))
            after = shown[end + 1];
        if (IsEnglishLeftIn(shown.substr(at, end - at), before, after))
            return fmt::format("holds the English \"{}\"", Utf8(shown.substr(at, end - at)));
        at = end;
    }
    return "";
}

// The text without the blanks around it.
std::string Trimmed(std::u32string_view shown) {
    const size_t first = shown.find_first_not_of(U" \n");
    if (first == std::u32string_view::npos) return "";
    return Utf8(shown.substr(first, shown.find_last_not_of(U" \n") - first + 1));
}

// A text that is all one key, as a screen shows a key that it found no text for.
bool IsAKeyShown(const std::string& whole, const CodeNames& names, const engine::StringTable& texts,
                 std::string_view language) {
    if (!names.keys.contains(whole)) return false;
    const std::string* own = texts.Find(whole, language);
    return !own || *own != whole;
}

std::string CodeNameOfShown(std::u32string_view text, const CodeNames& names,
                            const engine::StringTable& texts, std::string_view language) {
    const std::u32string_view shown = WithoutFailingSystem(text);
    if (HoldsPlace(shown)) return "holds a place for a word that nothing filled";
    const std::string whole = Trimmed(shown);
    if (IsAKeyShown(whole, names, texts, language)) return "shows a text key";
    // A unit's member name is a word of English too ("Siege Turret"): alone it is the unit.
    if (auto member = names.members.find(whole); member != names.members.end())
        return fmt::format("names the unit {} by its code name, not \"{}\"", whole, member->second);
    std::string found;
    ForEachAsciiWord(shown, [&](std::u32string_view word) {
        if (found.empty() && IsCodeWord(word)) found = fmt::format("shows the code's word {}", Utf8(word));
    });
    return found;
}

}  // namespace

CodeNames CodeNamesOf(const engine::StringTable& texts) {
    CodeNames names;
    for (const std::string& key : texts.Keys()) names.keys.insert(key);
    const engine::EnumNames& units = engine::NamesOf<cb::EUnitType>();
    for (size_t i = 0; i < units.Count(); ++i) {
        const auto unit = static_cast<cb::EUnitType>(units.ValueAt(i));
        const std::optional<std::string> key = cb::TextUtility::UnitNameKey(unit);
        const std::string* english = key ? texts.Find(*key, engine::kTextLanguages[0]) : nullptr;
        if (english && *english != units.NameAt(i)) names.members.emplace(units.NameAt(i), *english);
    }
    return names;
}

std::string WrongScriptOf(std::string_view text, std::string_view language) {
    return WrongScriptOfShown(ShownCharacters(text, false), language);
}

std::string CodeNameOf(std::string_view text, const CodeNames& names, const engine::StringTable& texts,
                       std::string_view language) {
    return CodeNameOfShown(ShownCharacters(text, false), names, texts, language);
}

std::vector<std::string> FindStrayWordsShown(const CodeNames& names, const engine::StringTable& texts) {
    const std::string& language = engine::FontLibrary::Shared().Language();
    std::vector<std::string> lines;
    for (const ShownText& shown : ReadShownScreen().texts) {
        const auto* field = shown.node->GetComponent<engine::UiText>();
        if (!field || field->typed || IsALanguagesOwnName(shown.text)) continue;
        const std::u32string characters =
            ShownCharacters(WithoutTypedWords(shown.text, field->typedWords), field->literal);
        std::string fault = CodeNameOfShown(characters, names, texts, language);
        if (fault.empty()) fault = WrongScriptOfShown(characters, language);
        if (!fault.empty())
            lines.push_back(
                fmt::format("{} {} in {} (\"{}\")", shown.path, fault, language, QuotedPlain(shown.text)));
    }
    return lines;
}

std::vector<std::string> FindStrayWordsShown(const engine::StringTable& texts) {
    static const engine::StringTable* gathered = nullptr;
    static CodeNames names;
    if (gathered != &texts) {
        names = CodeNamesOf(texts);
        gathered = &texts;
    }
    return FindStrayWordsShown(names, texts);
}

}  // namespace driver
