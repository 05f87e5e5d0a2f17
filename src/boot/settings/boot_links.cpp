/*
 * Reads the link addresses from a JSON asset at first use and keeps them for the rest of the run.
 * A missing asset root or unreadable JSON yields empty addresses, not an exception.
 */
#include "boot/settings/boot_links.h"

#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"

namespace cb {
namespace {

struct LinksFile {
    std::string termsOfService;
    std::string privacyPolicy;
    std::string signInBaseUrl;
    std::string signInClientId;
    FIELDS(termsOfService, privacyPolicy, signInBaseUrl, signInClientId)
};

BootLinks Load() {
    auto root = engine::Assets::FindRoot();
    if (!root) return {};
    const std::optional<std::string> text = engine::ReadWholeFile(*root / "server" / "links.json");
    try {
        auto read = engine::ReadJsonText<LinksFile>(text.value_or(""));
        return {read.termsOfService, read.privacyPolicy, read.signInBaseUrl, read.signInClientId};
    } catch (const std::exception& error) {
        engine::Log::Error("server/links.json: {}", error.what());
        return {};
    }
}

}  // namespace

// The static is initialized by the first call only, so a failed load is kept too and the file is
// not tried again.
const BootLinks& BootLinks::Current() {
    static const BootLinks links = Load();
    return links;
}

}  // namespace cb
