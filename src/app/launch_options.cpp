#include "app/launch_options.h"

#include <fmt/format.h>

namespace coilbreak {

const char* const kPlayUsage =
    "Usage: ./play [--data DIR] [--server URL]\n"
    "  --data DIR     keep settings, caches and the log in DIR (default: the XDG data folder)\n"
    "  --server URL   play against the game server at URL (default: the local server)\n"
    "  --help         show this text\n";

namespace {

bool TakeValue(const std::vector<std::string_view>& args, size_t& i, std::string& out, std::string* error) {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        *error = fmt::format("{} needs a value.", args[i]);
        return false;
    }
    out = std::string(args[++i]);
    return true;
}

}  // namespace

bool TakeSharedOption(const std::vector<std::string_view>& args, size_t& i, LaunchOptions& options,
                      std::string* error) {
    std::string_view arg = args[i];
    if (arg == "--data") return TakeValue(args, i, options.dataFolder, error);
    if (arg == "--server") return TakeValue(args, i, options.server, error);
    return false;
}

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string_view>& args,
                                                std::string* error) {
    LaunchOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        error->clear();
        if (TakeSharedOption(args, i, options, error)) continue;
        if (error->empty()) *error = fmt::format("Unknown option {}; ./play --help lists the options.", arg);
        return std::nullopt;
    }
    return options;
}

}  // namespace coilbreak
