// Small helpers every live event's manager shares: the day of a stored binary date, and the
// table folders its rows are packed in.
#pragma once
#include <cstdint>
#include <string>

#include "core/assets/resource_manager.h"
#include "engine/values/date_time.h"

namespace cb::event_kit {

// The date part of a stored binary date; the earliest date when it was never set (0 or less).
inline engine::DateTime DayOfBinary(int64_t binary) {
    return binary <= 0 ? engine::DateTime::MinValue() : engine::DateTime::FromBinary(binary).Date();
}

// A table folder of "ScriptableObjects/…" names the packed rows under assets/.
inline void AliasTableFolder(std::string gamePath, std::string assetPath) {
    ResourceManager::RegisterAlias(std::move(gamePath), std::move(assetPath));
}

}  // namespace cb::event_kit
