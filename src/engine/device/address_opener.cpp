/*
 * Hands web and mail addresses to a separate handler program and reports whether that worked. Both
 * ways of opening go through one start step, which checks the address before it reads the
 * program's name and launches it. The plain call ends there, while the awaitable one goes on to
 * watch the handler's exit code for a limited time. The program's name is shared by all callers
 * behind a mutex.
 */
#include "engine/device/address_opener.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/device/detached_program.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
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

// The handler's exit code while it runs.
constexpr int kStillRunning = -1;

// Returns a copy, so the lock is not held while the handler is started.
std::string Program() {
    std::lock_guard lock(State().mutex);
    return State().program;
}

bool Start(std::string_view address, std::function<void(int)> ended) {
    if (!AddressOpener::IsAllowedAddress(address)) {
        Log::Warn("refused to open \"{}\": only http, https and mailto addresses without spaces are opened",
                  address);
        return false;
    }
    const std::string program = Program();
    if (int error = StartDetached({program, std::string(address)}, nullptr, std::move(ended))) {
        Log::Warn("could not start {} to open {}: {}", program, address, std::strerror(error));
        return false;
    }
    return true;
}

}  // namespace

bool AddressOpener::IsAllowedAddress(std::string_view address) {
    bool knownScheme = StartsWithIgnoreCase(address, "https://") ||
                       StartsWithIgnoreCase(address, "http://") || StartsWithIgnoreCase(address, "mailto:");
    // Taking bytes as unsigned lets those from 0x80 up, as in UTF-8 text, pass; a signed char
    // would make them negative and fail the test.
    bool printable =
        std::all_of(address.begin(), address.end(), [](unsigned char c) { return c > 0x20 && c != 0x7f; });
    return knownScheme && printable;
}

bool AddressOpener::Open(std::string_view address) { return Start(address, {}); }

Task<bool> AddressOpener::OpenAsync(std::string address) {
    // Shared with the thread that collects the handler, which may outlive this task.
    auto exitCode = std::make_shared<std::atomic<int>>(kStillRunning);
    if (!Start(address, [exitCode](int code) { exitCode->store(code); })) co_return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kAnswerSeconds);
    // Whichever comes first ends the wait: an exit code or the deadline.
    co_await Until(
        [&] { return exitCode->load() != kStillRunning || std::chrono::steady_clock::now() >= deadline; });
    const int code = exitCode->load();
    if (code > 0) Log::Warn("{} could not open {} (exit code {})", Program(), address, code);
    // A handler still running at the deadline leaves -1 here and counts as opened, as does exit
    // code 0; exit code 3 gives false.
    co_return code <= 0;
}

std::string AddressOpener::MailDraft(std::string_view to, std::string_view subject, std::string_view body) {
    // The "@" is exempted for the recipient only.
    return fmt::format("mailto:{}?subject={}&body={}", PercentEncode(to, "@"), PercentEncode(subject),
                       PercentEncode(body));
}

void AddressOpener::SetProgram(std::string program) {
    std::lock_guard lock(State().mutex);
    State().program = std::move(program);
}

}  // namespace engine
