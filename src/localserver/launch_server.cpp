#include "localserver/launch_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "engine/device/data_folder.h"
#include "engine/log/fatal_signal.h"
#include "engine/platform/process_setup.h"
#include "engine/records/json.h"

namespace cb::local {
namespace {

constexpr const char* kStoreFolder = "localserver";
constexpr const char* kStoreFile = "server.sqlite3";
// Less room than this left where the store lies, and a store that fails to open failed for want of it.
constexpr std::uintmax_t kFullDiskBytes = 1024 * 1024;
volatile std::sig_atomic_t g_stop = 0;

std::string EncryptKeySetting() {
    auto root = engine::Assets::FindRoot();
    if (!root) return {};
    std::optional<std::string> text = engine::ReadWholeFile(*root / "server" / "connection.json");
    if (!text) return {};
    try {
        engine::Json settings = engine::Json::Parse(*text);
        if (const engine::Json* key = settings.Find("encryptKey"); key && key->IsString())
            return key->AsString();
    } catch (const engine::JsonError&) {
    }
    return {};
}

// SQLite names a full disk "database or disk is full" when it grows the store, but only "disk I/O
// error" when it cannot make the store's log; then the room left tells what is wrong.
bool DiskIsFull(const std::filesystem::path& folder, std::string_view failure) {
    if (failure.find(sqlite3_errstr(SQLITE_FULL)) != std::string_view::npos) return true;
    std::error_code code;
    std::filesystem::space_info room = std::filesystem::space(folder, code);
    return !code && room.available < kFullDiskBytes;
}

// The one sentence for a store that cannot be written for want of room. It names the folder whose
// disk is full: the data folder, or the store's own folder where that is a link to another place.
std::string FullDiskSentence(const std::filesystem::path& dataFolder) {
    std::error_code ignored;
    const std::filesystem::path store = std::filesystem::weakly_canonical(dataFolder / kStoreFolder, ignored);
    if (!store.empty() && store.parent_path() != std::filesystem::weakly_canonical(dataFolder, ignored))
        return fmt::format(
            "Coilbreak cannot write to its server's store {} (the disk is full); free some room on that "
            "disk or start the game with --data and a folder on another disk.",
            store.string());
    return fmt::format(
        "Coilbreak cannot write to its data folder {} (the disk is full); free some room on the disk or "
        "start the game with --data and a folder on another disk.",
        dataFolder.string());
}

}  // namespace

LocalServerOptions LaunchServerOptions(const std::filesystem::path& dataFolder, int port) {
    std::filesystem::path folder = dataFolder / kStoreFolder;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
    const char* development = std::getenv("COILBREAK_SERVER_DEVELOPMENT");
    return {.databaseFile = (folder / kStoreFile).string(),
            .port = port,
            .encryptKey = EncryptKeySetting(),
            .developmentSwitch = development && std::string_view(development) == "1"};
}

std::unique_ptr<LocalServer> StartLaunchServer(const std::filesystem::path& dataFolder, int port,
                                               std::string* error, uint64_t idSeed) {
    LocalServerOptions options = LaunchServerOptions(dataFolder, port);
    options.idSeed = idSeed;
    if (options.encryptKey.empty()) {
        if (error)
            *error = "The server settings (assets/server/connection.json) are missing or have no encryptKey.";
        return nullptr;
    }
    try {
        auto server = std::make_unique<LocalServer>(std::move(options));
        if (!server->Start(error)) return nullptr;
        return server;
    } catch (const std::exception& failure) {
        if (!error) return nullptr;
        *error = DiskIsFull(dataFolder / kStoreFolder, failure.what())
                     ? FullDiskSentence(dataFolder)
                     : std::string("The local server could not open its store: ") + failure.what();
        return nullptr;
    }
}

int ServeAlone(const std::filesystem::path& dataFolder, int port) {
    // A process of its own, set up as the game's is. With no device of its own, a crash of it is
    // reported on its standard error, where it says all else.
    engine::SetUpProcess();
    engine::FatalSignalReport::WriteToStandardError();
    std::string error;
    // The folder is held as a game holds it: a game there would serve the same store beside this.
    std::unique_ptr<engine::DataFolder> folder = engine::DataFolder::Open(dataFolder, &error);
    std::unique_ptr<LocalServer> server = folder ? StartLaunchServer(dataFolder, port, &error) : nullptr;
    if (!server) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    std::printf("Coilbreak local server at %s (Ctrl+C stops it)\n", server->BaseUrl().c_str());
    std::fflush(stdout);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}

}  // namespace cb::local
