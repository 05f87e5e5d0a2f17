// Whether a skin document that the save service did not give back is the player's real state: only
// when the stored state has come and holds no document of that kind, not even one that did not read.
// Otherwise the skins must not start empty, or the next save would write that over the stored ones.
#pragma once
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "player/save/save_data_type.h"

namespace cb {
class SaveDataManager;
}

namespace cb::stored_skin_document {

inline constexpr const char* kUnread = "the stored skin document could not be read; it is kept as it stands";

// True when no stored document of the kind exists (the state is loaded first when it is not yet).
engine::Task<bool> IsAbsentAsync(engine::Ref<SaveDataManager> saves, ESaveDataType kind);

}  // namespace cb::stored_skin_document
