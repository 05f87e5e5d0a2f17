// Entry point of the game: reads the command line, then runs one launch until the window closes.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/process_end.h"
#include "engine/device/data_folder.h"
#include "engine/device/link_inbox.h"
#include "engine/log/terminal_log.h"
#include "localserver/launch_server.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    std::optional<coilbreak::LaunchOptions> launch = coilbreak::ParseLaunchOptions(args, &error);
    if (!launch) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (launch->help) {
        std::fputs(coilbreak::kPlayUsage, stdout);
        return 0;
    }
    if (launch->serve)
        return cb::local::ServeAlone(engine::DataFolder::Resolve(launch->dataFolder), launch->port);
    // Opened with a link while a game runs with this data folder, the launch hands the link over
    // and ends, as a running app takes the links that the system brings it; a game that holds the
    // folder but takes no link just now is waited for a while.
    engine::LinkHandOver handOver(engine::DataFolder::Resolve(launch->dataFolder), launch->link);
    if (!launch->link.empty() && handOver.Offer()) return 0;
    // The log file keeps every line; the terminal the game was started from shows what went wrong.
    engine::TerminalLog terminalLog;
    coilbreak::HostOptions options{.launch = *launch, .startScene = std::string(coilbreak::kGameStartScene)};
    if (!launch->link.empty()) options.whileFolderHeld = std::ref(handOver);
    std::unique_ptr<coilbreak::GameHost> host = coilbreak::GameHost::Start(options, &error);
    if (!host) {
        if (handOver.Taken()) return 0;
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    host->Run();
    host.reset();
    coilbreak::EndProcess(0);
}
