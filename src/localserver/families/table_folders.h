// The game's tables that stand one row a file in a folder below the assets' "tables" (the Ark's
// ranking groups, the horde's tier rewards, the duel's chips and bans), as the families read them.
#pragma once
#include <functional>
#include <string_view>

#include "engine/records/json.h"

namespace cb::local {

// Hands every file of the folder (below "tables", as "ark/ranking_groups") to `read`, parsed, in
// no fixed order. A file that does not parse or read counts as no row, and a missing folder or
// assets root as none at all.
void ForEachTableRow(std::string_view folder, const std::function<void(const engine::Json& row)>& read);

}  // namespace cb::local
