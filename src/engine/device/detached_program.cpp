#include "engine/device/detached_program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "engine/log/fatal_signal.h"

extern char** environ;

namespace engine {

int StartDetached(const std::vector<std::string>& command, pid_t* started) {
    if (command.empty()) return EINVAL;
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ)) return error;
    if (started) *started = pid;
    std::thread([pid] {
        FatalSignalReport::CoverThisThread();
        waitpid(pid, nullptr, 0);
    }).detach();
    return 0;
}

}  // namespace engine
