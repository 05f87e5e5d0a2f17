// The folder in which this install keeps its settings, device id, caches and log. A running game
// holds it alone: an exclusive lock on a file inside keeps a second instance from mixing files.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataFolder {
public:
    static constexpr std::string_view kAppFolderName = "coilbreak";
    static constexpr std::string_view kLockFileName = ".lock";

    // The --data folder when given, else $XDG_DATA_HOME/coilbreak, else ~/.local/share/coilbreak.
    static std::filesystem::path Resolve(std::string_view commandLineFolder = {});

    // Asked between tries of the lock while another game holds it: whether to try again.
    using WhileHeld = std::function<bool()>;
    static constexpr std::chrono::milliseconds kHeldRetry{20};

    // Creates the folder (owner only), checks that it can be written and that no other user may
    // change what is in it (a folder of another user's, or one open to others' writes), and takes
    // the lock, trying again each kHeldRetry while another game holds it for as long as
    // `whileHeld` says so (not at all without one). On failure returns nothing and puts one
    // sentence for the player into `error`; nothing inside is touched.
    static std::unique_ptr<DataFolder> Open(const std::filesystem::path& path, std::string* error,
                                            const WhileHeld& whileHeld = nullptr);

    ~DataFolder();  // releases the lock
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // A path inside the folder; `relative` comes from the game, never from outside input.
    std::filesystem::path File(std::string_view relative) const { return path_ / relative; }

    // Whole-file access inside the folder for caches (the balance tables). Names must be plain file
    // names or plain relative paths: anything with "..", an absolute path or a NUL is refused.
    std::optional<std::string> ReadFile(std::string_view relative) const;
    bool WriteFile(std::string_view relative, std::string_view contents) const;  // atomic, owner only
    bool DeleteFile(std::string_view relative) const;
    // Removes a subfolder with everything in it (never the data folder itself).
    bool DeleteFolder(std::string_view relative) const;
    // Names of the plain files directly inside a subfolder, sorted.
    std::vector<std::string> ListFiles(std::string_view subfolder) const;

    static bool IsSafeRelativePath(std::string_view relative);

private:
    DataFolder(std::filesystem::path path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}

    std::filesystem::path path_;
    int lockFd_ = -1;
};

}  // namespace engine
