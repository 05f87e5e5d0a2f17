/*
 * Walks one folder of the assets' tables and passes each parsed file to the callback, skipping
 * files whose text is not valid JSON.
 */
#include "localserver/families/table_folders.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"

namespace cb::local {

void ForEachTableRow(std::string_view folder, const std::function<void(const engine::Json& row)>& read) {
    auto root = engine::Assets::FindRoot();
    if (!root) return;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(*root / "tables" / folder, error)) {
        try {
            // A file that cannot be read is passed on as an empty object, so the callback must
            // cope with missing members.
            read(engine::Json::Parse(engine::ReadWholeFile(file.path()).value_or("{}")));
        } catch (const engine::JsonError&) {
        }
    }
}

}  // namespace cb::local
