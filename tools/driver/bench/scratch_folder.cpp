#include "driver/bench/scratch_folder.h"

#include <fmt/format.h>
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

namespace driver {

namespace {

std::mutex g_foldersLock;
std::vector<std::filesystem::path> g_folders;  // the scratch folders that exist now
std::atomic<pid_t> g_child{0};

// A folder is removed while the game may still write to it: a file made meanwhile keeps its
// folder, so the removal is tried again.
constexpr int kRemovalTries = 3;

void Remove(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (int i = 0; i < kRemovalTries && std::filesystem::exists(folder, ignored); ++i)
        std::filesystem::remove_all(folder, ignored);
}

void StopOnSignal(sigset_t signals) {
    int signal = 0;
    if (sigwait(&signals, &signal) != 0) return;
    // Killed outright: the child would otherwise write on into a folder removed under it.
    if (const pid_t child = g_child.load(); child > 0) kill(child, SIGKILL);
    {
        std::lock_guard lock(g_foldersLock);
        for (const std::filesystem::path& folder : g_folders) Remove(folder);
    }
    std::signal(signal, SIG_DFL);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    raise(signal);
}

}  // namespace

ScratchFolder::ScratchFolder(std::string_view name) {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / fmt::format("coilbreak-bench-{}-{:x}", name, seed());
    std::lock_guard lock(g_foldersLock);
    std::filesystem::create_directories(path_);
    // The player's alone whatever the umask: the game refuses a data folder that others may write to.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
    g_folders.push_back(path_);
}

ScratchFolder::~ScratchFolder() {
    std::lock_guard lock(g_foldersLock);
    std::erase(g_folders, path_);
    Remove(path_);
}

void StopCleanlyOnSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(StopOnSignal, signals).detach();
}

void MeasuringChild(pid_t child) { g_child.store(child); }

}  // namespace driver
