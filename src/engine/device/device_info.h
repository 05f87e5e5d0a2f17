// What the game server is told about the machine it talks to (the "ModelNo" and "ModelOS" headers).
#pragma once
#include <string>

namespace engine {

struct DeviceInfo {
    std::string model;            // the computer's product name, or "Desktop"
    std::string operatingSystem;  // kernel name and release, e.g. "Linux 6.1.0"

    static const DeviceInfo& Current();
};

}  // namespace engine
