// The balance tables the local server hands out, and an operator's changes to them.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/json.h"
#include "engine/values/date_time.h"

namespace cb::local {

class LocalDatabase;

// The text a table is served with at `now` (the server's clock, as endpoints see it), or nothing
// when the server has no such table.
std::optional<std::string> BalanceTableText(LocalDatabase& db, std::string_view name, engine::DateTime now);

// The rows ("datas") of a served table, read once and kept: the families read their tables for nearly
// every reply, and kept where they are. None when the server has no such table.
const std::vector<engine::Json>& ServedTableRows(LocalDatabase& db, std::string_view name);

// Serves `json` for an existing table from now on (its hash changes with it); false for a table
// the server does not have.
bool ReplaceBalanceTable(LocalDatabase& db, std::string_view name, const std::string& json,
                         engine::DateTime now);

// A table that a family makes from the server's clock instead of a file (a calendar of seasons);
// served beside the files, its hash following its text.
using BuiltTable = std::function<std::string(engine::DateTime now)>;
struct BuiltTableRegistration {
    BuiltTableRegistration(std::string name, BuiltTable build);
};

}  // namespace cb::local
