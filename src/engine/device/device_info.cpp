/*
 * Gathers the machine's product name and kernel version once, on the first call of Current, and
 * returns that same object afterwards.
 */
#include "engine/device/device_info.h"

#include <sys/utsname.h>

#include <fstream>

namespace engine {

namespace {

std::string ReadProductName() {
    std::ifstream in("/sys/class/dmi/id/product_name");
    std::string name;
    // A missing file leaves the name empty, as does one of spaces only, so both end as "Desktop".
    std::getline(in, name);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
    return name.empty() ? "Desktop" : name;
}

std::string ReadOperatingSystem() {
    utsname names{};
    if (uname(&names) != 0) return "Unknown";
    return std::string(names.sysname) + " " + names.release;
}

}  // namespace

const DeviceInfo& DeviceInfo::Current() {
    static const DeviceInfo info{ReadProductName(), ReadOperatingSystem()};
    return info;
}

}  // namespace engine
