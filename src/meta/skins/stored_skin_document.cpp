/*
 * Answers true for a null manager, false when loading fails, and otherwise true only if no record
 * of the kind is cached.
 */
#include "meta/skins/stored_skin_document.h"

#include "player/save/save_data_manager.h"

namespace cb::stored_skin_document {

engine::Task<bool> IsAbsentAsync(engine::Ref<SaveDataManager> saves, ESaveDataType kind) {
    if (!saves) co_return true;
    const bool loaded = saves->IsDataLoaded || co_await saves->LoadAllDataFromServerOnceAsync();
    co_return loaded && !saves->CachedRecord(kind);
}

}  // namespace cb::stored_skin_document
