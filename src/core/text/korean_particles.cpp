#include "core/text/korean_particles.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/values/utf8.h"

namespace cb {

namespace {

struct PairedParticle {
    std::string_view written;     // both forms, as a text leaves them
    std::string_view afterFinal;  // after a syllable with a final consonant
    std::string_view afterVowel;
    bool rieulTakesVowelForm = false;  // 로 follows a final ㄹ as it follows a vowel
};

constexpr std::array<PairedParticle, 9> kPairedParticles{{
    {"을(를)", "을", "를"},
    {"를(을)", "을", "를"},
    {"이(가)", "이", "가"},
    {"가(이)", "이", "가"},
    {"은(는)", "은", "는"},
    {"는(은)", "은", "는"},
    {"과(와)", "과", "와"},
    {"와(과)", "과", "와"},
    {"(으)로", "으로", "로", true},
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
size_t WordEndBefore(std::string_view text, size_t at) {
    while (at > 0 && text[at - 1] == '>') {
        const size_t open = text.rfind('<', at - 1);
        if (open == std::string_view::npos) break;
        at = open;
    }
    return at;
}

// Where the UTF-8 character that ends at `end` begins.
size_t CharacterStart(std::string_view text, size_t end) {
    size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return start;
}

}  // namespace

std::vector<KnownParticle> FindKnownParticles(std::string_view text) {
    std::vector<KnownParticle> found;
    for (const PairedParticle& particle : kPairedParticles) {
        for (size_t at = text.find(particle.written); at != std::string_view::npos;
             at = text.find(particle.written, at + 1)) {
            const size_t wordEnd = WordEndBefore(text, at);
            if (wordEnd == 0) continue;
            const size_t letterStart = CharacterStart(text, wordEnd);
            const std::string_view letter = text.substr(letterStart, wordEnd - letterStart);
            size_t read = 0;
            const std::optional<char32_t> final = FinalConsonant(engine::DecodeUtf8(letter, read));
            if (!final) continue;
            const bool vowelForm = *final == 0 || (particle.rieulTakesVowelForm && *final == kFinalRieul);
            found.push_back(
                {at, particle.written, vowelForm ? particle.afterVowel : particle.afterFinal, letter});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const KnownParticle& a, const KnownParticle& b) { return a.at < b.at; });
    return found;
}

std::string ChooseKoreanParticles(std::string text) {
    // Every pair opens a bracket: most texts have none to look for.
    if (text.find('(') == std::string::npos) return text;
    const std::vector<KnownParticle> found = FindKnownParticles(text);
    // From the back, so that the places of those before stay where they were found.
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        text.replace(it->at, it->written.size(), it->chosen);
    return text;
}

}  // namespace cb
