// What a launch is asked for on the command line. The game and the driver share the options that
// both take (--data, --server); the driver adds its own and hands the rest here.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace coilbreak {

struct LaunchOptions {
    std::string dataFolder;  // empty: the default data folder of this user
    std::string server;      // empty: the local server, run inside the process
    bool help = false;
    bool serve = false;  // run only the local server
    int port = 0;        // its port with --serve; 0 picks a free one
    std::string link;    // the game's own link (coilbreak:...) that the system opened it with
};

// Reads the game's own options. Nothing, with one sentence in `error`, for an unknown option or a
// missing value.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string_view>& args,
                                                std::string* error);

// Takes one option of the shared set at args[i] (moving i past its value); false when it is not one.
bool TakeSharedOption(const std::vector<std::string_view>& args, size_t& i, LaunchOptions& options,
                      std::string* error);

// The options' text, the game's --help; ./play prints the same file without the game.
extern const char* const kPlayUsage;

}  // namespace coilbreak
