// A folder of one test's own under the system's temporary folder: empty as the test starts, and
// removed with all that the test left in it when the helper goes. The name says whose folder it is;
// the process id and a count keep apart the tests that run at once and those that follow one
// another in a process.
#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace cb::testing {

class ScratchFolder {
public:
    // `Later` leaves the folder to the code under test, as a first launch makes its data folder
    // (with the rights that it gives a folder it makes).
    enum class Made { Now, Later };

    explicit ScratchFolder(std::string_view name, Made made = Made::Now)
        : path_(std::filesystem::temp_directory_path() /
                ("cb-" + std::string(name) + "-" + std::to_string(::getpid()) + "-" +
                 std::to_string(count_++))) {
        // A folder of this name that a killed run left behind.
        std::filesystem::remove_all(path_);
        if (made == Made::Now) MakeOwnerOnly();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string String() const { return path_.string(); }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    // The player's alone, as a temporary folder is made, whatever the umask: the game refuses a
    // data folder that others may write to.
    void MakeOwnerOnly() {
        std::filesystem::create_directories(path_);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
    }

    static inline std::atomic<int> count_ = 0;
    std::filesystem::path path_;
};

}  // namespace cb::testing
