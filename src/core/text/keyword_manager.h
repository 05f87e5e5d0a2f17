// The glossary of words that card and skill texts mark as links: tapping one opens a tooltip with
// the word's name and explanation.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/records/fields.h"

namespace cb {

struct KeywordDataSO {
    std::string keyword;      // the link id texts use
    std::string displayName;  // localization key of the tooltip title
    std::string description;  // localization key of the tooltip body
    FIELDS(keyword, displayName, description)
};

class KeywordManager : public BaseManager {
public:
    // assets/tables/core/keyword_data.json
    static constexpr std::string_view kKeywordTablePath = "ScriptableObjects/KeywordData";

    engine::Task<> InitializeAsync() override;
    void LoadKeywordData();
    // Fills the rows of a table text in; a later row of a keyword replaces an earlier one.
    void LoadKeywordRows(std::string_view json);
    const KeywordDataSO* TryGetKeyword(std::string_view keyword) const;
    size_t Count() const { return _keywordMap.size(); }

private:
    std::unordered_map<std::string, KeywordDataSO> _keywordMap;
};

}  // namespace cb
