/*
 * Reads the list of findings that are kept open and tells whether a given finding is one of them.
 * Parse turns the text into entries and stops at the first wrong line. Current holds the parsed
 * list for the whole run, and Spares holds a finding against its entries until one fits in script,
 * shot, language and kind.
 */
#include "driver/open_looks.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>

#include "driver/small_type_probe.h"
#include "driver/step_registry.h"
#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"

namespace driver {

namespace {

// A kind as the list writes it, and as a finding's line leads.
struct Kind {
    std::string_view written;
    std::string_view lead;
};
constexpr std::array<Kind, 3> kKinds = {
    {{"small-type", kSmallTypeFault}, {"cut-text", kCutTextFault}, {"overlap", kOverlapFault}}};

constexpr std::string_view kEvery = "*";

std::optional<std::string_view> LeadOf(std::string_view written) {
    for (const Kind& kind : kKinds)
        if (kind.written == written) return kind.lead;
    return std::nullopt;
}

}  // namespace

OpenLooks OpenLooks::Parse(std::string_view text, std::string* error) {
    OpenLooks looks;
    std::istringstream lines{std::string(text)};
    std::string line;
    // Blank lines and comments are counted too, so the number in an error is the line's place in
    // the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        OpenLook look;
        std::string kind;
        if (!(words >> look.script) || look.script.starts_with('#')) continue;
        words >> look.shot >> kind;
        // The reason is the rest of the line. When the shot or the kind is missing, this read
        // fails as well and leaves the reason empty, which is refused below.
        std::getline(words >> std::ws, look.reason);
        // "ko:menu/shop.play" becomes the language "ko" and the script "menu/shop.play".
        if (const size_t colon = look.script.find(':'); colon != std::string::npos) {
            look.language = look.script.substr(0, colon);
            look.script.erase(0, colon + 1);
        }
        const std::optional<std::string_view> lead = LeadOf(kind);
        // Every script or shot at once only in one language that is not played clean yet.
        const bool wide = look.script == kEvery || look.shot == kEvery;
        if (!lead || look.reason.empty() || (wide && look.language.empty())) {
            *error = fmt::format(
                "line {} is not \"[LANG:]SCRIPT SHOT small-type|cut-text|overlap REASON\" (* with LANG): {}",
                number, line);
            return {};
        }
        look.kind = *lead;
        looks.entries_.push_back(std::move(look));
    }
    return looks;
}

const OpenLooks& OpenLooks::Current() {
    // Read once, at the first call; if that throws, nothing is kept and the next call reads again.
    static const OpenLooks current = [] {
        const std::optional<std::filesystem::path> assets = engine::Assets::FindRoot();
        if (!assets) return OpenLooks{};
        const std::filesystem::path file = assets->parent_path() / kOpenLooksFile;
        const std::optional<std::string> text = engine::ReadWholeFile(file);
        if (!text) return OpenLooks{};
        std::string error;
        OpenLooks looks = Parse(*text, &error);
        if (!error.empty()) throw StepFailed(fmt::format("{}: {}", kOpenLooksFile, error));
        return looks;
    }();
    return current;
}

bool OpenLooks::Spares(std::string_view scriptPath, std::string_view shot, std::string_view language,
                       std::string_view finding) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const OpenLook& look) {
        // The slash makes the match begin at a whole path part: "shop.play" fits "menu/shop.play"
        // but not "menu/workshop.play".
        const bool script =
            look.script == kEvery || scriptPath == look.script || scriptPath.ends_with("/" + look.script);
        // The kind must be followed by a colon, so one that merely begins the same does not fit.
        // Testing the start first also keeps substr within the finding's length.
        return script && (look.shot == kEvery || shot == look.shot) &&
               (look.language.empty() || language == look.language) && finding.starts_with(look.kind) &&
               finding.substr(look.kind.size()).starts_with(':');
    });
}

}  // namespace driver
