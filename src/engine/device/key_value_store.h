// The device's small persistent settings (login token, locale, frame rate, volumes, seen badges):
// strings, ints and floats by key. Changes stay in memory until Flush, which writes the whole file
// atomically and readable by its owner only; every live store is flushed at the end of a frame.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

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

    // Writes when something changed. On failure keeps the values in memory and tries again at the
    // next Flush; the error is logged once until a write succeeds.
    bool Flush();
    bool HasUnsavedChanges() const { return dirty_; }
    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<std::string, int, float>;

    void Load();
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool writeFailing_ = false;
};

}  // namespace engine
