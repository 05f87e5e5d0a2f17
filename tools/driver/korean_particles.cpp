#include "driver/korean_particles.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <string_view>

#include "engine/assets/string_table.h"
#include "engine/values/utf8.h"

namespace driver {
namespace {

struct PairedParticle {
    std::u32string_view written;     // both forms, as a text leaves them
    std::u32string_view afterFinal;  // after a syllable with a final consonant
    std::u32string_view afterVowel;
    bool rieulTakesVowelForm = false;  // 로 follows a final ㄹ as it follows a vowel
};

constexpr std::array<PairedParticle, 9> kPairedParticles{{
    {U"을(를)", U"을", U"를"},
    {U"를(을)", U"을", U"를"},
    {U"이(가)", U"이", U"가"},
    {U"가(이)", U"이", U"가"},
    {U"은(는)", U"은", U"는"},
    {U"는(은)", U"은", U"는"},
    {U"과(와)", U"과", U"와"},
    {U"와(과)", U"과", U"와"},
    {U"(으)로", U"으로", U"로", true},
}};

constexpr char32_t kFirstSyllable = 0xAC00;
constexpr char32_t kSyllableCount = 11172;
constexpr char32_t kFinalsPerVowel = 28;  // the first of them is "no final consonant"
constexpr char32_t kFinalRieul = 8;
// How each digit is read, so that "3" takes the particle that "삼" takes.
constexpr std::u32string_view kDigitReadings = U"영일이삼사오육칠팔구";

// The final consonant of the syllable that the character is read as (0 for none); nothing for a
// character that is neither a Hangul syllable nor a digit.
std::optional<char32_t> FinalConsonant(char32_t c) {
    if (c >= U'0' && c <= U'9') c = kDigitReadings[c - U'0'];
    if (c < kFirstSyllable || c >= kFirstSyllable + kSyllableCount) return std::nullopt;
    return (c - kFirstSyllable) % kFinalsPerVowel;
}

// Where the word before `at` ends: markup between them (a link or colour around the word) does not
// count, so "<link=\"x\">관통</link>" ends at "통".
size_t WordEndBefore(std::u32string_view text, size_t at) {
    while (at > 0 && text[at - 1] == U'>') {
        const size_t open = text.rfind(U'<', at - 1);
        if (open == std::u32string_view::npos) break;
        at = open;
    }
    return at;
}

std::string Utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) engine::AppendUtf8(out, c);
    return out;
}

}  // namespace

void CheckKoreanParticles(const engine::StringTable& texts, std::vector<std::string>& faults) {
    const std::optional<size_t> korean = engine::TextLanguageIndex("ko");
    if (!korean) return;
    for (const std::string& key : texts.Keys()) {
        const engine::StringTable::Entry* entry = texts.FindEntry(key);
        if (!entry) continue;
        const std::u32string text = engine::DecodeUtf8(entry->texts[*korean]);
        for (const PairedParticle& particle : kPairedParticles) {
            for (size_t at = text.find(particle.written); at != std::u32string::npos;
                 at = text.find(particle.written, at + 1)) {
                const size_t wordEnd = WordEndBefore(text, at);
                if (wordEnd == 0) continue;
                const std::optional<char32_t> final = FinalConsonant(text[wordEnd - 1]);
                if (!final) continue;
                const bool vowelForm = *final == 0 || (particle.rieulTakesVowelForm && *final == kFinalRieul);
                const std::u32string_view wanted = vowelForm ? particle.afterVowel : particle.afterFinal;
                faults.push_back(fmt::format("{}:{}: {} (ko) leaves \"{}{}\" where the word takes \"{}\"",
                                             entry->file, entry->textLines[*korean], key,
                                             Utf8(text.substr(wordEnd - 1, 1)), Utf8(particle.written),
                                             Utf8(wanted)));
            }
        }
    }
}

}  // namespace driver
