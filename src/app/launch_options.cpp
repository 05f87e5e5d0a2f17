#include "app/launch_options.h"

#include <fmt/format.h>

#include <cstdlib>

#include "core/data/deep_link_manager.h"
#include "engine/net/http_address.h"
#include "engine/values/invariant_text.h"

namespace coilbreak {

namespace {

bool TakeValue(const std::vector<std::string_view>& args, size_t& i, std::string& out, std::string* error) {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        *error = fmt::format("{} needs a value.", args[i]);
        return false;
    }
    out = std::string(args[++i]);
    return true;
}

// The game's own links, which a system passes to the program it opens them with.
bool IsGameLink(std::string_view arg) {
    const std::string_view scheme = cb::DeepLinkManager::kScheme;
    return arg.size() > scheme.size() && arg[scheme.size()] == ':' &&
           engine::AsciiLower(arg.substr(0, scheme.size())) == scheme;
}

// An option that the launch it is given to would leave unused is refused, where it was dropped
// without a word: `--port 8080` started the game with its server on some other port.
bool RefuseUnused(const LaunchOptions& options, std::string* error) {
    const char* unused = nullptr;
    if (!options.serve && options.port != 0) unused = "--port goes with --serve";
    if (options.serve && !options.server.empty())
        unused = "--server names a server to play against, not with --serve";
    if (options.serve && !options.link.empty()) unused = "a link opens the game, not the server alone";
    if (!unused) return true;
    *error = fmt::format("{}; ./play --help lists the options.", unused);
    return false;
}

}  // namespace

bool TakeSharedOption(const std::vector<std::string_view>& args, size_t& i, LaunchOptions& options,
                      std::string* error) {
    std::string_view arg = args[i];
    if (arg == "--data") return TakeValue(args, i, options.dataFolder, error);
    if (arg == "--server") {
        if (!TakeValue(args, i, options.server, error)) return false;
        // An address that every request would refuse is refused here with its reason, where the
        // game started and could only say that the server was not answering. The driver takes
        // this option too, so the sentence names no program's help.
        engine::HttpAddressCheck check = engine::CheckHttpAddress(options.server);
        if (check.Allowed()) return true;
        *error = fmt::format("--server: {}.", check.message);
        return false;
    }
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
        if (arg == "--serve") {
            options.serve = true;
            continue;
        }
        if (arg == "--port") {
            std::string port;
            if (!TakeValue(args, i, port, error)) return std::nullopt;
            char* end = nullptr;
            long value = std::strtol(port.c_str(), &end, 10);
            if (*end != '\0' || value < 1 || value > 65535) {
                *error = fmt::format("--port takes a number from 1 to 65535, not {}.", port);
                return std::nullopt;
            }
            options.port = static_cast<int>(value);
            continue;
        }
        if (IsGameLink(arg) && options.link.empty()) {
            options.link = std::string(arg);
            continue;
        }
        error->clear();
        if (TakeSharedOption(args, i, options, error)) continue;
        if (error->empty()) *error = fmt::format("Unknown option {}; ./play --help lists the options.", arg);
        return std::nullopt;
    }
    if (!options.help && !RefuseUnused(options, error)) return std::nullopt;
    return options;
}

}  // namespace coilbreak
