// Everything the game keeps on this machine, opened in the right order: the data folder and its
// lock first, so that a refused second instance touches no file, then the log file, the device id
// and the settings. The game and the driver each open one for a launch.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/data_folder.h"
#include "engine/device/file_log.h"
#include "engine/device/key_value_store.h"

namespace engine {

class Device {
public:
    static constexpr std::string_view kSettingsFile = "settings.json";
    static constexpr std::string_view kDeviceIdFile = "device_id";
    static constexpr std::string_view kLogFile = "logs/coilbreak.log";

    // `dataFolder` is the --data argument (empty for the default); `whileHeld` as the folder's
    // Open takes it. On failure returns nothing and one sentence for the player in `error`.
    static std::unique_ptr<Device> Open(std::string_view dataFolder, std::string* error,
                                        const DataFolder::WhileHeld& whileHeld = nullptr);
    ~Device();  // flushes the settings, then lets go of the folder
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The device opened last, while it is open; null before and after. For the main loop, which
    // opens and closes devices: another thread takes what it needs of the device by the calls below.
    static Device* Current();
    // A file in the open device's folder, and which opening that device is.
    struct CurrentFileOf {
        std::filesystem::path path;
        std::uint64_t opening = 0;
    };
    // For any thread: `relative` in the open device's folder, read while the device cannot close;
    // none while no device is open.
    static std::optional<CurrentFileOf> CurrentFile(std::string_view relative);
    // For any thread: the open device's opening, 0 while none is open.
    static std::uint64_t CurrentOpening();
    // Its settings; null while no device is open.
    static KeyValueStore* CurrentSettings();

    const DataFolder& Folder() const { return *folder_; }
    KeyValueStore& Settings() { return *settings_; }
    const std::string& Id() const { return id_; }
    // Which opening of a device this is, counted from one over the program's run: a device opened
    // anew, in the same folder or at the same address, still tells apart from the one before.
    std::uint64_t Opening() const { return opening_; }

private:
    Device() = default;

    std::unique_ptr<DataFolder> folder_;
    std::unique_ptr<FileLog> log_;
    std::string id_;
    std::unique_ptr<KeyValueStore> settings_;
    std::uint64_t opening_ = 0;
};

}  // namespace engine
