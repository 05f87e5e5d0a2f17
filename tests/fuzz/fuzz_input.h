// Splits one fuzzer input into the pieces a target needs: a few leading bytes as choices, the rest
// as text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cb::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The next byte, or 0 once the input is used up.
    uint8_t Byte() {
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }
    // Up to the next '\n' (removed), or everything left.
    std::string_view Line() {
        std::string_view rest = Rest();
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        size_t used = end == std::string_view::npos ? rest.size() : end + 1;
        data_ += used;
        size_ -= used;
        return line;
    }
    std::string_view Rest() const { return {reinterpret_cast<const char*>(data_), size_}; }

private:
    const uint8_t* data_;
    size_t size_;
};

}  // namespace cb::fuzz
