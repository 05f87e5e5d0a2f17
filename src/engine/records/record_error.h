// A record that cannot be read says which field: "stages[3].stars: expected a number, found text".
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// One step of the way from a document's root to a value, kept on the stack while reading.
struct FieldPath {
    const FieldPath* parent = nullptr;
    std::string_view name;  // a member name, or empty for an array element
    size_t index = 0;
    std::string ToString() const;  // "stages[3].stars"
};

class RecordError : public std::runtime_error {
public:
    RecordError(const FieldPath* path, std::string_view message);
    const std::string& Path() const { return path_; }

private:
    RecordError(std::string path, std::string_view message);
    std::string path_;
};

}  // namespace engine
