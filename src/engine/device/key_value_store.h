// The device's small persistent settings (login token, locale, frame rate, volumes, seen badges):
// strings, ints and floats by key. Changes stay in memory until Flush, which writes the whole file
// atomically and readable by its owner only. At the end of a frame every live store hands what
// changed to the worker thread to write (FlushSoon): the write waits on the disk, which the frame
// should not.
#pragma once
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class KeyValueStore {
public:
    // Loads the file. One that cannot be read as settings is set aside beside it (never deleted)
    // and the store starts empty; a temporary file left by a crash mid-write is dropped.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();  // flushes
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    // A key that is absent or holds another type gives the fallback.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;

    // Writes when something changed, and returns once it is on disk (after a write still under way
    // from FlushSoon). On failure keeps the values in memory and tries again at the next flush; the
    // error is logged once until a write succeeds.
    bool Flush();
    // The same write on the worker thread, for what may reach the disk a moment later: at once, or
    // once the write under way has ended (at a later FlushSoon or Flush). After a failed write it
    // tries again only once kRetrySeconds of real time have passed: a full disk stays full for a
    // while, and the frames should not serialise and write the file each time meanwhile.
    void FlushSoon();
    static constexpr double kRetrySeconds = 1.0;
    // Also while a write from FlushSoon is under way.
    bool HasUnsavedChanges() const { return dirty_ || writing_.valid(); }
    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<std::string, int, float>;

    void Load();
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;
    std::string Text();
    std::string KeptText();
    // Takes the outcome of the write under way, waiting for it when `wait`; false while it runs.
    bool TakeWrite(bool wait);
    void WriteEnded(const std::optional<std::string>& error);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    // The file's document as last read or written, brought to the values in place at each write: a
    // key kept keeps its member and a text its buffer, so that a write makes little but its text.
    std::unique_ptr<nlohmann::json> document_;
    bool dirty_ = false;
    bool writeFailing_ = false;
    double retryAt_ = 0;  // real time at which FlushSoon may try again after a failure
    std::future<std::optional<std::string>> writing_;  // the error of a write from FlushSoon
};

}  // namespace engine
