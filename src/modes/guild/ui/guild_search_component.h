// The guild search field: a keyword of digits alone looks a guild up by its number, any other by
// its name; each finished search reports one guild or none.
#pragma once
#include <optional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "server/services/guild_records.h"

namespace engine {
class Button;
class TextInput;
}  // namespace engine

namespace cb {

class GuildSearchComponent : public engine::Component {
public:
    engine::Ref<engine::TextInput> _searchInput;
    engine::Ref<engine::Button> _searchButton;
    FIELDS(_searchInput, _searchButton)

    engine::Signal<std::optional<GuildDoc>> OnSearchResult;

    void ClearInput();
    bool IsSearching() const { return _isSearching; }
    // The guild number a keyword names: a whole 32-bit signed decimal, or none.
    static std::optional<int32_t> ParseGuildNumber(std::string_view keyword);
    void Search();

private:
    void OnEnable() override;
    void OnDisable() override;
    engine::Task<> SearchAsync(std::string keyword);

    bool _isSearching = false;
};

}  // namespace cb
