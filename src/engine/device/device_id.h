// A random id made on the first launch and kept in a file of its own, so that it survives a reset
// of the settings store: it names this device's guest account on the game server.
#pragma once
#include <filesystem>
#include <string>

namespace engine {

// 32 lowercase hex digits from the system's secure random source. When the file is missing or
// damaged a new id is made and written, a damaged file first kept beside it; when the new id cannot
// be written it still serves this run.
std::string LoadOrCreateDeviceId(const std::filesystem::path& file);

}  // namespace engine
