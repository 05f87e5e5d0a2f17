/*
 * Hands back a stored id or makes a new one. LoadOrCreateDeviceId accepts the file's text only if,
 * once trimmed, it passes IsDeviceId; otherwise it moves whatever stands there aside before it
 * writes, since the write would replace the old text.
 */
#include "engine/device/device_id.h"

#include <sys/random.h>

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <random>

#include "engine/device/atomic_file.h"
#include "engine/log/log.h"

namespace engine {

namespace {

constexpr size_t kIdBytes = 16;

bool IsDeviceId(std::string_view text) {
    return text.size() == kIdBytes * 2 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(c) && !std::isupper(c); });
}

std::string NewDeviceId() {
    std::array<unsigned char, kIdBytes> bytes{};
    size_t filled = 0;
    // getrandom may give fewer bytes than asked for, so each turn asks for the rest; an EINTR just
    // goes round again.
    while (filled < bytes.size()) {
        ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got > 0) {
            filled += size_t(got);
        } else if (errno != EINTR) {
            std::random_device device;  // the kernel's source again, by another road
            for (; filled < bytes.size(); ++filled) bytes[filled] = static_cast<unsigned char>(device());
        }
    }
    std::string id;
    // Padding to two digits keeps the length fixed: byte 0x0a gives "0a", so 16 bytes make the 32
    // characters IsDeviceId wants.
    for (unsigned char b : bytes) id += fmt::format("{:02x}", b);
    return id;
}

}  // namespace

std::string LoadOrCreateDeviceId(const std::filesystem::path& file) {
    if (std::optional<std::string> stored = ReadWholeFile(file)) {
        // The file is written with a newline at its end; left on, it would make 33 characters and
        // fail the check.
        std::string_view text = *stored;
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
        if (IsDeviceId(text)) return std::string(text);
    }
    // The id names this device's guest account on the server: what stands there damaged is the
    // only trace of that account left, so it is kept beside, never written over.
    std::error_code code;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, code))) {
        std::optional<std::filesystem::path> aside = SetAside(file);
        Log::Warn("the device id in {} is damaged; it was kept as {} and a new one is made", file.string(),
                  aside ? aside->string() : std::string("it was"));
    }
    std::string id = NewDeviceId();
    std::string error;
    if (!WriteFileAtomically(file, id + "\n", &error))
        Log::Error("the device id could not be kept, so the next launch will have another: {}", error);
    return id;
}

}  // namespace engine
