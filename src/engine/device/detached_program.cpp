/*
 * Spawns the child, then leaves a detached thread waiting for it to pass on its exit code. A
 * failed start returns before that thread exists, so `ended` is not called.
 */
#include "engine/device/detached_program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "engine/log/fatal_signal.h"

extern char** environ;

namespace engine {

namespace {

constexpr int kSignalledExit = 128;

// A child that exits with 3 gives 3; one killed by SIGKILL (9) gives 128 + 9 = 137.
int ExitCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? kSignalledExit + WTERMSIG(status) : kSignalledExit;
}

}  // namespace

int StartDetached(const std::vector<std::string>& command, pid_t* started, std::function<void(int)> ended) {
    if (command.empty()) return EINVAL;
    // argv needs writable, null-terminated words, so it points into these copies, which must not
    // change afterwards.
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ)) return error;
    if (started) *started = pid;
    std::thread([pid, ended = std::move(ended)] {
        FatalSignalReport::CoverThisThread();
        int status = 0;
        const bool collected = waitpid(pid, &status, 0) == pid;
        if (ended) ended(collected ? ExitCode(status) : kSignalledExit);
    }).detach();
    return 0;
}

}  // namespace engine
