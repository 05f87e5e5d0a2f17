// The rows of a balance table's text ({"datas": [...]}): nothing when there is no text, when it
// does not read, or when it holds no rows, so the caller can fall back to its packed copy.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/text/json_helpers.h"
#include "engine/log/log.h"

namespace cb {

template <class Raw>
std::optional<std::vector<Raw>> RowsOfTable(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    try {
        std::vector<Raw> rows = JsonHelper::FromJson<Raw>(*text);
        if (rows.empty()) return std::nullopt;
        return rows;
    } catch (const std::exception& error) {
        engine::Log::Warn("a battle table did not read: {}", error.what());
        return std::nullopt;
    }
}

}  // namespace cb
