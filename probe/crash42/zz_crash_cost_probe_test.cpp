/*
 * Measures what one logged error costs with a device open and the desktop crash reporter
 * installed. Nine runs of 1000 HandleLog calls are timed, and the median, least and most are
 * printed; no time is asserted, so a slow result does not fail the test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/device/device.h"
#include "engine/device/outside_world.h"
#include "services/crash/crash_report_exception_handler.h"

namespace cb {
namespace {

TEST(CrashCostProbe, ALoggedError) {
    // The process id keeps probes that run at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("cb_crash_probe_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::string error;
    auto device = engine::Device::Open(folder.string(), &error);
    engine::OutsideWorld::SetCrashReports(std::make_unique<engine::DesktopCrashReporter>());
    CrashReportExceptionHandler handler;
    constexpr int kCalls = 1000;
    std::vector<double> perCall;
    for (int run = 0; run < 9; ++run) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i) handler.HandleLog("boom", "at Somewhere\nat Elsewhere", ELogType::Error);
        // Microseconds for the whole run divided by its calls: 5000 us over 1000 calls is 5 us
        // each.
        perCall.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                          kCalls);
    }
    // Sorting puts the least at index 0, the median of the nine at 4 and the most at 8.
    std::sort(perCall.begin(), perCall.end());
    std::printf("a logged error: median %.2f us, least %.2f us, most %.2f us\n", perCall[4], perCall[0], perCall[8]);
    engine::OutsideWorld::Reset();
    device.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace cb
