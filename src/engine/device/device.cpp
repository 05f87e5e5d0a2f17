#include "engine/device/device.h"

#include <atomic>

#include "engine/device/device_id.h"
#include "engine/log/log.h"

namespace engine {

namespace {
Device* current = nullptr;
std::atomic<std::uint64_t> openings{0};
}  // namespace

std::unique_ptr<Device> Device::Open(std::string_view dataFolder, std::string* error) {
    std::unique_ptr<DataFolder> folder = DataFolder::Open(DataFolder::Resolve(dataFolder), error);
    if (!folder) return nullptr;
    std::unique_ptr<Device> device(new Device());
    device->log_ = FileLog::Open(folder->File(kLogFile));
    device->id_ = LoadOrCreateDeviceId(folder->File(kDeviceIdFile));
    device->settings_ = std::make_unique<KeyValueStore>(folder->File(kSettingsFile));
    device->folder_ = std::move(folder);
    device->opening_ = ++openings;
    Log::Info("data folder {}", device->folder_->Path().string());
    current = device.get();
    return device;
}

Device::~Device() {
    if (current == this) current = nullptr;
    settings_.reset();  // flushes while the folder is still ours
    log_.reset();
}

Device* Device::Current() { return current; }

KeyValueStore* Device::CurrentSettings() { return current ? &current->Settings() : nullptr; }

}  // namespace engine
