#include "engine/device/data_folder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/device/atomic_file.h"
#include "engine/device/file_lock.h"
#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string UnwritableSentence(const fs::path& path, std::string_view reason) {
    return fmt::format(
        "Coilbreak cannot write to its data folder {} ({}); make it writable or start the game with "
        "--data and another folder.",
        path.string(), reason);
}

std::string HeldSentence(const fs::path& path) {
    return fmt::format(
        "Coilbreak is already running with the data folder {}; close that game first, or start this one "
        "with --data and another folder.",
        path.string());
}

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

// Makes the folder where it is missing and checks that it can be written, saying in `created`
// whether it was made.
bool MakeWritable(const fs::path& path, bool& created, std::string& error) {
    std::error_code code;
    created = fs::create_directories(path, code);
    if (code || !fs::is_directory(path)) {
        error = UnwritableSentence(path, code ? code.message() : "it is not a folder");
        return false;
    }
    if (::access(path.c_str(), W_OK | X_OK) != 0) {
        error = UnwritableSentence(path, std::strerror(errno));
        return false;
    }
    return true;
}

// Why another user could change what the game writes in the folder, or nothing when only its
// player can. A folder of another user's, or one that others may write to, could hold links that
// its owner or anyone planted, and the game would write its logs and settings through them into
// the player's own files. The group may write: many systems give each user a group of their own.
std::optional<std::string> WhyNotThePlayers(const fs::path& path) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return std::string(std::strerror(errno));
    if (info.st_uid != ::geteuid()) return std::string("it belongs to another user");
    if (info.st_mode & S_IWOTH) return std::string("others may write to it");
    return std::nullopt;
}

std::string NotThePlayersSentence(const fs::path& path, std::string_view reason) {
    return fmt::format(
        "Coilbreak will not use the data folder {} ({}): another user could change what the game writes "
        "there. Start the game with --data and a folder of your own.",
        path.string(), reason);
}

}  // namespace

fs::path DataFolder::Resolve(std::string_view commandLineFolder) {
    if (!commandLineFolder.empty()) return fs::path(commandLineFolder);
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / kAppFolderName;
    return HomeFolder() / ".local" / "share" / kAppFolderName;
}

std::unique_ptr<DataFolder> DataFolder::Open(const fs::path& path, std::string* error,
                                             const WhileHeld& whileHeld) {
    std::string ignored;
    if (!error) error = &ignored;
    bool created = false;
    if (!MakeWritable(path, created, *error)) return nullptr;
    // Settings hold a login token: a folder we made is its owner's alone. A folder the player
    // chose keeps its rights, as long as no other user may change what is in it.
    std::error_code code;
    if (created) fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, code);
    if (std::optional<std::string> reason = WhyNotThePlayers(path)) {
        *error = NotThePlayersSentence(path, *reason);
        return nullptr;
    }
    int fd = ::open((path / kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        *error = UnwritableSentence(path, std::strerror(errno));
        return nullptr;
    }
    if (int reason = LockExclusively(fd, kHeldRetry, whileHeld); reason != 0) {
        ::close(fd);
        *error = reason == EWOULDBLOCK ? HeldSentence(path) : UnwritableSentence(path, std::strerror(reason));
        return nullptr;
    }
    return std::unique_ptr<DataFolder>(new DataFolder(path, fd));
}

DataFolder::~DataFolder() {
    if (lockFd_ >= 0) ::close(lockFd_);  // closing drops the lock
}

bool DataFolder::IsSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return false;
    fs::path path(relative);
    if (path.is_absolute() || path.has_root_name()) return false;
    return std::none_of(path.begin(), path.end(),
                        [](const fs::path& part) { return part == ".." || part == "." || part.empty(); });
}

std::optional<std::string> DataFolder::ReadFile(std::string_view relative) const {
    if (!IsSafeRelativePath(relative)) {
        Log::Warn("refused to read \"{}\" in the data folder: not a plain relative path", relative);
        return std::nullopt;
    }
    return ReadWholeFile(path_ / relative);
}

bool DataFolder::WriteFile(std::string_view relative, std::string_view contents) const {
    if (!IsSafeRelativePath(relative)) {
        Log::Warn("refused to write \"{}\" in the data folder: not a plain relative path", relative);
        return false;
    }
    fs::path file = path_ / relative;
    std::error_code code;
    fs::create_directories(file.parent_path(), code);
    std::string error;
    if (!WriteFileAtomically(file, contents, &error)) {
        Log::Error("{}", error);
        return false;
    }
    return true;
}

bool DataFolder::DeleteFile(std::string_view relative) const {
    if (!IsSafeRelativePath(relative)) {
        Log::Warn("refused to delete \"{}\" in the data folder: not a plain relative path", relative);
        return false;
    }
    std::error_code code;
    return fs::remove(path_ / relative, code);
}

bool DataFolder::DeleteFolder(std::string_view relative) const {
    if (!IsSafeRelativePath(relative)) {
        Log::Warn("refused to delete the folder \"{}\" in the data folder: not a plain relative path",
                  relative);
        return false;
    }
    std::error_code code;
    return fs::remove_all(path_ / relative, code) > 0 && !code;
}

std::vector<std::string> DataFolder::ListFiles(std::string_view subfolder) const {
    std::vector<std::string> names;
    if (!subfolder.empty() && !IsSafeRelativePath(subfolder)) return names;
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(path_ / subfolder, code)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(code) && !name.ends_with(".tmp")) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
