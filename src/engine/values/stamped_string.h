// A text that takes a new stamp whenever it is set to something else, so that whatever was worked
// out from it (a sprite's atlas entry, say) can be kept by its stamp and found unchanged without
// reading the text again. Stamps are unique in the process: two equal stamps hold the same text.
// Empty texts all have stamp 0. It reads as a const std::string and is set by assignment.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class StampedString {
public:
    StampedString() = default;
    explicit StampedString(std::string_view text) { Set(text); }
    explicit StampedString(const std::string& text) { Set(text); }
    explicit StampedString(const char* text) { Set(text); }
    // A copy holds the same text, so it may share the stamp; what is moved from is left empty.
    StampedString(const StampedString&) = default;
    StampedString(StampedString&& other) noexcept
        : text_(std::move(other.text_)), stamp_(std::exchange(other.stamp_, 0)) {
        other.text_.clear();
    }
    StampedString& operator=(const StampedString&) = default;
    StampedString& operator=(StampedString&& other) noexcept {
        if (this == &other) return *this;
        text_ = std::move(other.text_);
        stamp_ = std::exchange(other.stamp_, 0);
        other.text_.clear();
        return *this;
    }
    StampedString& operator=(std::string_view text) {
        Set(text);
        return *this;
    }
    StampedString& operator=(const std::string& text) { return *this = std::string_view(text); }
    StampedString& operator=(const char* text) { return *this = std::string_view(text); }

    // Keeps the stamp when the text is the same.
    void Set(std::string_view text);
    void clear() { Set({}); }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    operator std::string_view() const { return text_; }
    bool empty() const { return text_.empty(); }
    uint64_t Stamp() const { return stamp_; }

    friend bool operator==(const StampedString& a, std::string_view b) { return a.text_ == b; }
    friend bool operator==(const StampedString& a, const std::string& b) { return a.text_ == b; }
    friend bool operator==(const StampedString& a, const char* b) { return a.text_ == b; }
    friend bool operator==(const StampedString& a, const StampedString& b) { return a.text_ == b.text_; }

private:
    std::string text_;
    uint64_t stamp_ = 0;
};

}  // namespace engine
