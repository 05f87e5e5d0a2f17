#include "engine/device/outside_record.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "engine/device/device.h"
#include "temp_folder.h"

namespace {

std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The crash reports take their lines on any thread, while the main loop opens and closes devices
// (the driver one for each game): the record read the device as the main loop destroyed it.
TEST(OutsideRecord, TakesItsFileOnAnotherThreadWhileDevicesOpenAndClose) {
    TempFolder temp;
    const std::filesystem::path data = temp / "data";
    std::atomic<bool> stop{false};
    std::atomic<int> taken{0};
    std::thread lines([&stop, &taken] {
        engine::OutsideRecord record("threads.log");
        for (int line = 0; !stop; ++line) {
            record.Add("line " + std::to_string(line));
            ++taken;
        }
    });
    while (taken == 0) std::this_thread::yield();
    constexpr int kOpenings = 200;
    for (int opening = 0; opening < kOpenings; ++opening) {
        std::string error;
        std::unique_ptr<engine::Device> device = engine::Device::Open(data.string(), &error);
        ASSERT_TRUE(device) << error;
    }
    stop = true;
    lines.join();
    // Each line whole and after the one before.
    int last = -1;
    for (const std::string& line : FileLines(data / "logs" / "threads.log")) {
        ASSERT_EQ(line.rfind("line ", 0), 0u) << line;
        const int number = std::stoi(line.substr(5));
        EXPECT_GT(number, last) << line;
        last = number;
    }
}

}  // namespace
