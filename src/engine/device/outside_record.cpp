#include "engine/device/outside_record.h"

#include <fstream>

#include "engine/device/device.h"

namespace engine {

std::optional<std::filesystem::path> OutsideRecord::File() const {
    Device* device = Device::Current();
    if (!device) return std::nullopt;
    return device->Folder().File("logs") / fileName_;
}

void OutsideRecord::Add(std::string line) {
    if (std::optional<std::filesystem::path> file = File()) {
        std::ofstream out(*file, std::ios::app);
        if (out) out << line << '\n';
    }
    if (lines_.size() >= kMaxLinesKept) lines_.erase(lines_.begin());
    lines_.push_back(std::move(line));
}

}  // namespace engine
