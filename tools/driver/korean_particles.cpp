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
};

constexpr std::array<PairedParticle, 8> kPairedParticles{{
    {U"을(를)", U"을", U"를"},
    {U"를(을)", U"을", U"를"},
    {U"이(가)", U"이", U"가"},
    {U"가(이)", U"이", U"가"},
    {U"은(는)", U"은", U"는"},
    {U"는(은)", U"은", U"는"},
    {U"과(와)", U"과", U"와"},
    {U"와(과)", U"과", U"와"},
}};

constexpr char32_t kFirstSyllable = 0xAC00;
constexpr char32_t kSyllableCount = 11172;
constexpr char32_t kFinalsPerVowel = 28;  // the first of them is "no final consonant"

// Whether a Hangul syllable ends in a consonant; nothing for any other character.
std::optional<bool> EndsInConsonant(char32_t c) {
    if (c < kFirstSyllable || c >= kFirstSyllable + kSyllableCount) return std::nullopt;
    return (c - kFirstSyllable) % kFinalsPerVowel != 0;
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
            for (size_t at = text.find(particle.written, 1); at != std::u32string::npos;
                 at = text.find(particle.written, at + 1)) {
                const std::optional<bool> consonant = EndsInConsonant(text[at - 1]);
                if (!consonant) continue;
                const std::u32string_view wanted = *consonant ? particle.afterFinal : particle.afterVowel;
                faults.push_back(fmt::format("{}:{}: {} (ko) leaves \"{}{}\" where the word takes \"{}\"",
                                             entry->file, entry->textLines[*korean], key,
                                             Utf8(text.substr(at - 1, 1)), Utf8(particle.written),
                                             Utf8(wanted)));
            }
        }
    }
}

}  // namespace driver
