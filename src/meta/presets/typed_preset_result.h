// A manager's outcome of applying its own part of a loadout preset, with the backup in the
// manager's own record type; the preset contract turns it into a PresetPartialResult.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cb {

template <class R>
struct TypedPresetResult {
    bool success = true;
    int32_t appliedCount = 0;
    int32_t skippedCount = 0;
    std::vector<std::string> skippedItemNames;
    std::shared_ptr<R> backupData;  // what the manager wore just before
    std::string errorMessage;       // empty on success

    static TypedPresetResult Failure(std::string message) {
        TypedPresetResult result;
        result.Fail(std::move(message));
        return result;
    }
    // Keeps the counts and the backup, so the preset service can roll back.
    void Fail(std::string message) {
        success = false;
        errorMessage = std::move(message);
    }
};

}  // namespace cb
