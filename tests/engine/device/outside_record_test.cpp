#include "engine/device/outside_record.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/device.h"
#include "support/scratch_folder.h"

namespace {

std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each line is in the open device's file as it is taken, after the lines before it, and the file
// follows a device opened anew, here in the same folder made anew as the driver does for each game
// it plays; with no device open a line is kept only in memory.
TEST(OutsideRecord, AppendsEachLineToTheOpenDevicesFileAndFollowsADeviceOpenedAnew) {
    cb::testing::ScratchFolder temp{"device"};
    const std::filesystem::path data = temp / "data", file = data / "logs" / "lines.log";
    engine::OutsideRecord record("lines.log");
    record.Add("before any device");
    std::string error;
    std::unique_ptr<engine::Device> device = engine::Device::Open(data.string(), &error);
    ASSERT_TRUE(device) << error;
    record.Add("first");
    EXPECT_EQ(FileLines(file), std::vector<std::string>{"first"});
    record.Add("second");
    EXPECT_EQ(FileLines(file), (std::vector<std::string>{"first", "second"}));
    device.reset();
    record.Add("between devices");
    std::filesystem::remove_all(data);
    device = engine::Device::Open(data.string(), &error);
    ASSERT_TRUE(device) << error;
    record.Add("third");
    EXPECT_EQ(FileLines(file), std::vector<std::string>{"third"});
    EXPECT_EQ(record.Lines(),
              (std::vector<std::string>{"before any device", "first", "second", "between devices", "third"}));
}

// In memory the last lines stay, in the order taken, and a cleared record starts again.
TEST(OutsideRecord, KeepsTheLastLinesInTheOrderTaken) {
    engine::OutsideRecord record("kept.log");
    const std::size_t most = engine::OutsideRecord::kMaxLinesKept;
    for (std::size_t line = 0; line < most + most / 4; ++line) record.Add(std::to_string(line));
    const std::vector<std::string> lines = record.Lines();
    ASSERT_EQ(lines.size(), most);
    for (std::size_t at = 0; at < most; ++at) ASSERT_EQ(lines[at], std::to_string(at + most / 4)) << at;
    record.Clear();
    record.Add("again");
    EXPECT_EQ(record.Lines(), std::vector<std::string>{"again"});
}

// The crash reports take their lines on any thread, while the main loop opens and closes devices
// (the driver one for each game): the record read the device as the main loop destroyed it.
TEST(OutsideRecord, TakesItsFileOnAnotherThreadWhileDevicesOpenAndClose) {
    cb::testing::ScratchFolder temp{"device"};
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
