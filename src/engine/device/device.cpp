#include "engine/device/device.h"

#include <atomic>
#include <mutex>

#include "engine/device/device_id.h"
#include "engine/log/log.h"

namespace engine {

namespace {
// The open device, for the main loop and for the threads that take what they need of it (the
// crash reports log from any thread): it changes, and is read by another thread, only under the
// lock, so that it cannot close while it is read.
std::mutex currentLock;
std::atomic<Device*> current{nullptr};
std::atomic<std::uint64_t> currentOpening{0};
std::atomic<std::uint64_t> openings{0};

void MakeCurrent(Device* device) {
    std::lock_guard lock(currentLock);
    current = device;
    currentOpening = device ? device->Opening() : 0;
}
}  // namespace

std::unique_ptr<Device> Device::Open(std::string_view dataFolder, std::string* error,
                                     const DataFolder::WhileHeld& whileHeld) {
    std::unique_ptr<DataFolder> folder = DataFolder::Open(DataFolder::Resolve(dataFolder), error, whileHeld);
    if (!folder) return nullptr;
    std::unique_ptr<Device> device(new Device());
    device->log_ = FileLog::Open(folder->File(kLogFile));
    device->id_ = LoadOrCreateDeviceId(folder->File(kDeviceIdFile));
    device->settings_ = std::make_unique<KeyValueStore>(folder->File(kSettingsFile));
    device->folder_ = std::move(folder);
    device->opening_ = ++openings;
    Log::Info("data folder {}", device->folder_->Path().string());
    MakeCurrent(device.get());
    return device;
}

Device::~Device() {
    if (current == this) MakeCurrent(nullptr);
    settings_.reset();  // flushes while the folder is still ours
    log_.reset();
}

Device* Device::Current() { return current; }

std::optional<Device::CurrentFileOf> Device::CurrentFile(std::string_view relative) {
    std::lock_guard lock(currentLock);
    const Device* device = current;
    if (!device) return std::nullopt;
    return CurrentFileOf{device->Folder().File(relative), device->Opening()};
}

std::uint64_t Device::CurrentOpening() { return currentOpening; }

KeyValueStore* Device::CurrentSettings() {
    Device* device = current;
    return device ? &device->Settings() : nullptr;
}

}  // namespace engine
