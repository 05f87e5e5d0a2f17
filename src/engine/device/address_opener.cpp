#include "engine/device/address_opener.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "engine/device/detached_program.h"
#include "engine/log/log.h"
#include "engine/values/invariant_text.h"

namespace engine {

namespace {

struct OpenerState {
    std::mutex mutex;
    std::string program{AddressOpener::kDefaultProgram};
};

OpenerState& State() {
    static OpenerState state;
    return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string PercentEncode(std::string_view text, std::string_view keep = {}) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
            keep.find(char(c)) != keep.npos)
            out += char(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

}  // namespace

bool AddressOpener::IsAllowedAddress(std::string_view address) {
    bool knownScheme = StartsWithNoCase(address, "https://") || StartsWithNoCase(address, "http://") ||
                       StartsWithNoCase(address, "mailto:");
    bool printable =
        std::all_of(address.begin(), address.end(), [](unsigned char c) { return c > 0x20 && c != 0x7f; });
    return knownScheme && printable;
}

bool AddressOpener::Open(std::string_view address) {
    if (!IsAllowedAddress(address)) {
        Log::Warn("refused to open \"{}\": only http, https and mailto addresses without spaces are opened",
                  address);
        return false;
    }
    std::string program;
    {
        std::lock_guard lock(State().mutex);
        program = State().program;
    }
    if (int error = StartDetached({program, std::string(address)})) {
        Log::Warn("could not start {} to open {}: {}", program, address, std::strerror(error));
        return false;
    }
    return true;
}

std::string AddressOpener::MailDraft(std::string_view to, std::string_view subject, std::string_view body) {
    return fmt::format("mailto:{}?subject={}&body={}", PercentEncode(to, "@"), PercentEncode(subject),
                       PercentEncode(body));
}

void AddressOpener::SetProgram(std::string program) {
    std::lock_guard lock(State().mutex);
    State().program = std::move(program);
}

}  // namespace engine
