/*
 * Turns the chain of steps from a value back to the document's root into readable text, and puts
 * that text in front of an error's message.
 */
#include "engine/records/record_error.h"

#include <vector>

namespace engine {

std::string FieldPath::ToString() const {
    std::vector<const FieldPath*> steps;
    // Steps link only to their parent, so they are gathered innermost first and printed backwards.
    for (const FieldPath* p = this; p; p = p->parent) steps.push_back(p);
    std::string out;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const FieldPath* step = *it;
        if (step->name.empty()) {
            out += "[" + std::to_string(step->index) + "]";
        } else {
            if (!out.empty()) out += '.';
            out += step->name;
        }
    }
    return out;
}

RecordError::RecordError(const FieldPath* path, std::string_view message)
    : RecordError(path ? path->ToString() : std::string(), message) {}

// Bases are initialised before members, so the message is built before path is moved from.
RecordError::RecordError(std::string path, std::string_view message)
    : std::runtime_error(path.empty() ? std::string(message) : path + ": " + std::string(message)),
      path_(std::move(path)) {}

}  // namespace engine
