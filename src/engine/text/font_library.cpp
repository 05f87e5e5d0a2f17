/*
 * Finds the font files, opens one face for each script and answers every glyph question by face
 * number. A code point goes first through FaceFor, which walks the language's chain; the face it
 * returns is then passed to Measure, Kerning and Glyph. SetLanguage rebuilds that chain and drops
 * what was derived from the old one, and the revision tells holders of laid-out text to start
 * again. Glyph hands the atlas a callback, so a glyph is rasterised only when the atlas lacks it.
 */
#include "engine/text/font_library.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/text/missing_glyph.h"

extern char** environ;

namespace engine {
namespace {

constexpr const char* kLatinPath = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr const char* kCjkPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

// Faces inside the Noto Sans CJK collection.
constexpr int kCollectionJapanese = 0;
constexpr int kCollectionKorean = 1;
constexpr int kCollectionTraditionalChinese = 3;

// Asks fontconfig's fc-match for a file, run directly (no shell). Empty when it is absent or
// matched a different family, as it does when the wanted one is not installed.
std::string MatchWithFontconfig(const char* pattern, std::string_view expectedName) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char arg0[] = "fc-match", arg1[] = "--format=%{file}";
    // argv takes mutable characters, so the pattern is copied into a string that outlives the
    // spawn.
    std::string patternArg = pattern;
    char* argv[] = {arg0, arg1, patternArg.data(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before the loop reads: while it is open, read would wait
    // forever instead of reporting the end.
    close(pipeFds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    close(pipeFds[0]);
    // Reaps the child only after the pipe is drained, so that it cannot block on a full pipe while
    // this waits.
    if (spawned == 0) waitpid(pid, nullptr, 0);
    // The name is sought in the whole path: a fallback such as /fonts/DejaVuSans.ttf lacks
    // "Quicksand" and gives an empty string.
    return out.find(expectedName) == std::string::npos ? std::string{} : out;
}

std::string FindFile(const char* debianPath, const char* pattern, std::string_view expectedName) {
    if (std::filesystem::exists(debianPath)) return debianPath;
    std::string matched = MatchWithFontconfig(pattern, expectedName);
    // With no match the path that does not exist is returned all the same, so the caller never
    // gets an empty name.
    return matched.empty() ? debianPath : matched;
}

}  // namespace

FontFiles FontFiles::FindSystemFonts() {
    return {FindFile(kLatinPath, "Quicksand:bold", "Quicksand"),
            FindFile(kCjkPath, "Noto Sans CJK KR:bold", "NotoSansCJK")};
}

FontLibrary::FontLibrary(FontFiles files) {
    faces_[kLatin] = std::make_unique<FontFace>(files.latin, 0);
    faces_[kKorean] = std::make_unique<FontFace>(files.cjk, kCollectionKorean, StrokeDensity::Dense);
    faces_[kJapanese] = std::make_unique<FontFace>(files.cjk, kCollectionJapanese, StrokeDensity::Dense);
    faces_[kChinese] =
        std::make_unique<FontFace>(files.cjk, kCollectionTraditionalChinese, StrokeDensity::Dense);
    // language_ is still empty here, so the call passes the early return and fills chain_.
    SetLanguage("en");
}

FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::Shared() {
    static FontLibrary shared(FontFiles::FindSystemFonts());
    return shared;
}

void FontLibrary::SetLanguage(std::string_view code) {
    if (code == language_) return;
    language_ = std::string(code);
    if (code == "ja")
        chain_ = {kLatin, kJapanese, kKorean};
    else if (code == "zh-TW")
        chain_ = {kLatin, kChinese, kKorean};
    else
        chain_ = {kLatin, kKorean};
    // Cached faces belong to the old chain: a kanji resolved to kKorean under "en" would keep that
    // face under "ja", where kJapanese comes first.
    resolved_.clear();
    // Whole words must therefore be set after the language, not before.
    words_ = {};
    ++revision_;
}

void FontLibrary::SetWholeWords(WholeWords words) {
    words_ = std::move(words);
    ++revision_;
}

int FontLibrary::FaceFor(char32_t cp) {
    // A miss is cached too, as kMissingFace, so the chain is walked once per code point and
    // language.
    auto [it, fresh] = resolved_.try_emplace(cp, kMissingFace);
    if (fresh) {
        for (int face : chain_)
            if (faces_[face]->HasGlyph(cp)) {
                it->second = face;
                break;
            }
    }
    return it->second;
}

GlyphMetrics FontLibrary::Measure(int face, char32_t cp, bool bold) {
    // kMissingFace is -1 and must never index faces_.
    return face == kMissingFace ? missing_glyph::Metrics() : faces_[face]->Measure(cp, bold);
}

float FontLibrary::Kerning(int face, char32_t before, char32_t after) {
    return face == kMissingFace ? 0 : faces_[face]->Kerning(before, after);
}

FaceMetrics FontLibrary::LineMetrics() {
    FaceMetrics metrics = faces_[kLatin]->LineMetrics();
    // Without the Latin font, lay out with typical proportions rather than collapse every line.
    if (metrics.lineHeight <= 0) metrics = {1.0f, 0.25f, 1.25f};
    return metrics;
}

const AtlasGlyph& FontLibrary::Glyph(int face, char32_t cp, int sizePx, int outlinePx, bool bold) {
    // Two pointers, which the rasteriser's std::function holds without an allocation: a glyph
    // looked up every frame costs no allocation once it is in the atlas.
    const GlyphKey key{face, cp, sizePx, outlinePx, bold};
    // Captures the local key by reference, which holds because Get and Prepare run the callback
    // before they return.
    auto rasterise = [this, &key] {
        if (key.face != kMissingFace) {
            if (auto bitmap = faces_[key.face]->Rasterise(key.codepoint, key.size, key.outline, key.bold))
                return std::move(*bitmap);
        }
        return missing_glyph::Draw(key.size, key.outline);
    };
    // The reference stays valid as more glyphs are added, until the atlas starts its pages over.
    if (!preparing_) return atlas_.Get(key, rasterise);
    atlas_.Prepare(key, rasterise);
    static const AtlasGlyph kBlank;
    return kBlank;
}

}  // namespace engine
