#include "engine/device/address_opener.h"

#include <fmt/format.h>

#include <algorithm>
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

}  // namespace

bool AddressOpener::IsAllowedAddress(std::string_view address) {
    bool knownScheme = StartsWithIgnoreCase(address, "https://") ||
                       StartsWithIgnoreCase(address, "http://") || StartsWithIgnoreCase(address, "mailto:");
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
