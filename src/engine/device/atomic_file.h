// Whole-file reads and writes for what the game keeps on the device. A write goes to a temporary
// file that is synced and then renamed over the old one, so a crash leaves the old file or the new
// one, never half of either.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The temporary file a write goes through; one left behind by a crash is ignored and replaced.
std::filesystem::path TemporaryFileFor(const std::filesystem::path& file);

// Files are created readable and writable by their owner only. On failure returns false and puts
// one readable sentence into `error` (when given); the old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents,
                         std::string* error = nullptr);

// Writes all of `contents` to the open file `fd`, going on after a write cut short; false on a
// failure.
bool WriteAll(int fd, std::string_view contents);

// The whole file, or nothing when it is absent or unreadable.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Moves a file that could not be used out of the way, to NAME.unreadable-SECONDS beside it (never
// over an earlier one), so that what the player had is never thrown away by us. Returns the new
// name, or nothing when the file could not be moved.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file);

}  // namespace engine
